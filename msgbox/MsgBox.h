// MsgBox: the toolkit's skinned replacement for the system message box.
//
// One call is one box: a toolkit window (ToolkitWindow.h) with a host
// attached, a translucent face with an optional 40 x 40 symbol, a
// word-wrapped message label and one to three buttons in the bottom-right
// corner. The box grows to fit its message, runs its own modal loop (input
// to the thread's other windows is dropped, everything else keeps running)
// and returns the code of the button pressed; Esc, the close button and
// the system close command give MsgBoxCancel.
//
// By default the box looks like its owner: over a skinned window it borrows
// that host's skin through skinSource, over any other window (or none) it
// is plain blue at alpha 210. customSkin gives it a look of its own.
//
// Buttons carry "slot|code|position" tags: the slot is the box's result
// variable registered with the dialog machinery (ModalWindow.h), so a click
// stores its code and closes the box through DialogButtonClicked.
//
// Texts (message, title, captions) are ANSI in the system code page.
// MsgBox may be called from any thread that may own windows; its loop
// serves that thread's windows only.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/base/Gdip.h"

// What a box answers.
enum MsgBoxResult : int {
    MsgBoxOk = 0,      // 确认
    MsgBoxCancel = 1,  // 取消, and every close without a button
    MsgBoxAbort = 2,   // 放弃
    MsgBoxRetry = 3,   // 重试
    MsgBoxIgnore = 4,  // 忽略
    MsgBoxYes = 5,     // 是
    MsgBoxNo = 6,      // 否
};

// Button sets; the captions are listed with button 1 (the rightmost) first.
enum MsgBoxButtons : int {
    ButtonsOk = 0,                // 确认
    ButtonsOkCancel = 1,          // 取消 确认
    ButtonsAbortRetryIgnore = 2,  // 忽略 重试 放弃
    ButtonsYesNoCancel = 3,       // 取消 否(&N) 是(&Y)
    ButtonsYesNo = 4,             // 否(&N) 是(&Y)
    ButtonsRetryCancel = 5,       // 取消 重试
};

// Symbols, by the system message box's icon values; each also names the
// sound of MessageBeep. Any other non-zero value shows the error cross.
enum MsgBoxIcon : int {
    IconNone = 0,
    IconError = 16,
    IconQuestion = 32,
    IconExclamation = 48,
    IconInformation = 64,
    IconTick = 128,
};

// Called after the contents exist and before the box is shown.
using MsgBoxCreatedCallback = void (*)(HWND box, int width, int height);

// Everything beyond owner, text, buttons, title and icon; an empty optional
// takes the documented default.
struct MsgBoxOptions {
    MsgBoxCreatedCallback onCreated = nullptr;
    int beep = 1;           // MessageBeep(icon) before showing, when icon is set
    int centreOnOwner = 0;  // centre on the owner window instead of the work area
    int captionFlags = 6;   // Attach's caption flags: title and close button
    // In and out: non-empty, these are the captions (button 1 first) and
    // their count is the number of buttons; empty, it is filled with the
    // captions of the set.
    std::vector<std::string>* captions = nullptr;
    int defaultButton = 1;  // 1-based button that gets the focus
    // Non-zero: attach with the skin below instead of the owner's look.
    int customSkin = 0;
    std::vector<unsigned char> skinImageBytes;
    std::optional<COLORREF> skinBackColor;  // -1 when omitted
    std::optional<int> skinAlpha;           // -1 when omitted
    std::optional<int> skinImageMode;
    std::optional<int> skinFrameStyle;
    int skinEdgeFade = 1;
    std::optional<int> skinBlurBehind;  // default: 1 from Windows 6 on
    RECT skinSliceRect{0, 0, 0, 0};
    int showAnimation = 0;
    std::optional<int> hideAnimation;
    int skinnedButtons = 0;  // Button controls (70 x 26) instead of text controls (70 x 24)
};

// Shows a box and waits for it; the result code. title defaults to
// "提示："; icon is one of MsgBoxIcon.
int MsgBox(HWND owner, const std::string& text, int buttons = ButtonsOk,
           std::optional<std::string> title = std::nullopt, int icon = 0,
           const MsgBoxOptions& options = MsgBoxOptions());

// The onPaint routine of a box's host: the face in three bands and, on a
// message-box window with an icon, its symbol at (30, 40).
void PaintBoxFace(HWND window, GpGraphics* graphics, int width, int height);
