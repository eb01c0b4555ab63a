// The hide animation of WM_CLOSE: the frames of the fade, the pulse, the
// shrink and the four wipes; the window left hidden; a second close during
// the animation; a window that is kept after its close looking as before.
#include <gtest/gtest.h>

#include "animations/AnimationSupport.h"

namespace {

constexpr int W = 400, H = 300;
constexpr DWORD Opaque = 0xFF336699;

AttachOptions LayeredOptions(int windowAlpha = 255) {
    return PlainOptions(windowAlpha, 7, 0x808080);
}

// Shows the window, sets its hide animation and closes it; the recorder
// keeps only what the close pushed.
void CloseWith(TestWindow& window, int kind, FrameRecorder& recorder) {
    window.host.Show(0);
    window.host.SetHideAnimation(kind);
    recorder.frames.clear();
    SendMessageW(window.window, WM_CLOSE, 0, 0);
}

// The same on a canvas filled with one opaque colour, so that every pushed
// pixel tells where the frame lies and how opaque it is.
void CloseOpaqueWith(TestWindow& window, int kind, FrameRecorder& recorder) {
    window.host.Show(0);
    FillCanvas(window.host, Opaque);
    window.host.SetHideAnimation(kind);
    recorder.frames.clear();
    SendMessageW(window.window, WM_CLOSE, 0, 0);
}

int Alpha(const PushedFrame* frame) { return static_cast<int>(frame->at(W / 2, H / 2) >> 24); }

TEST(HideAnimation, FadeOutEndsFullyTransparent) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    const PushedFrame canvas = ReferenceFrame(window.host, 0, 0, W, H, 255);
    FrameRecorder recorder(true);
    CloseWith(window, 1, recorder);

    // The full canvas, fifteen frames, the clear frame after them.
    ASSERT_EQ(17u, recorder.frames.size());
    EXPECT_EQ(canvas.pixels, recorder.frames[0].pixels);
    for (int i = 1; i <= 15; ++i) {
        const PushedFrame& frame = recorder.frames[i];
        EXPECT_EQ(1, frame.busy) << "frame " << i;
        EXPECT_EQ(255 - 17 * i, Alpha(&frame)) << "frame " << i;
    }
    EXPECT_TRUE(recorder.frames[15].Transparent());
    EXPECT_TRUE(recorder.frames[16].Transparent());
    // The window was hidden and then destroyed by the default procedure.
    EXPECT_FALSE(IsWindow(window.window));
}

TEST(HideAnimation, NoAnimationJustHides) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder(true);
    CloseWith(window, 0, recorder);
    EXPECT_TRUE(recorder.frames.empty());
    EXPECT_FALSE(IsWindow(window.window));
}

// Expected geometry of one stretched frame.
struct Placement {
    int frame, x, y, width, height, alpha;
};

TEST(HideAnimation, PulseGrowsThreeFramesThenShrinksToATwelvePixelInset) {
    // The real skin with its frame lines and shadow, so that every frame
    // shows where the stretched canvas went.
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    std::vector<Placement> expected = {
        {1, 0, 0, W + 1, H + 1, 243},   // grows by 1.5 px, centred, truncated
        {2, -1, -1, W + 3, H + 3, 231}, // by 3
        {3, -2, -2, W + 4, H + 4, 219}, // by 4.5
    };
    // From 5 pixels beyond every side, 1 pixel less per side each frame.
    for (int i = 4; i <= 20; ++i)
        expected.push_back({i, i - 8, i - 8, W - 2 * (i - 8), H - 2 * (i - 8), 255 - 12 * i});
    ASSERT_EQ(12, expected.back().x);
    ASSERT_EQ(15, expected.back().alpha);

    std::vector<PushedFrame> references;
    for (const Placement& p : expected)
        references.push_back(ReferenceFrame(window.host, p.x, p.y, p.width, p.height, p.alpha));
    FrameRecorder recorder(true);
    CloseWith(window, 2, recorder);
    ASSERT_EQ(22u, recorder.frames.size());
    for (size_t n = 0; n < expected.size(); ++n) {
        const Placement& p = expected[n];
        const PushedFrame& frame = recorder.frames[p.frame];
        EXPECT_EQ(p.alpha, Alpha(&frame)) << "frame " << p.frame;
        EXPECT_EQ(references[n].pixels, frame.pixels) << "frame " << p.frame;
    }
    EXPECT_TRUE(recorder.frames[21].Transparent());
}

TEST(HideAnimation, PulseOnAnOpaqueCanvasShowsItsInset) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder(true);
    CloseOpaqueWith(window, 2, recorder);
    ASSERT_EQ(22u, recorder.frames.size());
    for (int i = 9; i <= 20; ++i) {
        const int inset = i - 8;
        EXPECT_TRUE(VisibleIs(recorder.frames[i], {inset, inset, W - inset, H - inset}))
            << "frame " << i;
    }
}

TEST(HideAnimation, ShrinksByUpToTenPercent) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder(true);
    CloseOpaqueWith(window, 7, recorder);
    ASSERT_EQ(17u, recorder.frames.size());
    // 10 % of 400 × 300 in fifteen steps: 2 pixels a frame across, 2 down.
    for (int i = 1; i <= 14; ++i) {
        const int x = 2 * (i - 1), y = 2 * (i - 1);
        EXPECT_TRUE(VisibleIs(recorder.frames[i], {x, y, W - x, H - y})) << "frame " << i;
        EXPECT_EQ(255 - 17 * i, Alpha(&recorder.frames[i]));
    }
}

// Which side a wipe takes away: the pixel at distance p from that side.
struct WipeCase {
    int kind;
    bool across;
    bool goneAtFarSide;  // the right or the bottom goes first
};

POINT WipePoint(const WipeCase& c, int p) {
    const int along = c.goneAtFarSide ? (c.across ? W : H) - 1 - p : p;
    return c.across ? POINT{along, H / 2} : POINT{W / 2, along};
}

TEST(HideAnimation, WipesKeepTheirPartWithASoftEdge) {
    const WipeCase cases[] = {
        {3, true, false},  // keeps the right part
        {4, true, true},   // keeps the left part
        {5, false, false}, // keeps the bottom part
        {6, false, true},  // keeps the top part
        {0x40, false, true},
    };
    for (const WipeCase& c : cases) {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        TestWindow window(W, H, WS_POPUP, LayeredOptions());
        FrameRecorder recorder(true);
        CloseOpaqueWith(window, c.kind, recorder);
        ASSERT_EQ(17u, recorder.frames.size());
        const int extent = c.across ? W : H, step = extent / 15;
        for (int i = 1; i <= 14; ++i) {
            const int alpha = 255 - 17 * i, offset = i * step;
            int wrong = 0;
            for (int p = 0; p < extent; ++p) {
                int expected = alpha;
                if (p < offset)
                    expected = 0;
                else if (p < offset + 100)
                    expected = alpha * (p - offset) / 100;
                const POINT at = WipePoint(c, p);
                const int got = static_cast<int>(recorder.frames[i].at(at.x, at.y) >> 24);
                if (std::abs(got - expected) > 1) ++wrong;
            }
            EXPECT_EQ(0, wrong) << "frame " << i;
        }
        EXPECT_TRUE(recorder.frames[16].Transparent());
    }
}

TEST(HideAnimation, ASecondCloseDuringTheAnimationIsTheSameClose) {
    TestWindow window(W, H, WS_POPUP, LayeredOptions());
    FrameRecorder recorder(true);
    recorder.onPush = [&](int push) {
        if (push == 3) PostMessageW(window.window, WM_CLOSE, 0, 0);
    };
    CloseWith(window, 1, recorder);
    PumpMessages();
    EXPECT_EQ(17u, recorder.frames.size());
    EXPECT_FALSE(IsWindow(window.window));
}

// The window's own procedure keeps it on close, as a dialog's may.
LRESULT CALLBACK KeepOnClose(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) return 0;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST(HideAnimation, AKeptWindowLooksAsBeforeWhenShownAgain) {
    for (int windowAlpha : {-1, 255}) {
        SCOPED_TRACE("windowAlpha " + std::to_string(windowAlpha));
        TestWindow window(W, H, WS_POPUP, LayeredOptions(windowAlpha));
        window.host.previousWindowProc = KeepOnClose;
        const PushedFrame canvas = ReferenceFrame(window.host, 0, 0, W, H, 255);
        FrameRecorder recorder;
        CloseWith(window, 4, recorder);
        ASSERT_TRUE(IsWindow(window.window));
        EXPECT_FALSE(IsWindowVisible(window.window));
        ASSERT_GE(recorder.frames.size(), 17u);
        for (size_t n = 0; n < 17; ++n) EXPECT_TRUE(recorder.frames[n].layered);
        EXPECT_TRUE(recorder.frames[16].Transparent());
        const bool layered = (GetWindowLongPtrW(window.window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        if (windowAlpha == -1) {
            // Plain again, painted from its canvas when shown.
            EXPECT_FALSE(layered);
            EXPECT_EQ(17u, recorder.frames.size());
        } else {
            // Its canvas is back on the hidden window.
            EXPECT_TRUE(layered);
            ASSERT_EQ(18u, recorder.frames.size());
            EXPECT_EQ(canvas.pixels, recorder.frames[17].pixels);
            EXPECT_FALSE(recorder.frames[17].visible);
        }
        EXPECT_EQ(0, window.host.busy);
    }
}

}  // namespace
