// Blending a surface straight into a 32-bit DIB: premultiplied source-over
// at a constant opacity, inside the clip of the graphics that draws on the
// DIB. This is what GDI+ does for a bitmap drawn 1:1 at whole-pixel bounds,
// without its per-call resampling set-up, which under a software GDI+
// costs more than the blend itself.
#pragma once

#include <optional>

#include "toolkit/base/GdipHandles.h"

// Blends surface at bounds (pixels of the DIB) into dib at alpha (0..255).
// known is the clip of graphics as a GDI region (0: none); without it
// GDI+ is asked for the clip. graphics is flushed first. False when this
// does not apply (bounds not whole pixels, or not the surface's size, or
// dib not a 32-bit DIB section): the caller then draws through GDI+.
bool BlendIntoDib(HBITMAP dib, GpGraphics* graphics, GpBitmap* surface, const RectF& bounds,
                  int alpha, const std::optional<HRGN>& known = std::nullopt);
