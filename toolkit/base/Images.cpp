/*
 * Turns encoded picture bytes into GDI+ images and draws images whole, in part, as a nine-slice
 * frame, at an opacity or at natural size. ImageFromBytes copies the bytes into a movable global
 * memory block, opens a stream on it and decodes. Stream mode hands image, stream and memory to
 * one LoadedImage; copy mode redraws the decoded image onto a fresh 32bpp ARGB bitmap and lets the
 * rest go. Every drawing function returns at once on a null graphics or image, and the one that
 * changes a graphics setting (the nine-slice's pixel offset mode) puts it back before returning.
 */
#include "toolkit/base/Images.h"

#include <cmath>
#include <cstring>

#include "toolkit/base/GdipHandles.h"

namespace {

// The eight bytes that prependPngSignature writes in front of the embedded data.
const unsigned char PngSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

}  // namespace

// Both size readers give 0 for a null image; the drawing code below uses them as the image's
// natural size in pixels.
UINT ImageWidth(GpImage* image) {
    UINT width = 0;
    if (image) GdipGetImageWidth(image, &width);
    return width;
}

UINT ImageHeight(GpImage* image) {
    UINT height = 0;
    if (image) GdipGetImageHeight(image, &height);
    return height;
}

LoadedImage ImageFromBytes(const unsigned char* bytes, size_t size, bool prependPngSignature,
                           bool streamMode) {
    // Empty input ends here with an empty LoadedImage, before any memory is taken.
    if (!bytes || size == 0) return LoadedImage();
    size_t prefix = prependPngSignature ? sizeof(PngSignature) : 0;
    // The block holds prefix plus data and is allocated movable, as CreateStreamOnHGlobal needs;
    // its owner frees it on every early return below.
    OwnedGlobalMemory memory(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size + prefix));
    if (!memory) return LoadedImage();
    auto* target = static_cast<unsigned char*>(GlobalLock(memory.get()));
    if (!target) return LoadedImage();
    if (prefix) std::memcpy(target, PngSignature, prefix);
    std::memcpy(target + prefix, bytes, size);
    GlobalUnlock(memory.get());

    IStream* madeStream = nullptr;
    // FALSE keeps the stream from freeing the block on its release, so the block stays with memory
    // and each can be released on its own in LoadedImage's order.
    if (FAILED(CreateStreamOnHGlobal(memory.get(), FALSE, &madeStream))) return LoadedImage();
    OwnedStream stream(madeStream);
    GpImage* decoded = nullptr;
    // A failed decode leaves decoded null, which ends in an empty result in either mode.
    if (GdipLoadImageFromStream(stream.get(), &decoded) != Ok) decoded = nullptr;
    OwnedImage loaded(decoded);

    // Stream mode: the decoded image keeps reading from the stream and the block, so all three
    // move into the result together.
    if (streamMode) {
        if (!loaded) return LoadedImage();
        return LoadedImage(loaded.release(), std::move(stream), std::move(memory));
    }

    // Copy mode: the image is drawn at its own size onto a new 32bpp ARGB bitmap; only the frame
    // being drawn survives, so an animated GIF keeps just that one.
    OwnedBitmap copy;
    if (loaded) {
        UINT width = ImageWidth(loaded.get());
        UINT height = ImageHeight(loaded.get());
        GpBitmap* bitmap = nullptr;
        GdipCreateBitmapFromScan0(static_cast<INT>(width), static_cast<INT>(height), 0,
                                  PixelFormat32bppARGB, nullptr, &bitmap);
        copy.reset(bitmap);
        GpGraphics* graphics = nullptr;
        if (copy && GdipGetImageGraphicsContext(copy.get(), &graphics) == Ok) {
            // The drawing graphics lives only for this block, so it is deleted before the copy is
            // handed out.
            OwnedGraphics drawing(graphics);
            GdipDrawImageRectI(graphics, loaded.get(), 0, 0, static_cast<INT>(width),
                               static_cast<INT>(height));
        }
    }
    // The copy reads nothing of the stream: image, stream and memory go now.
    loaded.reset();
    // When the bitmap could not be made, copy is empty and so is the result.
    return LoadedImage(copy.release());
}

// The image is used as a bitmap for the clone; the pixel format starts as 32bpp ARGB and becomes
// the image's own when GDI+ reports it.
OwnedBitmap CloneImageArea(GpImage* image, const RectF& area) {
    if (!image) return OwnedBitmap();
    PixelFormat format = PixelFormat32bppARGB;
    GdipGetImagePixelFormat(image, &format);
    GpBitmap* clone = nullptr;
    // A failed clone, such as an area reaching past the image, gives an empty owner.
    if (GdipCloneBitmapArea(area.X, area.Y, area.Width, area.Height, format,
                            static_cast<GpBitmap*>(image), &clone) != Ok)
        return OwnedBitmap();
    return OwnedBitmap(clone);
}

void DrawImagePart(GpGraphics* graphics, GpImage* image, const RectF& dest, RectF source,
                   bool sourceGiven, GpImageAttributes* attributes) {
    if (!graphics || !image) return;
    // Example: a 64x32 image with source (0, 0, 5, 5) and sourceGiven false draws from (0, 0, 64,
    // 32).
    if (!sourceGiven) {
        source.Width = static_cast<REAL>(ImageWidth(image));
        source.Height = static_cast<REAL>(ImageHeight(image));
    }
    // Source coordinates are image pixels (UnitPixel); the attributes, when given, apply to this
    // one draw.
    GdipDrawImageRectRect(graphics, image, dest.X, dest.Y, dest.Width, dest.Height, source.X,
                          source.Y, source.Width, source.Height, UnitPixel, attributes, nullptr,
                          nullptr);
}

void DrawImageStretched(GpGraphics* graphics, GpImage* image, const RectF& rect) {
    if (!graphics || !image) return;
    GdipDrawImageRect(graphics, image, rect.X, rect.Y, rect.Width, rect.Height);
}

void DrawImageNineSlice(GpGraphics* graphics, GpImage* image, const RectF& dest,
                        const RectF& centre, std::optional<int> alpha) {
    if (!graphics || !image) return;
    // All measures are truncated to whole pixels. Example: a 30x30 image with centre (10, 10, 10,
    // 10) has rw = bh = 10; into a 100x50 dest at (0, 0) the corners stay 10x10, top and bottom
    // stretch to 80 wide, the sides to 30 high and the centre to 80x30.
    const int X = static_cast<int>(dest.X), Y = static_cast<int>(dest.Y);
    const int W = static_cast<int>(dest.Width), H = static_cast<int>(dest.Height);
    const int IW = static_cast<int>(ImageWidth(image)), IH = static_cast<int>(ImageHeight(image));
    const int cx = static_cast<int>(centre.X), cy = static_cast<int>(centre.Y);
    const int cw = static_cast<int>(centre.Width), ch = static_cast<int>(centre.Height);
    const int rw = IW - cx - cw;  // right column
    const int bh = IH - cy - ch;  // bottom row

    // Stretched pieces sample their own edge pixels, never the neighbouring
    // piece's (tile-flip wrapping), so the seams stay clean.
    GpImageAttributes* attributes = nullptr;
    GdipCreateImageAttributes(&attributes);
    OwnedImageAttributes owner(attributes);
    if (attributes) {
        GdipSetImageAttributesWrapMode(attributes, WrapModeTileFlipXY, 0, FALSE);
        // Only 0..254 adds a colour matrix; no alpha, or 255 or anything else outside the range,
        // draws at full opacity. The matrix keeps the colours and scales alpha: 127 gives about
        // 0.5.
        if (alpha && *alpha >= 0 && *alpha <= 254) {
            ColorMatrix matrix{};
            for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
            matrix.m[3][3] = static_cast<float>(*alpha) / 255.0f;
            GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix,
                                              nullptr, ColorMatrixFlagsDefault);
        }
    }

    struct Piece {
        int dx, dy, dw, dh, sx, sy, sw, sh;
    };
    // midW and midH are what dest leaves between the fixed corners; they reach 0 or below when
    // dest is no larger than the corners together.
    const int midW = W - cx - rw, midH = H - cy - bh;
    const Piece pieces[9] = {
        {X, Y, cx, cy, 0, 0, cx, cy},                                  // top left
        {X + cx, Y, midW, cy, cx, 0, cw, cy},                          // top
        {X + W - rw, Y, rw, cy, IW - rw, 0, rw, cy},                   // top right
        {X, Y + cy, cx, midH, 0, cy, cx, ch},                          // left
        {X + cx, Y + cy, midW, midH, cx, cy, cw, ch},                  // centre
        {X + W - rw, Y + cy, rw, midH, IW - rw, cy, rw, ch},           // right
        {X, Y + H - bh, cx, bh, 0, IH - bh, cx, bh},                   // bottom left
        {X + cx, Y + H - bh, midW, bh, cx, IH - bh, cw, bh},           // bottom
        {X + W - rw, Y + H - bh, rw, bh, IW - rw, IH - bh, rw, bh},    // bottom right
    };
    // Whole-pixel rectangles map onto whole pixels only with the pixel
    // centres at half coordinates; otherwise every stretched piece is half
    // a pixel off and its edge mixes with its neighbour.
    PixelOffsetMode offsetMode = PixelOffsetModeDefault;
    GdipGetPixelOffsetMode(graphics, &offsetMode);
    GdipSetPixelOffsetMode(graphics, PixelOffsetModeHalf);
    // Some resamplers (Wine's among them) round a stretched piece's origin
    // lying exactly on a pixel boundary past its first row and column and
    // leave them empty; starting the piece a thousandth of a pixel earlier
    // keeps that row and column inside it without moving anything visibly.
    constexpr REAL EdgeNudge = -0.001f;
    for (const Piece& p : pieces) {
        // A piece with no area in source or dest is skipped, e.g. rw = 0 when centre reaches the
        // image's right edge, or midW <= 0 for a dest narrower than both corner columns.
        if (p.dw <= 0 || p.dh <= 0 || p.sw <= 0 || p.sh <= 0) continue;
        GdipDrawImageRectRect(graphics, image, p.dx + EdgeNudge, p.dy + EdgeNudge,
                              static_cast<REAL>(p.dw), static_cast<REAL>(p.dh),
                              static_cast<REAL>(p.sx), static_cast<REAL>(p.sy),
                              static_cast<REAL>(p.sw), static_cast<REAL>(p.sh), UnitPixel,
                              attributes, nullptr, nullptr);
    }
    // The caller's pixel offset mode, saved above, comes back so later drawing on this graphics is
    // unchanged.
    GdipSetPixelOffsetMode(graphics, offsetMode);
}

// ---- Images at an opacity or natural size -------------------------------------

void DrawImageAlpha(GpGraphics* graphics, GpImage* image, const RectF& rect, int alpha) {
    // Alpha 0 or below draws nothing; 255 or above draws plainly, with no attributes to create.
    if (!graphics || !image || alpha <= 0) return;
    if (alpha >= 255) {
        GdipDrawImageRect(graphics, image, rect.X, rect.Y, rect.Width, rect.Height);
        return;
    }
    GpImageAttributes* attributes = nullptr;
    if (GdipCreateImageAttributes(&attributes) != Ok) return;
    OwnedImageAttributes owner(attributes);
    // Identity matrix with the alpha entry scaled: alpha 64 multiplies each pixel's alpha by
    // 64/255, about 0.25.
    ColorMatrix matrix{};
    for (int i = 0; i < 5; ++i) matrix.m[i][i] = 1.0f;
    matrix.m[3][3] = static_cast<float>(alpha) / 255.0f;
    GdipSetImageAttributesColorMatrix(attributes, ColorAdjustTypeBitmap, TRUE, &matrix, nullptr,
                                      ColorMatrixFlagsDefault);
    GdipDrawImageRectRect(graphics, image, rect.X, rect.Y, rect.Width, rect.Height, 0, 0,
                          rect.Width, rect.Height, UnitPixel, attributes, nullptr, nullptr);
}

void DrawImageAt(GpGraphics* graphics, GpImage* image, const RectF& rect, bool centre) {
    if (!graphics || !image) return;
    UINT width = 0, height = 0;
    GdipGetImageWidth(image, &width);
    GdipGetImageHeight(image, &height);
    float x = rect.X, y = rect.Y;
    // Centring puts the image's middle over rect's middle, rounded. Example: rect X 10 and width
    // 100, image 41 wide: 10 - (41 - 100) / 2 = 39.5, drawn at x 40; an image wider than rect
    // starts left of rect.X.
    if (centre) {
        x = std::round(rect.X - (static_cast<float>(width) - rect.Width) / 2);
        y = std::round(rect.Y - (static_cast<float>(height) - rect.Height) / 2);
    }
    GdipDrawImageRect(graphics, image, x, y, static_cast<float>(width), static_cast<float>(height));
}
