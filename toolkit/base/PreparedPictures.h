// Prepared pictures: a picture decoded and stretched to a control's size
// ahead of its creation. Under a GDI+ that decodes and resamples in plain
// code, a screen-sized photo costs more than everything else of a
// window's first picture; a program that knows which picture its first
// window shows has it decoded and stretched on a worker thread while its
// own thread starts up, and the picture control takes the result.
//
// The stretch is the one a picture paints itself (the whole image drawn
// into the control's rectangle, on a surface like every control's), so
// the pixels are the same either way.
#pragma once

#include <vector>

#include "toolkit/base/GdipHandles.h"

// The whole image drawn stretched onto a new transparent surface of width
// x height; 0 when image is 0 or no bitmap can be made.
OwnedBitmap StretchImage(GpImage* image, int width, int height);

// Starts decoding and stretching the encoded bytes to width x height on a
// worker thread. GDI+ must be started (StartGraphics). One preparation is
// kept at a time; a new one replaces an earlier one not yet taken.
void PrepareStretchedPicture(const std::vector<unsigned char>& bytes, int width, int height);

struct PreparedPicture {
    LoadedImage image;       // as ImageFromBytes in stream mode decodes it
    OwnedBitmap stretched;   // as StretchImage makes it
};

// The preparation of exactly these bytes at this size, waiting for its
// worker when it is still running; empty when none was prepared. Each
// preparation is taken once.
PreparedPicture TakePreparedPicture(const std::vector<unsigned char>& bytes, int width, int height);
