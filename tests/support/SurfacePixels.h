// Reading what a control painted: pixels of its own ARGB surface, their
// channels, and the box its ink covers.
#pragma once

#include <algorithm>
#include <cstdlib>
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

inline int AlphaOf(ARGB c) { return static_cast<int>(c >> 24); }
inline int RedOf(ARGB c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int GreenOf(ARGB c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ARGB c) { return static_cast<int>(c & 0xFF); }

// Every channel of two pixels differs by at most `tolerance`.
inline bool ChannelsNear(ARGB a, ARGB b, int tolerance) {
    for (int shift = 0; shift < 32; shift += 8) {
        const int x = static_cast<int>((a >> shift) & 0xFF);
        const int y = static_cast<int>((b >> shift) & 0xFF);
        if (std::abs(x - y) > tolerance) return false;
    }
    return true;
}

// The bounding box of the pixels of a surface whose alpha exceeds a
// threshold; empty (width 0) when there are none.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
inline InkBox InkAbove(const Control& control, int threshold) {
    InkBox box{1 << 20, 1 << 20, -1, -1};
    const int width = static_cast<int>(control.bounds.Width);
    const int height = static_cast<int>(control.bounds.Height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (AlphaOf(SurfacePixel(control, x, y)) <= threshold) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box.right < 0 ? InkBox{} : box;
}
