// Shared pieces of the message-box tests. MsgBox blocks in its own modal
// loop, so a test hands it a script: steps that run on a thread timer of
// the box's thread once the box is on the screen, each one repeated until
// it answers true. Steps read the box's host (control lists, rectangles,
// canvas pixels) and act on it with window messages or with real X input
// through xdotool, which runs asynchronously so that the X events reach
// the box through its own modal loop.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "msgbox/MsgBox.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/TextControl.h"

using BoxStep = std::function<bool(HWND box, HostWindow& host)>;

struct BoxCall {
    HWND owner = nullptr;
    std::wstring text = L"操作已完成。";
    int buttons = ButtonsOk;
    int icon = 0;
    MsgBoxOptions options;
};

// Runs MsgBox with the call and the script; the box's answer. A box still
// open long after its script ended is closed, so a failing test never
// hangs (the result is then 1).
int RunBox(const BoxCall& call, std::vector<BoxStep> steps);

// Steps.
BoxStep Do(std::function<void(HWND box, HostWindow& host)> action);
BoxStep Pause(DWORD milliseconds);
// Starts xdotool with the arguments and waits until it has ended and the
// input it caused has been delivered.
BoxStep Xdotool(const std::wstring& arguments);
BoxStep Post(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// Runs xdotool to its end while this thread keeps pumping; the exit code.
int RunXdotool(const std::wstring& arguments);

// The box's buttons, button 1 (rightmost) first: top-level text controls
// and buttons whose tag has three fields.
std::vector<TextControl*> BoxButtons(HostWindow& host);
// The message label: the top-level label that is not the host's title.
Label* MessageLabel(HostWindow& host);

RECT WindowRect(HWND window);
std::wstring Screen(HWND window, float x, float y);  // "X Y" of a client point
// xdotool arguments that move the pointer to a client point and wait until
// it is there. (A synchronous move to where the pointer already is would
// wait for ever, so it starts one pixel aside.)
std::wstring PointerTo(HWND window, float x, float y);
// The same for the centre of a button.
std::wstring PointerToButton(HWND box, TextControl* button);
// The message measured as the box measures it: default font, no width limit.
RectF MeasureMessage(const std::wstring& text);
