// Helpers of the group-box and progress-bar tests: hosts of a chosen frame
// style and pixels of a host's canvas (with the surface-pixel, channel and
// paint-count helpers of tests/support).
#pragma once

#include <windows.h>

#include "support/CanvasPixels.h"
#include "support/PaintCounts.h"
#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Control.h"

// Colours with full alpha: GDI+ stores them exactly, so pixels compare as is.
constexpr ARGB Blue = 0xFF0000FF;
constexpr ARGB Red = 0xFFFF0000;
constexpr ARGB Green = 0xFF00FF00;

// A host without caption controls, not layered, on a light grey skin.
inline AttachOptions FrameHostOptions(int frameStyle, COLORREF backColor = 0xECECEC) {
    AttachOptions options = CaptionlessHost(backColor);
    options.frameStyle = frameStyle;
    return options;
}
