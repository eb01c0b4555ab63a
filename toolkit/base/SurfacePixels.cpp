/*
 * Writes a surface's pixels directly through locked bits. ClearSurfaceArea zeroes a whole-pixel
 * rectangle inside one surface, and CopySurface copies one surface over another of the same size.
 * Each locks the bits, writes the rows by their stride and unlocks them, and a false return leaves
 * the pixels untouched.
 */
#include "toolkit/base/SurfacePixels.h"

#include <cstring>

#include "toolkit/base/Images.h"
#include "toolkit/base/Primitives.h"

bool ClearSurfaceArea(GpBitmap* surface, const RectF& area) {
    const UINT width = ImageWidth(surface), height = ImageHeight(surface);
    if (!IsWholePixels(area)) return false;
    const GpRect rect(static_cast<INT>(area.X), static_cast<INT>(area.Y),
                      static_cast<INT>(area.Width), static_cast<INT>(area.Height));
    // An empty rectangle or one reaching outside the surface is refused, so the lock covers only
    // existing pixels.
    if (rect.X < 0 || rect.Y < 0 || rect.Width <= 0 || rect.Height <= 0 ||
        rect.X + rect.Width > static_cast<INT>(width) ||
        rect.Y + rect.Height > static_cast<INT>(height))
        return false;
    BitmapData pixels{};
    if (GdipBitmapLockBits(surface, &rect, ImageLockModeWrite, PixelFormat32bppARGB, &pixels) != Ok)
        return false;
    auto* row = static_cast<BYTE*>(pixels.Scan0);
    // Rows are stepped by Stride, which may exceed Width * 4, and only the pixels of each row are
    // zeroed.
    for (UINT y = 0; y < pixels.Height; ++y, row += pixels.Stride)
        std::memset(row, 0, static_cast<size_t>(pixels.Width) * 4);
    GdipBitmapUnlockBits(surface, &pixels);
    return true;
}

bool CopySurface(GpBitmap* target, GpBitmap* source) {
    const UINT width = ImageWidth(target), height = ImageHeight(target);
    if (width == 0 || height == 0 || ImageWidth(source) != width || ImageHeight(source) != height)
        return false;
    const GpRect whole(0, 0, static_cast<INT>(width), static_cast<INT>(height));
    BitmapData from{};
    if (GdipBitmapLockBits(source, &whole, ImageLockModeRead, PixelFormat32bppARGB, &from) != Ok)
        return false;
    BitmapData to{};
    // When the target cannot be locked, the source lock already taken is released before
    // returning.
    if (GdipBitmapLockBits(target, &whole, ImageLockModeWrite, PixelFormat32bppARGB, &to) != Ok) {
        GdipBitmapUnlockBits(source, &from);
        return false;
    }
    const auto* sourceRow = static_cast<const BYTE*>(from.Scan0);
    auto* targetRow = static_cast<BYTE*>(to.Scan0);
    // Each surface keeps its own stride, so the rows are copied one at a time.
    for (UINT y = 0; y < height; ++y, sourceRow += from.Stride, targetRow += to.Stride)
        std::memcpy(targetRow, sourceRow, static_cast<size_t>(width) * 4);
    GdipBitmapUnlockBits(target, &to);
    GdipBitmapUnlockBits(source, &from);
    return true;
}
