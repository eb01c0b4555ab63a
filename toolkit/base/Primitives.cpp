/*
 * Small drawing helpers of the toolkit: colour conversion and lightness tests, rounded-rectangle
 * paths, fills, borders and lines, text measurement and text with a glow or outline, and
 * conversions between GDI regions, GDI+ regions and pixel rectangles. Each helper makes its own
 * pens, brushes, paths and regions through the owner types, so they are released on every return.
 * Most helpers that draw check the graphics for null, some only after their resources are made.
 * The text effect uses IsDarkColor and ToArgb to pick a halo colour that contrasts with the text.
 */
#include "toolkit/base/Primitives.h"

#include <cmath>

// ---- Colour ---------------------------------------------------------------

ARGB ToArgb(COLORREF rgb, std::optional<int> alpha, std::optional<int> useAlpha) {
    // The toolkit never writes a fully opaque 255: opaque means 254.
    int used = 254;
    // useAlpha, when given, alone decides whether alpha counts; otherwise alpha counts when given.
    // A counting 255 still stays 254. Examples: ToArgb(0, 160, 1) gives alpha 160;
    // ToArgb(0x646464, 255, 1) and ToArgb(c) with no alpha both give 254.
    bool applies = useAlpha ? *useAlpha != 0 : alpha.has_value();
    if (applies && alpha && *alpha != 255) used = *alpha;
    // COLORREF keeps red in its low byte, so 0x0000FF (pure red) becomes 0xFEFF0000 at the default
    // alpha.
    ARGB red = GetRValue(rgb);
    ARGB green = GetGValue(rgb);
    ARGB blue = GetBValue(rgb);
    // The mask keeps an out-of-range alpha inside one byte: 300 becomes 44.
    return (static_cast<ARGB>(used & 0xFF) << 24) | (red << 16) | (green << 8) | blue;
}

ArgbParts SplitArgb(ARGB color) {
    ArgbParts parts;
    parts.alpha = static_cast<int>((color >> 24) & 0xFF);
    parts.red = static_cast<int>((color >> 16) & 0xFF);
    parts.green = static_cast<int>((color >> 8) & 0xFF);
    parts.blue = static_cast<int>(color & 0xFF);
    return parts;
}

bool IsDarkColor(ARGB color) {
    ArgbParts parts = SplitArgb(color);
    // Weighted luminance of red, green and blue, with alpha ignored: pure blue gives about 29
    // (dark), white 255 (light).
    double luminance = 0.299 * parts.red + 0.587 * parts.green + 0.114 * parts.blue;
    // The tolerance keeps a mid grey of exactly 192 (0xC0C0C0), whose sum
    // of products is not exact in binary, on the light side.
    return luminance - 192.0 < -1e-7;
}

bool IsSkinDark(GpImage* skinImage, COLORREF backColor, const RectF& rect) {
    // Without a skin only the back colour decides.
    if (!skinImage) return IsDarkColor(ToArgb(backColor));

    // The skin image is sampled at window coordinates as they are: the
    // image is laid out from the window's top-left corner.
    auto* skin = reinterpret_cast<GpBitmap*>(skinImage);
    // Nine points on a 3x3 grid at 20, 50 and 80% of rect; for rect (0, 0, 100, 50) they are x 20,
    // 50, 80 and y 10, 25, 40.
    const float fractions[3] = {0.2f, 0.5f, 0.8f};
    int dark = 0;
    for (float fy : fractions) {
        for (float fx : fractions) {
            INT x = static_cast<INT>(rect.X + fx * rect.Width);
            INT y = static_cast<INT>(rect.Y + fy * rect.Height);
            // A point the image cannot give (outside it) reads as black.
            ARGB sample = 0;
            GdipBitmapGetPixel(skin, x, y, &sample);
            if (IsDarkColor(sample)) ++dark;
        }
    }
    // Dark needs a majority: at least 5 of the 9 samples.
    return dark > 4;
}

// ---- Geometry -------------------------------------------------------------

void OffsetRect(std::optional<float> dx, std::optional<float> dy, std::optional<float> dWidth,
                std::optional<float> dHeight, RectF& rect) {
    // A missing change counts as 0: dx and dWidth absent, dy 2 and dHeight -4 move rect down 2 and
    // make it 4 shorter.
    rect.X += dx.value_or(0.0f);
    rect.Y += dy.value_or(0.0f);
    rect.Width += dWidth.value_or(0.0f);
    rect.Height += dHeight.value_or(0.0f);
}

OwnedPath RoundRectPath(const RectF& rect, float diameter, int fillMode) {
    GpPath* raw = nullptr;
    // fillMode goes straight in as a GDI+ fill mode; the callers here pass 0.
    GdipCreatePath(static_cast<GpFillMode>(fillMode), &raw);
    OwnedPath path(raw);
    if (!path) return path;
    // The arc boxes end one pixel short of rect's right and bottom edges, so
    // the outline of a control's full bounds is not cut by its surface.
    float right = rect.X + rect.Width - diameter - 1.0f;
    float bottom = rect.Y + rect.Height - diameter - 1.0f;
    // Four quarter arcs run clockwise from the top-left corner, and closing the figure adds the
    // straight edges between them. Example: rect (0, 0, 100, 40) with diameter 10 puts the right
    // arc boxes at x 89..99 and the bottom ones at y 29..39.
    GdipAddPathArc(path.get(), rect.X, rect.Y, diameter, diameter, 180.0f, 90.0f);
    GdipAddPathArc(path.get(), right, rect.Y, diameter, diameter, 270.0f, 90.0f);
    GdipAddPathArc(path.get(), right, bottom, diameter, diameter, 0.0f, 90.0f);
    GdipAddPathArc(path.get(), rect.X, bottom, diameter, diameter, 90.0f, 90.0f);
    GdipClosePathFigure(path.get());
    return path;
}

// ---- Fills and strokes ----------------------------------------------------

void FillRoundRect(GpGraphics* graphics, const RectF& rect, float diameter, ARGB color) {
    // The diameter is truncated to whole pixels here (7.8 becomes 7); DrawRoundRect passes it on
    // as given.
    OwnedPath path = RoundRectPath(rect, static_cast<float>(static_cast<int>(diameter)), 0);
    OwnedBrush brush = MakeSolidBrush(color);
    if (graphics && path && brush) GdipFillPath(graphics, brush.get(), path.get());
}

void FillGradient(GpGraphics* graphics, const RectF& rect, ARGB start, ARGB end,
                  std::optional<int> mode) {
    GpLineGradient* raw = nullptr;
    // mode defaults to 1, GDI+'s vertical gradient, running from start at the top to end at the
    // bottom.
    GdipCreateLineBrushFromRect(&rect, start, end,
                                static_cast<LinearGradientMode>(mode.value_or(1)),
                                WrapModeTileFlipXY, &raw);
    OwnedBrush brush(raw);
    if (!graphics || !brush) return;
    // The fill stops one pixel short on the right and bottom, like the outlines of
    // StrokeInsetRectangle.
    GdipFillRectangle(graphics, brush.get(), rect.X, rect.Y, rect.Width - 1.0f,
                      rect.Height - 1.0f);
}

namespace {

void StrokeLine(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2) {
    if (graphics && pen) GdipDrawLine(graphics, pen, x1, y1, x2, y2);
}

// Width and height one less put a one-pixel outline's right and bottom edges on rect's last pixels
// rather than just outside it.
void StrokeInsetRectangle(GpGraphics* graphics, GpPen* pen, const RectF& rect) {
    if (graphics && pen)
        GdipDrawRectangle(graphics, pen, rect.X, rect.Y, rect.Width - 1.0f, rect.Height - 1.0f);
}

}  // namespace

void DrawBorder(GpGraphics* graphics, const RectF& rect, ARGB style, std::optional<ARGB> color,
                std::optional<float> width) {
    float w = width.value_or(1.0f);
    // right and bottom are rect's last pixel column and row: rect (0, 0, 10, 10) gives 9 and 9.
    float right = rect.X + rect.Width - 1.0f;
    float bottom = rect.Y + rect.Height - 1.0f;
    switch (style) {
    case BorderNone:
        return;
    case BorderSunken: {
        // Shadow on the top and left, a thinner light on the bottom and right.
        OwnedPen shadow = MakePen(ToArgb(0, 160, 1), w);
        StrokeLine(graphics, shadow.get(), rect.X, rect.Y, right, rect.Y);
        StrokeLine(graphics, shadow.get(), rect.X, rect.Y, rect.X, bottom);
        // The light pen is half as wide as the shadow: a 2-pixel border gets a 1-pixel light edge.
        OwnedPen light = MakePen(ToArgb(0xFFFFFF, 245, 1), w / 2.0f);
        StrokeLine(graphics, light.get(), rect.X, bottom, right, bottom);
        StrokeLine(graphics, light.get(), right, rect.Y, right, bottom);
        return;
    }
    case BorderRaised: {
        // The light edges stop one pixel short so the shadow owns the
        // top-right and bottom-left corners.
        OwnedPen light = MakePen(ToArgb(0xFFFFFF, 245, 1), w / 2.0f);
        StrokeLine(graphics, light.get(), rect.X, rect.Y, right - 1.0f, rect.Y);
        StrokeLine(graphics, light.get(), rect.X, rect.Y, rect.X, bottom - 1.0f);
        OwnedPen shadow = MakePen(ToArgb(0, 168, 1), w);
        StrokeLine(graphics, shadow.get(), rect.X, bottom, right, bottom);
        StrokeLine(graphics, shadow.get(), right, rect.Y, right, bottom - 1.0f);
        return;
    }
    case BorderSolid: {
        // A given colour replaces the grey default, whose 255 ToArgb stores as 254.
        OwnedPen pen = MakePen(color.value_or(ToArgb(0x646464, 255, 1)), w);
        StrokeInsetRectangle(graphics, pen.get(), rect);
        return;
    }
    case BorderDashed: {
        OwnedPen pen = MakePen(color.value_or(ToArgb(0, 120, 1)), w);
        if (pen) GdipSetPenDashStyle(pen.get(), DashStyleDash);
        StrokeInsetRectangle(graphics, pen.get(), rect);
        return;
    }
    // Any other style value is itself used as the ARGB colour of a solid inset outline.
    default: {
        OwnedPen pen = MakePen(style, w);
        StrokeInsetRectangle(graphics, pen.get(), rect);
        return;
    }
    }
}

void DrawRoundRect(GpGraphics* graphics, const RectF& rect, float diameter, ARGB color,
                   std::optional<int> dashStyle, std::optional<float> width) {
    OwnedPen pen = MakePen(color, width.value_or(1.0f));
    if (!graphics || !pen) return;
    // dashStyle goes straight in as GDI+'s DashStyle; 0 is a solid line.
    GdipSetPenDashStyle(pen.get(), static_cast<GpDashStyle>(dashStyle.value_or(0)));
    OwnedPath path = RoundRectPath(rect, diameter, 0);
    if (path) GdipDrawPath(graphics, pen.get(), path.get());
}

void DrawLine(GpGraphics* graphics, ARGB color, float x1, float y1, float x2, float y2,
              std::optional<float> width) {
    OwnedPen pen = MakePen(color, width.value_or(1.0f));
    StrokeLine(graphics, pen.get(), x1, y1, x2, y2);
}

// ---- Text -----------------------------------------------------------------

int AnsiTextLength(const std::string& text) {
    // The count with -1 includes the terminating null, hence the subtraction: "abc" gives 4 - 1 =
    // 3, an empty string 0, and a failed conversion -1. The count is in wide characters, not
    // bytes.
    return MultiByteToWideChar(CP_ACP, 0, text.c_str(), -1, nullptr, 0) - 1;
}

bool MeasureTextRange(GpGraphics* graphics, const std::wstring& text, GpFont* font,
                      GpStringFormat* format, int first, int length, const RectF& layout,
                      RectF& bounds) {
    if (!format) return false;
    CharacterRange range(first, length);
    // The one measured range is set on the caller's format and stays set on it after this call.
    GdipSetStringFormatMeasurableCharacterRanges(format, 1, &range);
    GpRegion* raw = nullptr;
    GdipCreateRegion(&raw);
    OwnedRegion region(raw);
    if (!region) return false;
    GpRegion* regions[1] = {region.get()};
    GpStatus status = GdipMeasureCharacterRanges(graphics, text.c_str(),
                                                 static_cast<INT>(text.size()), font, layout,
                                                 format, 1, regions);
    // A failed measurement leaves bounds untouched; on success bounds holds the range's box in the
    // graphics' coordinates.
    if (status != Ok) return false;
    GdipGetRegionBounds(region.get(), graphics, &bounds);
    return true;
}

namespace {

// Offsets of the five copies of the text that make a halo: a plus-shaped
// spread of one pixel around (4, 4), the middle of the 7-pixel margin the
// halo bitmap has over the layout rectangle.
const float HaloOffsets[5][2] = {{5, 4}, {3, 4}, {4, 3}, {4, 5}, {4, 4}};

// The text spread in the halo colour onto a bitmap 7 pixels larger than the
// layout, shrunk by scale and stretched back under the layout: scale 3
// blurs the spread into a soft glow, scale 1 leaves a crisp outline.
void DrawTextHalo(GpGraphics* graphics, const RectF& layout, const std::wstring& text,
                  GpFont* font, GpStringFormat* format, ARGB haloColor, int scale) {
    // Example: a 100x20 layout with scale 3 spreads onto 107x27, shrinks to 35x9 and is stretched
    // back to 107x27 at the layout's position minus 4, so the copy drawn at offset (4, 4) lands
    // exactly under the text.
    int spreadWidth = static_cast<int>(layout.Width) + 7;
    int spreadHeight = static_cast<int>(layout.Height) + 7;
    Surface spread = MakeSurface(spreadWidth, spreadHeight);
    if (!spread.graphics) return;
    OwnedBrush brush = MakeSolidBrush(haloColor);
    if (!brush) return;
    for (const auto& offset : HaloOffsets) {
        RectF copy(offset[0], offset[1], layout.Width, layout.Height);
        GdipDrawString(spread.graphics.get(), text.c_str(), -1, font, &copy, format, brush.get());
    }

    // With scale 1 the shrunk bitmap is the spread's size, so the halo comes back unblurred.
    int shrunkWidth = spreadWidth / scale;
    int shrunkHeight = spreadHeight / scale;
    GpBitmap* rawShrunk = nullptr;
    GdipCreateBitmapFromScan0(shrunkWidth, shrunkHeight, 0, PixelFormat32bppARGB, nullptr,
                              &rawShrunk);
    OwnedBitmap shrunk(rawShrunk);
    if (!shrunk) return;
    GpGraphics* rawShrunkGraphics = nullptr;
    GdipGetImageGraphicsContext(shrunk.get(), &rawShrunkGraphics);
    OwnedGraphics shrunkGraphics(rawShrunkGraphics);
    if (!shrunkGraphics) return;
    GdipSetSmoothingMode(shrunkGraphics.get(), SmoothingModeAntiAlias);
    // Gamma-corrected, high-quality bilinear shrinking averages the spread into the soft edge that
    // the stretch back then enlarges.
    GdipSetCompositingQuality(shrunkGraphics.get(), CompositingQualityGammaCorrected);
    GdipSetInterpolationMode(shrunkGraphics.get(), InterpolationModeHighQualityBilinear);
    GdipDrawImageRectRect(shrunkGraphics.get(), spread.bitmap.get(), 0, 0,
                          static_cast<REAL>(shrunkWidth), static_cast<REAL>(shrunkHeight), 0, 0,
                          static_cast<REAL>(spreadWidth), static_cast<REAL>(spreadHeight),
                          UnitPixel, nullptr, nullptr, nullptr);

    GdipDrawImageRectRect(graphics, shrunk.get(), layout.X - 4.0f, layout.Y - 4.0f,
                          layout.Width + 7.0f, layout.Height + 7.0f, 0, 0,
                          static_cast<REAL>(shrunkWidth), static_cast<REAL>(shrunkHeight),
                          UnitPixel, nullptr, nullptr, nullptr);
}

}  // namespace

void DrawTextEffect(GpGraphics* graphics, const RectF& layout, const std::wstring& text,
                    GpFont* font, ARGB color, GpStringFormat* format, std::optional<int> effect,
                    std::optional<ARGB> effectColor) {
    // A zero effect colour, given or not, means automatic: dark text gets white at alpha 85, light
    // text black at 75.
    ARGB haloColor = effectColor.value_or(0);
    if (haloColor == 0)
        haloColor = IsDarkColor(color) ? ToArgb(0xFFFFFF, 85, 1) : ToArgb(0, 75, 1);

    // Whole pixels keep the halo bitmap aligned with the glyphs drawn over it.
    RectF whole(static_cast<REAL>(static_cast<int>(layout.X)),
                static_cast<REAL>(static_cast<int>(layout.Y)),
                static_cast<REAL>(static_cast<int>(layout.Width)),
                static_cast<REAL>(static_cast<int>(layout.Height)));
    if (!graphics) return;
    // Any other effect, or none, draws the plain text only; a halo is always drawn first so the
    // text covers it.
    int kind = effect.value_or(0);
    if (kind == TextEffectGlow) DrawTextHalo(graphics, whole, text, font, format, haloColor, 3);
    if (kind == TextEffectOutline) DrawTextHalo(graphics, whole, text, font, format, haloColor, 1);

    OwnedBrush brush = MakeSolidBrush(color);
    if (brush) GdipDrawString(graphics, text.c_str(), -1, font, &whole, format, brush.get());
}

// ---- Canvas pixels and clips ------------------------------------------------

OwnedRegion RoundRectRegion(int left, int top, int right, int bottom, int corner) {
    // corner serves as both width and height of the corner ellipse; the GDI region is deleted on
    // return and only the GDI+ region made from it is handed out.
    OwnedHRgn gdiRegion(CreateRoundRectRgn(left, top, right, bottom, corner, corner));
    return RegionOfGdiRegion(gdiRegion.get());
}

OwnedRegion RegionOfGdiRegion(HRGN gdiRegion) {
    GpRegion* region = nullptr;
    // A null GDI region, or a failed conversion, gives an empty owner.
    if (gdiRegion) GdipCreateRegionHrgn(gdiRegion, &region);
    return OwnedRegion(region);
}

RECT PixelCover(const RectF& r) {
    // The smallest whole-pixel rectangle around r, right and bottom exclusive: (2.5, 1, 3, 2.2)
    // gives left 2, top 1, right 6, bottom 4.
    return RECT{static_cast<LONG>(std::floor(r.X)), static_cast<LONG>(std::floor(r.Y)),
                static_cast<LONG>(std::ceil(r.X + r.Width)),
                static_cast<LONG>(std::ceil(r.Y + r.Height))};
}

bool IsWholePixels(const RectF& r) {
    // True only when position and size are all integral, so r maps onto pixels with no rounding.
    return r.X == std::floor(r.X) && r.Y == std::floor(r.Y) && r.Width == std::floor(r.Width) &&
           r.Height == std::floor(r.Height);
}

void CopyPixels(HDC target, HDC source, const RECT& r) {
    // Copies the same rectangle at the same place from source to target; an empty or inverted
    // rectangle copies nothing.
    if (r.right > r.left && r.bottom > r.top)
        BitBlt(target, r.left, r.top, r.right - r.left, r.bottom - r.top, source, r.left, r.top,
               SRCCOPY);
}

void ClipTo(GpGraphics* graphics, const RectF& r) {
    // Intersects with the current clip, so it can only narrow it; a ClipKeeper brings the earlier
    // clip back.
    GdipSetClipRect(graphics, r.X, r.Y, r.Width, r.Height, CombineModeIntersect);
}
