// Shared pieces of the label and link-label tests: a host of only the
// test's controls and the ink of a surface (with the pixel, channel,
// paint-count and pumping helpers of tests/support).
#pragma once

#include <windows.h>

#include "support/PaintCounts.h"
#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Label.h"

inline AttachOptions LabelHost(COLORREF backColor = 0xFFFFFF) { return CaptionlessHost(backColor); }

// A label's options with only its text colour given.
inline LabelOptions Coloured(ARGB color) {
    LabelOptions options;
    options.color = color;
    return options;
}

// Label text counts as ink where its alpha exceeds 60, unless a test says
// otherwise.
using Ink = InkBox;
inline Ink InkOf(const Control& control, int threshold = 60) { return InkAbove(control, threshold); }
