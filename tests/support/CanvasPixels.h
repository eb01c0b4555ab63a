// Reading back what the toolkit drew into a 32-bit DIB section: a host's
// canvas, its fade bitmap, or the bitmap selected into a device context.
// Pixels come as 0xAARRGGBB, premultiplied, with y counted from the top.
#pragma once

#include <windows.h>

#include <cstring>
#include <vector>

#include "toolkit/host/HostWindow.h"

// Every pixel of a DIB section, top row first; width and height are set
// to its size (0 and no pixels when the bitmap is none).
inline std::vector<DWORD> DibPixels(HBITMAP bitmap, int& width, int& height) {
    GdiFlush();
    DIBSECTION section{};
    width = height = 0;
    if (!bitmap || !GetObjectW(bitmap, sizeof(section), &section) || !section.dsBm.bmBits)
        return {};
    width = section.dsBm.bmWidth;
    height = section.dsBm.bmHeight;
    const bool bottomUp = section.dsBmih.biHeight > 0;
    const auto* bits = static_cast<const DWORD*>(section.dsBm.bmBits);
    std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        std::memcpy(&pixels[static_cast<size_t>(y) * width],
                    bits + static_cast<size_t>(bottomUp ? height - 1 - y : y) * width,
                    static_cast<size_t>(width) * 4);
    return pixels;
}

// One pixel of a DIB section; 0xDEADBEEF outside it or without one.
inline DWORD DibPixel(HBITMAP bitmap, int x, int y) {
    GdiFlush();
    DIBSECTION section{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(section), &section) || !section.dsBm.bmBits)
        return 0xDEADBEEF;
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xDEADBEEF;
    const int row = section.dsBmih.biHeight > 0 ? height - 1 - y : y;
    return static_cast<const DWORD*>(section.dsBm.bmBits)[static_cast<size_t>(row) * width + x];
}

// The pixels of the bitmap selected into a device context, top row first.
inline std::vector<DWORD> DcPixels(HDC dc, int& width, int& height) {
    return DibPixels(static_cast<HBITMAP>(GetCurrentObject(dc, OBJ_BITMAP)), width, height);
}

// A pixel of a host's canvas.
inline DWORD CanvasPixel(const HostWindow& host, int x, int y) {
    return DibPixel(host.canvasBitmap, x, y);
}
