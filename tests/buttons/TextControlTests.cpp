// TextControl on real hosts: the icon-and-caption layouts, the look of each
// state read back from the control's surface, the pressed offset, the
// keyboard focus rectangle, automatic contrast, mnemonic registration, and
// the ownership of fonts (the shared default font survives every setter).
#include <gtest/gtest.h>

#include <cstdlib>

#include "ToolkitAssets.h"
#include "buttons/ButtonTestSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Compares two integers within a tolerance of one by default, which absorbs the rounding of
// truncated halves. For example, Near(0x19, 0x1A) holds and Near(0x19, 0x1B) does not.
bool Near(int a, int b, int tolerance = 1) { return std::abs(a - b) <= tolerance; }

// Copies the embedded check-mark asset into the byte vector that Icon takes. The decoded image is
// 20 pixels wide, as the icon-width checks further down expect.
std::vector<unsigned char> CheckMarkPng() {
    const EmbeddedBytes& bytes = ToolkitAssets::checkMark;
    return std::vector<unsigned char>(bytes.bytes, bytes.bytes + bytes.size);
}

// A text control that can leave its background out (so that only caption
// and icon leave ink), and that records what its layout hook saw and how
// often it painted.
class ProbeText : public TextControl {
public:
    // When bare is set, the base background is skipped entirely, so any ink on the surface can
    // only come from the caption and icon.
    int OnPaintBackground(PaintContext& context, int paintState) override {
        return bare ? 1 : TextControl::OnPaintBackground(context, paintState);
    }
    // Records the rectangles as they arrive, before the base hook runs. Since they are passed by
    // reference, a later change made by the base is not what gets recorded.
    int OnLayout(PaintContext& context, int paintState, RectF& caption, RectF& iconRect) override {
        lastCaption = caption;
        lastIcon = iconRect;
        return TextControl::OnLayout(context, paintState, caption, iconRect);
    }
    // Counts each paint pass without calling the base. The caption-setter test reads this count to
    // tell whether a setter repainted.
    void OnBeginPaint(PaintContext&) override { ++paints; }

    // Off by default, so a probe paints its normal background unless a test asks otherwise.
    bool bare = false;
    // Starts at zero, so a probe whose layout hook never ran reads a zero-width caption.
    RectF lastCaption{0, 0, 0, 0};
    RectF lastIcon{0, 0, 0, 0};
    // Incremented once per paint pass; creating a control already counts one.
    int paints = 0;
};

// Shared host for the fixture tests: a 320 x 200 popup built with the default BareHost options,
// whose controls are rounded by default.
class TextControlTest : public testing::Test {
protected:
    TestWindow window{320, 200, WS_POPUP, BareHost()};
    // Binds to the window member above; members initialise in declaration order, so window must
    // stay declared first.
    HostWindow& host = window.host;
};

// ---- Layout -----------------------------------------------------------------

struct LayoutCase {
    const char* name;
    // layout selects the arrangement; W and H are the control size, iw and ih the icon size, tw
    // and th the measured caption size, ox and oy an offset added to both placements, and gap the
    // space between icon and caption.
    int layout, W, H, iw, ih, tw, th, ox, oy, gap;
    RectF caption, icon;
};

class LayoutTable : public testing::TestWithParam<LayoutCase> {};

// Both rectangles are seeded with -1, so every case, including the all-zero UnknownLayout, proves
// the function wrote all four fields.
TEST_P(LayoutTable, PlacesIconAndCaption) {
    const LayoutCase& c = GetParam();
    RectF caption(-1, -1, -1, -1), iconRect(-1, -1, -1, -1);
    // Trace of IconAtLeftEdge: the icon sits at ox = 6, the caption starts at 6 + 16 + 4 = 26 and
    // spans the remaining 100 - 26 = 74. Y is (30 - 16) / 2 = 7 for the icon and (30 - 14) / 2 = 8
    // for the caption.
    LayoutIconAndCaption(c.layout, c.W, c.H, c.iw, c.ih, c.tw, c.th, c.ox, c.oy, c.gap, caption,
                         iconRect);
    EXPECT_TRUE(caption.Equals(c.caption)) << caption.X << ", " << caption.Y << ", "
                                           << caption.Width << ", " << caption.Height;
    EXPECT_TRUE(iconRect.Equals(c.icon)) << iconRect.X << ", " << iconRect.Y << ", "
                                         << iconRect.Width << ", " << iconRect.Height;
}

// Trace of IconLeft: the group is 16 + 4 + 40 = 60 wide and starts at (100 - 60) / 2 = 20; the
// caption starts at 20 + 16 + 4 = 40. Trace of IconAbove: the group is 16 + 4 + 14 = 34 high and
// starts at (60 - 34) / 2 = 13; the caption sits at 13 + 16 + 4 = 33. Captions are always two
// pixels wider and taller than measured.
INSTANTIATE_TEST_SUITE_P(
    Layouts, LayoutTable,
    testing::Values(
        // The 100 x 30 control with a 40 x 14 caption and no icon.
        LayoutCase{"CaptionOnly", 0, 100, 30, 0, 0, 40, 14, 0, 0, 0, {30, 8, 42, 16}, {30, 15, 0, 0}},
        LayoutCase{"IconLeft", 0, 100, 30, 16, 16, 40, 14, 0, 0, 4, {40, 8, 42, 16}, {20, 7, 16, 16}},
        LayoutCase{"IconLeftOffset", 0, 100, 30, 16, 16, 40, 14, 3, -2, 4, {43, 6, 42, 16}, {23, 5, 16, 16}},
        LayoutCase{"IconRight", 1, 100, 30, 16, 16, 40, 14, 0, 0, 4, {20, 8, 42, 16}, {64, 7, 16, 16}},
        LayoutCase{"IconAbove", 2, 100, 60, 16, 16, 40, 14, 0, 0, 4, {30, 33, 42, 16}, {42, 13, 16, 16}},
        LayoutCase{"Overlaid", 3, 100, 30, 16, 16, 40, 14, 0, 0, 4, {30, 8, 42, 16}, {42, 7, 16, 16}},
        LayoutCase{"IconAtLeftEdge", 4, 100, 30, 16, 16, 40, 14, 6, 0, 4, {26, 8, 74, 16}, {6, 7, 16, 16}},
        LayoutCase{"CaptionAtLeftEdge", 5, 100, 30, 16, 16, 40, 14, 6, 0, 4, {6, 8, 74, 16}, {84, 7, 16, 16}},
        LayoutCase{"IconOnTop", 6, 100, 60, 16, 16, 40, 14, 0, 3, 4, {30, 23, 45, 16}, {42, 3, 16, 16}},
        // Halves are truncated; a caption wider than the control starts left of it.
        LayoutCase{"OddWidth", 0, 101, 31, 0, 0, 40, 14, 0, 0, 0, {30, 8, 42, 16}, {30, 15, 0, 0}},
        LayoutCase{"WideCaption", 0, 100, 30, 0, 0, 120, 14, 0, 0, 0, {-10, 8, 122, 16}, {-10, 15, 0, 0}},
        LayoutCase{"UnknownLayout", 7, 100, 30, 16, 16, 40, 14, 0, 0, 4, {0, 0, 0, 0}, {0, 0, 0, 0}}),
    [](const testing::TestParamInfo<LayoutCase>& info) { return std::string(info.param.name); });

TEST_F(TextControlTest, CaptionIsCentredAndDrawnWhole) {
    ProbeText probe;
    probe.bare = true;
    probe.Create(window.parent(), 20, 20, 100, 30, WideToAnsi(L"确定"));
    // Layout 0 centres the measured caption: C.x = (W - tw) / 2 with C two
    // pixels wider than the caption.
    const RectF& c = probe.lastCaption;
    // Recovers the measured width from the laid-out rectangle. For example, a 26-wide rectangle
    // gives tw = 24, and X must then be (100 - 24) / 2 = 38.
    const int tw = static_cast<int>(c.Width) - 2;
    EXPECT_GE(tw, 20);  // two characters of the 12-pixel font
    EXPECT_EQ((100 - tw) / 2, static_cast<int>(c.X));
    // Applies the same centring check to the height: the measured height is the rectangle's height
    // less 2.
    EXPECT_EQ((30 - (static_cast<int>(c.Height) - 2)) / 2, static_cast<int>(c.Y));
    // Both characters are drawn, inside the caption rectangle.
    InkBox ink = InkOf(probe);
    // The allowance of three pixels covers glyph side bearings, so ink may be slightly narrower
    // than the measured caption.
    EXPECT_GE(ink.width(), tw - 3);
    // Ink must lie inside the caption rectangle on all four sides; the right and bottom bounds are
    // exclusive.
    EXPECT_GE(ink.left, static_cast<int>(c.X));
    EXPECT_GE(ink.top, static_cast<int>(c.Y));
    EXPECT_LT(ink.right, static_cast<int>(c.X + c.Width));
    EXPECT_LT(ink.bottom, static_cast<int>(c.Y + c.Height));
}

TEST_F(TextControlTest, PressedStateMovesCaptionAndIconOnePixelDownRight) {
    ProbeText probe;
    probe.bare = true;
    probe.Create(window.parent(), 20, 20, 120, 36, WideToAnsi(L"确定"));
    probe.IconGap(4);
    probe.Icon(CheckMarkPng());

    // Hover is painted first as the baseline. The rectangles are copied into locals because the
    // next paint overwrites lastCaption and lastIcon.
    probe.Paint(probe.handle, StateHover);
    InkBox hover = InkOf(probe);
    RectF hoverCaption = probe.lastCaption, hoverIcon = probe.lastIcon;
    probe.Paint(probe.handle, StatePressed);
    InkBox pressed = InkOf(probe);

    // An assert rather than an expect: if nothing was drawn, the offset comparisons below would be
    // meaningless.
    ASSERT_GT(hover.width(), 20);  // icon and caption both left ink
    EXPECT_EQ(hover.left + 1, pressed.left);
    EXPECT_EQ(hover.top + 1, pressed.top);
    EXPECT_EQ(hover.right + 1, pressed.right);
    EXPECT_EQ(hover.bottom + 1, pressed.bottom);
    EXPECT_EQ(hoverCaption.X + 1, probe.lastCaption.X);
    EXPECT_EQ(hoverCaption.Y + 1, probe.lastCaption.Y);
    EXPECT_EQ(hoverIcon.X + 1, probe.lastIcon.X);
    EXPECT_EQ(hoverIcon.Y + 1, probe.lastIcon.Y);
    // The icon is laid out at its decoded size, with no scaling.
    EXPECT_EQ(20.0f, probe.lastIcon.Width);  // the check mark at its natural size
}

// ---- Looks ------------------------------------------------------------------

struct LookCase {
    int state;
    // Alpha read on the control's bottom row, y = 39 for a 40-high control.
    int shadowAlpha;     // of the bottom line
    // The value is +1, -1 or 0, and is compared against the blueness difference, not used as a
    // magnitude.
    int tintDirection;   // sign of (blue tint at the bottom - at the top)
};

class LookTable : public testing::TestWithParam<LookCase> {
protected:
    // Blue background colour: the tint shows as blue over the grey fill.
    TestWindow window{320, 200, WS_POPUP, BareHost(0xFF0000, 0)};
};

TEST_P(LookTable, StateSetsTintShadowAndFill) {
    const LookCase& c = GetParam();
    TextControl control;
    // Created without a caption, so the pixels sampled at x = 50 carry only background, tint and
    // shadow.
    control.Create(window.parent(), 10, 10, 100, 40);
    control.Paint(control.handle, c.state);
    EXPECT_EQ(c.state, control.state);

    ARGB shadow = SurfacePixel(control, 50, 39);
    EXPECT_TRUE(Near(c.shadowAlpha, AlphaOf(shadow))) << std::hex << shadow;
    if (c.shadowAlpha) {
        // A non-zero shadow must be pure black, with only its alpha varying by state.
        EXPECT_EQ(0u, shadow & 0xFFFFFF);
    }

    auto blueness = [&](int y) {
        ARGB p = SurfacePixel(control, 50, y);
        // Blue minus red is close to zero on the grey fill and grows wherever the blue backdrop
        // shows through.
        return BlueOf(p) - RedOf(p);
    };
    // A positive result means the control is bluer near its bottom (y = 35) than near its top (y =
    // 3).
    int difference = blueness(35) - blueness(3);
    if (c.tintDirection > 0) {
        EXPECT_GT(difference, 20);
    }
    if (c.tintDirection < 0) {
        EXPECT_LT(difference, -20);
    }
    if (c.tintDirection == 0) {
        // A flat look may differ by at most 3 from top to bottom.
        EXPECT_LE(std::abs(difference), 3);
    }

    // The alternative look is a faint white fill; the others a solid grey one.
    int fillAlpha = AlphaOf(SurfacePixel(control, 50, 20));
    // Sampled at the middle row (y = 20), away from the bevel and the shadow.
    if (c.state == StateAlternative) {
        EXPECT_LT(fillAlpha, 0x80);
    }
    else EXPECT_GT(fillAlpha, 0xC0);
}

// Pressed has the faintest shadow and the reversed tint; the alternative look has neither shadow
// nor tint.
INSTANTIATE_TEST_SUITE_P(States, LookTable,
                         testing::Values(LookCase{StateNormal, 0x19, 1}, LookCase{StateHover, 0x1E, 1},
                                         LookCase{StatePressed, 0x0A, -1},
                                         LookCase{StateFocused, 0x19, 1},
                                         LookCase{StateAlternative, 0, 0}));

TEST_F(TextControlTest, RoundedCornersAreClippedSquareOnesAreNot) {
    TextControl square, round;
    // The final argument chooses the corners: 0 for square, 1 for rounded.
    square.Create(window.parent(), 10, 10, 100, 30, "", std::nullopt, std::nullopt, std::nullopt,
                  std::nullopt, 0, 0, 0);
    round.Create(window.parent(), 10, 50, 100, 30, "", std::nullopt, std::nullopt, std::nullopt,
                 std::nullopt, 0, 0, 1);
    EXPECT_EQ(0, square.rounded);
    EXPECT_EQ(1, round.rounded);
    // The square bevel's outer line reaches the corner pixel; the rounded
    // clip leaves it out.
    EXPECT_TRUE(Near(0x50, AlphaOf(SurfacePixel(square, 0, 0))));
    EXPECT_EQ(0u, SurfacePixel(square, 0, 0) & 0xFFFFFF);
    EXPECT_EQ(0, AlphaOf(SurfacePixel(round, 0, 0)));
    EXPECT_EQ(0, AlphaOf(SurfacePixel(round, 99, 0)));
    EXPECT_TRUE(Near(0x50, AlphaOf(SurfacePixel(square, 99, 0))));
    // Halfway down the left edge, the rounded control is still filled, so the clip only removes
    // the corners.
    EXPECT_GT(AlphaOf(SurfacePixel(round, 0, 15)), 0xC0);
}

TEST_F(TextControlTest, RoundedDefaultsToTheHostsFrameStyle) {
    // A BareHost whose second argument is 0 yields a host whose controls default to square
    // corners.
    TestWindow squareHost(200, 100, WS_POPUP, BareHost(0xFFFFFF, 0));
    TextControl onRounded, onSquare;
    onRounded.Create(window.parent(), 10, 10, 80, 24);
    onSquare.Create(squareHost.parent(), 10, 10, 80, 24);
    EXPECT_EQ(1, onRounded.rounded);
    EXPECT_EQ(0, onSquare.rounded);
}

TEST_F(TextControlTest, KeyboardFocusDrawsTheDashedRectangleInset) {
    // Two alike controls, one focused by Tab (with the keyboard cue), the
    // other by the host's set-focus message (without): their focused looks
    // differ exactly on the dashed rectangle 2 pixels in from the left, top
    // and right and 3 from the bottom.
    ProbeText first, second;
    first.Create(window.parent(), 10, 10, 100, 30, "OK");
    second.Create(window.parent(), 10, 60, 100, 30, "OK");
    // The Tab key goes through the host's window. The test does not assume which of the two
    // controls receives the cue.
    PostMessageW(window.window, WM_KEYDOWN, VK_TAB, 0);
    PumpMessages();
    ASSERT_NE(0u, host.focusCueControl);
    ProbeText& cued = host.focusCueControl == first.handle ? first : second;
    // The other control becomes the uncued one.
    ProbeText& plain = &cued == &first ? second : first;
    EXPECT_EQ(StateFocused, cued.state);
    std::vector<ARGB> withCue = SurfacePixels(cued);

    // Focusing through the host message clears the cue, as the check on focusCueControl below
    // confirms.
    SendMessageW(window.window, HostSetFocus, 0, static_cast<LPARAM>(plain.handle));
    EXPECT_EQ(plain.handle, host.focusedControl);
    EXPECT_EQ(0u, host.focusCueControl);
    EXPECT_EQ(StateFocused, plain.state);
    std::vector<ARGB> withoutCue = SurfacePixels(plain);

    int left = 0, right = 0, top = 0, bottom = 0, elsewhere = 0;
    for (int y = 0; y < 30; ++y) {
        for (int x = 0; x < 100; ++x) {
            if (withCue[y * 100 + x] == withoutCue[y * 100 + x]) continue;
            // For a 100 x 30 control, x = 97 and y = 26 are 2 in from the right and 3 up from the
            // bottom.
            bool onLeft = x == 2 && y >= 2 && y <= 26, onRight = x == 97 && y >= 2 && y <= 26;
            bool onTop = y == 2 && x >= 2 && x <= 97, onBottom = y == 26 && x >= 2 && x <= 97;
            left += onLeft;
            right += onRight;
            top += onTop;
            bottom += onBottom;
            if (!onLeft && !onRight && !onTop && !onBottom) ++elsewhere;
        }
    }
    // The rectangle is dashed, so only part of each side differs: more than 5 on the 25-pixel
    // sides and more than 20 on the 96-pixel sides.
    EXPECT_GT(left, 5);
    EXPECT_GT(right, 5);
    EXPECT_GT(top, 20);
    EXPECT_GT(bottom, 20);
    // Any differing pixel off the rectangle means the cue changed more than the rectangle.
    EXPECT_EQ(0, elsewhere);
}

struct ContrastCase {
    COLORREF backColor;
    ARGB expected;
};

class ContrastTable : public testing::TestWithParam<ContrastCase> {};

TEST_P(ContrastTable, CaptionTakesTheContrastingColourWithTheTextAlpha) {
    TestWindow window(200, 100, WS_POPUP, BareHost(GetParam().backColor));
    ProbeText probe;
    probe.bare = true;
    // The 24-point size gives enough glyph pixels to count exact matches.
    probe.Create(window.parent(), 10, 10, 120, 40, "HH", std::nullopt, std::nullopt, 24);
    probe.AutoContrast(1);
    int exact = 0, tooOpaque = 0, wrongColour = 0;
    for (ARGB pixel : SurfacePixels(probe)) {
        // The expected colours carry alpha 0xD2 (210), which is why anything above 210 counts as
        // too opaque.
        if (pixel == GetParam().expected) ++exact;
        if (AlphaOf(pixel) > 210) ++tooOpaque;
        // Faint, antialiased edge pixels below alpha 100 are excluded from the colour check.
        if (AlphaOf(pixel) > 100 && (pixel & 0xFFFFFF) != (GetParam().expected & 0xFFFFFF))
            ++wrongColour;
    }
    EXPECT_GT(exact, 10);
    EXPECT_EQ(0, tooOpaque);
    EXPECT_EQ(0, wrongColour);
}

// A dark backdrop calls for white caption ink and a light one for black, each at the same text
// alpha.
INSTANTIATE_TEST_SUITE_P(Backdrops, ContrastTable,
                         testing::Values(ContrastCase{0x202020, 0xD2FFFFFF},
                                         ContrastCase{0xF0F0F0, 0xD2000000}));

struct PressCase {
    // Passed to Focusable after creation.
    int focusable;
    int stateAfterPress;
};

class PressTable : public testing::TestWithParam<PressCase> {};

TEST_P(PressTable, OnlyAFocusableControlShowsThePressedLook) {
    TestWindow window(300, 200, WS_POPUP, BareHost());
    window.host.Draggable(0);  // a press on a non-focusable control moves no window
    TextControl control;
    control.Create(window.parent(), 20, 20, 100, 30, "OK");
    control.Focusable(GetParam().focusable);

    // The point (60, 35) is in host coordinates and lies inside the control's box from (20, 20) to
    // (120, 50).
    MouseMessage(window.window, WM_MOUSEMOVE, 60, 35);
    EXPECT_EQ(StateHover, control.state);
    std::vector<ARGB> hover = SurfacePixels(control);
    MouseMessage(window.window, WM_LBUTTONDOWN, 60, 35, MK_LBUTTON);
    EXPECT_EQ(GetParam().stateAfterPress, control.state);
    if (!GetParam().focusable) {
        // Without focus, the press leaves the surface identical, pixel for pixel, to the hover
        // look.
        EXPECT_EQ(hover, SurfacePixels(control));
    }
    MouseMessage(window.window, WM_LBUTTONUP, 60, 35);
    // Releasing over the control returns it to hover in both cases.
    EXPECT_EQ(StateHover, control.state);
}

INSTANTIATE_TEST_SUITE_P(Focusable, PressTable,
                         testing::Values(PressCase{1, StatePressed}, PressCase{0, StateHover}));

// ---- Caption and mnemonic ---------------------------------------------------

struct MnemonicCase {
    const wchar_t* caption;
    UINT key;
};

class MnemonicTable : public testing::TestWithParam<MnemonicCase> {};

TEST_P(MnemonicTable, CreationRegistersTheMarkedCharacter) {
    TestWindow window(200, 100, WS_POPUP, BareHost());
    TextControl control;
    control.Create(window.parent(), 10, 10, 100, 30, WideToAnsi(GetParam().caption));
    // The caption survives the round trip from wide to ANSI and back unchanged.
    EXPECT_EQ(GetParam().caption, control.text);
    EXPECT_EQ(GetParam().key, MnemonicOf(window.host, control.handle));
    if (!GetParam().key) {
        EXPECT_TRUE(window.host.mnemonics.empty());
    }
}

// Both "&Save" and "&save" register the marked character with its case kept (0x53 is 'S'). "&&" is
// an escaped ampersand that marks nothing, so "A&&&B" marks B. A trailing & or an empty caption
// registers nothing.
INSTANTIATE_TEST_SUITE_P(Captions, MnemonicTable,
                         testing::Values(MnemonicCase{L"&Save", 0x53}, MnemonicCase{L"Save", 0},
                                         MnemonicCase{L"&save", 's'},
                                         MnemonicCase{L"保存(&S)", 'S'},
                                         MnemonicCase{L"A&&B", 0}, MnemonicCase{L"A&&&B", 'B'},
                                         MnemonicCase{L"End&", 0}, MnemonicCase{L"", 0}));

TEST_F(TextControlTest, ChangingTheCaptionRegistersItsMnemonicAgain) {
    TextControl control;
    control.Create(window.parent(), 10, 10, 100, 30, "&Save");
    control.Text("&Open");
    EXPECT_EQ(static_cast<UINT>('O'), MnemonicOf(host, control.handle));
    // The size check shows that "&Open" replaced the "&Save" entry rather than adding a second
    // one.
    EXPECT_EQ(1u, host.mnemonics.size());
    control.TextW(L"Plain");
    // A caption without a marker removes the control's entry.
    EXPECT_TRUE(host.mnemonics.empty());
    control.Text("&Close");
    // The handle is copied before Destroy so that the lookup afterwards uses the one the control
    // had.
    ControlHandle handle = control.handle;
    control.Destroy();
    EXPECT_EQ(0u, MnemonicOf(host, handle));
    EXPECT_TRUE(host.mnemonics.empty());
}

TEST_F(TextControlTest, SettingTheCurrentCaptionDoesNotRepaint) {
    ProbeText probe;
    probe.Create(window.parent(), 10, 10, 100, 30, WideToAnsi(L"确定"));
    int afterCreate = probe.paints;
    // Creation paints exactly once.
    EXPECT_EQ(1, afterCreate);
    // Setting the current caption through both the ANSI and the wide setter must not paint.
    probe.Text(WideToAnsi(L"确定"));
    probe.TextW(L"确定");
    EXPECT_EQ(afterCreate, probe.paints);
    EXPECT_EQ(WideToAnsi(L"确定"), probe.Text());
    probe.TextW(L"取消");
    // A real change paints exactly once.
    EXPECT_EQ(afterCreate + 1, probe.paints);
    EXPECT_EQ(WideToAnsi(L"取消"), probe.Text());
}

// ---- Fonts ------------------------------------------------------------------

// What a font setter may never do: delete the shared default font. Each
// case changes the font of a control in its own way and destroys it; the
// default font must still measure and draw afterwards.
struct FontCase {
    const char* name;
    // When true, the control is created at size 14 and so starts with a font of its own.
    bool ownFontAtCreation;
    // Applies one way of changing the font before the control is destroyed.
    void (*change)(TextControl&);
};

class DefaultFontTable : public testing::TestWithParam<FontCase> {};

TEST_P(DefaultFontTable, DefaultFontSurvivesSettersAndDestruction) {
    // Recorded before any setter runs, for comparison after the rounds.
    const std::string family = FontFamilyName(defaultFont);
    ASSERT_FALSE(family.empty());
    {
        TestWindow window(200, 100, WS_POPUP, BareHost());
        // Repeating the round three times exposes a default font that a setter frees on one pass
        // and then reuses.
        for (int round = 0; round < 3; ++round) {
            TextControl control;
            control.Create(window.parent(), 10, 10, 100, 30, "Font", std::nullopt, std::nullopt,
                           GetParam().ownFontAtCreation ? std::optional<int>(14) : std::nullopt);
            GetParam().change(control);
            control.Destroy();
            // Destroy leaves the control holding no font pointer.
            EXPECT_EQ(nullptr, control.font);
        }
        // Fonts made and freed meanwhile would reuse a freed default font.
        for (int i = 0; i < 20; ++i) CreateFontByName(family, 13.0f + i, 0);
    }
    REAL size = 0;
    // The default font still answers queries, at its 12-point size.
    EXPECT_EQ(Ok, GdipGetFontSize(defaultFont, &size));
    EXPECT_EQ(12.0f, size);
    EXPECT_EQ(family, FontFamilyName(defaultFont));

    TestWindow window(200, 100, WS_POPUP, BareHost());
    ProbeText probe;
    probe.bare = true;
    probe.Create(window.parent(), 10, 10, 100, 30, "HH");
    // A fresh control with no font arguments is given the shared default font itself.
    EXPECT_EQ(defaultFont, probe.font);
    EXPECT_GT(InkOf(probe).width(), 5);
}

INSTANTIATE_TEST_SUITE_P(
    Setters, DefaultFontTable,
    testing::Values(
        FontCase{"FontSize", false, [](TextControl& c) { c.FontSize(20); }},
        FontCase{"FontName", false, [](TextControl& c) { c.FontName("DejaVu Sans"); }},
        FontCase{"FontStyle", false, [](TextControl& c) { c.FontStyle(FontStyleBold); }},
        FontCase{"BackToDefault", false,
                 [](TextControl& c) {
                     // Moves to a font of its own first, then returns to the shared one.
                     c.FontSize(20);
                     c.Font(defaultFont);
                 }},
        FontCase{"DefaultTwice", false, [](TextControl& c) { c.Font(defaultFont); }},
        FontCase{"ZeroFont", true, [](TextControl& c) { c.Font(nullptr); }},
        FontCase{"OwnThenDefault", true, [](TextControl& c) { c.Font(defaultFont); }},
        FontCase{"Unchanged", false, [](TextControl&) {}}),
    [](const testing::TestParamInfo<FontCase>& info) { return std::string(info.param.name); });

TEST_F(TextControlTest, FontSettersKeepTheOtherProperties) {
    TextControl control;
    control.Create(window.parent(), 10, 10, 100, 30, "Font");
    EXPECT_EQ(defaultFont, control.font);
    const std::string family = control.FontName();

    // FontSize returns the new size, and the control leaves the shared font for one of its own.
    EXPECT_EQ(20.0f, control.FontSize(20));
    EXPECT_EQ(family, control.FontName());
    EXPECT_NE(defaultFont, control.font);

    // Each setter keeps the properties it does not set, here the 20-point size.
    EXPECT_EQ(FontStyleBold, control.FontStyle(FontStyleBold));
    EXPECT_EQ(20.0f, control.FontSize());

    EXPECT_EQ("DejaVu Sans", control.FontName("DejaVu Sans"));
    EXPECT_EQ(20.0f, control.FontSize());
    EXPECT_EQ(FontStyleBold, control.FontStyle());

    // A family the system does not know falls back to the default font's.
    EXPECT_EQ(family, control.FontName("No Such Family 123"));
    EXPECT_EQ(20.0f, control.FontSize());
}

TEST_F(TextControlTest, CreatedWithAFontSizeUsesAFontOfItsOwn) {
    TextControl control;
    // Passing a size at creation is enough to get a separate font in the default family.
    control.Create(window.parent(), 10, 10, 100, 30, "Font", std::nullopt, std::nullopt, 16);
    EXPECT_NE(defaultFont, control.font);
    EXPECT_EQ(16.0f, control.FontSize());
    EXPECT_EQ(FontFamilyName(defaultFont), control.FontName());
    EXPECT_EQ(KindTextControl, control.kind);
    EXPECT_EQ(TextControlDefaultColor, control.textColor);
    // A TextControl is created with the 60 transition interval that caption buttons also use.
    EXPECT_EQ(60, control.transitionInterval);
}

TEST_F(TextControlTest, UndecodableIconIsLeftOut) {
    ProbeText probe;
    probe.bare = true;
    probe.Create(window.parent(), 10, 10, 100, 30);
    // These five bytes are not an image. The icon is left out, and with no caption and a bare
    // background nothing is inked.
    probe.Icon(std::vector<unsigned char>{1, 2, 3, 4, 5});
    EXPECT_EQ(0.0f, probe.lastIcon.Width);
    EXPECT_EQ(0, InkOf(probe).width());
    // A valid icon set afterwards still replaces the failed one.
    probe.Icon(CheckMarkPng());
    EXPECT_EQ(20.0f, probe.lastIcon.Width);
    EXPECT_GT(InkOf(probe).width(), 5);
}

}  // namespace
