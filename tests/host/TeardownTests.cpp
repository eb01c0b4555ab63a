// Teardowns that must leave nothing behind: every control class freed while
// its host lives (hovered, pressed and focused at the time), a host freed
// while its window lives, and windows torn down in the middle of their
// animations. Each ends with no handle of a freed object in a live list,
// no timer left running, and the process's GDI object count, as Windows
// counts it, back where it started.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "ToolkitAssets.h"
#include "msgbox/MenuItem.h"
#include "support/GdiObjects.h"
#include "support/TestWindow.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/CaptionButton.h"
#include "toolkit/controls/GroupBox.h"
#include "toolkit/controls/Label.h"
#include "toolkit/controls/LinkLabel.h"
#include "toolkit/controls/Picture.h"
#include "toolkit/controls/ProgressBar.h"
#include "toolkit/controls/TextControl.h"

namespace {

// Captionless host that does not drag. windowAlpha is passed through; tests that animate pass 255.
AttachOptions StillHost(int windowAlpha = -1) {
    AttachOptions options = CaptionlessHost(0xE0E0E0);
    options.draggable = 0;  // a press beside a control moves nothing
    options.windowAlpha = windowAlpha;
    return options;
}

// Host with a caption (icon, title, close and minimise) that does not drag, for FreedHost.
AttachOptions CaptionedHost() {
    AttachOptions options;
    options.captionFlags = CaptionIcon | CaptionTitle | CaptionClose | CaptionMinimize;
    options.backColor = 0x804020;
    options.windowAlpha = 255;
    options.draggable = 0;
    return options;
}

// Window of the toolkit's class with no host attached; the test attaches one itself.
HWND BareWindow() {
    return CreateWindowExW(0, ToolkitWindowClass, L"拆除", WS_POPUP, 40, 40, 300, 200, nullptr,
                           nullptr, GetModuleHandleW(nullptr), nullptr);
}

// Copies the embedded check-mark asset into a vector for Picture.
std::vector<unsigned char> CheckMarkBytes() {
    const EmbeddedBytes& asset = ToolkitAssets::checkMark;
    return std::vector<unsigned char>(asset.bytes, asset.bytes + asset.size);
}

// ---- Every control class, freed while its host lives -----------------------------

struct ControlClass {
    // Used as the test-name suffix.
    const char* name;
    // Builds the control on the given window at 20,20 with size 80x30, so the point 50,35 lies
    // inside it.
    std::function<std::unique_ptr<Control>(HWND window)> make;
};

// Gives every lambda in ControlClasses the same return type. T must derive from Control.
template <class T>
std::unique_ptr<Control> Made(std::unique_ptr<T> control) {
    return std::unique_ptr<Control>(control.release());
}

// One entry per control class. Each entry is made twice per test: once to warm up and once to be
// counted.
const ControlClass ControlClasses[] = {
    {"Control",
     [](HWND w) {
         auto c = std::make_unique<Control>();
         c->Create(reinterpret_cast<UINT_PTR>(w), RectF(20, 20, 80, 30), KindLabel, 1);
         return c;
     }},
    {"TextControl",
     [](HWND w) {
         auto c = std::make_unique<TextControl>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, "文字(&W)", std::nullopt,
                   "DejaVu Sans", 14);
         return Made(std::move(c));
     }},
    {"Button",
     [](HWND w) {
         auto c = std::make_unique<Button>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, "按钮(&B)");
         return Made(std::move(c));
     }},
    {"Label",
     [](HWND w) {
         auto c = std::make_unique<Label>();
         LabelOptions options;
         options.fontName = "DejaVu Sans";
         options.fontSize = 13;
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, "标签", options);
         return Made(std::move(c));
     }},
    {"LinkLabel",
     [](HWND w) {
         auto c = std::make_unique<LinkLabel>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, "链接");
         return Made(std::move(c));
     }},
    {"Picture",
     [](HWND w) {
         auto c = std::make_unique<Picture>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, CheckMarkBytes());
         return Made(std::move(c));
     }},
    {"GroupBox",
     [](HWND w) {
         auto c = std::make_unique<GroupBox>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, "分组", std::nullopt,
                   std::nullopt, 15);
         return Made(std::move(c));
     }},
    {"ProgressBar",
     [](HWND w) {
         auto c = std::make_unique<ProgressBar>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, 40);
         return Made(std::move(c));
     }},
    {"CaptionButton",
     [](HWND w) {
         auto c = std::make_unique<CaptionButton>();
         c->Create(reinterpret_cast<UINT_PTR>(w), 20, 20, 80, 30, CaptionButtonClose);
         return Made(std::move(c));
     }},
    {"MenuItem",
     [](HWND w) {
         auto c = std::make_unique<MenuItem>();
         MenuItemData record;
         record.text = L"菜单项(&M)";
         // MenuItem takes the HWND itself rather than a UINT_PTR parent.
         c->Create(w, 20, 20, 80, 30, record);
         return Made(std::move(c));
     }},
};

class FreedControl : public testing::TestWithParam<ControlClass> {};

TEST_P(FreedControl, LeavesTheHostWithoutAHandleOfIt) {
    TestWindow window(300, 200, WS_POPUP, StillHost());
    HostWindow& host = window.host;
    // Once before counting: fonts, formats and the DC cache settle.
    GetParam().make(window.window).reset();
    PumpMessages();
    // Counted only after the warm-up instance is freed and the queue is pumped.
    const long before = GdiObjectCount();
    ASSERT_GT(before, 0);

    std::unique_ptr<Control> control = GetParam().make(window.window);
    const ControlHandle handle = control->GetHandle();
    ASSERT_NE(0u, handle);
    ASSERT_TRUE(host.OwnsControl(handle));
    // Hovered, pressed (captured when it takes presses) and holding the
    // keyboard cue when it goes.
    SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(50, 35));
    SendMessageW(window.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(50, 35));
    host.focusCueControl = handle;
    ASSERT_EQ(handle, host.hoveredControl);
    PumpMessages();

    control.reset();
    EXPECT_FALSE(host.OwnsControl(handle));
    EXPECT_EQ(0u, host.firstControl);
    EXPECT_EQ(0u, host.lastControl);
    EXPECT_EQ(0u, host.hoveredControl);
    EXPECT_EQ(0u, host.focusedControl);
    EXPECT_EQ(0u, host.capturedControl);
    EXPECT_EQ(0, host.captureActive);
    EXPECT_EQ(0u, host.focusCueControl);
    // KillTimer fails when no such timer exists. The class timer uses the handle as its id and the
    // transition timer uses handle + 1.
    EXPECT_FALSE(KillTimer(window.window, handle));      // no class timer left
    EXPECT_FALSE(KillTimer(window.window, handle + 1));  // no transition timer left

    // Input and repaints afterwards reach no freed object.
    SendMessageW(window.window, WM_LBUTTONUP, 0, MAKELPARAM(50, 35));
    SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(52, 36));
    SendMessageW(window.window, WM_SYSCHAR, 'm', 0);
    PumpMessages();
    EXPECT_EQ(before, GdiObjectCount());
}

INSTANTIATE_TEST_SUITE_P(EveryClass, FreedControl, testing::ValuesIn(ControlClasses),
                         [](const testing::TestParamInfo<ControlClass>& info) {
                             return std::string(info.param.name);
                         });

// ---- A host freed while its window lives ------------------------------------------

TEST(FreedHost, DetachesFromItsLiveWindowAndLetsGoOfItsControls) {
    // The host is attached twice, once in each round. The window outlives both hosts.
    HWND window = BareWindow();
    ASSERT_TRUE(IsWindow(window));
    // Read before any host is attached; each detach must put this window procedure back.
    const LONG_PTR ownProcedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
    // The first round settles fonts, formats and the DC cache; the second
    // is counted.
    for (int round = 0; round < 2; ++round) {
        const long before = GdiObjectCount();
        Label label;
        GroupBox box;
        ProgressBar bar;
        // Declared outside the host's scope so the controls outlive the host; freeing the host
        // must zero their handles.
        TextControl text;
        {
            auto host = std::make_unique<HostWindow>();
            ASSERT_EQ(1, host->Attach(window, CaptionedHost()));
            const UINT_PTR parent = reinterpret_cast<UINT_PTR>(window);
            ASSERT_NE(0u, box.Create(parent, 10, 40, 200, 120, "分组"));
            ASSERT_NE(0u, label.Create(parent, 20, 60, 100, 24, "标签"));
            ASSERT_NE(0u, bar.Create(parent, 20, 90, 150, 16, 30));
            // TextControl is parented to the GroupBox, so its handle must clear through its parent
            // as well.
            ASSERT_NE(0u, text.Create(reinterpret_cast<UINT_PTR>(&box), 20, 120, 80, 24, "子项"));
            // 40,128 lies inside the text control (20..99 by 120..143), which then holds the
            // capture.
            SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(40, 128));
            SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 128));
            ASSERT_EQ(text.GetHandle(), host->capturedControl);
            // A fade-in under way as well.
            host->RedrawSkin(nullptr, 0, 0x206040, PresentFadeIn);
            ASSERT_NE(nullptr, host->fade.dc());
            // The fade runs on a timer whose id is the host's handle.
            const UINT_PTR fadeTimer = host->GetHandle();
            host.reset();
            EXPECT_FALSE(KillTimer(window, fadeTimer));
        }
        EXPECT_EQ(ownProcedure, GetWindowLongPtrW(window, GWLP_WNDPROC));
        EXPECT_EQ(nullptr, GetPropW(window, HostProperty));
        for (const Control* control : {static_cast<const Control*>(&label),
                                       static_cast<const Control*>(&box),
                                       static_cast<const Control*>(&bar),
                                       static_cast<const Control*>(&text)})
            EXPECT_EQ(0u, control->GetHandle());
        // Messages afterwards reach no freed host.
        SendMessageW(window, WM_LBUTTONUP, 0, MAKELPARAM(40, 128));
        SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        PumpMessages();
        // Only the second round is compared, after the first has warmed the caches.
        if (round == 1) EXPECT_EQ(before, GdiObjectCount());
    }
    DestroyWindow(window);
}

// ---- Windows torn down mid-animation -----------------------------------------------

// Destroys the window of a timer from inside whatever loop dispatches it.
void CALLBACK DestroyOnTick(HWND window, UINT, UINT_PTR id, DWORD) {
    // Kills its own timer first, so the tick runs once, then destroys the window from inside
    // whichever loop dispatched it.
    KillTimer(window, id);
    DestroyWindow(window);
}

// Id of the test's own timer in DestroyedMidAnimation.
constexpr UINT_PTR TeardownTimer = 4711;

TEST(TeardownMidAnimation, DestroyedDuringAFadeIn) {
    { TestWindow warmUp(300, 200, WS_POPUP, StillHost(255)); }
    PumpMessages();
    const long before = GdiObjectCount();
    {
        TestWindow window(300, 200, WS_POPUP, StillHost(255));
        HostWindow& host = window.host;
        Label label;
        label.Create(window.parent(), 20, 20, 100, 24, "淡入");
        host.RedrawSkin(nullptr, 0, 0x204080, PresentFadeIn);
        ASSERT_NE(nullptr, host.fade.dc());
        // busy is 1 while the fade runs. Destroying the window must drop the fade DC, reset busy
        // and zero the label's handle.
        ASSERT_EQ(1, host.busy);
        DestroyWindow(window.window);
        EXPECT_EQ(nullptr, host.fade.dc());
        EXPECT_EQ(0, host.busy);
        EXPECT_EQ(0u, label.GetHandle());
    }
    PumpMessages();
    EXPECT_EQ(before, GdiObjectCount());
}

TEST(TeardownMidAnimation, DestroyedDuringATransition) {
    TestWindow window(300, 200, WS_POPUP, StillHost(255));
    Label warmUp;
    warmUp.Create(window.parent(), 20, 20, 100, 24, "甲");
    // The same cross-fade as below, run once so its resources have settled before counting.
    warmUp.Text("乙", 0, 5, 60);
    warmUp.Destroy();
    PumpMessages();
    const long before = GdiObjectCount();

    auto label = std::make_unique<Label>();
    label->Create(window.parent(), 20, 20, 100, 24, "甲");
    label->Text("乙", 0, 5, 60);  // a cross-fade of five 60 ms frames starts
    const ControlHandle handle = label->GetHandle();
    ASSERT_TRUE(label->transitionSnapshot);
    label.reset();
    // The transition timer, which uses handle + 1, is gone with the label.
    EXPECT_FALSE(KillTimer(window.window, handle + 1));
    EXPECT_FALSE(window.host.OwnsControl(handle));
    PumpMessages();  // a tick already queued finds nothing
    EXPECT_EQ(before, GdiObjectCount());
}

struct AnimationCase {
    const char* name;
    std::function<void(HostWindow& host)> run;
};

// Each run starts an animation that pumps messages itself, so the 30 ms timer fires during it. The
// hide cases start theirs through WM_CLOSE.
const AnimationCase Animations[] = {
    {"ShowFade", [](HostWindow& host) { host.Show(1, 400); }},
    {"ShowWipe", [](HostWindow& host) { host.Show(3, 400); }},
    {"ShowZoom", [](HostWindow& host) { host.Show(7, 400); }},
    {"HideFade",
     [](HostWindow& host) {
         host.SetHideAnimation(1);
         SendMessageW(host.window, WM_CLOSE, 0, 0);
     }},
    {"HidePulse",
     [](HostWindow& host) {
         host.SetHideAnimation(2);
         SendMessageW(host.window, WM_CLOSE, 0, 0);
     }},
};

class DestroyedMidAnimation : public testing::TestWithParam<AnimationCase> {};

TEST_P(DestroyedMidAnimation, FreesItsFramesAndItsHost) {
    // Two rounds; only the second compares the GDI count.
    for (int round = 0; round < 2; ++round) {
        // The first round settles the DC cache and the scratch surface.
        const long before = GdiObjectCount();
        HWND target = nullptr;
        {
            TestWindow window(300, 200, WS_POPUP, StillHost(255));
            target = window.window;
            Label label;
            label.Create(window.parent(), 20, 20, 100, 24, "动画");
            ShowWindow(window.window, SW_SHOWNORMAL);
            // DestroyOnTick destroys the window about 30 ms into the animation.
            SetTimer(window.window, TeardownTimer, 30, &DestroyOnTick);
            GetParam().run(window.host);
            // The animation's own pumps destroyed the window under it.
            EXPECT_FALSE(IsWindow(window.window));
            EXPECT_EQ(nullptr, GetPropW(window.window, HostProperty));
            EXPECT_EQ(0u, label.GetHandle());
            // The host's busy flag drops back to 0 even though the window died under it.
            EXPECT_EQ(0, window.host.busy);
        }
        PumpMessages();
        // The window must stay gone once the TestWindow has been destroyed and the queue pumped.
        EXPECT_FALSE(IsWindow(target));
        if (round == 1) EXPECT_EQ(before, GdiObjectCount());
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, DestroyedMidAnimation, testing::ValuesIn(Animations),
                         [](const testing::TestParamInfo<AnimationCase>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
