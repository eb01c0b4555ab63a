// Attaching hosts to real windows: caption flags, styles and caption
// controls, refusals, the teardown on WM_DESTROY, the attribute methods and
// the caption buttons' window commands.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "HostTestSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

// One parameter set. It holds the style and caption flags given to Attach, where nullopt leaves
// the option unset. It also holds the flags the host must end with, and whether WS_SYSMENU must
// stay in the style.
struct CaptionCase {
    const char* name;
    DWORD style;
    std::optional<int> flags;
    int expectedFlags;
    bool systemMenu;
    // Caption buttons after layout, rightmost first: type, window width
    // minus x, width.
    std::vector<std::vector<int>> buttons;
};

class CaptionFlagsTest : public testing::TestWithParam<CaptionCase> {};

// Width of every CaptionFlagsTest window. Each expected button x is Width minus the distance
// stored in the case.
constexpr int Width = 320;

TEST_P(CaptionFlagsTest, FlagsStylesAndButtonPlaces) {
    const CaptionCase& c = GetParam();
    AttachOptions options;
    options.captionFlags = c.flags;
    TestWindow w(Width, 200, c.style, options);
    HostWindow& host = w.host;

    EXPECT_EQ(c.expectedFlags, host.captionFlags);
    // Attaching makes the window a frameless popup. WS_POPUP must be set and all three frame bits
    // cleared, while the maximise and minimise boxes follow the host's flags bit for bit.
    LONG_PTR style = GetWindowLongPtrW(w.window, GWL_STYLE);
    EXPECT_EQ(c.systemMenu, (style & WS_SYSMENU) != 0);
    EXPECT_NE(0, style & WS_POPUP);
    EXPECT_EQ(0, style & (WS_DLGFRAME | WS_BORDER | WS_THICKFRAME));
    EXPECT_EQ((host.captionFlags & CaptionMaximize) != 0, (style & WS_MAXIMIZEBOX) != 0);
    EXPECT_EQ((host.captionFlags & CaptionMinimize) != 0, (style & WS_MINIMIZEBOX) != 0);

    // captionButtons is ordered rightmost first, so index 0 is nearest the right edge. With {4,
    // 45, 39} that button must sit at x 320 - 45 = 275 and be 39 wide.
    ASSERT_EQ(c.buttons.size(), host.captionButtons.size());
    for (size_t i = 0; i < c.buttons.size(); ++i) {
        const CaptionButton& button = *host.captionButtons[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(c.buttons[i][0], button.ButtonType());
        EXPECT_EQ(KindCaptionButton, button.kind);
        EXPECT_EQ(0, button.focusable);
        EXPECT_EQ(static_cast<float>(Width - c.buttons[i][1]), button.bounds.X);
        EXPECT_EQ(7.0f, button.bounds.Y);
        EXPECT_EQ(static_cast<float>(c.buttons[i][2]), button.bounds.Width);
        EXPECT_EQ(19.0f, button.bounds.Height);
    }

    bool title = (host.captionFlags & CaptionTitle) != 0;
    EXPECT_EQ(title, host.titleLabel.GetHandle() != 0);
    EXPECT_EQ((host.captionFlags & CaptionIcon) != 0, host.iconPicture.GetHandle() != 0);
    if (title) {
        // The title runs from beside the icon to the leftmost button.
        float right = c.buttons.empty() ? Width - 17.0f : host.captionButtons.back()->bounds.X;
        // For OmittedMinimizeOnly the leftmost button is at 320 - 73 = 247, so the title must be
        // 247 - 28 = 219 wide. With no buttons the right end is 320 - 17 = 303.
        EXPECT_EQ(28.0f, host.titleLabel.bounds.X);
        EXPECT_EQ(10.0f, host.titleLabel.bounds.Y);
        EXPECT_EQ(right - 28.0f, host.titleLabel.bounds.Width);
        EXPECT_EQ(20.0f, host.titleLabel.bounds.Height);
        EXPECT_EQ(L"测试窗口", host.titleLabel.text);
        EXPECT_EQ(0, host.titleLabel.focusable);
    }
    // The icon is checked only when the flags created it; its x is compared with that of RectF(11,
    // 11, 16, 16).
    if (host.iconPicture.GetHandle()) {
        EXPECT_EQ(0, host.iconPicture.focusable);
        EXPECT_EQ(RectF(11, 11, 16, 16).X, host.iconPicture.bounds.X);
    }
    // When the expected flags are CaptionShadow alone, attaching makes no controls at all, so the
    // control list stays empty.
    if (c.expectedFlags == CaptionShadow) {
        EXPECT_EQ(0u, host.firstControl);
    }
}

// Base style for the caption cases: a captioned window with neither system menu nor boxes, to
// which each case adds what it tests.
const DWORD Captioned = WS_OVERLAPPED | WS_CAPTION;

// The last lambda turns case names into test names. In each button list a distance grows by the
// next button's width: 45 + 28 = 73, so a second button at 247 ends at 275, where the first
// begins, and 101 puts a third at 219, ending at 247.
INSTANTIATE_TEST_SUITE_P(
    Cases, CaptionFlagsTest,
    testing::Values(
        CaptionCase{"Zero", Captioned, 0, 512, false, {}},
        CaptionCase{"OmittedMinimizeOnly",
                    Captioned | WS_MINIMIZEBOX,
                    std::nullopt,
                    1 | 2 | 4 | 16 | 512,
                    true,
                    {{4, 45, 39}, {16, 73, 28}}},
        CaptionCase{"AutomaticPlusMinimize",
                    Captioned | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                    0x410,
                    1 | 2 | 4 | 8 | 16 | 512 | 1024,
                    true,
                    {{4, 45, 39}, {8, 73, 28}, {16, 101, 28}}},
        // Without a close button the buttons start 5 pixels from the edge,
        // and the style loses the maximise box the flags do not ask for.
        CaptionCase{"MinimizeAlone",
                    Captioned | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                    16,
                    16 | 512,
                    true,
                    {{16, 33, 28}}}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return info.param.name; });

TEST(HostAttach, ClientAreaCoversTheWholeWindow) {
    TestWindow w(300, 200, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME);
    // The host makes the whole outer rectangle its client area, so the client right and bottom
    // must equal the outer width and height.
    RECT client{}, outer{};
    GetClientRect(w.window, &client);
    GetWindowRect(w.window, &outer);
    EXPECT_EQ(outer.right - outer.left, client.right);
    EXPECT_EQ(outer.bottom - outer.top, client.bottom);
    EXPECT_EQ(300, w.host.size.width);
    EXPECT_EQ(200, w.host.size.height);
    // Resizable because the window had a thick frame: it gets it back.
    EXPECT_EQ(1, w.host.resizable);
    EXPECT_NE(0, GetWindowLongPtrW(w.window, GWL_STYLE) & WS_THICKFRAME);
}

// A window whose style attaching leaves alone may still have a frame: an
// edge of its extended style. Its client area becomes the whole window too
// (layered, so that no window region asks for the frame again).
TEST(HostAttach, AnEdgeTheStyleDoesNotShowIsTakenAwayToo) {
    // Created directly rather than through TestWindow, so that the client edge is part of the
    // extended style before any host attaches.
    HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, ToolkitWindowClass, L"", WS_POPUP | WS_SYSMENU,
                                  0, 0, 300, 200, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    ASSERT_NE(nullptr, window);
    RECT client{};
    GetClientRect(window, &client);
    ASSERT_LT(client.right, 300) << "the edge takes no room: the case shows nothing";
    {
        // The window is destroyed while the host still exists, so the teardown on WM_DESTROY runs,
        // not the host's destructor.
        HostWindow host;
        AttachOptions layered = CaptionlessHost();
        layered.windowAlpha = 255;
        // Attach returns 1 on success and 0 on refusal, as the refusal test below relies on.
        ASSERT_EQ(1, host.Attach(window, layered));
        GetClientRect(window, &client);
        EXPECT_EQ(300, client.right);
        EXPECT_EQ(200, client.bottom);
        DestroyWindow(window);
    }
}

// Checks the values a plain Attach chooses and that given options are kept. blurBehind is kept
// only for a layered window.
TEST(HostAttach, DefaultsAndGivenOptions) {
    TestWindow plain;
    EXPECT_EQ(-1, plain.host.windowAlpha);
    EXPECT_EQ(0, plain.host.resizable);
    EXPECT_EQ(1, plain.host.draggable);
    EXPECT_EQ(1, plain.host.auxFlag);
    EXPECT_EQ(FrameRounded, plain.host.frameStyle);
    EXPECT_EQ(arrowCursor, plain.host.cursor);
    // The blur default depends on the operating system's major version: on for 6, off otherwise.
    EXPECT_EQ(osMajorVersion == 6 ? 1 : 0, plain.host.blurBehind);
    EXPECT_EQ(0, GetWindowLongPtrW(plain.window, GWL_EXSTYLE) & WS_EX_LAYERED);

    AttachOptions options;
    options.blurBehind = 1;  // meaningless without alpha: forced off
    options.draggable = 0;
    options.auxFlag = 5;
    options.resizable = 1;
    options.sliceRect = {1, 2, 3, 4};
    TestWindow given(300, 200, WS_OVERLAPPED | WS_CAPTION, options);
    EXPECT_EQ(0, given.host.blurBehind);
    EXPECT_EQ(0, given.host.draggable);
    EXPECT_EQ(5, given.host.auxFlag);
    EXPECT_EQ(1, given.host.resizable);
    EXPECT_EQ(3, given.host.sliceRect.right);

    // A windowAlpha makes the window layered, and then blurBehind is kept.
    AttachOptions layered;
    layered.windowAlpha = 200;
    layered.blurBehind = 1;
    TestWindow alpha(300, 200, WS_OVERLAPPED, layered);
    EXPECT_EQ(1, alpha.host.blurBehind);
    EXPECT_NE(0, GetWindowLongPtrW(alpha.window, GWL_EXSTYLE) & WS_EX_LAYERED);
}

// Every refused Attach must return 0 and change nothing. The host property, window procedure,
// first control and caption buttons are compared with their values from before the refusals.
TEST(HostAttach, RefusalsLeaveTheFirstAttachmentIntact) {
    TestWindow w;
    HostWindow& host = w.host;
    ControlHandle first = host.firstControl;
    size_t buttons = host.captionButtons.size();
    WNDPROC proc = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w.window, GWLP_WNDPROC));

    EXPECT_EQ(0, host.Attach(w.window));  // the same window again
    EXPECT_EQ(0, host.Attach(nullptr));

    HostWindow other;
    EXPECT_EQ(0, other.Attach(w.window));  // a window carries one host

    // The last argument false leaves this window without a host, as the property check below
    // confirms.
    TestWindow second(200, 100, WS_OVERLAPPED, AttachOptions(), false);
    EXPECT_EQ(0, host.Attach(second.window));  // a host serves one window
    EXPECT_EQ(nullptr, GetPropW(second.window, HostProperty));

    // A handle of a window already destroyed, which Attach must refuse.
    HWND gone = CreateWindowExW(0, ToolkitWindowClass, L"", WS_OVERLAPPED, 0, 0, 50, 50,
                                nullptr, nullptr, nullptr, nullptr);
    DestroyWindow(gone);
    EXPECT_EQ(0, other.Attach(gone));

    EXPECT_EQ(reinterpret_cast<HANDLE>(&host), GetPropW(w.window, HostProperty));
    EXPECT_EQ(proc, reinterpret_cast<WNDPROC>(GetWindowLongPtrW(w.window, GWLP_WNDPROC)));
    EXPECT_EQ(first, host.firstControl);
    EXPECT_EQ(buttons, host.captionButtons.size());
    EXPECT_EQ(w.window, host.window);
}

// What the window's own procedure saw at the end of its life.
struct DestroyObservation {
    bool seen = false;
    LONG_PTR procedure = 0;
    HANDLE property = nullptr;
};
// Global because ObservingProc is a plain window procedure with no place for state. Each test
// resets it before destroying the window.
DestroyObservation observed;

// WM_NCDESTROY is the last message the window gets, so what it records is the state the host left
// after its own teardown.
LRESULT CALLBACK ObservingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) {
        observed.seen = true;
        observed.procedure = GetWindowLongPtrW(window, GWLP_WNDPROC);
        observed.property = GetPropW(window, HostProperty);
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

HWND ObservedWindow() {
    // Registers the class once per process through a static initialiser, so each later call only
    // creates another window of it.
    static const ATOM atom = [] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = ObservingProc;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = L"HostTestObserved";
        return RegisterClassW(&windowClass);
    }();
    (void)atom;
    return CreateWindowExW(0, L"HostTestObserved", L"观察", WS_OVERLAPPED | WS_CAPTION, 10, 10,
                           300, 200, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
}

// A full teardown on DestroyWindow. The window gets its own procedure back and loses the host
// property. The host drops its controls, caption, mnemonics, tooltip and device contexts.
TEST(HostTeardown, DestroyGivesTheWindowBackAndEmptiesTheHost) {
    HostWindow host;
    HWND window = ObservedWindow();
    ASSERT_EQ(1, host.Attach(window));
    HWND tooltip = host.tooltipWindow;
    ASSERT_TRUE(IsWindow(tooltip));
    LoggingControl control;
    control.Make(window, "A", 50, 50, 20, 20);
    // Registering a mnemonic makes the mnemonics list non-empty, so the test can see it cleared on
    // destruction.
    SendMessageW(window, HostRegisterMnemonic, control.GetHandle(), 'A');
    // A registered tool subclasses the window too; its removal must not
    // bring the host's procedure back.
    control.TipText(L"提示", true);
    ASSERT_NE(0u, host.firstControl);

    // Reset so that seen proves this destruction reached WM_NCDESTROY.
    observed = DestroyObservation();
    DestroyWindow(window);
    ASSERT_TRUE(observed.seen);
    // The procedure at WM_NCDESTROY must be the class's own, neither the host's nor the tool's.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&ObservingProc), observed.procedure);
    EXPECT_EQ(nullptr, observed.property);
    EXPECT_EQ(0u, host.firstControl);
    EXPECT_EQ(0u, host.lastControl);
    EXPECT_EQ(0, host.captionFlags);
    EXPECT_TRUE(host.captionButtons.empty());
    EXPECT_TRUE(host.mnemonics.empty());
    EXPECT_FALSE(IsWindow(tooltip));
    EXPECT_EQ(0u, control.GetHandle());
    EXPECT_EQ(0u, host.titleLabel.GetHandle());
    EXPECT_EQ(nullptr, host.canvasDC);
    EXPECT_EQ(nullptr, host.windowDC);

    // The object may attach again, to a new window.
    TestWindow next(200, 100, WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, AttachOptions(), false);
    // Attaching the same object again succeeds and builds a fresh caption: one button for a style
    // with only WS_SYSMENU, and a title belonging to the new window.
    EXPECT_EQ(1, host.Attach(next.window));
    EXPECT_EQ(1u, host.captionButtons.size());
    EXPECT_EQ(next.window, host.titleLabel.GetHostWindow());
    DestroyWindow(next.window);
}

// Here the host object goes first while the window lives, so its destructor must restore the
// procedure and remove the property.
TEST(HostTeardown, DestroyedHostObjectGivesTheWindowBack) {
    HWND window = ObservedWindow();
    {
        HostWindow host;
        ASSERT_EQ(1, host.Attach(window));
    }
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&ObservingProc), GetWindowLongPtrW(window, GWLP_WNDPROC));
    EXPECT_EQ(nullptr, GetPropW(window, HostProperty));
    SendMessageW(window, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));  // reaches no freed host
    DestroyWindow(window);
}

// Each setter returns the value now stored, and the overloads without arguments read it back.
TEST(HostAttributes, StoreAndReturn) {
    TestWindow w;
    EXPECT_EQ(0, w.host.Draggable(0));
    EXPECT_EQ(0, w.host.Draggable());
    EXPECT_EQ(FrameSquare, w.host.FrameStyle(FrameSquare));
    EXPECT_EQ(FrameSquare, w.host.FrameStyle());
    w.host.SetShadowColor(0x123456);
    EXPECT_EQ(0x123456u, w.host.shadowColor);
    w.host.SetHideAnimation(3);
    EXPECT_EQ(3, w.host.hideAnimation);
    // Given a system cursor identifier, SetDefaultCursor loads that cursor. With true as second
    // argument the value is taken as a cursor handle already loaded.
    w.host.SetDefaultCursor(reinterpret_cast<UINT_PTR>(IDC_HAND));
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), w.host.cursor);
    HCURSOR mine = LoadCursorW(nullptr, IDC_CROSS);
    w.host.SetDefaultCursor(reinterpret_cast<UINT_PTR>(mine), true);
    EXPECT_EQ(mine, w.host.cursor);
}

TEST(HostAttributes, WindowTextChangesTheTitle) {
    TestWindow w;
    // Setting the window text through the system call updates the title label, keeping non-ASCII
    // text as it is.
    SetWindowTextW(w.window, L"新标题 ✓");
    EXPECT_EQ(L"新标题 ✓", w.host.titleLabel.text);
}

struct MinimumCase {
    const char* name;
    DWORD style;
    std::optional<int> flags;
    LONG width, height;
};

class MinimumSizeTest : public testing::TestWithParam<MinimumCase> {};

// The host answers WM_GETMINMAXINFO with 0 and a tracking minimum sized to its caption.
TEST_P(MinimumSizeTest, TrackingMinimumFollowsTheCaption) {
    const MinimumCase& c = GetParam();
    AttachOptions options;
    options.captionFlags = c.flags;
    TestWindow w(300, 200, c.style, options);
    MINMAXINFO info{};
    EXPECT_EQ(0, SendMessageW(w.window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // The expected widths are 36 pixels beyond the button widths of the caption cases: 39 + 28 +
    // 28 + 36 = 131 for three buttons, and 39 + 36 = 75 for close alone. Without a caption the
    // minimum is 21 by 20.
    EXPECT_EQ(c.width, info.ptMinTrackSize.x);
    EXPECT_EQ(c.height, info.ptMinTrackSize.y);

    // The maximised size is checked against the work area read from the system: placed 7 pixels
    // left of and above its origin, and reaching 14 beyond its right and bottom values.
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_EQ(work.right + 14, info.ptMaxSize.x);
    EXPECT_EQ(work.bottom + 14, info.ptMaxSize.y);
    EXPECT_EQ(work.left - 7, info.ptMaxPosition.x);
    EXPECT_EQ(work.top - 7, info.ptMaxPosition.y);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MinimumSizeTest,
    testing::Values(MinimumCase{"NoCaption", WS_OVERLAPPED, 0, 21, 20},
                    MinimumCase{"ThreeButtons", WS_OVERLAPPED | WS_MINIMIZEBOX | WS_MAXIMIZEBOX,
                                std::nullopt, 131, 38},
                    MinimumCase{"CloseOnly", WS_OVERLAPPED, std::nullopt, 28 + 11 + 36, 38}),
    [](const testing::TestParamInfo<MinimumCase>& info) { return info.param.name; });

// The caption buttons' clicks, through real button messages.
class CaptionButtonClicks : public testing::Test {
protected:
    // A captioned window with both boxes, so that close, maximise and minimise buttons exist to
    // click.
    TestWindow w{320, 200, WS_OVERLAPPED | WS_CAPTION | WS_MINIMIZEBOX | WS_MAXIMIZEBOX};
    void SetUp() override {
        w.host.leaveTracking = 1;  // the real pointer stays out of these tests
        // RecordWindowCommands fills commands, which tests read after clicking; it is cleared
        // before each test.
        w.host.SetOnMessage(RecordWindowCommands);
        commands.clear();
    }
    // Clicks 5 pixels inside every caption button of the given type. It then pumps messages, so
    // the commands the click posts are carried out before the test checks the window.
    void ClickButton(int type) {
        for (auto& button : w.host.captionButtons) {
            if (button->ButtonType() != type) continue;
            Click(w.window, static_cast<int>(button->bounds.X) + 5,
                  static_cast<int>(button->bounds.Y) + 5);
        }
        PumpMessages();
    }
};

// The same button maximises a normal window and restores a maximised one.
TEST_F(CaptionButtonClicks, MaximiseThenRestore) {
    ShowWindow(w.window, SW_SHOWNOACTIVATE);
    ClickButton(CaptionButtonMaximize);
    EXPECT_TRUE(IsZoomed(w.window));
    ClickButton(CaptionButtonMaximize);
    EXPECT_FALSE(IsZoomed(w.window));
    // A press on a caption button captures the mouse: no window move.
    for (const WindowCommand& command : commands) EXPECT_NE(WM_NCLBUTTONDOWN, command.message);
}

TEST_F(CaptionButtonClicks, MinimiseAndDisabledButtons) {
    ShowWindow(w.window, SW_SHOWNOACTIVATE);
    ClickButton(CaptionButtonMinimize);
    EXPECT_TRUE(IsIconic(w.window));
    // Restored before the buttons are disabled, so the visibility check below has meaning.
    ShowWindow(w.window, SW_RESTORE);

    for (auto& button : w.host.captionButtons) button->disabled = 1;
    // Disabled controls are not hit, so the press falls to the background;
    // even delivered directly, a disabled button posts nothing.
    Dispatch(w.host.captionButtons[0]->GetHandle(), EventActivated, 0, 0);
    PumpMessages();
    // The window still exists and is visible, so the event on the disabled button posted neither
    // close nor minimise.
    EXPECT_TRUE(IsWindow(w.window));
    EXPECT_TRUE(IsWindowVisible(w.window));
}

TEST_F(CaptionButtonClicks, CloseHidesAndDestroysTheWindow) {
    ShowWindow(w.window, SW_SHOWNOACTIVATE);
    // After the pump the window is gone, so its handle no longer names a window.
    ClickButton(CaptionButtonClose);
    EXPECT_FALSE(IsWindow(w.window));
}

}  // namespace
