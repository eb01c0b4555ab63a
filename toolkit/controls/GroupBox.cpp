/*
 * Builds and paints a group box on the control's own surface. Create stores the caption, colours,
 * font and a one-line string format, then hands over to Control::Create with focus turned off. The
 * EventCreated that follows measures the caption once the surface graphics exist, and EventResized
 * measures it again. The property methods store a changed value and repaint. Paint draws the fill,
 * then the outline clipped around the caption gap, then the caption itself.
 */
#include "toolkit/controls/GroupBox.h"

#include <cmath>

#include "toolkit/base/ControlFont.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"

namespace {

// Arc diameter of the rounded outline.
constexpr float CornerDiameter = 6.0f;
// The caption sits this far in from the frame's left or right side.
constexpr float CaptionInset = 8.0f;

// Stores a property and repaints the control when the value changes.
template <typename T>
T StoreAndRedraw(Control& control, T& member, const std::optional<T>& value) {
    // An equal value neither stores nor repaints, so setting the same colour twice costs nothing.
    if (value && *value != member) {
        member = *value;
        control.Redraw();
    }
    return member;
}

}  // namespace

GroupBox::~GroupBox() { Destroy(); }

ControlHandle GroupBox::Create(UINT_PTR parentArg, int x, int y, int width, int height,
                               const std::string& ansiCaption, std::optional<ARGB> captionColor,
                               std::optional<std::string> fontName, std::optional<int> fontSize,
                               std::optional<int> fontStyle, int effect, ARGB effectArgb,
                               int align, ARGB fill, std::optional<ARGB> frame,
                               std::optional<int> isRounded, std::optional<int> isVisible) {
    // A handle equal to the object's own address means Create already ran; the existing handle
    // comes back untouched.
    if (handle && handle == Self()) return handle;

    // The font must be picked before Control::Create, because EventCreated measures the caption
    // with it.
    font.Pick(fontName, fontSize, fontStyle);

    // One line, laid out from the near side, cut with an ellipsis when the
    // caption is wider than the frame; '&' is an ordinary character.
    GpStringFormat* format = nullptr;
    // If GDI+ fails here, format stays null and stringFormat holds nothing.
    GdipCreateStringFormat(StringFormatFlagsNoWrap, LANG_NEUTRAL, &format);
    if (format) {
        GdipSetStringFormatAlign(format, StringAlignmentNear);
        GdipSetStringFormatTrimming(format, StringTrimmingEllipsisCharacter);
        GdipSetStringFormatHotkeyPrefix(format, HotkeyPrefixNone);
    }
    stringFormat.reset(format);

    caption = AnsiToWide(ansiCaption);
    captionAlign = align;
    textColor = captionColor.value_or(GroupBoxDefaultTextColor);
    textEffect = effect;
    effectColor = effectArgb;
    fillColor = fill;
    frameColor = frame.value_or(GroupBoxDefaultFrameColor);
    // An explicit value is reduced to 0 or 1; when omitted, RoundedOnHost is false for a control
    // parent, so nested group boxes are square.
    rounded = isRounded ? (*isRounded != 0 ? 1 : 0) : RoundedOnHost(parentArg);
    // Real sizes arrive only when EventCreated runs MeasureCaption on the new surface.
    captionWidth = captionHeight = 0;

    RectF rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
               static_cast<float>(height));
    // Focusable is passed as 0, and visibility defaults to 1.
    return Control::Create(parentArg, rect, KindGroupBox, isVisible.value_or(1), 0);
}

void GroupBox::MeasureCaption() {
    captionWidth = captionHeight = 0;
    // Before the surface graphics exist the caption measures 0 x 0.
    GpGraphics* graphics = surfaceGraphics.get();
    // An empty caption takes no room: the outline then runs all round.
    if (caption.empty() || !graphics || !font) return;
    REAL lineHeight = 0;
    GdipGetFontHeight(font, graphics, &lineHeight);
    // Leaving CaptionInset on both sides makes the ellipsis cut the caption; for a 200-wide box
    // the layout is 184 wide.
    RectF layout(bounds.X + CaptionInset, bounds.Y, bounds.Width - 2 * CaptionInset, lineHeight);
    RectF box(0, 0, 0, 0);
    // On failure both sizes stay 0, so the gap has no width and the outline is not cut.
    if (GdipMeasureString(graphics, caption.c_str(), -1, font, &layout, stringFormat.get(), &box,
                          nullptr, nullptr) != Ok)
        return;
    captionWidth = static_cast<int>(std::lround(box.Width));
    captionHeight = static_cast<int>(std::lround(box.Height));
}

std::wstring GroupBox::CaptionW(std::optional<std::wstring> text) {
    if (text && *text != caption) {
        caption = *text;
        MeasureCaption();
        Redraw();
    }
    return caption;
}

std::string GroupBox::Caption(std::optional<std::string> ansiText) {
    if (ansiText) CaptionW(AnsiToWide(*ansiText));
    return WideToAnsi(caption);
}

ARGB GroupBox::TextColor(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, textColor, value);
}

ARGB GroupBox::FillColor(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, fillColor, value);
}

int GroupBox::CaptionAlign(std::optional<int> value) {
    return StoreAndRedraw(*this, captionAlign, value);
}

ARGB GroupBox::FrameColor(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, frameColor, value);
}

void GroupBox::Paint() {
    PaintContext context;
    if (!BeginSurfacePaint(*this, context)) return;
    GpGraphics* graphics = context.graphics;
    if (graphics) {
        const RectF r(0, 0, bounds.Width, bounds.Height);
        // The top line runs through the middle of the caption.
        const float half = static_cast<float>(captionHeight / 2);
        // Integer halving: a caption 15 high gives half 7, so the frame's top is at 8 and its
        // height is Height minus 9.
        const RectF frame(r.X + 1, r.Y + half + 1, r.Width - 2, r.Height - half - 2);

        float cx = CaptionInset;
        // Example with frame width 198 and caption width 60: centred gives (198 - 14 - 60) / 2 + 8
        // = 70, and right gives 198 - 8 - 60 = 130.
        if (captionAlign == CaptionCentred)
            cx = (frame.Width - 14 - static_cast<float>(captionWidth)) / 2 + CaptionInset;
        else if (captionAlign != CaptionLeft)
            cx = frame.Width - CaptionInset - static_cast<float>(captionWidth);
        RectF gap(std::trunc(cx), 2, static_cast<float>(captionWidth - 1),
                  static_cast<float>(captionHeight));

        OwnedPath path;
        // The path exists only for rounded frames; if it cannot be built, both fill and outline
        // are skipped.
        if (rounded) path = RoundRectPath(frame, CornerDiameter);

        // A fill colour of 0 leaves the inside transparent.
        if (fillColor) {
            OwnedBrush brush = MakeSolidBrush(fillColor);
            if (rounded) {
                if (path && brush) GdipFillPath(graphics, brush.get(), path.get());
            } else if (brush) {
                GdipSetClipRect(graphics, frame.X, frame.Y, frame.Width, frame.Height,
                                CombineModeReplace);
                GdipFillRectangle(graphics, brush.get(), frame.X, frame.Y, frame.Width - 1,
                                  frame.Height - 1);
            }
        }

        // The clip is replaced by the frame, then the caption gap is cut out, so the outline stops
        // behind the caption.
        GdipSetClipRect(graphics, frame.X, frame.Y, frame.Width, frame.Height,
                        CombineModeReplace);
        if (!caption.empty() && gap.Width > 0 && gap.Height > 0)
            GdipSetClipRect(graphics, gap.X, gap.Y, gap.Width, gap.Height, CombineModeExclude);
        if (rounded) {
            OwnedPen pen = MakePen(frameColor, 1.0f);
            if (path && pen) GdipDrawPath(graphics, pen.get(), path.get());
        } else {
            // A colour as the border style draws a solid one-pixel frame;
            // 0 draws none.
            DrawBorder(graphics, frame, frameColor);
        }
        // The clip is cleared before drawing text, so the caption is not hidden by its own gap
        // exclusion.
        GdipResetClip(graphics);

        if (!caption.empty() && font) {
            // The widening applies only to the text rectangle, after the clip has already used the
            // narrower gap.
            gap.Width += 5;
            DrawTextEffect(graphics, gap, caption, font, textColor, stringFormat.get(), textEffect,
                           effectColor);
        }
    }
    EndSurfacePaint(*this, context);
}

// Every event returns -1 (not handled).
int GroupBox::HandleEvent(ControlHandle, UINT event, WPARAM, LPARAM) {
    switch (event) {
    case EventCreated:
    // The layout width follows the bounds, so a resize measures the caption again.
    case EventResized:
        MeasureCaption();
        break;
    case EventDestroyed:
        // Font and string format are released when the control dies.
        font.Clear();
        stringFormat.reset();
        break;
    case EventPaint:
        Paint();
        break;
    default:
        break;
    }
    return -1;
}
