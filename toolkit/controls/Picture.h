// Picture: the toolkit's image control, showing one GDI+ image (a still
// picture, an animated GIF or a Windows icon) in its own surface.
//
// The image comes from encoded bytes or from an icon handle; the picture
// owns it, together with the memory and stream a stream-mode image reads
// from, and releases all of it when the image is replaced and when the
// control is destroyed. Hosts use an icon picture for their caption icon.
#pragma once

#include <optional>
#include <vector>

#include "toolkit/base/Images.h"
#include "toolkit/controls/Control.h"

// How a picture fits its image into its rectangle: at its natural size
// from the top-left corner, stretched, at its natural size centred, or as a
// nine-slice frame around sliceRect.
enum PictureScale : int { ScaleNatural = 0, ScaleStretched = 1, ScaleCentred = 2, ScaleNineSlice = 3 };

class Picture : public Control {
public:
    ~Picture() override;

    int HandleEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) override;

    // A picture of encoded image bytes (PNG, JPEG, GIF ...); an animated GIF
    // plays when playing is set.
    ControlHandle Create(UINT_PTR parent, int x, int y, int width, int height,
                         const std::vector<unsigned char>& bytes, int playing = 0,
                         ARGB background = 0, int fixZeroDelays = 0,
                         std::optional<int> scale = std::nullopt, RECT slice = RECT{0, 0, 0, 0},
                         int borderStyle = 0, std::optional<int> isVisible = std::nullopt);
    // A still picture of an icon; the icon handle itself is not kept.
    ControlHandle CreateFromIcon(UINT_PTR parent, int x, int y, int width, int height, HICON icon,
                                 ARGB background = 0, std::optional<int> scale = std::nullopt,
                                 int borderStyle = 0, std::optional<int> isVisible = std::nullopt);

    int Playing(std::optional<int> value = std::nullopt);
    // Replaces the image (and restarts its frames); the bytes either way.
    std::vector<unsigned char> Image(std::optional<std::vector<unsigned char>> bytes = std::nullopt,
                                     std::optional<int> transition = std::nullopt,
                                     std::optional<int> frames = std::nullopt,
                                     std::optional<int> interval = std::nullopt,
                                     bool redraw = true);
    ARGB BackColor(std::optional<ARGB> value = std::nullopt);
    // Draws the current frame and, for an animation, arms the next one.
    void Paint(ControlHandle handle);

    std::vector<unsigned char> imageBytes;  // empty for an icon picture
    LoadedImage image;  // with the stream and memory an animation reads from
    int playing = 0;
    int border = 0;
    int currentFrame = 0;  // 1-based frame drawn next; 0 without frames
    int frameCount = 0;
    ARGB backColor = 0;
    std::vector<int> frameDelays;  // hundredths of a second
    int scaleMode = ScaleStretched;
    int fixZeroDelays = 0;
    RECT sliceRect{0, 0, 0, 0};
    int imageTransition = -1;

protected:
    // A still image in ScaleStretched, stretched to the control's size once
    // and drawn from here until the image or the size changes.
    OwnedBitmap stretched;

    void ReleasePicture();
    // Loads imageBytes (or takes them as prepared for a control of this
    // size) and derives the frame count, first frame and delays.
    void LoadImageBytes(int width, int height);
    // Draws the image stretched into whole, from the stretched copy when
    // whole is the entire surface of a still picture.
    void DrawStretched(GpGraphics* graphics, GpImage* image, const RectF& whole);
};

// Frames of an image along the time dimension; 0 when GDI+ cannot tell.
UINT FrameCount(GpImage* image);
// Per-frame delays in hundredths of a second; empty without the property.
std::vector<int> ReadFrameDelays(GpImage* image);
// Makes the zero-based frame index the active one; false on failure.
bool SelectFrame(GpImage* image, UINT index);

// A 32bpp ARGB copy of an icon, keeping its alpha channel when it has one;
// 0 when the icon cannot be read.
OwnedBitmap ImageFromIcon(HICON icon);
