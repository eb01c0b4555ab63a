// A wipe to look at: a window with a few controls is shown with the wipe
// from the right, and the animation holds its sixth frame for a while.
// Disabled by default; run it with
//   animation_tests --gtest_also_run_disabled_tests --gtest_filter=*Showcase*
// and take a screenshot while it holds (ANIMATION_SHOWCASE_MS, default 15000;
// ANIMATION_SHOWCASE_PUSH, default 6, the frame held).
#include <gtest/gtest.h>

#include <cstdlib>

#include "animations/AnimationSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

TEST(AnimationShowcase, DISABLED_HoldsAWipeInMidFrame) {
    AttachOptions options;
    options.backColor = 0xECECEC;
    options.captionFlags = CaptionClose | CaptionTitle;
    options.windowAlpha = 255;
    TestWindow window(480, 300, WS_POPUP, options);
    SetWindowTextW(window.window, L"动画演示");
    SolidControl left(0xFFC03030), middle(0xFF30A030), right(0xFF3050C0);
    left.Make(window.window, 30, 60, 120, 200);
    middle.Make(window.window, 180, 60, 120, 200);
    right.Make(window.window, 330, 60, 120, 200);
    const char* hold = std::getenv("ANIMATION_SHOWCASE_MS");
    const DWORD holdMs = hold ? static_cast<DWORD>(std::atoi(hold)) : 15000;
    // ANIMATION_SHOWCASE_PUSH picks another frame: 0 clear, 1..10 the
    // wipe, 11 the full window.
    const char* pick = std::getenv("ANIMATION_SHOWCASE_PUSH");
    const int holdPush = pick ? std::atoi(pick) : 6;
    FrameRecorder recorder(true);  // numbered from the first animation frame
    recorder.onPush = [&](int push) {
        if (push == holdPush) Sleep(holdMs);
    };
    window.host.Show(4, 1000);
    recorder.onPush = nullptr;
    PumpFor(1000);
}

}  // namespace
