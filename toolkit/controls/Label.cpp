/*
 * Implements the label: Create builds a string format and font from the options and hands the
 * rectangle to Control::Create, and HandleEvent then measures on creation and resize and paints on
 * request. Every setter stores its value and redraws. MeasureText caches the text's size, which
 * Paint uses to place a single line vertically. Paint draws the border, gradient and text between
 * BeginSurfacePaint and EndSurfacePaint. A text change that asks for a transition only records its
 * frames and interval, and the next Paint arms them.
 */
#include "toolkit/controls/Label.h"

#include <cmath>

#include "toolkit/base/ControlFont.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/TextFormat.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"

namespace {

// Single-line layout, and the flags of a word-wrapped one (no font
// fallback, trailing spaces measured, whole lines only, no clipping).
constexpr INT SingleLineFlags = StringFormatFlagsNoWrap;
// GdipSetStringFormatFlags replaces the whole flag word, so this set also drops NoWrap; switching
// WordWrap discards any flags set through FormatFlags.
constexpr INT WrappedFlags = StringFormatFlagsNoFontFallback |
                             StringFormatFlagsMeasureTrailingSpaces |
                             StringFormatFlagsLineLimit | StringFormatFlagsNoClip;

// TextW falls back to these when a transition style is given without frames or interval.
constexpr int DefaultTransitionFrames = 5;
constexpr int DefaultTransitionInterval = 60;
// The text keeps this far from every edge of the label.
constexpr float TextInset = 2.0f;

// An empty optional makes this a plain read with no redraw; a given value always redraws, even
// when it equals the stored one.
template <typename T>
T StoreAndRedraw(Control& control, T& member, const std::optional<T>& value) {
    if (value) {
        member = *value;
        control.Redraw();
    }
    return member;
}

}  // namespace

// ---- Life -------------------------------------------------------------------

Label::~Label() { Destroy(); }

ControlHandle Label::Create(UINT_PTR parentArg, int x, int y, int width, int height,
                            const std::string& ansiText, const LabelOptions& options) {
    // A label already created as this object returns its handle unchanged, and the options are not
    // applied again.
    if (handle && handle == Self()) return handle;

    TextFormat format;
    format.Create(SingleLineFlags, LANG_NEUTRAL);
    format.Alignment(static_cast<StringAlignment>(options.alignment));
    format.Trimming(static_cast<StringTrimming>(options.trimming));
    format.HotkeyPrefix(HotkeyPrefixNone);

    // Pick decides between owning a new font and borrowing defaultFont, and IsOwned on the next
    // line reads that decision, so the order matters.
    font.Pick(options.fontName, options.fontSize, options.fontStyle);
    // defaultFont is a regular font as well.
    madeStyle = font.IsOwned() ? options.fontStyle.value_or(FontStyleRegular) : FontStyleRegular;

    wordWrap = options.wrap ? 1 : 0;
    if (wordWrap) format.Flags(WrappedFlags);
    // From here stringFormat owns the format.
    stringFormat = format.Take();

    // Vertical placement is not among the options and starts centred on every Create.
    verticalAlign = AlignMiddle;
    gradientMode = options.gradient;
    backColor1 = options.background1;
    backColor2 = options.background2;
    textEffect = options.effect;
    // Paint casts this back to ARGB for DrawBorder, so a solid border's colour survives the int.
    border = static_cast<int>(options.borderStyle);
    text = AnsiToWide(ansiText);
    textColor = options.color.value_or(LabelDefaultColor);
    effectColor = options.effectColor;
    autoContrast = options.contrast ? 1 : 0;
    // Real sizes arrive with MeasureText on EventCreated, once a surface graphics exists.
    measuredWidth = measuredHeight = 0;
    pendingTransition = pendingInterval = pendingFrames = 0;

    RectF rect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
               static_cast<float>(height));
    return Control::Create(parentArg, rect, KindLabel, options.visible.value_or(1), 0);
}

int Label::HandleEvent(ControlHandle self, UINT event, WPARAM wParam, LPARAM lParam) {
    // A subclass's hook answers first; LinkLabel returns -1 for everything, so the label still
    // does its own handling afterwards.
    int answer = PreviewEvent(self, event, wParam, lParam);
    if (answer != -1) return answer;

    switch (event) {
    case EventCreated:
        // Measured before OnCreated runs, and LinkLabel's hook measures again when it swaps in its
        // own format.
        MeasureText();
        OnCreated(self);
        break;
    // Dropping paintedOnDark makes a re-created label decide its contrast afresh.
    case EventDestroyed:
        text.clear();
        effectColor = 0;
        font.Clear();
        stringFormat.reset();
        paintedOnDark.reset();
        break;
    case EventPaint:
        Paint(self);
        break;
    case EventFocusGained:
    case EventFocusLost:
        // Only a focusable label draws a focus cue, so only it needs repainting when focus
        // changes.
        if (focusable) Paint(self);
        break;
    case EventResized:
        // Measures but does not repaint; the new size is drawn on the next paint.
        MeasureText();
        break;
    case EventBackdropChanged:
        // An empty paintedOnDark never equals a bool, so a label not yet painted with contrast
        // repaints on its first backdrop change; otherwise it repaints only when dark flips to
        // light or back.
        if (autoContrast && paintedOnDark != IsBackdropDark(hostWindow, bounds)) Paint(self);
        break;
    case EventTransitionFinished:
        // Zero frames keep later paints from animating until another text change asks for a
        // transition.
        pendingTransition = pendingInterval = pendingFrames = 0;
        TransitionFrames(0, 0);
        break;
    default:
        break;
    }
    return -1;
}

void Label::MeasureText() {
    GpGraphics* graphics = surfaceGraphics.get();
    // Without a graphics or a font the previous measurements are kept.
    if (!graphics || !font) return;
    // With word wrap the layout stays empty, which GDI+ treats as no bounding box; a single line
    // is measured against the label's width and one line height.
    RectF layout(0, 0, 0, 0);
    if (!wordWrap) {
        REAL lineHeight = 0;
        GdipGetFontHeight(font, graphics, &lineHeight);
        layout = RectF(bounds.X, bounds.Y, bounds.Width, lineHeight);
    }
    RectF box(0, 0, 0, 0);
    // Length -1 measures up to the terminating null; on failure the old sizes stay.
    if (GdipMeasureString(graphics, text.c_str(), -1, font, &layout, stringFormat.get(), &box,
                          nullptr, nullptr) != Ok)
        return;
    // Rounded to whole pixels: 12.5 becomes 13.
    measuredWidth = static_cast<int>(std::lround(box.Width));
    measuredHeight = static_cast<int>(std::lround(box.Height));
}

void Label::OnBeforeDrawText(RectF&) {}

// An untrimmed line that is too long for the label is drawn up to the clip
// and cut there. A renderer that fits only whole characters into the line
// would leave the last one out instead, so such a line is laid out with a
// line height of room to spare on the side it runs over; the alignment
// keeps the glyphs where they were, and the clip still ends at the text
// area.
void Label::WidenSingleLine(RectF& layout) {
    // A trimmed line keeps its own box, since trimming needs the exact width.
    if (Trimming() != StringTrimmingNone) return;
    // A worked case: layout X 2, Width 96, Height 16 gives centre X -14, Width 128; far X -14,
    // Width 112; near Width 112.
    const REAL spare = layout.Height > 0 ? layout.Height : 0;
    switch (Alignment()) {
    case StringAlignmentCenter:
        layout.X -= spare;
        layout.Width += 2 * spare;
        break;
    case StringAlignmentFar:
        layout.X -= spare;
        layout.Width += spare;
        break;
    default:
        layout.Width += spare;
        break;
    }
}

// -1 lets the label handle the event itself.
int Label::PreviewEvent(ControlHandle, UINT, WPARAM, LPARAM) { return -1; }

void Label::OnCreated(ControlHandle) {}

// ---- Text ---------------------------------------------------------------------

std::string Label::Text(std::optional<std::string> ansiText, std::optional<int> transition,
                        std::optional<int> frames, std::optional<int> interval) {
    // Converted through the wide version, so both paths share the same equality and transition
    // rules.
    if (ansiText) TextW(AnsiToWide(*ansiText), transition, frames, interval);
    return WideToAnsi(text);
}

std::wstring Label::TextW(std::optional<std::wstring> value, std::optional<int> transition,
                          std::optional<int> frames, std::optional<int> interval) {
    // Without a value nothing changes, even if a transition is given.
    if (!value) return text;
    if (transition) {
        pendingTransition = 1;
        // The style is set now; frames and interval wait in the pending fields for Paint.
        TransitionStyle(*transition);
        pendingFrames = frames.value_or(DefaultTransitionFrames);
        pendingInterval = interval.value_or(DefaultTransitionInterval);
    } else {
        pendingTransition = 0;
        // The equality check is skipped for transitions, so repeating the same text still
        // animates.
        if (*value == text) return text;
    }
    text = *value;
    // Measured before the redraw so Paint centres the line with the new height.
    MeasureText();
    Redraw();
    return text;
}

// ---- Properties -----------------------------------------------------------------

ARGB Label::TextColor(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, textColor, value);
}

ARGB Label::EffectColor(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, effectColor, value);
}

ARGB Label::BackColor1(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, backColor1, value);
}

ARGB Label::BackColor2(std::optional<ARGB> value) {
    return StoreAndRedraw(*this, backColor2, value);
}

// -1 turns the gradient fill in Paint off.
int Label::GradientMode(std::optional<int> value) {
    return StoreAndRedraw(*this, gradientMode, value);
}

int Label::VerticalAlign(std::optional<int> value) {
    return StoreAndRedraw(*this, verticalAlign, value);
}

int Label::TextEffect(std::optional<int> value) {
    return StoreAndRedraw(*this, textEffect, value);
}

int Label::Border(std::optional<int> value) { return StoreAndRedraw(*this, border, value); }

int Label::AutoContrast(std::optional<int> value) {
    // Normalised, so 5 is stored and returned as 1.
    if (value) value = *value ? 1 : 0;
    return StoreAndRedraw(*this, autoContrast, value);
}

int Label::WordWrap(std::optional<int> value) {
    if (value) {
        wordWrap = *value ? 1 : 0;
        // The format is switched here, but measuredHeight is left as it was until the next
        // measurement.
        if (stringFormat)
            GdipSetStringFormatFlags(stringFormat.get(), wordWrap ? WrappedFlags : SingleLineFlags);
        Redraw();
    }
    return wordWrap;
}

int Label::Alignment(std::optional<int> value) {
    StringAlignment current = StringAlignmentNear;
    // Without a format, Near is reported and a given value is dropped.
    if (!stringFormat) return current;
    if (value) {
        GdipSetStringFormatAlign(stringFormat.get(), static_cast<StringAlignment>(*value));
        Redraw();
    }
    // Read back from GDI+, so the return is what the format actually holds.
    GdipGetStringFormatAlign(stringFormat.get(), &current);
    return current;
}

int Label::Trimming(std::optional<int> value) {
    StringTrimming current = StringTrimmingNone;
    // Same pattern as Alignment: None without a format, else the value GDI+ reports.
    if (!stringFormat) return current;
    if (value) {
        GdipSetStringFormatTrimming(stringFormat.get(), static_cast<StringTrimming>(*value));
        Redraw();
    }
    GdipGetStringFormatTrimming(stringFormat.get(), &current);
    return current;
}

int Label::FormatFlags(std::optional<int> value) {
    INT current = 0;
    if (!stringFormat) return current;
    if (value) {
        // Replaces every flag, including the wrap set, but leaves wordWrap alone; Paint still
        // chooses its layout from wordWrap.
        GdipSetStringFormatFlags(stringFormat.get(), *value);
        Redraw();
    }
    GdipGetStringFormatFlags(stringFormat.get(), &current);
    return current;
}

GpStringFormat* Label::StringFormat(std::optional<GpStringFormat*> value) {
    if (value) {
        // Handing back the current format must not delete it, so reset runs only for a different
        // pointer.
        if (*value != stringFormat.get()) stringFormat.reset(*value);
        MeasureText();
        Redraw();
    }
    return stringFormat.get();
}

// ---- Font -------------------------------------------------------------------------

void Label::ReleaseFont() {
    // Only a font the label made or was handed is deleted; the label then
    // draws with defaultFont, which it never deletes.
    font.UseDefault();
}

void Label::RebuildFont(const std::string& family, float size, int style) {
    // Made before the old one goes: a failed make keeps the current font.
    if (!font.Rebuild(family, size, style)) return;
    // Recorded so FontStyle reports the style asked for, not GDI+'s reading of the font.
    madeStyle = style;
    MeasureText();
    Redraw();
}

std::string Label::FontName(std::optional<std::string> family) {
    // The current size and style are read before the rebuild, so only the family changes.
    if (family) RebuildFont(*family, FontSize(), FontStyle());
    return FontFamilyName(font);
}

int Label::FontStyle(std::optional<int> style) {
    if (style) RebuildFont(FontName(), FontSize(), *style);
    // madeStyle wins over GDI+: a link toggling underline computes from it, for example 0 |
    // FontStyleUnderline gives 4, without picking up a bold GDI+ might report.
    if (madeStyle) return *madeStyle;
    INT current = FontStyleRegular;
    if (font) GdipGetFontStyle(font, &current);
    return current;
}

float Label::FontSize(std::optional<int> pixels) {
    // Pixels arrive as an int; the size returned is GDI+'s float for the current font.
    if (pixels) RebuildFont(FontName(), static_cast<float>(*pixels), FontStyle());
    REAL size = 0;
    if (font) GdipGetFontSize(font, &size);
    return size;
}

GpFont* Label::Font(std::optional<GpFont*> value) {
    if (value) {
        font.Adopt(*value);
        // defaultFont is known to be regular; any other font handed in has no recorded style, so
        // FontStyle then asks GDI+.
        madeStyle = font == defaultFont ? std::optional<int>(FontStyleRegular) : std::nullopt;
        MeasureText();
        Redraw();
    }
    return font;
}

// ---- Painting -----------------------------------------------------------------------

void Label::Paint(ControlHandle) {
    // A text change that asked for a transition makes this paint its target.
    if (pendingTransition) TransitionFrames(pendingFrames, pendingInterval);

    PaintContext context;
    // Without a host window or host nothing is drawn and EndSurfacePaint is not reached.
    if (!BeginSurfacePaint(*this, context)) return;
    GpGraphics* graphics = context.graphics;
    const RectF whole = context.rect;

    // The border is drawn first so that the gradient painted next covers it.
    if (border) DrawBorder(graphics, whole, static_cast<ARGB>(border));
    // The background goes over the border: a gradient label shows its
    // border only where the gradient is translucent.
    if (gradientMode != -1) FillGradient(graphics, whole, backColor1, backColor2, gradientMode);

    // An empty text draws no text and no focus cue.
    if (!text.empty()) {
        // Inset on every side: a 100 by 30 label gives an area at 2,2 sized 96 by 26.
        const RectF area(whole.X + TextInset, whole.Y + TextInset, whole.Width - 2 * TextInset,
                         whole.Height - 2 * TextInset);
        GdipSetClipRect(graphics, area.X, area.Y, area.Width, area.Height, CombineModeReplace);

        ARGB color = textColor;
        if (autoContrast) {
            // The colour's alpha is kept and only the RGB is replaced: 0xD2000000 on a dark
            // backdrop becomes 0xD2FFFFFF.
            const ARGB alphaByte = textColor & 0xFF000000u;
            // Stored for EventBackdropChanged, which compares against it.
            paintedOnDark = IsBackdropDark(hostWindow, bounds);
            color = alphaByte | (*paintedOnDark ? 0x00FFFFFFu : 0u);
        }

        RectF layout;
        if (wordWrap) {
            // Taller than the clip, so a last line that only partly fits is
            // drawn up to the clip rather than dropped.
            REAL lineHeight = 0;
            if (font) GdipGetFontHeight(font, graphics, &lineHeight);
            // Three pixels past one extra line beyond the whole label height.
            layout = RectF(area.X, area.Y, area.Width, whole.Height + lineHeight + 3);
        } else {
            float top = area.Y;
            switch (verticalAlign) {
            case AlignTop:
                top = area.Y + 2;
                break;
            case AlignMiddle:
                // Centred on the measured height: area Y 2, Height 26, measured 16 gives top 7;
                // AlignBottom gives 10 and AlignTop gives 4.
                top = area.Y + (area.Height - static_cast<float>(measuredHeight)) / 2;
                break;
            case AlignBottom:
                top = area.Y + area.Height - static_cast<float>(measuredHeight) - 2;
                break;
            default:
                break;
            }
            // Truncated to whole pixels so the line starts on a pixel edge; height is exactly the
            // measured one.
            layout = RectF(std::trunc(area.X), std::trunc(top), std::trunc(area.Width),
                           static_cast<float>(measuredHeight));
        }
        // The hook sees the unwidened rectangle, and widening then works on whatever the hook
        // left.
        OnBeforeDrawText(layout);
        if (!wordWrap) WidenSingleLine(layout);
        DrawTextEffect(graphics, layout, text, font, color, stringFormat.get(), textEffect,
                       effectColor);

        // The clip is dropped so the focus border can cover the whole label, inset included.
        GdipResetClip(graphics);
        // Drawn only when the host names this label as the focus-cue control.
        if (context.refs.host && context.refs.host->FocusCueControl() == handle)
            DrawBorder(graphics, whole, BorderDashed);
    }

    // Commits the paint: a queued repaint, or the start of a transition's timer.
    EndSurfacePaint(*this, context);
}
