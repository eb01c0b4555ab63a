// Test helpers: real top-level windows with a host attached, message
// pumping, and child processes of the test executable itself.
#pragma once

#include <functional>
#include <string>

#include "toolkit/host/HostWindow.h"

// A toolkit window of the given size with a host attached (attach options
// as given), destroyed at scope end.
class TestWindow {
public:
    explicit TestWindow(int width = 300, int height = 200,
                        DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                        const AttachOptions& options = AttachOptions(), bool attach = true);
    ~TestWindow();
    TestWindow(const TestWindow&) = delete;
    TestWindow& operator=(const TestWindow&) = delete;

    HWND window = nullptr;
    HostWindow host;
    UINT_PTR parent() const { return reinterpret_cast<UINT_PTR>(window); }
};

// Attach options for a host of only the test's controls: no caption
// controls, the given background colour.
inline AttachOptions CaptionlessHost(COLORREF backColor = 0xFFFFFF) {
    AttachOptions options;
    options.captionFlags = 0;
    options.backColor = backColor;
    return options;
}

// Processes every message waiting for this thread.
void PumpMessages();
// Pumps messages for about the given time.
void PumpFor(DWORD milliseconds);
// Pumps until a condition holds or about `limit` milliseconds have passed;
// false when time ran out. The default is generous: it only counts when a
// test is about to fail.
template <class Condition>
bool PumpUntil(Condition condition, DWORD limit = 10000) {
    const DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > limit) return false;
        PumpFor(10);
    }
    return true;
}

// A completed left click as the system delivers it to a window: the mouse
// moves there, presses and releases (client coordinates).
inline void ClickAt(HWND window, int x, int y) {
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(x, y));
}
// The same click at the middle of a control.
inline void ClickMiddleOf(HWND window, const Control& control) {
    ClickAt(window, static_cast<int>(control.bounds.X + control.bounds.Width / 2),
            static_cast<int>(control.bounds.Y + control.bounds.Height / 2));
}

// Child processes: a test may run this executable again with
// "--child NAME"; RunChildModeIfAsked runs the registered routine and
// returns its exit code, or -1 when the process is not a child.
void RegisterChildMode(const std::string& name, int (*routine)());
int RunChildModeIfAsked(int argc, char** argv);
// Starts this executable as a child running NAME; returns its exit code.
DWORD RunChild(const std::string& name, const std::wstring& environment = L"");
