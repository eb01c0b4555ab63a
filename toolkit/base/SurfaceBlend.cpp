/*
 * Blends a premultiplied surface into a 32-bit DIB section's bits at a constant opacity, limited
 * to the clip of the graphics that draws on the DIB. BlendIntoDib first checks that the bounds are
 * whole pixels of the surface's size and that the DIB is 32-bit. It then builds a GDI region of
 * the pixels to touch, flushes pending GDI+ and GDI drawing, and walks that region's rectangles
 * row by row, doing source-over per pixel. A false return means the caller must draw another way.
 */
#include "toolkit/base/SurfaceBlend.h"

#include <algorithm>
#include <vector>

#include "toolkit/base/Primitives.h"

bool BlendIntoDib(HBITMAP dib, GpGraphics* graphics, GpBitmap* surface, const RectF& bounds,
                  int alpha, const std::optional<HRGN>& known) {
    // With alpha at or below 0 there is nothing to draw, so the call counts as done when a DIB was
    // given; any missing handle otherwise gives false.
    if (!dib || !graphics || !surface || alpha <= 0) return dib != nullptr && alpha <= 0;
    if (!IsWholePixels(bounds)) return false;
    const int left = static_cast<int>(bounds.X), top = static_cast<int>(bounds.Y);
    const int width = static_cast<int>(bounds.Width), height = static_cast<int>(bounds.Height);
    UINT surfaceWidth = 0, surfaceHeight = 0;
    GdipGetImageWidth(surface, &surfaceWidth);
    GdipGetImageHeight(surface, &surfaceHeight);
    if (static_cast<int>(surfaceWidth) != width || static_cast<int>(surfaceHeight) != height)
        return false;
    DIBSECTION section{};
    if (!GetObjectW(dib, sizeof(section), &section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return false;
    const int dibWidth = section.dsBm.bmWidth, dibHeight = section.dsBm.bmHeight;
    const bool bottomUp = section.dsBmih.biHeight > 0;

    // The pixels to touch: the clip of graphics within the bounds.
    OwnedHRgn area(CreateRectRgn(std::max(left, 0), std::max(top, 0),
                                 std::min(left + width, dibWidth),
                                 std::min(top + height, dibHeight)));
    // A given HRGN of 0 means no clip, so only the DIB's extent limits the area.
    if (known) {
        if (*known) CombineRgn(area.get(), area.get(), *known, RGN_AND);
    } else {
        GpRegion* clip = nullptr;
        if (GdipCreateRegion(&clip) != Ok) return false;
        OwnedRegion clipOwner(clip);
        GdipGetClip(graphics, clip);
        BOOL infinite = FALSE;
        GdipIsInfiniteRegion(clip, graphics, &infinite);
        if (!infinite) {
            HRGN clipRegion = nullptr;
            if (GdipGetRegionHRgn(clip, graphics, &clipRegion) != Ok || !clipRegion) return false;
            OwnedHRgn clipGdi(clipRegion);
            CombineRgn(area.get(), area.get(), clipGdi.get(), RGN_AND);
        }
    }
    DWORD size = GetRegionData(area.get(), 0, nullptr);
    if (!size) return false;
    std::vector<BYTE> data(size);
    if (!GetRegionData(area.get(), size, reinterpret_cast<RGNDATA*>(data.data()))) return false;
    const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
    if (header->rdh.nCount == 0) return true;  // nothing of it is visible

    GpRect whole(0, 0, width, height);
    BitmapData pixels{};
    if (GdipBitmapLockBits(surface, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &pixels) != Ok)
        return false;
    // Both flushes make drawing still queued on graphics and in GDI reach the DIB bits before they
    // are read and written here.
    GdipFlush(graphics, FlushIntentionSync);
    GdiFlush();
    auto* dibBits = static_cast<BYTE*>(section.dsBm.bmBits);
    const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
    // Maps alpha 0..255 to a multiplier out of 256: 128 gives 129, and 255 gives 256, which skips
    // the scaling.
    const int scale = alpha >= 255 ? 256 : alpha + (alpha >> 7);  // alpha / 255 in 1/256ths
    for (DWORD i = 0; i < header->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        for (int y = r.top; y < r.bottom; ++y) {
            // A bottom-up DIB stores row y at dibHeight - 1 - y.
            auto* target = reinterpret_cast<DWORD*>(
                dibBits + static_cast<size_t>(bottomUp ? dibHeight - 1 - y : y) *
                              section.dsBm.bmWidthBytes);
            const auto* source = reinterpret_cast<const DWORD*>(
                static_cast<const BYTE*>(pixels.Scan0) + static_cast<size_t>(y - top) * pixels.Stride);
            for (int x = r.left; x < r.right; ++x) {
                DWORD c = source[x - left];
                if (scale != 256) {
                    // Scales all four premultiplied channels by scale / 256, red and blue in one
                    // multiply and alpha and green in the other.
                    c = ((((c & 0x00FF00FF) * scale) >> 8) & 0x00FF00FF) |
                        ((((c >> 8) & 0x00FF00FF) * scale) & 0xFF00FF00);
                }
                const DWORD a = c >> 24;
                if (a == 0) continue;
                if (a == 255) {
                    target[x] = c;
                    continue;
                }
                // dst * (255 - a) / 255, two channels at a time, rounded.
                const DWORD d = target[x], keep = 255 - a;
                // Adding v >> 8 to v and then shifting right by 8 divides by 255 with rounding: d
                // = 255 and keep = 255 give 65153, then (65153 + 254) >> 8 = 255.
                DWORD rb = (d & 0x00FF00FF) * keep + 0x00800080;
                rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
                DWORD ag = ((d >> 8) & 0x00FF00FF) * keep + 0x00800080;
                ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
                target[x] = c + (rb | ag);
            }
        }
    }
    GdipBitmapUnlockBits(surface, &pixels);
    return true;
}
