// Writing a surface's pixels straight: clearing a rectangle of it, or
// copying a surface of the same size over it. GDI+ does both through its
// general fill and resampling paths, which under a software GDI+ cost many
// times the memory they touch; these lock the bits and write them.
#pragma once

#include "toolkit/base/GdipHandles.h"

// Sets the pixels of area (whole pixels inside the surface) to transparent
// black, as a clear clipped to area does. False when this does not apply
// (area not whole pixels or not inside the surface, or the bits cannot be
// locked): the caller then clears through GDI+.
bool ClearSurfaceArea(GpBitmap* surface, const RectF& area);

// Copies every pixel of source over target, surfaces of one size, as 32-bit
// ARGB values (the toolkit's surfaces hold that format, so nothing is
// converted). False, with target unchanged, when they differ in size or
// cannot be locked.
bool CopySurface(GpBitmap* target, GpBitmap* source);
