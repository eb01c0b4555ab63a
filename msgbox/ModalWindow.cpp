#include "msgbox/ModalWindow.h"

#include <cwchar>
#include <map>
#include <mutex>

namespace {

// Dialog buttons are anchored to the bottom-right corner: one slot of this
// width per position, counted from the right edge.
constexpr int DialogButtonPitch = 75;
constexpr int DialogButtonRightMargin = 10;
constexpr int DialogButtonBottomMargin = 35;

std::map<int, int*>& DialogResults() {
    static std::map<int, int*> results;
    return results;
}

// Boxes may wait on several threads at once, each registering its slot.
std::mutex& DialogResultsLock() {
    static std::mutex lock;
    return lock;
}

int WindowKind(HWND window) {
    return static_cast<int>(reinterpret_cast<INT_PTR>(GetPropW(window, WindowFlagsProperty)));
}

ControlHandle FirstOfKind(ControlHandle from, int kind) {
    for (ControlHandle h = from; h; h = ControlFromHandle(h)->nextSibling) {
        if (ControlFromHandle(h)->kind == kind) return h;
    }
    return 0;
}

// Keyboard and mouse messages: the ones a modal box keeps from the
// thread's other windows.
bool IsInputMessage(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

int TagNumber(const std::wstring& field) {
    return static_cast<int>(std::wcstol(field.c_str(), nullptr, 10));
}

}  // namespace

std::vector<std::wstring> SplitTag(const std::wstring& tag) {
    std::vector<std::wstring> fields;
    size_t start = 0;
    for (size_t bar; (bar = tag.find(L'|', start)) != std::wstring::npos; start = bar + 1)
        fields.push_back(tag.substr(start, bar - start));
    fields.push_back(tag.substr(start));
    return fields;
}

LRESULT ModalHook(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    int kind = WindowKind(window);
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) == WA_INACTIVE && kind == ModalPopupMenu) {
            // Moving between the windows of one menu chain keeps it open.
            HWND activated = reinterpret_cast<HWND>(lParam);
            if (!activated || !GetPropW(activated, MenuRootProperty)) {
                if (HWND root = static_cast<HWND>(GetPropW(window, MenuRootProperty)))
                    PostMessageW(root, WM_CLOSE, 0, 0);
            }
        }
        break;
    case WM_CLOSE:
        // A submenu that closes on its own (Escape) hands the keyboard back
        // to its parent menu first; otherwise hiding it would activate no
        // window at all, which reads as a click outside the chain.
        if (kind == ModalPopupMenu && GetPropW(window, MenuRootProperty) != window &&
            GetForegroundWindow() == window) {
            if (HWND parent = GetWindow(window, GW_OWNER)) SetForegroundWindow(parent);
        }
        break;
    case WM_KEYDOWN:
        if (kind == ModalPopupMenu) {
            // Menu letters are the characters keys type: F1 to F12 and the
            // numeric pad share their key codes with "p" to "{" and "`" to
            // "o", and must not choose the entries of those letters.
            UINT typed = MapVirtualKeyW(static_cast<UINT>(wParam), MAPVK_VK_TO_CHAR) & 0x7FFFFFFF;
            if (typed) SendMessageW(window, WM_SYSCHAR, typed, lParam);
        }
        if (wParam == VK_ESCAPE) PostMessageW(window, WM_CLOSE, 0, 0);
        break;
    case WM_DESTROY:
        if (kind == ModalPopupMenu) {
            for (const wchar_t* name : {MenuRootProperty, MenuSubmenuProperty, MenuActiveItemProperty,
                                        MenuEventControlProperty, MenuColorProperty})
                RemovePropW(window, name);
        } else if (kind == ModalMessageBox) {
            RemovePropW(window, MessageBoxProperty);
        }
        RemovePropW(window, WindowFlagsProperty);
        break;
    default:
        break;
    }
    return -1;
}

void RunModalLoop(HWND window, ModalInput input) {
    MSG message;
    while (IsWindow(window)) {
        const BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            DestroyWindow(window);
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) break;
        if (input == ModalKeepOtherInput && message.hwnd != window &&
            IsInputMessage(message.message))
            continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (IsWindow(window)) DestroyWindow(window);
}

void LayoutDialogButtons(HWND window, int width, int height) {
    for (ControlHandle h = FindControlOfKind(window, 0, KindTextControl); h;
         h = FindControlOfKind(window, h, KindTextControl)) {
        Control* button = ControlFromHandle(h);
        std::vector<std::wstring> fields = SplitTag(button->tag);
        if (fields.size() != 3) continue;
        int position = TagNumber(fields[2]);
        button->Move(width - position * DialogButtonPitch - DialogButtonRightMargin,
                     height - DialogButtonBottomMargin, std::nullopt, std::nullopt, 0);
    }
}

void DialogButtonClicked(HWND window, ControlHandle control, WPARAM, LPARAM, int kind) {
    if (kind != KindTextControl && kind != KindButton) return;
    if (!control) return;
    std::vector<std::wstring> fields = SplitTag(ControlFromHandle(control)->tag);
    if (fields.size() == 3) {
        std::lock_guard<std::mutex> guard(DialogResultsLock());
        auto found = DialogResults().find(TagNumber(fields[0]));
        if (found != DialogResults().end()) *found->second = TagNumber(fields[1]);
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
}

int RegisterDialogResult(int* target) {
    static int lastSlot = 0;
    if (!target) return 0;
    std::lock_guard<std::mutex> guard(DialogResultsLock());
    int slot = ++lastSlot;
    DialogResults()[slot] = target;
    return slot;
}

void ReleaseDialogResult(int slot) {
    std::lock_guard<std::mutex> guard(DialogResultsLock());
    DialogResults().erase(slot);
}

ControlHandle FindControlOfKind(HWND window, ControlHandle after, int kind) {
    if (after) return FirstOfKind(ControlFromHandle(after)->nextSibling, kind);
    HostWindow* host = HostFromWindow(window);
    return host ? FirstOfKind(host->firstControl, kind) : 0;
}

ControlHandle FindControlOfKind(ControlHandle parent, ControlHandle after, int kind) {
    if (after) return FirstOfKind(ControlFromHandle(after)->nextSibling, kind);
    return parent ? FirstOfKind(ControlFromHandle(parent)->firstChild, kind) : 0;
}
