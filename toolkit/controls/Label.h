// Label: the toolkit's static text, one string painted into the control's
// own surface with a font, colour, alignment, trimming and optional
// gradient background, border and halo. Hosts use one for their title;
// LinkLabel builds on it through the three hooks at the end of the class.
//
// The label keeps its text in UTF-16 (callers hand ANSI text in the system
// code page to Create and Text). Its font is either the shared defaultFont,
// borrowed, or one it made or was handed, which it owns; its string format
// is always its own. The text is measured whenever text, font or format
// change, and the measured height places a single line vertically.
//
// A text change may ask for a transition: it is armed by the next paint,
// which becomes the transition's target, and cleared when the base reports
// the transition finished.
#pragma once

#include <optional>
#include <string>

#include "toolkit/base/ControlFont.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/controls/Control.h"

// Where a single line sits in a label's height.
enum VerticalAlignment : int { AlignTop = 0, AlignMiddle = 1, AlignBottom = 2 };

// The look of a new label beyond its place and text; an empty optional
// takes the default given.
struct LabelOptions {
    std::optional<ARGB> color;  // LabelDefaultColor
    int gradient = -1;          // -1 none, else a LinearGradientMode from background1 to 2
    ARGB background1 = 0;
    ARGB background2 = 0;
    bool wrap = false;      // lays the text out on several lines
    bool contrast = false;  // white or black text, whichever the backdrop needs
    // With none of the three the label borrows defaultFont; with any of them
    // it owns a font of that family (else defaultFont's), size in pixels
    // (else 12) and style (else 0).
    std::optional<std::string> fontName;
    std::optional<int> fontSize;
    std::optional<int> fontStyle;
    int alignment = StringAlignmentNear;
    int trimming = StringTrimmingNone;
    int effect = 0;  // a TextEffect
    ARGB effectColor = 0;
    ARGB borderStyle = BorderNone;  // a BorderStyle, or the colour of a solid border
    std::optional<int> visible;     // 1
};

class Label : public Control {
public:
    Label() = default;
    // A label still created is destroyed first, so its host never keeps a
    // handle of a freed object.
    ~Label() override;

    // Asks PreviewEvent first; anything but -1 from it is the answer.
    int HandleEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) override;
    // Recomputes measuredWidth and measuredHeight.
    void MeasureText();

    ControlHandle Create(UINT_PTR parent, int x, int y, int width, int height,
                         const std::string& ansiText, const LabelOptions& options = {});

    // A new text repaints only when it differs, unless a transition style
    // is given (frames default 5, interval 60 ms): then it always repaints
    // and animates. The current text either way.
    std::string Text(std::optional<std::string> ansiText = std::nullopt,
                     std::optional<int> transition = std::nullopt,
                     std::optional<int> frames = std::nullopt,
                     std::optional<int> interval = std::nullopt);
    std::wstring TextW(std::optional<std::wstring> value = std::nullopt,
                       std::optional<int> transition = std::nullopt,
                       std::optional<int> frames = std::nullopt,
                       std::optional<int> interval = std::nullopt);

    // Property methods: a given value is stored and the label repainted;
    // the current value is returned either way.
    ARGB TextColor(std::optional<ARGB> value = std::nullopt);
    ARGB EffectColor(std::optional<ARGB> value = std::nullopt);
    ARGB BackColor1(std::optional<ARGB> value = std::nullopt);
    ARGB BackColor2(std::optional<ARGB> value = std::nullopt);
    int GradientMode(std::optional<int> value = std::nullopt);
    // Font setters make the new font from the current one's other two
    // properties, release the old one (never defaultFont) and measure.
    std::string FontName(std::optional<std::string> family = std::nullopt);
    int FontStyle(std::optional<int> style = std::nullopt);
    float FontSize(std::optional<int> pixels = std::nullopt);
    int Trimming(std::optional<int> value = std::nullopt);
    int FormatFlags(std::optional<int> value = std::nullopt);
    // A font handed in becomes the label's, unless it is defaultFont; 0
    // stands for defaultFont.
    GpFont* Font(std::optional<GpFont*> value = std::nullopt);
    // A format handed in becomes the label's.
    GpStringFormat* StringFormat(std::optional<GpStringFormat*> value = std::nullopt);
    int Alignment(std::optional<int> value = std::nullopt);
    // Multi-line layout (the format's flags follow); repaints only.
    int WordWrap(std::optional<int> value = std::nullopt);
    // A VerticalAlignment, for single-line text.
    int VerticalAlign(std::optional<int> value = std::nullopt);
    int TextEffect(std::optional<int> value = std::nullopt);
    int Border(std::optional<int> value = std::nullopt);
    int AutoContrast(std::optional<int> value = std::nullopt);
    // Deletes the font unless it is defaultFont, which the label then uses.
    void ReleaseFont();

    void Paint(ControlHandle handle);

    // Hooks. OnBeforeDrawText may move the text's layout rectangle;
    // PreviewEvent sees every event before the label (-1: carry on);
    // OnCreated runs once the created label has measured its text.
    virtual void OnBeforeDrawText(RectF& layout);
    virtual int PreviewEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam);
    virtual void OnCreated(ControlHandle handle);

    ControlFont font;  // owned, or the shared defaultFont
    std::wstring text;
    ARGB textColor = 0;
    int gradientMode = -1;  // -1 none, else a GDI+ LinearGradientMode
    ARGB backColor1 = 0;
    ARGB backColor2 = 0;
    int wordWrap = 0;
    int verticalAlign = AlignMiddle;
    int textEffect = 0;
    int border = 0;
    int autoContrast = 0;
    ARGB effectColor = 0;
    OwnedStringFormat stringFormat;
    int measuredWidth = 0;
    int measuredHeight = 0;
    int pendingTransition = 0;
    int pendingInterval = 0;
    int pendingFrames = 0;

private:
    // The style the label made its font with. Read back from some fonts,
    // GDI+ reports a medium-weight family as bold, and a rebuilt font
    // (a link's underline) would then turn bold; unknown for a font handed
    // in through Font.
    std::optional<int> madeStyle;
    // Whether the backdrop was dark when automatic contrast last chose the
    // text colour; a new backdrop of the same kind changes nothing drawn.
    std::optional<bool> paintedOnDark;
    // Replaces the font by one of another family, size or style.
    void RebuildFont(const std::string& family, float size, int style);
    // Gives a single line room to run over the side its alignment sends it.
    void WidenSingleLine(RectF& layout);
};

// The default text colour of a label: black at alpha 210.
constexpr ARGB LabelDefaultColor = 0xD2000000;
