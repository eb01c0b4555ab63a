// Images: every picture the toolkit shows arrives as encoded bytes (PNG,
// JPEG or GIF) in memory, embedded in the program or handed over by the
// application, and is turned into a GDI+ image here.
//
// Copy mode (the default) gives an independent 32bpp ARGB bitmap. Stream
// mode gives the decoded image itself, which keeps every frame of an
// animated GIF but stays bound to the memory block and the stream it was
// read from: the LoadedImage returned owns all three and releases them
// together.
#pragma once

#include <cstddef>
#include <optional>

#include "toolkit/base/GdipHandles.h"

// 0 on empty bytes or when the bytes do not decode. prependPngSignature
// puts back the eight signature bytes of a PNG stored without them.
LoadedImage ImageFromBytes(const unsigned char* bytes, size_t size, bool prependPngSignature,
                           bool streamMode = false);

UINT ImageWidth(GpImage* image);
UINT ImageHeight(GpImage* image);

// A new bitmap holding area of image, in the image's own pixel format;
// 0 when image is 0 or the area does not lie inside it.
OwnedBitmap CloneImageArea(GpImage* image, const RectF& area);

// Draws the source part of image into dest (pixels). Without sourceGiven
// only the source's x and y count: its width and height become the image's.
// A negative source width or height mirrors that direction.
void DrawImagePart(GpGraphics* graphics, GpImage* image, const RectF& dest, RectF source,
                   bool sourceGiven = false, GpImageAttributes* attributes = nullptr);

// Draws the whole image stretched into rect.
void DrawImageStretched(GpGraphics* graphics, GpImage* image, const RectF& rect);

// Draws image as a frame into dest: the parts outside centre (x, y, width,
// height in source pixels) keep their size at the corners and stretch
// along the edges, the centre stretches both ways. An alpha of 0..254
// draws every piece at that opacity.
void DrawImageNineSlice(GpGraphics* graphics, GpImage* image, const RectF& dest,
                        const RectF& centre, std::optional<int> alpha = std::nullopt);

// Draws image stretched into rect at a constant opacity (0..255).
void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha);
// Draws image at its natural size at rect's top-left corner, or centred on
// rect (rounded to whole pixels).
void DrawImageAt(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre = false);
