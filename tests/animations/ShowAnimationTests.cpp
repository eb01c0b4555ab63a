// Show with an animation: the frames pushed to the window, one by one, for
// the fade, the grow and the four wipes; a plain window layered only while
// the frames run; input dropped and the message loop's quit request kept
// across the animation's pumps; a window destroyed in mid-animation.
#include <gtest/gtest.h>

#include "animations/AnimationSupport.h"

namespace {

constexpr int W = 400, H = 300;
constexpr DWORD Opaque = 0xFF336699;

// A hidden popup with a layered host and no caption controls.
AttachOptions LayeredOptions(int windowAlpha = 255) {
    return PlainOptions(windowAlpha, 7, 0x808080);
}

TEST(ShowAnimation, FadeInTenFramesThenTheFullCanvas) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    const PushedFrame canvas = ReferenceFrame(window.host, 0, 0, W, H, 255);
    FrameRecorder recorder;
    EXPECT_NE(0, window.host.Show(1, 500));

    const auto frames = recorder.Busy();
    // A clear frame as the window appears, ten blended ones, the full one.
    ASSERT_EQ(12u, frames.size());
    EXPECT_TRUE(frames[0]->Transparent());
    for (int i = 1; i <= 10; ++i) {
        const int alpha = 25 * (i - 1);
        const PushedFrame& frame = *frames[i];
        EXPECT_EQ(alpha, static_cast<int>(frame.at(W / 2, H / 2) >> 24)) << "frame " << i;
        // Every pixel of the canvas, shadow and margins included, scaled alike.
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                if (!NearPixel(frame.at(x, y), ScaledPixel(canvas.at(x, y), alpha))) ++wrong;
        EXPECT_EQ(0, wrong) << "frame " << i;
    }
    EXPECT_EQ(canvas.pixels, frames[11]->pixels);
    // The clear frame goes first; the window appears behind it.
    EXPECT_FALSE(frames[0]->visible);
    for (int i = 1; i < 12; ++i) EXPECT_TRUE(frames[i]->visible);
    EXPECT_EQ(0, window.host.busy);
    EXPECT_TRUE(IsWindowVisible(window.window));
    // Afterwards the host presents its canvas as usual.
    EXPECT_EQ(canvas.pixels, recorder.frames.back().pixels);
}

// Where a wipe comes from: pixel of the line at distance p from the
// revealing side, in the middle of the other direction.
struct WipeCase {
    int kind;
    bool across;
    bool fromFarSide;  // revealing from the right or bottom
};

POINT WipePoint(const WipeCase& c, int p) {
    const int along = c.fromFarSide ? (c.across ? W : H) - 1 - p : p;
    return c.across ? POINT{along, H / 2} : POINT{W / 2, along};
}

TEST(ShowAnimation, WipesRevealFromTheirSideWithASoftEdge) {
    const WipeCase cases[] = {
        {3, true, false},  // from the left
        {4, true, true},   // from the right
        {5, false, false}, // from the top
        {6, false, true},  // from the bottom
        {2, false, true},  // as the bottom wipe
        {9, false, true},  // any other kind: the bottom wipe
    };
    for (const WipeCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        TestWindow window(W, H, WS_POPUP, LayeredOptions());
        FillCanvas(window.host, Opaque);
        FrameRecorder recorder;
        window.host.Show(c.kind, 20);
        const auto frames = recorder.Busy();
        ASSERT_EQ(12u, frames.size());
        const int extent = c.across ? W : H, step = extent / 10;
        for (int i = 2; i <= 10; ++i) {
            const int alpha = 25 * (i - 1), revealed = step * (i - 1);
            int wrong = 0;
            for (int p = 0; p < extent; ++p) {
                int expected = 0;
                if (p < revealed)
                    expected = alpha;
                else if (p < revealed + 100)
                    expected = alpha * (100 - (p - revealed)) / 100;
                const POINT at = WipePoint(c, p);
                const int got = static_cast<int>(frames[i]->at(at.x, at.y) >> 24);
                if (std::abs(got - expected) > 1) ++wrong;
            }
            EXPECT_EQ(0, wrong) << "frame " << i;
        }
        EXPECT_EQ(ReferenceFrame(window.host, 0, 0, W, H, 255).pixels, frames[11]->pixels);
    }
}

TEST(ShowAnimation, GrowsFromATenPercentInset) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FillCanvas(window.host, Opaque);
    FrameRecorder recorder;
    window.host.Show(7);
    const auto frames = recorder.Busy();
    ASSERT_EQ(12u, frames.size());
    // 10 % of 400 × 300 in ten steps: 4 and 3 pixels a frame.
    for (int i = 2; i <= 10; ++i) {
        const int x = 4 * (10 - i), y = 3 * (10 - i);
        EXPECT_TRUE(VisibleIs(*frames[i], {x, y, W - x, H - y})) << "frame " << i;
        EXPECT_EQ(25 * (i - 1), static_cast<int>(frames[i]->at(W / 2, H / 2) >> 24));
    }
}

TEST(ShowAnimation, APlainWindowIsLayeredOnlyWhileTheFramesRun) {
    TestWindow window(W, H, WS_POPUP, PlainOptions(-1));
    const auto layered = [&] {
        return (GetWindowLongPtrW(window.window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
    };
    ASSERT_FALSE(layered());
    FrameRecorder recorder;
    EXPECT_NE(0, window.host.Show(1, 50));
    ASSERT_EQ(12u, recorder.frames.size());  // no push of its own once plain again
    for (const PushedFrame& frame : recorder.frames) {
        EXPECT_TRUE(frame.layered);
        EXPECT_EQ(1, frame.busy);
    }
    EXPECT_FALSE(layered());
    EXPECT_TRUE(IsWindowVisible(window.window));
    EXPECT_EQ(0, window.host.busy);
    // The full frame is the plain window's canvas.
    EXPECT_EQ(0xFFu, recorder.frames.back().at(W / 2, H / 2) >> 24);

    // Shown again without an animation, it simply stays plain.
    ShowWindow(window.window, SW_HIDE);
    recorder.frames.clear();
    window.host.Show(0);
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_FALSE(layered());
}

int clicks;
void CountClick(HWND, ControlHandle, WPARAM, LPARAM, int) { ++clicks; }

TEST(ShowAnimation, InputArrivingDuringTheFramesIsDropped) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    SolidControl button(0xFFFF0000);
    button.Make(window.window, 100, 100, 80, 40);
    window.host.SetOnClick(CountClick);
    clicks = 0;
    const LPARAM at = MAKELPARAM(120, 120);
    FrameRecorder recorder;
    recorder.onPush = [&](int push) {
        if (push != 3) return;
        PostMessageW(window.window, WM_MOUSEMOVE, 0, at);
        PostMessageW(window.window, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(window.window, WM_LBUTTONUP, 0, at);
    };
    window.host.Show(5, 50);
    EXPECT_EQ(0, clicks);
    // The same click once the window is shown reaches the application.
    recorder.onPush = nullptr;
    PostMessageW(window.window, WM_MOUSEMOVE, 0, at);
    PostMessageW(window.window, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageW(window.window, WM_LBUTTONUP, 0, at);
    PumpMessages();
    EXPECT_EQ(1, clicks);
}

TEST(ShowAnimation, AQuitRequestSurvivesThePumps) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder;
    recorder.onPush = [](int push) {
        if (push == 2) PostQuitMessage(7);
    };
    window.host.Show(1, 50);
    EXPECT_EQ(12u, recorder.Busy().size());  // the animation still runs to its end
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, message.wParam);
}

TEST(ShowAnimation, AWindowDestroyedInMidAnimationEndsIt) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder;
    recorder.onPush = [&](int push) {
        if (push == 4) DestroyWindow(window.window);
    };
    EXPECT_EQ(0, window.host.Show(6, 50));
    EXPECT_EQ(5u, recorder.frames.size());
    EXPECT_FALSE(IsWindow(window.window));
    EXPECT_EQ(0, window.host.busy);
}

}  // namespace
