// Shared pieces of the menu tests. A shown menu runs its own message loop,
// so a test speaks to it from inside: a script of steps run by thread
// timers (which that loop dispatches), the menu's onPopup routine that
// records every menu window as it is made, and input that goes through the
// system's real input path (SendInput) or through the X server (xdotool).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "support/TestWindow.h"
#include "msgbox/PopupMenu.h"
#include "msgbox/ModalWindow.h"

// A menu window as it was when made, before it was shown.
struct OpenedMenu {
    HWND window = nullptr;
    bool topLevel = false;
    RECT rect{};
    std::vector<RectF> itemBounds;  // of the controls, in list order
    int hideAnimation = 0;
};
extern std::vector<OpenedMenu> opened;
// Run by RecordPopup after recording, when set.
extern std::function<void(HWND window, bool topLevel)> popupAction;
// The onPopup routine of every test menu.
void RecordPopup(HWND window, bool topLevel);

// Steps run one after another, each the given time after the previous one,
// from thread timers; a last step that nobody reaches in time closes every
// menu still open, so that a failing test cannot hang.
void RunSteps(std::vector<std::pair<DWORD, std::function<void()>>> steps);
void CloseOpenMenus();

// Commands that reached a window: its onMessage records WM_COMMAND.
struct DeliveredCommand {
    WPARAM wParam;
    LPARAM lParam;
    bool menusVisible;  // any recorded menu window still visible
};
extern std::vector<DeliveredCommand> delivered;
LRESULT RecordCommands(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
bool AnyMenuVisible();

// Input through the system's input path, in screen coordinates.
void MoveMouse(int x, int y);
void ClickMouse();
void PressKey(WORD key);
// The centre of an item of a recorded menu, in screen coordinates.
POINT ItemCentre(const OpenedMenu& menu, size_t item);

// xdotool with the arguments, started without waiting; WaitXdotool pumps
// messages until it has finished and answers its exit code (-1 on time-out).
std::wstring StartXdotool(const std::wstring& arguments);
int WaitXdotool(const std::wstring& status);

// Resets the records above.
void ResetMenuRecords();
