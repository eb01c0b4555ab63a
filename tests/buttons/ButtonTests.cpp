// Button on real hosts: the shared skin, one frame per state stretched
// nine-slice (5-pixel side columns, a 5-pixel top row and an 8-pixel bottom
// row kept unscaled), the focus light on its border driven by the class
// timer and by transition frames, the disabled look on the host's canvas,
// and activation by click, Enter, Space and the mnemonic through the host.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "ToolkitAssets.h"
#include "buttons/ButtonTestSupport.h"
#include "toolkit/base/Images.h"
#include "toolkit/base/Toolkit.h"

namespace {

constexpr int Width = 100;
constexpr int Height = 30;

ARGB SkinPixel(int frameX, int x, int y) {
    ARGB pixel = 0;
    GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(buttonSkin), frameX + x, y, &pixel);
    return pixel;
}

// Drawing a pixel onto a transparent surface keeps its colour only as far
// as its alpha lets it: faint pixels are compared by alpha alone.
bool SamePixel(ARGB a, ARGB b) {
    if (std::abs(AlphaOf(a) - AlphaOf(b)) > 2) return false;
    if (AlphaOf(a) < 64) return true;
    return std::abs(RedOf(a) - RedOf(b)) <= 2 && std::abs(GreenOf(a) - GreenOf(b)) <= 2 &&
           std::abs(BlueOf(a) - BlueOf(b)) <= 2;
}

// The skin pixel that the nine-slice puts at (x, y) of a 100 x 30 button,
// for the parts the stretch keeps unscaled in that direction.
bool UnscaledSource(int x, int y, int& sx, int& sy) {
    const bool leftColumn = x < 5, rightColumn = x >= Width - 5;
    const bool topRow = y < 5, bottomRow = y >= Height - 8;
    // The side columns are unscaled across, the rows top and bottom unscaled
    // down; the skin is constant down its columns 0, 1 and 12 (shadow and
    // border) and along its middle columns 5..7, so those pixels are known
    // too.
    if (leftColumn) sx = x;
    else if (rightColumn) sx = x - (Width - 5) + 8;
    else sx = 6;
    if (topRow) sy = y;
    else if (bottomRow) sy = y - (Height - 8) + 20;
    else sy = 10;
    const bool constantDown = sx == 0 || sx == 1 || sx == 12;
    return topRow || bottomRow || constantDown;
}

// Pixels of the unscaled parts that differ from skin frame frameX, leaving
// out those within reach of the focus light when it is on.
int FrameMismatches(const Button& button, int frameX) {
    int mismatches = 0;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            int sx = 0, sy = 0;
            if (!UnscaledSource(x, y, sx, sy)) continue;
            if (button.focusLightOn &&
                std::hypot(x - button.focusLightPos.X, y - button.focusLightPos.Y) < 19)
                continue;
            if (!SamePixel(SurfacePixel(button, x, y), SkinPixel(frameX, sx, sy))) ++mismatches;
        }
    }
    return mismatches;
}

int Brightness(ARGB c) { return RedOf(c) + GreenOf(c) + BlueOf(c); }

class ButtonTest : public testing::Test {
protected:
    TestWindow window{300, 200, WS_POPUP, BareHost()};
    HostWindow& host = window.host;

    void Tick(const Button& button, int count = 1) {
        for (int i = 0; i < count; ++i)
            SendMessageW(window.window, WM_TIMER, button.handle, 0);
    }
    void Focus(const Control& control) {
        SendMessageW(window.window, HostSetFocus, 0, static_cast<LPARAM>(control.handle));
    }
};

TEST_F(ButtonTest, BecomesKindButtonAndSharesOneSkin) {
    Button first;
    first.Create(window.parent(), 20, 20, Width, Height, "OK");
    EXPECT_EQ(KindButton, first.kind);
    ASSERT_NE(nullptr, buttonSkin);
    EXPECT_EQ(55u, ImageWidth(buttonSkin));
    EXPECT_EQ(28u, ImageHeight(buttonSkin));
    GpImage* skin = buttonSkin;

    Button second;
    second.Create(window.parent(), 20, 60, Width, Height, "OK");
    EXPECT_EQ(skin, buttonSkin);
    EXPECT_EQ(KindButton, second.kind);

    TextControl plain;
    plain.Create(window.parent(), 20, 100, Width, Height, "OK");
    EXPECT_EQ(KindTextControl, plain.kind);
}

// Wine 8's image resampler rounds a stretched piece's origin and would leave
// the first row of the skin's middle band (stretched from 15 rows to 17) and
// the first column of a band stretched across a wide button blank.
TEST_F(ButtonTest, FirstRowOfTheStretchedBandIsDrawn) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    EXPECT_TRUE(SamePixel(SkinPixel(0, 1, 5), SurfacePixel(button, 1, 5)));
    EXPECT_TRUE(SamePixel(SkinPixel(0, 6, 5), SurfacePixel(button, 50, 5)));
}

TEST_F(ButtonTest, ZeroSizedButtonPaintsNothingAndSurvives) {
    Button button;
    ASSERT_NE(0u, button.Create(window.parent(), 20, 20, 0, 0, "&Go"));
    Focus(button);
    Tick(button, 3);
    button.Paint(button.handle, StatePressed);
    MouseMessage(window.window, WM_MOUSEMOVE, 20, 20);
    PumpFor(50);
    EXPECT_EQ(KindButton, button.kind);
}

TEST_F(ButtonTest, HostInputSelectsTheSkinFramePerState) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    struct Step {
        const char* name;
        UINT message;
        int x, y;
        int state;
        int frameX;
    };
    const Step steps[] = {
        {"created", 0, 0, 0, StateNormal, 0},
        {"entered", WM_MOUSEMOVE, 70, 35, StateHover, 14},
        {"pressed", WM_LBUTTONDOWN, 70, 35, StatePressed, 28},
        {"released", WM_LBUTTONUP, 70, 35, StateHover, 14},
        {"left", WM_MOUSEMOVE, 250, 150, StateNormal, 0},
    };
    for (const Step& step : steps) {
        if (step.message)
            MouseMessage(window.window, step.message, step.x, step.y,
                         step.message == WM_LBUTTONDOWN ? MK_LBUTTON : 0);
        EXPECT_EQ(step.state, button.state) << step.name;
        EXPECT_EQ(0, FrameMismatches(button, step.frameX)) << step.name;
        for (int other : {0, 14, 28}) {
            if (other == step.frameX) continue;
            EXPECT_GT(FrameMismatches(button, other), 50) << step.name << " vs " << other;
        }
    }
    EXPECT_EQ(button.handle, host.focusedControl);  // the press took the focus
}

TEST_F(ButtonTest, NineSliceStretchesOnlyTheMiddle) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    // The border columns stay one pixel wide, at x = 1 and 99, all the way
    // down; the top edge's second row is white across.
    for (int y = 6; y < Height - 8; ++y) {
        EXPECT_TRUE(SamePixel(SkinPixel(0, 1, 10), SurfacePixel(button, 1, y))) << y;
        EXPECT_TRUE(SamePixel(SkinPixel(0, 12, 10), SurfacePixel(button, Width - 1, y))) << y;
        EXPECT_FALSE(SamePixel(SkinPixel(0, 1, 10), SurfacePixel(button, 5, y))) << y;
    }
    for (int x = 5; x < Width - 5; ++x)
        EXPECT_TRUE(SamePixel(SkinPixel(0, 6, 1), SurfacePixel(button, x, 1))) << x;
    // The bevel under the face is the skin's row 24, moved down to row 26.
    EXPECT_TRUE(SamePixel(SkinPixel(0, 6, 24), SurfacePixel(button, 50, 26)));
    EXPECT_FALSE(SamePixel(SkinPixel(0, 6, 24), SurfacePixel(button, 50, 24)));
}

// Buttons of one size share their stretched skin frames: each still shows
// exactly the frame's nine pieces drawn straight onto its surface, in
// every state.
TEST_F(ButtonTest, SharedStretchedFramesShowTheSamePixelsAsANineSliceDraw) {
    Button first, second;
    first.Create(window.parent(), 20, 20, Width, Height);
    second.Create(window.parent(), 20, 60, Width, Height);
    for (int state : {StateNormal, StateHover, StatePressed}) {
        SCOPED_TRACE(state);
        Surface expected = MakeSurface(Width, Height);
        const float frameX = state == StateNormal ? 0.0f : state == StateHover ? 14.0f : 28.0f;
        OwnedBitmap frame = CloneImageArea(buttonSkin, RectF(frameX, 0, 13, 28));
        DrawImageNineSlice(expected.graphics.get(), frame.get(), RectF(0, 0, Width, Height),
                           RectF(5, 5, 3, 15));
        for (Button* button : {&first, &second}) {
            button->Paint(button->handle, state);
            for (int y = 0; y < Height; ++y)
                for (int x = 0; x < Width; ++x) {
                    ARGB pixel = 0;
                    GdipBitmapGetPixel(expected.bitmap.get(), x, y, &pixel);
                    ASSERT_EQ(pixel, SurfacePixel(*button, x, y)) << x << "," << y;
                }
        }
    }
}

TEST_F(ButtonTest, FocusLightTravelsClockwiseOnTimerTicks) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    Focus(button);
    EXPECT_EQ(1, button.focusLightOn);
    EXPECT_EQ(LightTop, button.focusLightPhase);
    EXPECT_EQ(6.0f, button.focusLightPos.X);
    EXPECT_EQ(0.0f, button.focusLightPos.Y);

    struct Checkpoint {
        int ticks;  // since focus
        float x, y;
        int phase;
        int nearX, nearY;  // a ring pixel the light reaches
        int farX, farY;    // a ring pixel it does not
    };
    // The ring the light shows through runs along x = 1 and 98, y = 0 and 25.
    const Checkpoint checkpoints[] = {
        {1, 12, 0, LightTop, 12, 0, 98, 13},
        {15, 96, 0, LightTop, 90, 0, 1, 13},
        {16, 98, 0, LightRight, 92, 0, 1, 13},
        {17, 98, 6, LightRight, 94, 0, 1, 13},
        {21, 98, 26, LightBottom, 92, 25, 1, 13},
        {38, 0, 26, LightLeft, 6, 25, 98, 13},
        {43, 0, 0, LightTop, 1, 6, 98, 13},
    };
    int done = 0;
    for (const Checkpoint& c : checkpoints) {
        Tick(button, c.ticks - done);
        done = c.ticks;
        EXPECT_EQ(c.x, button.focusLightPos.X) << c.ticks;
        EXPECT_EQ(c.y, button.focusLightPos.Y) << c.ticks;
        EXPECT_EQ(c.phase, button.focusLightPhase) << c.ticks;
        int sx = 0, sy = 0;
        UnscaledSource(c.nearX, c.nearY, sx, sy);
        EXPECT_GT(Brightness(SurfacePixel(button, c.nearX, c.nearY)),
                  Brightness(SkinPixel(0, sx, sy)) + 20)
            << c.ticks;
        UnscaledSource(c.farX, c.farY, sx, sy);
        EXPECT_TRUE(SamePixel(SkinPixel(0, sx, sy), SurfacePixel(button, c.farX, c.farY)))
            << c.ticks;
        // Only the ring along the border lights up; the face stays the skin's.
        EXPECT_EQ(0, FrameMismatches(button, 0)) << c.ticks;
    }

    // The button's own timer drives the light too.
    float before = button.focusLightPos.X;
    EXPECT_TRUE(PumpUntil([&] { return button.focusLightPos.X != before; }));
}

TEST_F(ButtonTest, KeyboardFocusShowsOnlyTheLight) {
    // No focused colours and no dashed rectangle: outside the light's reach
    // the focused button is exactly the normal skin.
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height, "");
    PostMessageW(window.window, WM_KEYDOWN, VK_TAB, 0);
    PumpMessages();
    ASSERT_EQ(button.handle, host.focusedControl);
    EXPECT_EQ(button.handle, host.focusCueControl);
    EXPECT_EQ(StateNormal, button.state);
    Tick(button, 3);
    EXPECT_EQ(0, FrameMismatches(button, 0));
    for (int x = 3; x < 97; x += 7) {
        for (int y : {2, 26}) {
            if (std::hypot(x - button.focusLightPos.X, y - button.focusLightPos.Y) < 19) continue;
            int sx = 0, sy = 0;
            UnscaledSource(x, y, sx, sy);
            EXPECT_TRUE(SamePixel(SkinPixel(0, sx, sy), SurfacePixel(button, x, y))) << x << "," << y;
        }
    }
}

TEST_F(ButtonTest, TransitionFramesMoveTheLightWhileTheTimerRests) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    Focus(button);
    Tick(button);
    const PointF before = button.focusLightPos;

    MouseMessage(window.window, WM_MOUSEMOVE, 70, 35);  // hover: a four-frame transition
    EXPECT_EQ(4, button.transitionFrames);
    EXPECT_FALSE(KillTimer(window.window, button.handle));  // stopped for the transition
    ASSERT_TRUE(PumpUntil([&] { return button.transitionFrames == 0; }));

    // Three frames are composed as transition frames; the fourth is the
    // plain new surface.
    EXPECT_EQ(before.X + 3 * 6, button.focusLightPos.X);
    EXPECT_EQ(0.0f, button.focusLightPos.Y);
    EXPECT_EQ(0, FrameMismatches(button, 14));
    EXPECT_TRUE(KillTimer(window.window, button.handle));  // running again
}

TEST_F(ButtonTest, LosingFocusRepaintsAtOnceWithoutTheLight) {
    Button first, second;
    first.Create(window.parent(), 20, 20, Width, Height);
    second.Create(window.parent(), 20, 70, Width, Height);
    Focus(first);
    Tick(first);
    ASSERT_GT(Brightness(SurfacePixel(first, 12, 0)), Brightness(SkinPixel(0, 5, 0)) + 30);

    Focus(second);
    EXPECT_EQ(0, first.focusLightOn);
    EXPECT_EQ(0, first.transitionFrames);  // no fade back to normal
    EXPECT_EQ(StateNormal, first.state);
    EXPECT_TRUE(SamePixel(SkinPixel(0, 5, 0), SurfacePixel(first, 12, 0)));
    EXPECT_EQ(0, FrameMismatches(first, 0));
    EXPECT_FALSE(KillTimer(window.window, first.handle));
    EXPECT_EQ(1, second.focusLightOn);
    EXPECT_TRUE(KillTimer(window.window, second.handle));

    // A tick still queued from before is harmless and stops the timer.
    Tick(first);
    EXPECT_EQ(0, FrameMismatches(first, 0));
}

TEST_F(ButtonTest, DestroyingAFocusedButtonStopsItsTimer) {
    Button button;
    button.Create(window.parent(), 20, 20, Width, Height);
    Focus(button);
    ControlHandle handle = button.handle;
    button.Destroy();
    EXPECT_FALSE(KillTimer(window.window, handle));
    EXPECT_EQ(0u, host.focusedControl);
}

TEST_F(ButtonTest, CaptionIsDrawnWholeAndCentredOnTheFace) {
    Button bare, captioned;
    bare.Create(window.parent(), 20, 20, Width, Height);
    captioned.Create(window.parent(), 20, 60, Width, Height, WideToAnsi(L"确定"));
    int left = Width, right = -1, top = Height, bottom = -1;
    for (int y = 0; y < Height; ++y) {
        for (int x = 0; x < Width; ++x) {
            if (SamePixel(SurfacePixel(bare, x, y), SurfacePixel(captioned, x, y))) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, 0);
    EXPECT_GE(right - left + 1, 20);  // both characters of the 12-pixel font
    // The skin's nudge of two pixels to the left makes up for the line's
    // leading margin: the ink sits in the middle.
    EXPECT_LE(std::abs(left - (Width - 1 - right)), 2) << left << " " << right;
    EXPECT_GE(top, 3);
    EXPECT_LE(bottom, Height - 6);  // above the bevel
}

TEST_F(ButtonTest, ButtonLayoutsNudgeCaptionAndIcon) {
    // The skin's bevel sits low: each layout moves caption and icon against
    // where a plain text control puts them.
    struct RecordingButton : Button {
        int OnLayout(PaintContext& context, int paintState, RectF& caption, RectF& iconRect) override {
            before = caption;
            beforeIcon = iconRect;
            int answer = Button::OnLayout(context, paintState, caption, iconRect);
            after = caption;
            afterIcon = iconRect;
            return answer;
        }
        RectF before, beforeIcon, after, afterIcon;
    };
    struct Nudge {
        int layout;
        float cx, cy, ix, iy;
    };
    const Nudge nudges[] = {{0, -2, -2, -2, -2}, {4, 4, -2, 4, -2}, {2, -1, -2, 0, -4},
                            {6, -1, 4, 0, 2},    {1, 0, 0, 0, 0},   {3, 0, 0, 0, 0}};
    const EmbeddedBytes& mark = ToolkitAssets::checkMark;
    for (const Nudge& n : nudges) {
        RecordingButton button;
        button.Create(window.parent(), 20, 20, 120, 60, "OK");
        button.iconLayout = n.layout;
        button.Icon(std::vector<unsigned char>(mark.bytes, mark.bytes + mark.size));
        EXPECT_EQ(n.cx, button.after.X - button.before.X) << n.layout;
        EXPECT_EQ(n.cy, button.after.Y - button.before.Y) << n.layout;
        EXPECT_EQ(n.ix, button.afterIcon.X - button.beforeIcon.X) << n.layout;
        EXPECT_EQ(n.iy, button.afterIcon.Y - button.beforeIcon.Y) << n.layout;
        EXPECT_EQ(button.before.Width, button.after.Width);
    }
}

TEST_F(ButtonTest, DisabledButtonIsComposedAtHalfOpacity) {
    Button button;
    button.Create(window.parent(), 40, 40, Width, Height);
    const ARGB face = SurfacePixel(button, 50, 12);
    ASSERT_EQ(255, AlphaOf(face));
    DWORD shown = CanvasPixel(host, 90, 52);
    EXPECT_LE(std::abs(RedOf(shown) - RedOf(face)), 2);
    EXPECT_LE(std::abs(BlueOf(shown) - BlueOf(face)), 2);

    button.Disabled(1);
    PumpMessages();
    EXPECT_EQ(0, FrameMismatches(button, 0));  // the surface keeps the normal frame
    DWORD disabled = CanvasPixel(host, 90, 52);
    DWORD backdrop = CanvasPixel(host, 250, 150);
    auto blend = [](int surface, int under) { return (surface * 127 + under * 128) / 255; };
    EXPECT_LE(std::abs(RedOf(disabled) - blend(RedOf(face), RedOf(backdrop))), 3);
    EXPECT_LE(std::abs(GreenOf(disabled) - blend(GreenOf(face), GreenOf(backdrop))), 3);
    EXPECT_LE(std::abs(BlueOf(disabled) - blend(BlueOf(face), BlueOf(backdrop))), 3);

    // Hovering a disabled button changes nothing.
    MouseMessage(window.window, WM_MOUSEMOVE, 90, 52);
    EXPECT_EQ(StateNormal, button.state);
}

TEST_F(ButtonTest, HoverLookReachesTheCanvasAfterItsTransition) {
    Button button;
    button.Create(window.parent(), 40, 40, Width, Height);
    const int borderX = 41, borderY = 50;
    auto canvasNear = [&](ARGB skin) {
        DWORD c = CanvasPixel(host, borderX, borderY);
        return std::abs(RedOf(c) - RedOf(skin)) <= 3 && std::abs(GreenOf(c) - GreenOf(skin)) <= 3 &&
               std::abs(BlueOf(c) - BlueOf(skin)) <= 3;
    };
    EXPECT_TRUE(canvasNear(SkinPixel(0, 1, 10)));

    MouseMessage(window.window, WM_MOUSEMOVE, 90, 52);
    ASSERT_TRUE(PumpUntil([&] { return button.transitionFrames == 0; }));
    EXPECT_TRUE(canvasNear(SkinPixel(14, 1, 10)));

    MouseMessage(window.window, WM_MOUSEMOVE, 250, 150);
    ASSERT_TRUE(PumpUntil([&] { return button.transitionFrames == 0; }));
    EXPECT_TRUE(canvasNear(SkinPixel(0, 1, 10)));
}

// ---- Activation -------------------------------------------------------------

std::vector<std::pair<ControlHandle, int>> clicks;
std::vector<ControlHandle> activations;

void RecordClick(HWND, ControlHandle control, WPARAM, LPARAM, int kind) {
    clicks.emplace_back(control, kind);
}
void RecordActivation(ControlHandle, ControlHandle control, UINT, WPARAM, LPARAM) {
    activations.push_back(control);
}

struct ActivationCase {
    const char* name;
    bool focusFirst;
    bool disabled;
    UINT message;  // WM_KEYDOWN, WM_SYSCHAR, or WM_LBUTTONUP for a click
    WPARAM key;
    size_t expected;
};

class ActivationTable : public testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationTable, HostActivatesTheButton) {
    const ActivationCase& c = GetParam();
    clicks.clear();
    activations.clear();
    TestWindow window(300, 200, WS_POPUP, BareHost());
    window.host.SetOnClick(&RecordClick);
    Button other, button;
    other.Create(window.parent(), 20, 100, Width, Height, WideToAnsi(L"取消(&C)"));
    button.Create(window.parent(), 20, 20, Width, Height, WideToAnsi(L"保存(&S)"));
    button.BindEvent(EventActivated, &RecordActivation);
    if (c.focusFirst) SendMessageW(window.window, HostSetFocus, 0, static_cast<LPARAM>(button.handle));
    if (c.disabled) button.Disabled(1);
    PumpMessages();

    if (c.message == WM_LBUTTONUP) {
        MouseMessage(window.window, WM_MOUSEMOVE, 60, 35);
        MouseMessage(window.window, WM_LBUTTONDOWN, 60, 35, MK_LBUTTON);
        MouseMessage(window.window, WM_LBUTTONUP, 60, 35);
    } else {
        PostMessageW(window.window, c.message, c.key, 0);
        PumpMessages();
    }
    ASSERT_EQ(c.expected, clicks.size());
    EXPECT_EQ(c.expected, activations.size());
    if (c.expected) {
        EXPECT_EQ(button.handle, clicks[0].first);
        EXPECT_EQ(KindButton, clicks[0].second);
        EXPECT_EQ(button.handle, activations[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, ActivationTable,
    testing::Values(ActivationCase{"Enter", true, false, WM_KEYDOWN, VK_RETURN, 1},
                    ActivationCase{"Space", true, false, WM_KEYDOWN, VK_SPACE, 1},
                    ActivationCase{"EnterUnfocused", false, false, WM_KEYDOWN, VK_RETURN, 0},
                    ActivationCase{"AltS", false, false, WM_SYSCHAR, 's', 1},
                    ActivationCase{"AltShiftS", false, false, WM_SYSCHAR, 'S', 1},
                    ActivationCase{"AltOtherKey", false, false, WM_SYSCHAR, 'x', 0},
                    ActivationCase{"Click", false, false, WM_LBUTTONUP, 0, 1},
                    ActivationCase{"AltSDisabled", false, true, WM_SYSCHAR, 's', 0},
                    ActivationCase{"EnterDisabled", true, true, WM_KEYDOWN, VK_RETURN, 0}),
    [](const testing::TestParamInfo<ActivationCase>& info) { return std::string(info.param.name); });

// ---- Caption and font -------------------------------------------------------

TEST_F(ButtonTest, SettingTheCurrentCaptionDoesNotRepaint) {
    struct CountingButton : Button {
        void OnBeginPaint(PaintContext&) override { ++paints; }
        int paints = 0;
    };
    CountingButton button;
    button.Create(window.parent(), 20, 20, Width, Height, WideToAnsi(L"一键修改"));
    const int afterCreate = button.paints;
    button.Text(WideToAnsi(L"一键修改"));
    EXPECT_EQ(afterCreate, button.paints);
    button.Text(WideToAnsi(L"修改中"));
    EXPECT_EQ(afterCreate + 1, button.paints);
    EXPECT_EQ(L"修改中", button.text);
}

TEST_F(ButtonTest, DefaultFontOutlivesAButtonThatSwitchedFont) {
    const std::string family = FontFamilyName(defaultFont);
    {
        Button button;
        button.Create(window.parent(), 20, 20, Width, Height, "OK");
        ASSERT_EQ(defaultFont, button.font);
        button.FontName("DejaVu Sans");
        button.FontSize(18);
        EXPECT_NE(defaultFont, button.font);
        button.Font(defaultFont);
        EXPECT_EQ(defaultFont, button.font);
        button.FontStyle(FontStyleBold);
    }  // destroyed with its own font
    REAL size = 0;
    EXPECT_EQ(Ok, GdipGetFontSize(defaultFont, &size));
    EXPECT_EQ(12.0f, size);
    EXPECT_EQ(family, FontFamilyName(defaultFont));

    Button next;
    next.Create(window.parent(), 20, 60, Width, Height, "HH");
    EXPECT_EQ(defaultFont, next.font);
    // The caption is drawn: the face differs from the bare skin somewhere.
    int inked = 0;
    for (int x = 30; x < 70; ++x)
        for (int y = 8; y < 22; ++y)
            if (Brightness(SurfacePixel(next, x, y)) < 500) ++inked;
    EXPECT_GT(inked, 10);
}

}  // namespace
