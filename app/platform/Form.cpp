#include "app/platform/Form.h"

namespace {

constexpr const wchar_t* FormClass = L"FontivaForm";
// A form's window keeps its Form in the class's extra bytes, which the
// window procedure reads at every message without asking the system.
constexpr int FormSlot = 0;
// Posted after the first WM_ACTIVATE, so that its handler does not run
// inside activation processing.
constexpr UINT FirstActivatedMessage = WM_APP + 1;

int liveForms = 0;

void RegisterFormClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.cbWndExtra = sizeof(Form*);
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    windowClass.lpszClassName = FormClass;
    registered = RegisterClassExW(&windowClass) != 0;
}

}  // namespace

Form::Form(std::wstring formTitle, int left, int top, int formWidth, int formHeight)
    : title(std::move(formTitle)), x(left), y(top), width(formWidth), height(formHeight) {}

Form::~Form() = default;

void Form::AddTimer(UINT id, UINT period, Handler onTick) { timers.push_back({id, period, onTick}); }

void Form::StartTimer(const Timer& timer) {
    if (!window) return;
    if (timer.period) SetTimer(window, timer.id, timer.period, nullptr);
    else KillTimer(window, timer.id);
}

void Form::SetTimerPeriod(UINT id, UINT period) {
    for (Timer& timer : timers) {
        if (timer.id != id) continue;
        timer.period = period;
        StartTimer(timer);
    }
}

UINT Form::TimerPeriod(UINT id) const {
    for (const Timer& timer : timers)
        if (timer.id == id) return timer.period;
    return 0;
}

HWND Form::Load(HWND owner) {
    if (window) return window;
    RegisterFormClass();
    activatedOnce = false;
    iconsHandedOver = false;
    // Born borderless: the skin host that every form gets in its created
    // handler draws the caption and the frame, and would only take the
    // system's away again.
    HWND created = CreateWindowExW(0, FormClass, title.c_str(),
                                   WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, x, y,
                                   width, height, owner, nullptr, GetModuleHandleW(nullptr),
                                   nullptr);
    if (!created) return nullptr;
    window = created;
    ++liveForms;
    SetWindowLongPtrW(window, FormSlot, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&FormProc));
    for (const Timer& timer : timers) StartTimer(timer);

    if (onCreated) onCreated();
    if (!window) return nullptr;
    // The first picture reaches the screen before the activation, which
    // sets the focus and wakes the input method and takes longer than the
    // paint: the window is shown without it, painted, then activated. The
    // icons, which the system converts for the taskbar and the task
    // switcher, are set in between; the caption's icon, taken while the
    // window was built, came from the form itself (WM_GETICON).
    ShowWindow(window, SW_SHOWNA);
    UpdateWindow(window);
    if (window && smallIcon)
        SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    if (window && bigIcon) SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    iconsHandedOver = true;
    if (window) SetForegroundWindow(window);
    return window;
}

void Form::ShowModal(HWND owner) {
    bool ownerWasEnabled = owner && IsWindowEnabled(owner);
    if (!Load(owner)) return;
    if (ownerWasEnabled) {
        EnableWindow(owner, FALSE);
        disabledOwner = owner;
    }
    MSG message;
    while (window) {
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == 0) {
            // Hand the quit request on to the outer loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        if (got == -1) break;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    if (ownerWasEnabled) {
        disabledOwner = nullptr;
        EnableWindow(owner, TRUE);
        SetActiveWindow(owner);
    }
}

void Form::Destroy() {
    if (!window) return;
    // As a modal dialog ends: the owner is enabled first, so that the
    // activation passes to it when this window goes, not to another
    // program's window.
    if (disabledOwner && IsWindow(disabledOwner)) EnableWindow(disabledOwner, TRUE);
    DestroyWindow(window);
}

LRESULT CALLBACK Form::FormProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* form = reinterpret_cast<Form*>(GetWindowLongPtrW(hwnd, FormSlot));
    if (!form) return DefWindowProcW(hwnd, message, wParam, lParam);
    return form->HandleMessage(message, wParam, lParam);
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND hwnd = window;
    switch (message) {
    case WM_GETICON:
        if (iconsHandedOver) break;
        return reinterpret_cast<LRESULT>(wParam == ICON_BIG ? bigIcon : smallIcon);
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !activatedOnce) {
            activatedOnce = true;
            PostMessageW(hwnd, FirstActivatedMessage, 0, 0);
        }
        break;
    case FirstActivatedMessage:
        // The window is drawn before the handler starts its work: a paint
        // waits for an empty queue, which a handler that opens a modal
        // window would otherwise keep busy first.
        UpdateWindow(hwnd);
        if (onFirstActivated) onFirstActivated();
        return 0;
    case WM_TIMER:
        for (const Timer& timer : timers) {
            if (timer.id == wParam && timer.period) {
                if (timer.onTick) timer.onTick();
                return 0;
            }
        }
        break;
    case WM_NCDESTROY:
        SetWindowLongPtrW(hwnd, FormSlot, 0);
        window = nullptr;
        if (--liveForms == 0) PostQuitMessage(0);
        return DefWindowProcW(hwnd, message, wParam, lParam);
    default:
        break;
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
}

int RunMessageLoop() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
