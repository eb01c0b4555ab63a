// The fade-in of a skin redraw: five timer ticks whose alphas are 51, 102,
// 153, 204 and 255, each showing the old look with the blends so far, then
// the new canvas itself; a plain window blends straight into its DC.
#include <gtest/gtest.h>

#include "animations/AnimationSupport.h"

namespace {

constexpr int W = 300, H = 200;

TEST(FadeIn, FiveTicksFromTheOldLookToTheNew) {
    TestWindow window(W, H, WS_POPUP, PlainOptions(255, 7, 0x000000));
    HostWindow& host = window.host;
    FrameRecorder recorder;
    host.RedrawSkin(nullptr, 0, 0xFFFFFF, 1);
    KillTimer(window.window, host.handle);  // the test ticks by hand
    ASSERT_NE(nullptr, host.fade.dc());
    ASSERT_TRUE(recorder.frames.empty());
    const PushedFrame canvas = ReferenceFrame(host, 0, 0, W, H, 255);

    int grey = 0;  // the old look's black, brightened by each blend
    for (int tick = 1; tick <= 5; ++tick) {
        HostWindow::FadeInTick(window.window, WM_TIMER, host.handle, 0);
        EXPECT_EQ(51 * tick, host.fadeAlpha);
        // The push of this tick shows the blends of the ticks before; the
        // fifth tick pushes the new canvas after it.
        ASSERT_EQ(static_cast<size_t>(tick < 5 ? tick : 6), recorder.frames.size());
        const DWORD shown = recorder.frames[tick - 1].at(W / 2, H / 2);
        EXPECT_EQ(0xFFu, shown >> 24) << "tick " << tick;
        EXPECT_NEAR(grey, static_cast<int>(shown & 0xFF), 2) << "tick " << tick;
        const int alpha = 51 * tick;
        grey = (255 * alpha + grey * (255 - alpha) + 127) / 255;
        EXPECT_EQ(tick < 5 ? 1 : 0, host.busy) << "tick " << tick;
    }
    // The fifth tick ends it: no fade surface, the new canvas on screen.
    EXPECT_EQ(nullptr, host.fade.dc());
    ASSERT_EQ(6u, recorder.frames.size());
    EXPECT_EQ(canvas.pixels, recorder.frames[5].pixels);
}

TEST(FadeIn, APlainWindowBlendsIntoItsWindowDC) {
    TestWindow window(W, H, WS_POPUP, PlainOptions(-1, 7, 0x000000));
    HostWindow& host = window.host;
    ShowWindow(window.window, SW_SHOWNORMAL);
    FrameRecorder recorder;
    host.RedrawSkin(nullptr, 0, 0xFFFFFF, 1);
    KillTimer(window.window, host.handle);
    EXPECT_EQ(nullptr, host.fade.dc());  // no fade surface is made
    EXPECT_EQ(1, host.busy);
    for (int tick = 1; tick <= 5; ++tick) {
        HostWindow::FadeInTick(window.window, WM_TIMER, host.handle, 0);
        EXPECT_EQ(51 * tick, host.fadeAlpha);
    }
    EXPECT_EQ(0, host.busy);
    EXPECT_TRUE(recorder.frames.empty());  // nothing is pushed to a plain window
}

}  // namespace
