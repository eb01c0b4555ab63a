/*
 * Creates a top-level window, filling in any size, position, class or style the caller left out,
 * then copies the icons it resolves into the window's own icon slots and shows it only when asked.
 */
#include "msgbox/ToolkitWindow.h"

#include "toolkit/base/Toolkit.h"

namespace {

constexpr int DefaultWidth = 380;
constexpr int DefaultHeight = 250;
constexpr DWORD DefaultStyle =
    WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU;

// Asks the window for its icon first and falls back to the class icon at classIndex; the result is
// null if neither is set.
HICON WindowIcon(HWND window, WPARAM which, int classIndex) {
    HICON icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, which, 0));
    if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(window, classIndex));
    return icon;
}

}  // namespace

RECT WorkArea() {
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

HWND CreateToolkitWindow(HWND owner, const std::string& title, std::optional<int> x,
                         std::optional<int> y, std::optional<int> width, int height,
                         std::optional<std::wstring> className, std::optional<DWORD> style,
                         DWORD exStyle, int show) {
    // Without a width the height argument is ignored and the default pair is used.
    if (!width) {
        width = DefaultWidth;
        height = DefaultHeight;
    }
    // Centred on the work area wherever it starts (a task bar on the left
    // or at the top moves its origin).
    const RECT work = WorkArea();
    // For example, a work area from 0 to 1920 and a width of 380 give x = (1920 - 380) / 2 = 770.
    if (!x) x = work.left + (work.right - work.left - *width) / 2;
    if (!y) y = work.top + (work.bottom - work.top - height) / 2;

    const std::wstring wideTitle = AnsiToWide(title);
    const std::wstring wideClass = className.value_or(ToolkitWindowClass);
    HWND window = CreateWindowExW(exStyle, wideClass.c_str(), wideTitle.c_str(),
                                  style.value_or(DefaultStyle), *x, *y, *width, height, owner,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
    // Creation failure returns before any icon message is sent.
    if (!window) return nullptr;

    // The window keeps icons of its own; for the toolkit class there are none.
    SendMessageW(window, WM_SETICON, ICON_SMALL,
                 reinterpret_cast<LPARAM>(WindowIcon(window, ICON_SMALL, GCLP_HICONSM)));
    SendMessageW(window, WM_SETICON, ICON_BIG,
                 reinterpret_cast<LPARAM>(WindowIcon(window, ICON_BIG, GCLP_HICON)));

    // A window left hidden is shown later by its caller.
    if (show) {
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
    }
    return window;
}
