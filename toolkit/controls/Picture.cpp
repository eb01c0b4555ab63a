#include "toolkit/controls/Picture.h"

#include <cstring>

#include "toolkit/base/PreparedPictures.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/SurfacePixels.h"
#include "toolkit/controls/Painting.h"

namespace {

// The colour bitmap of an icon as a DIB section: used unchanged when it is
// one already, else copied into a top-down DIB of at least 24 bits.
OwnedHBitmap ToDibSection(OwnedHBitmap bitmap) {
    BITMAP info{};
    if (!GetObjectW(bitmap.get(), sizeof(info), &info)) return OwnedHBitmap();
    if (info.bmBits) return bitmap;

    BITMAPINFO header{};
    header.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    header.bmiHeader.biWidth = info.bmWidth;
    header.bmiHeader.biHeight = -info.bmHeight;
    header.bmiHeader.biPlanes = 1;
    header.bmiHeader.biBitCount = static_cast<WORD>(std::max<int>(info.bmBitsPixel, 24));
    header.bmiHeader.biCompression = BI_RGB;
    HDC screen = GetDC(nullptr);
    void* bits = nullptr;
    OwnedHBitmap dib(CreateDIBSection(screen, &header, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (dib) GetDIBits(screen, bitmap.get(), 0, info.bmHeight, bits, &header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    return dib;
}

bool HasAlpha(const DIBSECTION& dib) {
    if (dib.dsBm.bmBitsPixel != 32 || !dib.dsBm.bmBits) return false;
    const auto* pixels = static_cast<const DWORD*>(dib.dsBm.bmBits);
    size_t count = static_cast<size_t>(dib.dsBm.bmWidth) * std::abs(dib.dsBm.bmHeight);
    for (size_t i = 0; i < count; ++i) {
        if (pixels[i] & 0xFF000000) return true;
    }
    return false;
}

// The time dimension along which an animated GIF's frames lie.
GUID FrameDimensionTimeId() {
    GUID id{};
    CLSIDFromString(L"{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}", &id);
    return id;
}

// A solid background one pixel inside the right and bottom edges, like
// every other fill of the toolkit.
void FillSolid(GpGraphics* graphics, const RectF& rect, ARGB color) {
    OwnedBrush brush = MakeSolidBrush(color);
    if (brush)
        GdipFillRectangle(graphics, brush.get(), rect.X, rect.Y, rect.Width - 1, rect.Height - 1);
}

// Delays of 0 in a GIF mean "as fast as possible"; browsers show such
// frames for a tenth of a second, and so does a picture that asks for it.
constexpr int ZeroDelayReplacement = 10;
constexpr int DefaultDelay = 10;
constexpr int DefaultTransitionFrames = 5;
constexpr int DefaultTransitionInterval = 60;

}  // namespace

UINT FrameCount(GpImage* image) {
    if (!image) return 0;
    GUID dimension = FrameDimensionTimeId();
    UINT count = 0;
    if (GdipImageGetFrameCount(image, &dimension, &count) != Ok) return 0;
    return count;
}

std::vector<int> ReadFrameDelays(GpImage* image) {
    constexpr PROPID FrameDelayTag = 0x5100;
    std::vector<int> delays;
    UINT size = 0;
    if (!image || GdipGetPropertyItemSize(image, FrameDelayTag, &size) != Ok || size == 0) {
        return delays;
    }
    std::vector<unsigned char> buffer(size);
    auto* item = reinterpret_cast<PropertyItem*>(buffer.data());
    if (GdipGetPropertyItem(image, FrameDelayTag, size, item) != Ok) return delays;
    if (item->length == 0 || !item->value || (item->type != 4 && item->type != 9)) return delays;
    delays.resize(item->length / 4);
    memcpy(delays.data(), item->value, delays.size() * 4);
    return delays;
}

bool SelectFrame(GpImage* image, UINT index) {
    GUID dimension = FrameDimensionTimeId();
    return image && GdipImageSelectActiveFrame(image, &dimension, index) == Ok;
}

OwnedBitmap ImageFromIcon(HICON icon) {
    ICONINFO parts{};
    if (!icon || !GetIconInfo(icon, &parts)) return OwnedBitmap();
    // GetIconInfo hands out copies of both bitmaps, which are ours to free.
    OwnedHBitmap mask(parts.hbmMask);
    OwnedHBitmap colour =
        parts.hbmColor ? ToDibSection(OwnedHBitmap(parts.hbmColor)) : OwnedHBitmap();
    DIBSECTION dib{};
    bool readable = colour && GetObjectW(colour.get(), sizeof(dib), &dib) == sizeof(dib);

    GpBitmap* made = nullptr;
    if (readable && HasAlpha(dib)) {
        GdipCreateBitmapFromScan0(dib.dsBm.bmWidth, dib.dsBm.bmHeight, dib.dsBm.bmWidthBytes,
                                  PixelFormat32bppARGB, static_cast<BYTE*>(dib.dsBm.bmBits),
                                  &made);
    } else {
        GdipCreateBitmapFromHICON(icon, &made);
    }
    OwnedBitmap temporary(made);
    mask.reset();

    UINT width = readable ? static_cast<UINT>(dib.dsBm.bmWidth) : 0;
    UINT height = readable ? static_cast<UINT>(std::abs(dib.dsBm.bmHeight)) : 0;
    if (temporary && !readable) {
        GdipGetImageWidth(temporary.get(), &width);
        GdipGetImageHeight(temporary.get(), &height);
    }
    // The copy owns its pixels: the DIB and the temporary wrapper go at the end.
    OwnedBitmap result;
    if (temporary && width && height) {
        GpBitmap* copy = nullptr;
        GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                  PixelFormat32bppARGB, nullptr, &copy);
        result.reset(copy);
        GpGraphics* graphics = nullptr;
        if (result) GdipGetImageGraphicsContext(result.get(), &graphics);
        if (graphics) {
            OwnedGraphics drawing(graphics);
            GdipSetInterpolationMode(graphics, InterpolationModeHighQualityBilinear);
            GdipDrawImageI(graphics, temporary.get(), 0, 0);
        }
    }
    return result;
}

Picture::~Picture() {
    Destroy();
    ReleasePicture();
}

void Picture::ReleasePicture() {
    image.reset();
    stretched.reset();
}

void Picture::LoadImageBytes(int width, int height) {
    ReleasePicture();
    // A picture prepared for this control comes decoded and stretched.
    PreparedPicture prepared = TakePreparedPicture(imageBytes, width, height);
    image = prepared.image ? std::move(prepared.image)
                           : ImageFromBytes(imageBytes.data(), imageBytes.size(), false, true);
    stretched = std::move(prepared.stretched);
    frameCount = static_cast<int>(FrameCount(image.get()));
    if (frameCount == 0 && image) frameCount = 1;
    currentFrame = frameCount > 0 ? 1 : 0;
    frameDelays = ReadFrameDelays(image.get());
    if (frameDelays.empty() && image) frameDelays.assign(1, DefaultDelay);
    if (fixZeroDelays) {
        for (int& delay : frameDelays) {
            if (delay == 0) delay = ZeroDelayReplacement;
        }
    }
}

ControlHandle Picture::Create(UINT_PTR parentArg, int x, int y, int width, int height,
                              const std::vector<unsigned char>& bytes, int isPlaying,
                              ARGB background, int fixZero, std::optional<int> scale, RECT slice,
                              int borderStyle, std::optional<int> isVisible) {
    imageBytes = bytes;
    playing = isPlaying;
    border = borderStyle;
    backColor = background;
    scaleMode = scale.value_or(ScaleStretched);
    fixZeroDelays = fixZero;
    sliceRect = slice;
    imageTransition = -1;
    LoadImageBytes(width, height);
    RectF rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
               static_cast<float>(height));
    return Control::Create(parentArg, rect, KindPicture, isVisible.value_or(1), 1);
}

int Picture::Playing(std::optional<int> value) {
    if (value) {
        currentFrame = frameCount > 0 ? 1 : 0;
        playing = *value;
        Redraw();
    }
    return playing;
}

std::vector<unsigned char> Picture::Image(std::optional<std::vector<unsigned char>> bytes,
                                          std::optional<int> transition,
                                          std::optional<int> frames,
                                          std::optional<int> interval, bool redraw) {
    if (bytes) {
        imageTransition = transition.value_or(-1);
        TransitionStyle(imageTransition);
        imageBytes = std::move(*bytes);
        LoadImageBytes(static_cast<int>(bounds.Width), static_cast<int>(bounds.Height));
        if (redraw) {
            if (transition)
                TransitionFrames(frames.value_or(DefaultTransitionFrames),
                                 interval.value_or(DefaultTransitionInterval));
            Redraw();
        }
    }
    return imageBytes;
}

ARGB Picture::BackColor(std::optional<ARGB> value) {
    if (value) {
        backColor = *value;
        Redraw();
    }
    return backColor;
}

ControlHandle Picture::CreateFromIcon(UINT_PTR parentArg, int x, int y, int width, int height,
                                      HICON icon, ARGB background, std::optional<int> scale,
                                      int borderStyle, std::optional<int> isVisible) {
    ReleasePicture();
    imageBytes.clear();
    image = LoadedImage(ImageFromIcon(icon).release());
    playing = 0;
    border = borderStyle;
    backColor = background;
    scaleMode = scale.value_or(ScaleStretched);
    imageTransition = -1;
    // A bitmap made from an icon has exactly one frame.
    frameCount = image ? 1 : 0;
    currentFrame = frameCount > 0 ? 1 : 0;
    frameDelays.assign(1, DefaultDelay);
    RectF rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
               static_cast<float>(height));
    return Control::Create(parentArg, rect, KindPicture, isVisible.value_or(1), 1);
}

// The animation, one frame per paint:
//   event              action
//   paint / shown      draw currentFrame, step to the next frame and arm the
//                      timer (id = handle) with the delay of the frame the
//                      next tick draws
//   timer, playing     paint (ignored while an image transition runs)
//   timer, stopped     kill the timer; the picture stays on frame 1
//   destroyed          kill the timer, free the image
int Picture::HandleEvent(ControlHandle self, UINT event, WPARAM, LPARAM) {
    switch (event) {
    case EventDestroyed:
        // Killed whether playing or not: a picture stopped between two
        // ticks still has a timer armed.
        KillTimer(hostWindow, self);
        currentFrame = frameCount = playing = fixZeroDelays = 0;
        ReleasePicture();
        frameDelays.clear();
        imageBytes.clear();
        break;
    case EventTimer:
        if (imageTransition != -1) break;
        if (playing && frameCount > 0) {
            Paint(self);
        } else {
            KillTimer(hostWindow, self);
        }
        break;
    case EventPaint:
    case EventShown:
        Paint(self);
        break;
    case EventTransitionFinished:
        TransitionFrames(0);
        imageTransition = -1;
        break;
    default:
        break;
    }
    return -1;
}

void Picture::DrawStretched(GpGraphics* graphics, GpImage* image, const RectF& whole) {
    const int width = static_cast<int>(bounds.Width), height = static_cast<int>(bounds.Height);
    const bool wholeSurface = whole.X == 0 && whole.Y == 0 && whole.Width == bounds.Width &&
                              whole.Height == bounds.Height;
    if (frameCount != 1 || !wholeSurface) {
        DrawImageStretched(graphics, image, whole);
        return;
    }
    if (stretched && (static_cast<int>(ImageWidth(stretched.get())) != width ||
                      static_cast<int>(ImageHeight(stretched.get())) != height))
        stretched.reset();
    if (!stretched) stretched = StretchImage(image, width, height);
    if (!stretched) {
        DrawImageStretched(graphics, image, whole);
        return;
    }
    // Over the cleared surface, without a background colour, the picture
    // shows the stretch's own pixels (graphics is the surface's): copied,
    // not drawn, which would only round translucent edge pixels again.
    if (backColor || !CopySurface(surface.get(), stretched.get()))
        GdipDrawImageRectI(graphics, stretched.get(), 0, 0, width, height);
}

void Picture::Paint(ControlHandle self) {
    // A disabled picture is left as it is; its frames run on, and the first
    // paint after it is enabled again starts over from frame 1.
    if (disabled) {
        ++currentFrame;
        return;
    }
    if (currentFrame != 0 && (currentFrame > frameCount || !playing)) currentFrame = 1;

    PaintContext context;
    if (!BeginSurfacePaint(*this, context)) return;
    GpGraphics* graphics = context.graphics;
    const RectF whole = context.rect;

    if (backColor) FillSolid(graphics, whole, backColor);
    if (GpImage* image = this->image.get()) {
        if (frameCount > 1) SelectFrame(image, static_cast<UINT>(currentFrame - 1));
        switch (scaleMode) {
        case ScaleNatural:
            DrawImageAt(graphics, image, whole);
            break;
        case ScaleStretched:
            DrawStretched(graphics, image, whole);
            break;
        case ScaleCentred:
            DrawImageAt(graphics, image, whole, true);
            break;
        case ScaleNineSlice:
            if (IsRectEmpty(&sliceRect)) {
                DrawImageAt(graphics, image, whole);
            } else {
                const RectF centre(static_cast<REAL>(sliceRect.left),
                                   static_cast<REAL>(sliceRect.top),
                                   static_cast<REAL>(sliceRect.right - sliceRect.left),
                                   static_cast<REAL>(sliceRect.bottom - sliceRect.top));
                DrawImageNineSlice(graphics, image, whole, centre);
            }
            break;
        default:
            break;
        }
    }
    if (border) DrawBorder(graphics, whole, static_cast<ARGB>(border));
    if (context.refs.host && context.refs.host->FocusCueControl() == handle)
        DrawBorder(graphics, whole, BorderDashed);
    EndSurfacePaint(*this, context);

    if (frameCount > 1) {
        // The timer waits for the delay of the frame the next tick draws:
        // frame 1 stays up for the delay of frame 2, the last frame for
        // the delay of frame 1.
        KillTimer(hostWindow, self);
        ++currentFrame;
        if (currentFrame > frameCount || !playing) currentFrame = 1;
        const size_t index = static_cast<size_t>(currentFrame - 1);
        const int delay = index < frameDelays.size() ? frameDelays[index] : DefaultDelay;
        SetTimer(hostWindow, self, static_cast<UINT>(delay) * 10, nullptr);
    } else {
        ++currentFrame;
    }
}
