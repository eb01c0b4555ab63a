// Label: layout of the text in the surface, background, border and halo,
// text and font properties, and the text transition.
#include <gtest/gtest.h>

#include <algorithm>

#include "labels/LabelTestSupport.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"

namespace {

// ARGB values with alpha in the top byte; Opaque is fully opaque black.
constexpr ARGB Opaque = 0xFF000000;
constexpr ARGB RedArgb = 0xFFFF0000;
constexpr ARGB BlueArgb = 0xFF0000FF;

// A label that reports the layout rectangle of its last text drawing.
class ProbeLabel : public Label {
public:
    // Called with the layout rectangle before each text drawing. It keeps the last rectangle and
    // counts drawings, so a test can tell whether any text was drawn at all.
    void OnBeforeDrawText(RectF& layout) override {
        lastLayout = layout;
        ++drawnTexts;
    }
    RectF lastLayout{0, 0, 0, 0};
    int drawnTexts = 0;
};

class LabelTest : public testing::Test {
protected:
    // A 320×240 popup window hosts every label of a test.
    TestWindow window{320, 240, WS_POPUP, LabelHost()};
};

// ---- Layout ---------------------------------------------------------------------

TEST_F(LabelTest, VerticalAlignmentKeepsFourPixelsFromTheEdge) {
    struct Case {
        int align;
        const char* name;
    };
    const Case cases[] = {{0, "top"}, {1, "centre"}, {2, "bottom"}};
    int inkTops[3] = {};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name);
        ProbeLabel label;
        // The label is 200×60, and all coordinates checked below are in the label's own surface.
        label.Create(window.parent(), 10, 10, 200, 60, "Hg", Coloured(Opaque));
        label.VerticalAlign(cases[i].align);
        ASSERT_GT(label.measuredHeight, 0);
        const RectF& layout = label.lastLayout;
        switch (cases[i].align) {
        // Top leaves 4 pixels above the line, bottom ends it at 60 - 4 = 56, and centre puts its
        // middle at 60 / 2 = 30, give or take a pixel.
        case 0:
            EXPECT_EQ(4.0f, layout.Y);
            break;
        case 1:
            EXPECT_NEAR(30.0f, layout.Y + layout.Height / 2, 1.0f);
            break;
        case 2:
            EXPECT_EQ(56.0f, layout.Y + layout.Height);
            break;
        }
        // The text area is inset 2 pixels on each side: 200 - 4 = 196 wide, starting at x 2.
        EXPECT_EQ(2.0f, layout.X);
        EXPECT_EQ(196.0f, layout.Width);
        Ink ink = InkOf(label);
        ASSERT_GT(ink.width(), 0);
        // The glyphs stay inside the layout line.
        EXPECT_GE(ink.top, static_cast<int>(layout.Y));
        EXPECT_LE(ink.bottom, static_cast<int>(layout.Y + layout.Height));
        inkTops[i] = ink.top;
    }
    // The ink's top row must move down from top to centre to bottom.
    EXPECT_LT(inkTops[0], inkTops[1]);
    EXPECT_LT(inkTops[1], inkTops[2]);
}

// A single line a little too long for its label runs to the label's edge
// and is cut there, at every alignment; no character is left out whole.
TEST_F(LabelTest, ASingleLineTooLongIsCutAtTheEdgeNotShortOfACharacter) {
    const std::string text = WideToAnsi(L"若修改失败，请点击反馈按钮");
    Label wide;
    // Laid out first in a wide label only to learn the text's measured width.
    wide.Create(window.parent(), 0, 0, 300, 30, text, Coloured(Opaque));
    ASSERT_GT(wide.measuredWidth, 40);
    const int width = wide.measuredWidth - 6;  // text area 10 pixels short
    const struct {
        const char* name;
        int alignment;
    } cases[] = {{"near", StringAlignmentNear}, {"centre", StringAlignmentCenter},
                 {"far", StringAlignmentFar}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Label label;
        LabelOptions options = Coloured(Opaque);
        options.alignment = c.alignment;
        label.Create(window.parent(), 10, 40, width, 30, text, options);
        Ink ink = InkOf(label);
        ASSERT_GT(ink.width(), 0);
        // The text area spans x 2 to width - 3. Ink reaches its edge on the
        // side the text overflows, give or take a stroke's side bearing; a
        // character left out would leave a gap of its whole width (12).
        if (c.alignment != StringAlignmentFar) EXPECT_GE(ink.right, width - 3 - 2);
        if (c.alignment != StringAlignmentNear) EXPECT_LE(ink.left, 2 + 2);
        // On both sides the ink stays inside the text area, whatever the alignment.
        EXPECT_LE(ink.right, width - 3);
        EXPECT_GE(ink.left, 2);
    }
}

TEST_F(LabelTest, WordWrapBreaksALongTextIntoLines) {
    const std::string text = "one two three four five six seven eight nine ten";
    Label single, wrapped;
    // Both labels are 90×100 with the same text; only the wrap option differs.
    single.Create(window.parent(), 10, 10, 90, 100, text, Coloured(Opaque));
    LabelOptions wrapping = Coloured(Opaque);
    wrapping.wrap = true;
    wrapped.Create(window.parent(), 10, 10, 90, 100, text, wrapping);
    Ink one = InkOf(single), many = InkOf(wrapped);
    ASSERT_GT(one.height(), 0);
    ASSERT_GT(many.height(), 0);
    // Wrapped ink more than three times as tall as one line means more than three lines.
    EXPECT_GT(many.height(), 3 * one.height());
    EXPECT_GE(many.top, 2);  // inside the inset
    // 90 - 3 = 87 is the text area's last column.
    EXPECT_LE(many.right, 87);

    // The wrapped layout is measured without a width limit.
    EXPECT_GT(wrapped.measuredWidth, 90);
    EXPECT_EQ(0x6C00, wrapped.FormatFlags());
    wrapped.WordWrap(0);
    // Turning wrapping off leaves NoWrap as the only format flag.
    EXPECT_EQ(StringFormatFlagsNoWrap, wrapped.FormatFlags());
}

TEST_F(LabelTest, WrappedTextDrawsAPartlyVisibleLastLineUpToTheClip) {
    ProbeLabel label;
    LabelOptions wrapping = Coloured(Opaque);
    wrapping.wrap = true;
    label.Create(window.parent(), 10, 10, 90, 30, "one two three four five six seven eight",
                 wrapping);
    // The layout is taller than the 30-pixel label, so the clip, not the layout, ends the drawn
    // text.
    EXPECT_GT(label.lastLayout.Height, 30.0f);
    Ink ink = InkOf(label);
    EXPECT_EQ(27, ink.bottom);  // cut by the clip at height - 2
}

// ---- Background, border, halo ---------------------------------------------------

TEST_F(LabelTest, GradientRunsFromTheFirstColourToTheSecond) {
    struct Case {
        int mode;
        int nearX, nearY, farX, farY;
    };
    // Mode 0 is sampled at x 1 and x 97 on row 10, left to right. Mode 1 is sampled at y 1 and y
    // 17 in column 50, top to bottom. Both sample just inside the 100×20 label.
    const Case cases[] = {{0, 1, 10, 97, 10}, {1, 50, 1, 50, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Label label;
        LabelOptions options = Coloured(Opaque);
        options.gradient = c.mode;
        options.background1 = RedArgb;
        options.background2 = BlueArgb;
        label.Create(window.parent(), 10, 10, 100, 20, "", options);
        ARGB start = SurfacePixel(label, c.nearX, c.nearY);
        ARGB end = SurfacePixel(label, c.farX, c.farY);
        // Near the start the colour is almost pure red, and near the end almost pure blue; 45
        // allows for the blend. The start is fully opaque.
        EXPECT_GT(RedOf(start), 210);
        EXPECT_LT(BlueOf(start), 45);
        EXPECT_GT(BlueOf(end), 210);
        EXPECT_LT(RedOf(end), 45);
        EXPECT_EQ(255, AlphaOf(start));
    }
}

TEST_F(LabelTest, GradientFromZeroStartsFullyTransparent) {
    Label label;
    LabelOptions options = Coloured(Opaque);
    options.gradient = 0;
    options.background2 = BlueArgb;
    // With no first colour given, alpha is under 10 at x 0 and above 240 at x 97.
    label.Create(window.parent(), 10, 10, 100, 20, "", options);
    EXPECT_LT(AlphaOf(SurfacePixel(label, 0, 10)), 10);
    EXPECT_GT(AlphaOf(SurfacePixel(label, 97, 10)), 240);
}

TEST_F(LabelTest, BorderAndEmptyTextDrawNoTextAndNoFocusCue) {
    ProbeLabel label;
    LabelOptions options = Coloured(Opaque);
    options.borderStyle = RedArgb;
    label.Create(window.parent(), 10, 10, 100, 30, "", options);
    // The focus cue is read when painting, so the label is redrawn after becoming the cue control.
    window.host.focusCueControl = label.handle;
    label.Redraw();
    // Border colour sits on all four edges of the 100×30 label, and the inside stays fully
    // transparent.
    EXPECT_EQ(RedArgb, SurfacePixel(label, 0, 15));
    EXPECT_EQ(RedArgb, SurfacePixel(label, 99, 15));
    EXPECT_EQ(RedArgb, SurfacePixel(label, 50, 0));
    EXPECT_EQ(RedArgb, SurfacePixel(label, 50, 29));
    EXPECT_EQ(0u, SurfacePixel(label, 50, 15));
    EXPECT_EQ(0u, SurfacePixel(label, 1, 1));  // the dashed cue would be on the edge
    // With empty text, OnBeforeDrawText never ran.
    EXPECT_EQ(0, label.drawnTexts);
}

TEST_F(LabelTest, FocusCueFramesALabelWithText) {
    Label label;
    label.Create(window.parent(), 10, 10, 100, 30, "cue", Coloured(Opaque));
    window.host.focusCueControl = label.handle;
    label.Redraw();
    int edge = 0;
    // Counts inked pixels along the top row. A dashed frame inks more than 20 of the 100 but not
    // all of them.
    for (int x = 0; x < 100; ++x) edge += AlphaOf(SurfacePixel(label, x, 0)) > 0;
    EXPECT_GT(edge, 20);
    EXPECT_LT(edge, 100);  // dashed
}

TEST_F(LabelTest, HaloSurroundsTheGlyphs) {
    // White text: the automatic halo is dark.
    struct Case {
        int effect;
        ARGB effectColor;
    };
    // Glow and outline with the automatic colour (0), then an outline in red.
    const Case cases[] = {{TextEffectGlow, 0}, {TextEffectOutline, 0}, {TextEffectOutline, RedArgb}};
    Label plain;
    LabelOptions white = Coloured(0xFFFFFFFF);
    white.fontSize = 16;
    plain.Create(window.parent(), 10, 10, 120, 30, "Halo", white);
    // Threshold 10 instead of 60, so faint halo pixels count as ink.
    Ink plainInk = InkOf(plain, 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.effect);
        Label label;
        LabelOptions options = white;
        options.effect = c.effect;
        options.effectColor = c.effectColor;
        label.Create(window.parent(), 10, 10, 120, 30, "Halo", options);
        Ink ink = InkOf(label, 10);
        EXPECT_LT(ink.left, plainInk.left);
        EXPECT_LE(ink.top, plainInk.top);
        // Beside the first glyph, where plain text leaves nothing: halo colour.
        ARGB halo = SurfacePixel(label, ink.left, (ink.top + ink.bottom) / 2);
        for (int x = ink.left; x < plainInk.left; ++x) {
            for (int y = ink.top; y <= ink.bottom; ++y) {
                ARGB p = SurfacePixel(label, x, y);
                if (AlphaOf(p) > AlphaOf(halo)) halo = p;
            }
        }
        ASSERT_GT(AlphaOf(halo), 10);
        if (c.effectColor) {
            EXPECT_GT(RedOf(halo), 200);
            EXPECT_LT(GreenOf(halo), 60);
        } else {
            // The automatic halo for white text is dark: the channel sum stays below 3 · 128 =
            // 384.
            EXPECT_LT(RedOf(halo) + GreenOf(halo) + BlueOf(halo), 3 * 128);
        }
    }
}

TEST_F(LabelTest, AutoContrastPicksWhiteOrBlackAndKeepsTheAlpha) {
    struct Case {
        COLORREF back;
        int alpha;
        bool white;
    };
    // The dark backdrop 0x202020 gives white text and the light 0xF0F0F0 gives black. The
    // requested alpha, 210 or 255, survives either way.
    const Case cases[] = {{0x202020, 210, true}, {0xF0F0F0, 210, false}, {0x202020, 255, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.back);
        TestWindow host(200, 80, WS_POPUP, LabelHost(c.back));
        Label label;
        const ARGB color = (static_cast<ARGB>(c.alpha) << 24) | 0x00FF0000;  // red asked
        LabelOptions options = Coloured(color);
        options.contrast = true;
        options.fontSize = 20;
        label.Create(host.parent(), 10, 10, 150, 40, "WWWW", options);
        // The most opaque pixel lies inside a glyph at full text alpha. Its red and green channels
        // show that white or black replaced the requested red.
        int strongest = 0;
        ARGB sample = 0;
        for (ARGB p : SurfacePixels(label)) {
            if (AlphaOf(p) > strongest) {
                strongest = AlphaOf(p);
                sample = p;
            }
        }
        EXPECT_EQ(c.alpha, strongest);
        EXPECT_EQ(c.white ? 255 : 0, RedOf(sample));
        EXPECT_EQ(c.white ? 255 : 0, GreenOf(sample));
    }
}

// A new skin repaints a label with automatic contrast only when it turns
// the backdrop from light to dark or back: the text colour is all the
// backdrop decides.
TEST_F(LabelTest, AutoContrastRepaintsWhenTheBackdropChangesSides) {
    // Starts on a light backdrop, so the text is black.
    TestWindow host(200, 80, WS_POPUP, LabelHost(0xF0F0F0));
    ProbeLabel label;
    LabelOptions options = Coloured(Opaque);
    options.contrast = true;
    options.fontSize = 20;
    label.Create(host.parent(), 10, 10, 150, 40, "WWWW", options);
    // The largest red channel among fully opaque pixels: 0 for black text, 255 for white.
    const auto brightest = [&] {
        int red = 0;
        for (ARGB p : SurfacePixels(label))
            if (AlphaOf(p) == 255) red = std::max(red, RedOf(p));
        return red;
    };
    ASSERT_EQ(0, brightest());
    struct Step {
        COLORREF back;
        int paints;  // text paints the new skin causes
        int red;     // the text's red afterwards
    };
    const Step steps[] = {
        {0xE0E0E0, 0, 0}, {0x202020, 1, 255}, {0x303030, 0, 255}, {0xFFFFFF, 1, 0}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.back);
        const int before = label.drawnTexts;
        host.host.RedrawSkin(nullptr, 0, step.back, 0);
        EXPECT_EQ(step.paints, label.drawnTexts - before);
        EXPECT_EQ(step.red, brightest());
    }
}

// ---- Text and transition -----------------------------------------------------------

TEST_F(LabelTest, SameTextRepaintsOnlyWithATransition) {
    Label label;
    label.Create(window.parent(), 10, 10, 100, 30, "same", Coloured(Opaque));
    // Counting starts here, so the paint from Create is not included.
    StartCountingPaints(label);
    // The same text paints nothing, a different text paints once, and the same text with a second
    // argument paints once more.
    label.Text("same");
    EXPECT_EQ(0, PaintsOf(label));
    label.Text("other");
    EXPECT_EQ(1, PaintsOf(label));
    label.Text("other", 0);
    EXPECT_EQ(2, PaintsOf(label));
    EXPECT_EQ("other", label.Text());
}

TEST_F(LabelTest, TextTransitionIsArmedByThePaintAndClearedWhenFinished) {
    Label label;
    label.Create(window.parent(), 10, 10, 100, 30, "before", Coloured(Opaque));
    label.TextW(L"after", 1, 3, 20);
    // The requested style, frame count and interval are stored as pending right after the call.
    EXPECT_EQ(1, label.transitionStyle);
    EXPECT_EQ(1, label.pendingTransition);
    EXPECT_EQ(3, label.pendingFrames);
    EXPECT_EQ(20, label.pendingInterval);
    // Message pumping runs the transition. When it finishes, the pending values and the frame
    // count return to 0 and the new text remains.
    ASSERT_TRUE(PumpUntil([&] { return label.pendingTransition == 0; }));
    EXPECT_EQ(0, label.TransitionFrames());
    EXPECT_EQ(0, label.pendingFrames);
    EXPECT_EQ(L"after", label.TextW());
}

TEST_F(LabelTest, AnsiTextIsStoredAsUnicode) {
    Label label;
    // Create and Text take ANSI text and store it as wide text. Text() converts it back to the
    // same ANSI string.
    label.Create(window.parent(), 10, 10, 100, 30, WideToAnsi(L"未下载"), Coloured(Opaque));
    EXPECT_EQ(L"未下载", label.TextW());
    label.Text(WideToAnsi(L"已下载"));
    EXPECT_EQ(L"已下载", label.text);
    EXPECT_EQ(WideToAnsi(L"已下载"), label.Text());
}

// ---- Fonts ----------------------------------------------------------------------------

TEST_F(LabelTest, NoFontSetterEverDeletesTheDefaultFont) {
    // The default font is shared, so no label may change or destroy it.
    ASSERT_NE(nullptr, defaultFont);
    REAL defaultSize = 0;
    ASSERT_EQ(Ok, GdipGetFontSize(defaultFont, &defaultSize));
    const std::string defaultFamily = FontFamilyName(defaultFont);

    using Setter = void (*)(Label&);
    // Every setter runs twice on each of two labels. Afterwards the default font must still report
    // its original size and family.
    const Setter setters[] = {
        [](Label& l) { l.FontName("DejaVu Sans"); },
        [](Label& l) { l.FontSize(20); },
        [](Label& l) { l.FontStyle(FontStyleBold); },
        [](Label& l) { l.Font(static_cast<GpFont*>(nullptr)); },
        [](Label& l) { l.Font(defaultFont); },
        [](Label& l) { l.Font(CreateFontByName("DejaVu Sans", 14, 0).release()); },
        [](Label& l) { l.ReleaseFont(); },
        [](Label& l) { l.Destroy(); },
    };
    for (Setter setter : setters) {
        for (int round = 0; round < 2; ++round) {
            Label label;
            label.Create(window.parent(), 10, 10, 100, 30, "font", Coloured(Opaque));
            ASSERT_EQ(defaultFont, label.font);
            label.Font(defaultFont);  // handed the default: still borrowed
            setter(label);
            setter(label);
        }
        REAL size = 0;
        ASSERT_EQ(Ok, GdipGetFontSize(defaultFont, &size));
        EXPECT_EQ(defaultSize, size);
        EXPECT_EQ(defaultFamily, FontFamilyName(defaultFont));
    }
}

// Doubling the size from 12 to 24 must grow the measured width by more than half. Each later
// setter keeps the size and style already set.
TEST_F(LabelTest, FontSettersKeepTheOtherPropertiesAndMeasureAgain) {
    Label label;
    LabelOptions options = Coloured(Opaque);
    options.fontName = "DejaVu Sans";
    options.fontSize = 12;
    label.Create(window.parent(), 10, 10, 200, 40, "Measure", options);
    const int narrow = label.measuredWidth;
    label.FontSize(24);
    EXPECT_EQ(24.0f, label.FontSize());
    EXPECT_GT(label.measuredWidth, narrow + narrow / 2);
    label.FontStyle(FontStyleBold | FontStyleUnderline);
    EXPECT_EQ(24.0f, label.FontSize());
    EXPECT_EQ(FontStyleBold | FontStyleUnderline, label.FontStyle());
    EXPECT_EQ("DejaVu Sans", label.FontName());
    label.FontName("Nothing Like This Font");  // falls back to the default family
    EXPECT_EQ(FontFamilyName(defaultFont), label.FontName());
    EXPECT_EQ(24.0f, label.FontSize());
    // After the fallback the label has its own font object, not the shared default, although the
    // family is the same.
    EXPECT_NE(defaultFont, label.font);
}

TEST_F(LabelTest, FormatPropertiesReachTheStringFormat) {
    Label label;
    LabelOptions options = Coloured(Opaque);
    options.alignment = StringAlignmentCenter;
    options.trimming = StringTrimmingEllipsisCharacter;
    label.Create(window.parent(), 10, 10, 200, 40, "x", options);
    EXPECT_EQ(StringAlignmentCenter, label.Alignment());
    EXPECT_EQ(StringTrimmingEllipsisCharacter, label.Trimming());
    label.Alignment(StringAlignmentFar);
    label.Trimming(StringTrimmingNone);
    EXPECT_EQ(StringAlignmentFar, label.Alignment());
    EXPECT_EQ(StringTrimmingNone, label.Trimming());
    INT prefix = -1;
    // HotkeyPrefixNone means GDI+ draws an ampersand as text rather than as a hotkey marker.
    GdipGetStringFormatHotkeyPrefix(label.StringFormat(), &prefix);
    EXPECT_EQ(HotkeyPrefixNone, prefix);
    // Labels have the label kind and never take focus.
    EXPECT_EQ(KindLabel, label.kind);
    EXPECT_EQ(0, label.focusable);
}

TEST_F(LabelTest, FarAlignmentPutsTheTextAtTheRight) {
    Label nearLabel, farLabel;
    nearLabel.Create(window.parent(), 10, 10, 200, 30, "Side", Coloured(Opaque));
    LabelOptions farSide = Coloured(Opaque);
    farSide.alignment = StringAlignmentFar;
    farLabel.Create(window.parent(), 10, 10, 200, 30, "Side", farSide);
    // Near-aligned ink begins left of x 10. Far-aligned ink ends past x 180 but no further than
    // 197, the last column of the 200-wide label's text area.
    EXPECT_LT(InkOf(nearLabel).left, 10);
    EXPECT_GT(InkOf(farLabel).right, 180);
    EXPECT_LE(InkOf(farLabel).right, 197);
}

}  // namespace
