// The fixed parts of a message box and its geometry: the button sets, the
// symbol cells, the reference rectangle a box is centred on, and how the
// box and its text rectangle grow to fit the measured message. All
// geometry is in floating point, as the host's controls are.
#pragma once

#include <string>
#include <vector>

#include "toolkit/base/Gdip.h"

struct ButtonSet {
    std::vector<std::wstring> captions;  // button 1 (rightmost) first
    std::vector<int> codes;
};

// The set of a number; numbers outside 0..5 give set 0 (one 确认), so a
// box always has a button.
const ButtonSet& ButtonSetOf(int buttons);

// x of the symbol's cell in the symbol strip, or -1 for icon 0.
int SymbolCell(int icon);

// Pixels of the layout.
constexpr float BoxInitialWidth = 320;
constexpr float BoxInitialHeight = 150;
constexpr float ButtonWidth = 70;
constexpr float SkinnedButtonHeight = 26;
constexpr float PlainButtonHeight = 24;
constexpr float ButtonPitch = 75;
constexpr float ButtonRightMargin = 8;
constexpr float ButtonBottomMargin = 35;

struct BoxGeometry {
    RectF box;   // window rectangle, screen coordinates
    RectF text;  // message rectangle, client coordinates
};

// The rectangle (left, top, right, bottom) a box is centred on: the owner's
// window rectangle when asked for and the owner is a window, else the work
// area.
RECT ReferenceRect(HWND owner, int centreOnOwner);

// A 320 x 150 box centred on reference, with the text rectangle of a box
// with or without a symbol.
BoxGeometry InitialGeometry(int icon, const RECT& reference);

// Grows the box to the message measured on graphics with the default font
// and keeps it centred on reference; never wider than maxWidth (the
// message then wraps). True when the box changed size.
bool FitMessage(BoxGeometry& geometry, GpGraphics* graphics, const std::wstring& text,
                const RECT& reference, float maxWidth);

// Client position of button n (1 = rightmost) in a box of that size.
PointF ButtonPosition(const RectF& box, int n);
