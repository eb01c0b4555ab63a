// Reading what a control painted: pixels of its own ARGB surface.
#pragma once

#include <vector>

#include "toolkit/controls/Control.h"

// A pixel of a control's surface as 0xAARRGGBB (0 outside it).
inline ARGB SurfacePixel(const Control& control, int x, int y) {
    ARGB pixel = 0;
    if (control.surface) GdipBitmapGetPixel(control.surface.get(), x, y, &pixel);
    return pixel;
}

// Every pixel of a control's surface, row by row.
inline std::vector<ARGB> SurfacePixels(const Control& control) {
    std::vector<ARGB> pixels;
    const int width = static_cast<int>(control.bounds.Width);
    const int height = static_cast<int>(control.bounds.Height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels.push_back(SurfacePixel(control, x, y));
    return pixels;
}
