/*
 * Implements a painted caption control with an optional icon and a different look for each visual
 * state. Create sets up the font, string format, colours and rounding, then passes the rectangle
 * to Control::Create. HandleEvent turns host events into calls to Paint with a new state. Paint
 * stores that state, draws the background and bevel (unless a derived OnPaintBackground did),
 * decodes the icon, measures the caption and places both with LayoutIconAndCaption. It then draws
 * them and the dashed focus cue between BeginSurfacePaint and EndSurfacePaint. Each property
 * method stores and redraws when given a value; all except ReleaseFont return the current value.
 * The caption's mnemonic is registered with the host when the control is created and when the
 * caption changes, and cleared when the control is destroyed.
 */
#include "toolkit/controls/TextControl.h"

#include "toolkit/base/Images.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/TextFormat.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"

namespace {

// Frame length handed to Control::Create; with StateChangeFrames, enter and leave changes fade
// over 4 × 60 = 240 ms.
constexpr int TransitionMs = 60;
// The frame count TransitionFrames is set to before mouse-enter, mouse-leave and focus-lost
// repaints; EventTransitionFinished sets it back to 0.
constexpr int StateChangeFrames = 4;

// Colour and alpha of each part of the default background per state; the
// tint is the host's background colour.
struct Look {
    COLORREF fill;
    int fillAlpha;
    // The tint is a vertical gradient from tintTopAlpha to tintBottomAlpha, so swapping the two
    // flips which end is stronger.
    int tintTopAlpha;
    int tintBottomAlpha;
    COLORREF outer;
    int outerAlpha;
    COLORREF inner;
    int innerAlpha;
    COLORREF shadow;
    int shadowAlpha;
};

//                          fill            tint        outer        inner             shadow
const Look NormalLook    = {0xECECEC, 0xCC, 0x00, 0x66, 0, 0x50, 0xFFFFFF, 0x33, 0, 0x19};
const Look HoverLook     = {0xECECEC, 0xCC, 0x15, 0x99, 0, 0x46, 0xFFFFFF, 0x33, 0, 0x1E};
// Pressed swaps Hover's tint alphas (0x99 at the top, 0x15 at the bottom), so the gradient runs
// the other way and reads as pushed in.
const Look PressedLook   = {0xECECEC, 0xCC, 0x99, 0x15, 0, 0x46, 0xFFFFFF, 0x33, 0, 0x0A};
const Look FocusedLook   = {0xECECEC, 0xCC, 0x33, 0x99, 0, 0x50, 0xFFFFFF, 0x3D, 0, 0x19};
// The alternative look uses a white fill, the same tint alpha at top and bottom (a flat tint) and
// a shadow alpha of 0.
const Look AlternateLook = {0xFFFFFF, 0x33, 0x33, 0x33, 0, 0x23, 0xFFFFFF, 0x1E, 0, 0x00};

// StateNormal, and any value not listed, gets NormalLook.
const Look& LookOf(int state) {
    switch (state) {
    case StateHover:
        return HoverLook;
    case StatePressed:
        return PressedLook;
    case StateFocused:
        return FocusedLook;
    case StateAlternative:
        return AlternateLook;
    default:
        return NormalLook;
    }
}

// The character marked by the first single "&" of an ANSI caption, or 0.
// Trail bytes of double-byte characters are skipped, so only a real "&"
// counts.
UINT MnemonicKey(const std::string& ansiText) {
    // Trace for "a&&b&c": the "&" at index 1 is followed by "&", so i skips to 2; at index 4 the
    // "&" is followed by "c", which is returned.
    for (size_t i = 0; i < ansiText.size(); ++i) {
        unsigned char byte = static_cast<unsigned char>(ansiText[i]);
        // The byte after a lead byte is part of the same character, so it is stepped over even if
        // it equals "&".
        if (IsDBCSLeadByte(byte)) {
            ++i;
            continue;
        }
        if (byte != '&') continue;
        // A trailing "&" marks nothing, so the result is 0.
        if (i + 1 >= ansiText.size()) return 0;
        unsigned char next = static_cast<unsigned char>(ansiText[i + 1]);
        if (next == '&') {
            ++i;
            continue;
        }
        // The byte is returned as it is, without case folding.
        return next;
    }
    return 0;
}

// parent is either a window handle or a control handle; 0 yields no host.
ControlHost* HostOfParent(UINT_PTR parent) {
    if (!parent) return nullptr;
    HWND window = reinterpret_cast<HWND>(parent);
    if (IsWindow(window)) return ControlHostOf(window);
    // Any value that is not a live window is treated as a control handle, and that control's host
    // is used.
    return ControlFromHandle(parent)->host;
}

// Returns a copy shifted by (dx, dy) and resized by (dWidth, dHeight); the values (1, 1, -2, -2)
// pull every edge in by one pixel.
RectF Inset(const RectF& r, float dx, float dy, float dWidth, float dHeight) {
    RectF result = r;
    OffsetRect(dx, dy, dWidth, dHeight, result);
    return result;
}

}  // namespace

bool RegisterMnemonic(ControlHandle control, const std::string& ansiText) {
    if (!control) return false;
    // The request goes to the window the control lives in, not to its parent.
    HWND window = ControlFromHandle(control)->hostWindow;
    if (!window) return false;
    return SendMessageW(window, HostRegisterMnemonic, control,
                        static_cast<LPARAM>(MnemonicKey(ansiText))) == 1;
}

void LayoutIconAndCaption(int layout, int W, int H, int iw, int ih, int tw, int th, int ox,
                          int oy, int gap, RectF& caption, RectF& icon) {
    auto set = [](RectF& r, int x, int y, int w, int h) {
        r = RectF(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(w),
                  static_cast<REAL>(h));
    };
    // Centres icon, gap and caption as one group; for W = 100, iw = 16, gap = 4, tw = 40 and ox =
    // 0, groupX = 20 and the caption starts at 40.
    const int groupX = ox + (W - (iw + gap + tw)) / 2;
    const int iconY = oy + (H - ih) / 2;
    const int captionY = oy + (H - th) / 2;
    switch (layout) {
    case 0:
        set(icon, groupX, iconY, iw, ih);
        set(caption, groupX + iw + gap, captionY, tw + 2, th + 2);
        break;
    case 1:
        set(caption, groupX, captionY, tw + 2, th + 2);
        set(icon, groupX + tw + gap, iconY, iw, ih);
        break;
    case 2: {
        // Centres the vertical stack; for H = 60, ih = 16, gap = 4, th = 20 and oy = 0, top = 10
        // and the caption starts at y = 30.
        int top = oy + (H - ih - gap - th) / 2;
        set(icon, ox + (W - iw) / 2, top, iw, ih);
        set(caption, ox + (W - tw) / 2, top + ih + gap, tw + 2, th + 2);
        break;
    }
    case 3:
        set(icon, ox + (W - iw) / 2, iconY, iw, ih);
        set(caption, ox + (W - tw) / 2, captionY, tw + 2, th + 2);
        break;
    case 4:
        set(icon, ox, iconY, iw, ih);
        set(caption, ox + iw + gap, captionY, W - iw - gap - ox, th + 2);
        break;
    case 5:
        set(caption, ox, captionY, W - iw - gap - ox, th + 2);
        set(icon, ox + (W - iw - gap - ox) + gap, iconY, iw, ih);
        break;
    case 6:
        set(icon, ox + (W - iw) / 2, oy, iw, ih);
        set(caption, ox + (W - tw) / 2, oy + ih + gap, tw + 5, th + 2);
        break;
    default:
        caption = RectF(0, 0, 0, 0);
        icon = RectF(0, 0, 0, 0);
        break;
    }
}

// ---- Life -------------------------------------------------------------------

TextControl::~TextControl() { Destroy(); }

ControlHandle TextControl::Create(UINT_PTR parentArg, int x, int y, int width, int height,
                                  const std::string& ansiText, std::optional<ARGB> color,
                                  std::optional<std::string> fontName,
                                  std::optional<int> fontSize, std::optional<int> fontStyle,
                                  int effect, ARGB effectArgb, std::optional<int> isRounded,
                                  std::optional<int> isVisible) {
    // When handle already equals Self(), the existing handle is returned and nothing else changes.
    if (handle == Self()) return handle;

    // The font is chosen before the control exists, so the first paint already has one.
    font.Pick(fontName, fontSize, fontStyle);

    // No wrapping, no trimming and near alignment keep the caption on one line where the layout
    // puts it; HotkeyPrefixShow draws the "&"-marked character underlined instead of showing the
    // "&".
    TextFormat format;
    format.Create(StringFormatFlagsNoWrap, LANG_NEUTRAL);
    format.Alignment(StringAlignmentNear);
    format.Trimming(StringTrimmingNone);
    format.HotkeyPrefix(HotkeyPrefixShow);
    // The control owns the format from here on.
    stringFormat = format.Take();

    textColor = color.value_or(TextControlDefaultColor);
    textEffect = effect;
    effectColor = effectArgb;
    // An explicit isRounded wins and is stored as 0 or 1; otherwise the host's frame style
    // decides, and with no host the result is 0.
    if (isRounded) {
        rounded = *isRounded ? 1 : 0;
    } else {
        ControlHost* owner = HostOfParent(parentArg);
        rounded = owner && owner->RoundedFrame() ? 1 : 0;
    }
    text = AnsiToWide(ansiText);
    state = StateNormal;

    RectF rect(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
               static_cast<REAL>(height));
    return Control::Create(parentArg, rect, KindTextControl, isVisible.value_or(1), 1,
                           std::nullopt, TransitionMs, 0, 0);
}

int TextControl::HandleEvent(ControlHandle self, UINT event, WPARAM wParam, LPARAM lParam) {
    // A derived class handles the event fully by answering anything but -1; the base PreviewEvent
    // always answers -1.
    int answer = PreviewEvent(self, event, wParam, lParam);
    if (answer != -1) return answer;

    switch (event) {
    case EventCreated:
        // The initial caption's mnemonic is registered only now, once the control exists for the
        // host.
        RegisterMnemonic(self, WideToAnsi(text));
        break;
    case EventDestroyed:
        // The host keeps mnemonics by handle; a later control at the same
        // address must not inherit this one's key.
        RegisterMnemonic(self, std::string());
        stringFormat.reset();
        font.Clear();
        break;
    case EventPaint:
        Paint(self, state);
        break;
    case EventMouseEntered:
        // The frame count is set before Paint; focus-gained, button and backdrop events leave it
        // unchanged.
        TransitionFrames(StateChangeFrames);
        Paint(self, StateHover);
        break;
    case EventMouseLeft:
    case EventFocusLost:
        TransitionFrames(StateChangeFrames);
        Paint(self, StateNormal);
        break;
    case EventFocusGained:
        Paint(self, StateFocused);
        break;
    case WM_LBUTTONDOWN:
        // Controls that are not focusable show no pressed look.
        if (focusable) Paint(self, StatePressed);
        break;
    case WM_LBUTTONUP:
        if (focusable) Paint(self, StateHover);
        break;
    case EventBackdropChanged:
        // Controls of another kind skip this repaint.
        if (kind == KindTextControl) Paint(self, state);
        break;
    case EventTransitionFinished:
        TransitionFrames(0);
        break;
    default:
        break;
    }
    // The answer is -1 for every event.
    return -1;
}

// Returning 0 makes Paint draw the default background.
int TextControl::OnPaintBackground(PaintContext&, int) { return 0; }

// Returning 0 keeps the layout and allows the focus rectangle.
int TextControl::OnLayout(PaintContext&, int, RectF&, RectF&) { return 0; }

int TextControl::PreviewEvent(ControlHandle, UINT, WPARAM, LPARAM) { return -1; }

// ---- Properties -------------------------------------------------------------

std::string TextControl::Text(std::optional<std::string> ansiText) {
    // The ANSI setter goes through TextW, so it gets the same change check and mnemonic
    // registration.
    if (ansiText) TextW(AnsiToWide(*ansiText));
    return WideToAnsi(text);
}

std::wstring TextControl::TextW(std::optional<std::wstring> value) {
    // Setting an identical caption does nothing, not even a redraw.
    if (value && *value != text) {
        text = *value;
        RegisterMnemonic(handle, WideToAnsi(text));
        Redraw();
    }
    return text;
}

ARGB TextControl::TextColor(std::optional<ARGB> value) {
    if (value) {
        textColor = *value;
        Redraw();
    }
    return textColor;
}

int TextControl::TextEffect(std::optional<int> value) {
    if (value) {
        textEffect = *value;
        Redraw();
    }
    return textEffect;
}

void TextControl::ReleaseFont() { font.UseDefault(); }

void TextControl::RebuildFont(const std::string& family, float size, int style) {
    font.Rebuild(family, size, style);
}

std::string TextControl::FontName(std::optional<std::string> family) {
    if (family) {
        // The current size and style are read before the rebuild so they carry over to the new
        // family.
        RebuildFont(*family, FontSize(), FontStyle());
        Redraw();
    }
    return FontFamilyName(font);
}

int TextControl::FontStyle(std::optional<int> style) {
    if (style) {
        RebuildFont(FontName(), FontSize(), *style);
        Redraw();
    }
    INT current = FontStyleRegular;
    // Without a font, the style is FontStyleRegular.
    if (font) GdipGetFontStyle(font, &current);
    return current;
}

float TextControl::FontSize(std::optional<int> pixels) {
    if (pixels) {
        RebuildFont(FontName(), static_cast<float>(*pixels), FontStyle());
        Redraw();
    }
    REAL size = 0;
    // Without a font, the size is 0.
    if (font) GdipGetFontSize(font, &size);
    return size;
}

GpFont* TextControl::Font(std::optional<GpFont*> value) {
    if (value) {
        font.Adopt(*value);
        Redraw();
    }
    return font;
}

GpStringFormat* TextControl::StringFormat(std::optional<GpStringFormat*> value) {
    if (value) {
        // Handing in the format already held skips reset, so the owned object is not replaced by
        // itself; the control still redraws.
        if (*value != stringFormat.get()) stringFormat.reset(*value);
        Redraw();
    }
    return stringFormat.get();
}

ARGB TextControl::EffectColor(std::optional<ARGB> value) {
    if (value) {
        effectColor = *value;
        Redraw();
    }
    return effectColor;
}

int TextControl::Rounded(std::optional<int> value) {
    if (value) {
        // Any non-zero value is stored as 1.
        rounded = *value ? 1 : 0;
        Redraw();
    }
    return rounded;
}

int TextControl::AutoContrast(std::optional<int> value) {
    if (value) {
        autoContrast = *value ? 1 : 0;
        Redraw();
    }
    return autoContrast;
}

std::vector<unsigned char> TextControl::Icon(std::optional<std::vector<unsigned char>> bytes) {
    if (bytes) {
        // Only the encoded bytes are kept; Paint decodes them on every paint.
        icon = *bytes;
        Redraw();
    }
    return icon;
}

int TextControl::IconLayout(std::optional<int> value) {
    if (value) {
        iconLayout = *value;
        Redraw();
    }
    return iconLayout;
}

int TextControl::OffsetX(std::optional<int> value) {
    if (value) {
        offsetX = *value;
        Redraw();
    }
    return offsetX;
}

int TextControl::OffsetY(std::optional<int> value) {
    if (value) {
        offsetY = *value;
        Redraw();
    }
    return offsetY;
}

int TextControl::IconGap(std::optional<int> value) {
    if (value) {
        iconGap = *value;
        Redraw();
    }
    return iconGap;
}

// ---- Painting ---------------------------------------------------------------

void TextControl::PaintDefaultBackground(PaintContext& context, int paintState) {
    const Look& look = LookOf(paintState);
    GpGraphics* graphics = context.graphics;
    // Without a host, the tint colour is 0.
    const COLORREF theme = context.refs.host ? context.refs.host->BackColor() : 0;
    const RectF& whole = context.rect;

    // The bevel stands one pixel above the bottom edge, where the shadow
    // line runs.
    RectF bevel(whole.X, whole.Y, whole.Width, whole.Height - 1);
    if (rounded) {
        // The clip with a 4-pixel radius keeps the fill and tint inside the rounded corners; it is
        // set only when the path was built.
        OwnedPath clip = RoundRectPath(whole, 4);
        if (clip) GdipSetClipPath(graphics, clip.get(), CombineModeReplace);
    }
    FillRoundRect(graphics, bevel, 3, ToArgb(look.fill, look.fillAlpha, 1));
    FillGradient(graphics, bevel, ToArgb(theme, look.tintTopAlpha, 1),
                 ToArgb(theme, look.tintBottomAlpha, 1), LinearGradientModeVertical);

    if (rounded) {
        // The clip is dropped before the bevel lines so they are not cut at the corners.
        GdipResetClip(graphics);
        DrawRoundRect(graphics, bevel, 3, ToArgb(look.outer, look.outerAlpha, 1));
        bevel = Inset(bevel, 1, 1, -2, -2);
        DrawRoundRect(graphics, bevel, 3, ToArgb(look.inner, look.innerAlpha, 1));
    } else {
        DrawBorder(graphics, bevel, BorderSolid, ToArgb(look.outer, look.outerAlpha, 1));
        bevel = Inset(bevel, 1, 1, -2, -2);
        DrawBorder(graphics, bevel, BorderSolid, ToArgb(look.inner, look.innerAlpha, 1));
    }
    // With the inner bevel this is the bottom row, from x = 1 to W - 2.
    DrawLine(graphics, ToArgb(look.shadow, look.shadowAlpha, 1), bevel.X, bevel.Height + 2,
             bevel.Width, bevel.Height + 2);
}

void TextControl::Paint(ControlHandle, std::optional<int> newState, int commit) {
    // The state is stored before painting starts, so it changes even when BeginSurfacePaint fails.
    state = newState.value_or(state);
    const int paintState = state;
    PaintContext context;
    // EndSurfacePaint is reached only after a successful begin.
    if (!BeginSurfacePaint(*this, context, std::nullopt, commit)) return;
    GpGraphics* graphics = context.graphics;
    const RectF whole = context.rect;

    if (!OnPaintBackground(context, paintState)) PaintDefaultBackground(context, paintState);

    // The icon and caption are clipped one pixel inside the edge, so they cannot cover the outer
    // bevel.
    const RectF area = Inset(whole, 1, 1, -2, -2);
    GdipSetClipRect(graphics, area.X, area.Y, area.Width, area.Height, CombineModeReplace);

    // Without icon bytes, iconImage is null and no icon is drawn; the decoded image lives until
    // Paint returns.
    const LoadedImage iconOwner =
        icon.empty() ? LoadedImage() : ImageFromBytes(icon.data(), icon.size(), false);
    GpImage* iconImage = iconOwner.get();
    const int iconWidth = static_cast<int>(ImageWidth(iconImage));
    const int iconHeight = static_cast<int>(ImageHeight(iconImage));

    RectF measured(0, 0, 0, 0);
    // With no text, the measured size stays 0 × 0.
    if (!text.empty())
        MeasureTextRange(graphics, text, font, stringFormat.get(), 0,
                         static_cast<int>(text.size()), area, measured);

    RectF caption, iconRect;
    // The layout uses the whole control rectangle, not the clipped area, with float sizes
    // truncated to int.
    LayoutIconAndCaption(iconLayout, static_cast<int>(whole.Width),
                         static_cast<int>(whole.Height), iconWidth, iconHeight,
                         static_cast<int>(measured.Width), static_cast<int>(measured.Height),
                         offsetX, offsetY, iconGap, caption, iconRect);
    // The pressed shift comes before OnLayout, so a derived class sees the moved rectangles.
    if (paintState == StatePressed) {
        OffsetRect(1.0f, 1.0f, std::nullopt, std::nullopt, caption);
        OffsetRect(1.0f, 1.0f, std::nullopt, std::nullopt, iconRect);
    }
    const int noFocusCue = OnLayout(context, paintState, caption, iconRect);

    if (iconImage) DrawImageAt(graphics, iconImage, iconRect);

    if (!text.empty()) {
        ARGB color = textColor;
        if (autoContrast) {
            // Keeps the caption's alpha and chooses white on a dark backdrop, black otherwise; the
            // default 0xD2000000 becomes 0xD2FFFFFF on a dark backdrop.
            ARGB alphaByte = textColor & 0xFF000000u;
            color = alphaByte | (IsBackdropDark(hostWindow, bounds) ? 0x00FFFFFFu : 0u);
        }
        // GDI+ keeps a sixth of an em free on either side of a line, and the
        // caption rectangle only has room for the glyphs. A renderer that
        // fits whole characters into the line would drop the last one, so
        // the text is laid out with room to spare on the right; the near
        // alignment keeps the glyphs where the layout put them, and the clip
        // still ends at the caption area.
        RectF layout = caption;
        // For a 20-pixel-high caption, the layout rectangle gains 20 pixels on the right.
        layout.Width += caption.Height;
        DrawTextEffect(graphics, layout, text, font, color, stringFormat.get(), textEffect,
                       effectColor);
    }
    // The clip is dropped so the focus rectangle can be drawn across the whole control.
    GdipResetClip(graphics);

    // The cue is drawn only when the host's focus-cue control is this one and OnLayout returned 0;
    // its rectangle runs from (2, 2) to (W - 2, H - 3), inside the bevel and above the shadow row.
    if (!noFocusCue && context.refs.host && context.refs.host->FocusCueControl() == handle)
        DrawBorder(graphics, Inset(whole, 2, 2, -4, -5), BorderDashed);

    EndSurfacePaint(*this, context);
}
