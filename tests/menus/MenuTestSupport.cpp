/*
 * Records each menu window as it is made, runs timed scripts inside the menu's own message loop,
 * injects mouse and key input, and captures commands that reach the owner. RecordPopup appends an
 * OpenedMenu and then calls popupAction, which usually calls RunSteps. RunSteps queues the steps,
 * and ScheduleNext arms one thread timer at a time for the step at the front of the queue.
 * StepTick runs each step in turn. A safety timer closes any menus left open. All of this is
 * shared global state, so ResetMenuRecords must run between tests. StartXdotool and WaitXdotool
 * talk to each other only through a status file.
 */
#include "menus/MenuTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>

std::vector<OpenedMenu> opened;
std::function<void(HWND, bool)> popupAction;
std::vector<DeliveredCommand> delivered;

namespace {

// The safety timer is armed for this plus the sum of the step delays; steps of 400 and 600 ms give
// 11000 ms.
constexpr DWORD SafetyMs = 10000;  // beyond the script's own time

std::deque<std::pair<DWORD, std::function<void()>>> pendingSteps;
UINT_PTR stepTimer = 0;
UINT_PTR safetyTimer = 0;

void CALLBACK StepTick(HWND, UINT, UINT_PTR id, DWORD);

// Only the front step has a timer. A zero delay, as used in the hover test, is armed as 1 ms.
// stepTimer becomes 0 when the queue is empty.
void ScheduleNext() {
    stepTimer = pendingSteps.empty()
                    ? 0
                    : SetTimer(nullptr, 0, std::max<DWORD>(1, pendingSteps.front().first), StepTick);
}

// Killing the timer on its first tick makes it one-shot. A tick from a timer that is no longer
// stepTimer is ignored, for example after a reset or a RunSteps call from inside a step. The step
// is moved out and the next one is scheduled before it runs, because the step may replace
// pendingSteps.
void CALLBACK StepTick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (id != stepTimer || pendingSteps.empty()) return;
    std::function<void()> step = std::move(pendingSteps.front().second);
    pendingSteps.pop_front();
    ScheduleNext();
    step();
}

// This fires only when a script has overrun its time by SafetyMs. It records a failure and closes
// the menus so that Popup can return.
void CALLBACK SafetyTick(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (id != safetyTimer) return;
    ADD_FAILURE_AT(__FILE__, __LINE__) << "menus still open after the script's time";
    CloseOpenMenus();
}

// Absolute coordinates are scaled to 0..65536 of the screen and rounded up. On a 1920-wide screen,
// x 750 gives 49152000/1920, which is exactly 25600. The flag-free calls used for clicks act at
// the current position.
void SendMouse(DWORD flags, int x = 0, int y = 0) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dwFlags = flags;
    if (flags & MOUSEEVENTF_ABSOLUTE) {
        input.mi.dx = (x * 65536 + GetSystemMetrics(SM_CXSCREEN) - 1) / GetSystemMetrics(SM_CXSCREEN);
        input.mi.dy = (y * 65536 + GetSystemMetrics(SM_CYSCREEN) - 1) / GetSystemMetrics(SM_CYSCREEN);
    }
    SendInput(1, &input, sizeof(input));
}

}  // namespace

// A host's controls are walked through nextSibling, in list order. When HostFromWindow gives null,
// itemBounds stays empty. The action runs after the push, so it already finds its own window in
// opened.
void RecordPopup(HWND window, bool topLevel) {
    OpenedMenu menu;
    menu.window = window;
    menu.topLevel = topLevel;
    GetWindowRect(window, &menu.rect);
    if (HostWindow* host = HostFromWindow(window)) {
        for (ControlHandle h = host->firstControl; h; h = ControlFromHandle(h)->nextSibling)
            menu.itemBounds.push_back(ControlFromHandle(h)->bounds);
        menu.hideAnimation = host->hideAnimation;
    }
    opened.push_back(menu);
    if (popupAction) popupAction(window, topLevel);
}

// This replaces any steps still pending and re-arms the safety timer for the new script.
void RunSteps(std::vector<std::pair<DWORD, std::function<void()>>> steps) {
    DWORD total = SafetyMs;
    for (const auto& step : steps) total += step.first;
    pendingSteps.assign(steps.begin(), steps.end());
    ScheduleNext();
    if (safetyTimer) KillTimer(nullptr, safetyTimer);
    safetyTimer = SetTimer(nullptr, 0, total, SafetyTick);
}

// WM_CLOSE is posted only to windows whose MenuRootProperty names themselves, and it is handled
// later by the menu loop.
void CloseOpenMenus() {
    for (const OpenedMenu& menu : opened) {
        if (IsWindow(menu.window) && GetPropW(menu.window, MenuRootProperty) == menu.window)
            PostMessageW(menu.window, WM_CLOSE, 0, 0);
    }
}

bool AnyMenuVisible() {
    for (const OpenedMenu& menu : opened) {
        if (IsWindow(menu.window) && IsWindowVisible(menu.window)) return true;
    }
    return false;
}

LRESULT RecordCommands(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
    // menusVisible is sampled at delivery time, so a test can check that the menus hid before the
    // command arrived.
    if (message == WM_COMMAND) delivered.push_back({wParam, lParam, AnyMenuVisible()});
    return -1;
}

void MoveMouse(int x, int y) { SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, x, y); }

void ClickMouse() {
    SendMouse(MOUSEEVENTF_LEFTDOWN);
    SendMouse(MOUSEEVENTF_LEFTUP);
}

void PressKey(WORD key) {
    INPUT inputs[2]{};
    inputs[0].type = inputs[1].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = inputs[1].ki.wVk = key;
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, inputs, sizeof(INPUT));
}

// at() throws on a bad index. The bounds are offsets within the window and are truncated. With
// left 100 and bounds X 8, width 104, the result is 100+8+52=160.
POINT ItemCentre(const OpenedMenu& menu, size_t item) {
    const RectF& r = menu.itemBounds.at(item);
    return POINT{menu.rect.left + static_cast<LONG>(r.X + r.Width / 2),
                 menu.rect.top + static_cast<LONG>(r.Y + r.Height / 2)};
}

std::wstring StartXdotool(const std::wstring& arguments) {
    static int runs = 0;
    // The name is unique per process and per call. The shell writes the exit code to .part and
    // then renames it, so the reader never sees a half-written file.
    std::wstring name = L"/tmp/fontiva-menu-xdotool-" + std::to_wstring(GetCurrentProcessId()) +
                        L"-" + std::to_wstring(++runs) + L".status";
    std::wstring command = L"/bin/sh -c \"/usr/bin/xdotool " + arguments + L"; echo $? > " + name +
                           L".part && mv " + name + L".part " + name + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return std::wstring();
    if (process.hThread) CloseHandle(process.hThread);
    if (process.hProcess) CloseHandle(process.hProcess);
    // The same path is returned under drive Z: with backslashes, for example /tmp/a becomes
    // Z:\tmp\a. An empty result means the process did not start.
    std::wstring windowsName = L"Z:" + name;
    for (wchar_t& c : windowsName) c = c == L'/' ? L'\\' : c;
    return windowsName;
}

int WaitXdotool(const std::wstring& status) {
    if (status.empty()) return -1;
    // This polls every 10 ms and pumps messages, so the menu loop keeps running while xdotool
    // drives it. It gives up after 20000 ms. A file with no number yields -1, and the file is
    // deleted once it has been read.
    for (DWORD start = GetTickCount(); GetTickCount() - start < 20000;) {
        if (FILE* file = _wfopen(status.c_str(), L"r")) {
            int code = -1;
            if (fscanf(file, "%d", &code) != 1) code = -1;
            fclose(file);
            DeleteFileW(status.c_str());
            return code;
        }
        PumpFor(10);
    }
    return -1;
}

void ResetMenuRecords() {
    opened.clear();
    popupAction = nullptr;
    delivered.clear();
    pendingSteps.clear();
    // Zeroing stepTimer makes any step timer still armed ignore its tick.
    stepTimer = 0;
    if (safetyTimer) KillTimer(nullptr, safetyTimer);
    safetyTimer = 0;
}
