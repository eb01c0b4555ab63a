// CaptionButton: the windowless minimise, maximise/restore and close button
// (and four further kinds) that a HostWindow places in its caption.
//
// The host creates one per caption bit and lays them out right to left; the
// button turns a completed click (the activated event the host delivers on
// a release over it) into the matching window command posted to its host
// window. It is never focusable, yet it answers the press query so that a
// press on it captures the mouse instead of starting a window drag.
//
// Its look is one cell of the shared captionSprite per type and state,
// stretched over the button; state changes cross-fade over 60 ms frames:
//   state      event              next                 fade
//   any        paint / moved      0 normal (forced)    none
//   any        mouse entered      1 hot                3 frames
//   any        mouse left         0 normal             4 frames
//   any        button down        2 pressed            none
//   any        button up          1 hot                none
// A maximise button on a maximised window shows the restore glyph.
#pragma once

#include <optional>

#include "toolkit/controls/Control.h"

// Button types: the caption bit each button stands for.
enum CaptionButtonType : int {
    CaptionButtonClose = 4,
    CaptionButtonMaximize = 8,
    CaptionButtonMinimize = 16,
    CaptionButtonMenu = 32,
    CaptionButtonSkin = 64,
    CaptionButtonSettings = 128,
    CaptionButtonHelp = 256,
};

// Drawn states of a caption button.
enum CaptionButtonState : int {
    CaptionStateNormal = 0,
    CaptionStateHot = 1,
    CaptionStatePressed = 2,
};

class CaptionButton : public Control {
public:
    CaptionButton() = default;
    // A button still created is destroyed first, so its host never keeps a
    // handle of a freed object.
    ~CaptionButton() override;
    int HandleEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) override;
    // Paints a state when it differs from the one drawn last, or when
    // forced; frames > 0 cross-fades to it.
    void DrawState(ControlHandle handle, int state, bool force, int frames = 0);

    ControlHandle Create(UINT_PTR parent, int x, int y, int width, int height, int type,
                         std::optional<int> isVisible = std::nullopt);
    int ButtonType() const { return buttonType; }

    int buttonType = 0;
    int drawnState = 0;  // 0 normal, 1 hot, 2 pressed

private:
    void RunWindowCommand();
};

// The sprite cell (x, 2, width, 19) of a button type in a state on a host
// window; an empty rectangle for an unknown type or state. States 3 and -1
// draw as normal.
RectF SpriteCell(HWND hostWindow, int buttonType, int state);
