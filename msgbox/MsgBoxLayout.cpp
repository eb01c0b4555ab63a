/*
 * Computes a message box's fixed parts and geometry: the button-set table, each icon's cell in the
 * symbol strip, the rectangle the box is centred on, the starting box with its text rectangle, and
 * how both grow to fit the message. MsgBox calls ReferenceRect, InitialGeometry and FitMessage in
 * that order. FitMessage derives its margins from the difference between the box and text
 * rectangles set by InitialGeometry.
 */
#include "msgbox/MsgBoxLayout.h"

#include "msgbox/MsgBox.h"
#include "msgbox/ToolkitWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Left and right of the text, and above and below it: with a symbol the
// text starts right of it.
constexpr float TextLeft = 30;
constexpr float TextLeftWithSymbol = 85;
constexpr float TextTop = 43;
constexpr float TextSideMargins = 60;
constexpr float TextSideMarginsWithSymbol = 120;
constexpr float TextVerticalMargins = 100;
// A measured text gets this much room beyond its bounding box, so the
// last glyph of a line is never pushed onto the next one.
constexpr float TextWidthSlack = 10;
constexpr float TextHeightSlack = 5;
// One line of text sits a little lower, level with the symbol's centre.
constexpr float OneLineHeight = 30;
constexpr float OneLineDrop = 4;

// For example, low 0, high 1920 and extent 320 give 800; an extent larger than the range starts
// below low.
float Centred(LONG low, LONG high, float extent) {
    return static_cast<float>(low) + (static_cast<float>(high - low) - extent) / 2;
}

// A layout width of 0 measures each line unwrapped, while a positive width wraps at it. Without
// graphics, a default font or text, the result is an empty rectangle, so FitMessage changes
// nothing.
RectF Measure(GpGraphics* graphics, const std::wstring& text, float width) {
    RectF layout(0, 0, width, 0);
    RectF box(0, 0, 0, 0);
    if (graphics && defaultFont && !text.empty())
        GdipMeasureString(graphics, text.c_str(), -1, defaultFont, &layout, nullptr, &box, nullptr,
                          nullptr);
    return box;
}

}  // namespace

const ButtonSet& ButtonSetOf(int buttons) {
    // Captions and codes of each row run in the same order, so MsgBox pairs captions[n-1] with
    // codes[n-1].
    static const ButtonSet sets[] = {
        {{L"确认"}, {MsgBoxOk}},
        {{L"取消", L"确认"}, {MsgBoxCancel, MsgBoxOk}},
        {{L"忽略", L"重试", L"放弃"}, {MsgBoxIgnore, MsgBoxRetry, MsgBoxAbort}},
        {{L"取消", L"否(&N)", L"是(&Y)"}, {MsgBoxCancel, MsgBoxNo, MsgBoxYes}},
        {{L"否(&N)", L"是(&Y)"}, {MsgBoxNo, MsgBoxYes}},
        {{L"取消", L"重试"}, {MsgBoxCancel, MsgBoxRetry}},
    };
    if (buttons < 0 || buttons >= static_cast<int>(std::size(sets))) return sets[0];
    return sets[buttons];
}

// Cells are 40 pixels apart; unknown non-zero icons share cell 0 with IconError.
int SymbolCell(int icon) {
    switch (icon) {
    case IconNone: return -1;
    case IconError: return 0;
    case IconExclamation: return 40;
    case IconQuestion: return 80;
    case IconInformation: return 120;
    case IconTick: return 160;
    default: return 0;
    }
}

RECT ReferenceRect(HWND owner, int centreOnOwner) {
    RECT reference{};
    if (centreOnOwner && owner && IsWindow(owner) && GetWindowRect(owner, &reference))
        return reference;
    return WorkArea();
}

// Without a symbol the text rectangle is (30, 43, 260, 50); with one it starts at 85 and is 200
// wide.
BoxGeometry InitialGeometry(int icon, const RECT& reference) {
    BoxGeometry g;
    g.box = RectF(0, 0, BoxInitialWidth, BoxInitialHeight);
    if (icon == 0)
        g.text = RectF(TextLeft, TextTop, g.box.Width - TextSideMargins,
                       g.box.Height - TextVerticalMargins);
    else
        g.text = RectF(TextLeftWithSymbol, TextTop, g.box.Width - TextSideMarginsWithSymbol,
                       g.box.Height - TextVerticalMargins);
    g.box.X = Centred(reference.left, reference.right, g.box.Width);
    g.box.Y = Centred(reference.top, reference.bottom, g.box.Height);
    return g;
}

bool FitMessage(BoxGeometry& g, GpGraphics* graphics, const std::wstring& text,
                const RECT& reference, float maxWidth) {
    const float marginX = g.box.Width - g.text.Width;
    const float marginY = g.box.Height - g.text.Height;
    bool resized = false;

    RectF measured = Measure(graphics, text, 0);
    if (measured.Width > g.text.Width) {
        // For example, with a 1920-wide work area and margin 60, a 2000-pixel line is remeasured
        // wrapped at 1860, and the box becomes 1920 wide.
        if (measured.Width + marginX > maxWidth && maxWidth > BoxInitialWidth) {
            // Wider than the screen: the box takes the whole width and the
            // message wraps inside it.
            const float wrapWidth = maxWidth - marginX;
            measured = Measure(graphics, text, wrapWidth);
            measured.Width = wrapWidth;
        }
        g.box.Width = measured.Width + marginX;
        g.box.X = Centred(reference.left, reference.right, g.box.Width);
        g.text.Width = measured.Width + TextWidthSlack;
        resized = true;
    }
    // For example, 80 pixels of text with margin 100 make the box 180 high and the text rectangle
    // 85 high.
    if (measured.Height > g.text.Height) {
        g.box.Height = measured.Height + marginY;
        g.box.Y = Centred(reference.top, reference.bottom, g.box.Height);
        g.text.Height = measured.Height + TextHeightSlack;
        resized = true;
    }
    // This only moves the text rectangle, so it is not reported as a resize.
    if (measured.Height < OneLineHeight) g.text.Y += OneLineDrop;
    return resized;
}

PointF ButtonPosition(const RectF& box, int n) {
    return PointF(box.Width - ButtonPitch * n - ButtonRightMargin, box.Height - ButtonBottomMargin);
}
