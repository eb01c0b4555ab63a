// probe.exe: answers questions about the windows of another program from
// the Windows side, for the Python tests.
//   probe rect TITLE     prints "x y width height" of the top-level window
//   probe close TITLE    posts WM_CLOSE to it
//   probe text TITLE ID  prints the text of its control ID (UTF-8)
//   probe focus TITLE    prints the control IDs from the window that has the
//                        keyboard focus in its thread up to the top level
// Exit code 2 when no such window (or control) exists, 4 when the window's
// thread has no focus.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

namespace {

void PrintUtf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(),
                        size, nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
}

// The text of a window of another process: WM_GETTEXT, which the system
// carries across processes, with a limit on how long the owner may take.
int PrintText(HWND control) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 10000, &length))
        return 3;
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(control, WM_GETTEXT, text.size(),
                             reinterpret_cast<LPARAM>(text.data()), SMTO_ABORTIFHUNG, 10000,
                             &copied))
        return 3;
    text.resize(copied);
    PrintUtf8(text);
    return 0;
}

int PrintFocusChain(HWND window) {
    GUITHREADINFO info{};
    info.cbSize = sizeof(info);
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) || !info.hwndFocus)
        return 4;
    for (HWND w = info.hwndFocus; w && w != window; w = GetParent(w))
        std::printf("%d ", GetDlgCtrlID(w));
    std::printf("\n");
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 1;
    std::wstring command = argv[1];
    HWND window = FindWindowW(nullptr, argv[2]);
    if (!window) return 2;
    if (command == L"rect") {
        RECT rect{};
        GetWindowRect(window, &rect);
        std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right - rect.left,
                    rect.bottom - rect.top);
        return 0;
    }
    if (command == L"close") return PostMessageW(window, WM_CLOSE, 0, 0) ? 0 : 3;
    if (command == L"text" && argc >= 4) {
        HWND control = GetDlgItem(window, static_cast<int>(std::wcstol(argv[3], nullptr, 0)));
        return control ? PrintText(control) : 2;
    }
    if (command == L"focus") return PrintFocusChain(window);
    return 1;
}
