// Geometry of real boxes: size, position, message rectangle and buttons as
// the host's control lists hold them, and the toolkit window routine.
#include <gtest/gtest.h>

#include <cmath>

#include "BoxTestSupport.h"
#include "msgbox/ToolkitWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

// One shown box: window rectangle in screen coordinates, message label bounds, and button bounds
// with button 1 first.
struct Seen {
    RECT window{};
    RectF text{0, 0, 0, 0};
    std::vector<RectF> buttons;
};

// Reads the box on its first visible tick, then closes it with WM_CLOSE; a close without a button
// must answer Cancel.
Seen Look(const BoxCall& call) {
    Seen seen;
    int result = RunBox(call, {Do([&](HWND box, HostWindow& host) {
                                   seen.window = WindowRect(box);
                                   if (Label* label = MessageLabel(host)) seen.text = label->bounds;
                                   for (TextControl* b : BoxButtons(host))
                                       seen.buttons.push_back(b->bounds);
                               }),
                               Post(WM_CLOSE)});
    EXPECT_EQ(MsgBoxCancel, result);
    return seen;
}

int Width(const RECT& r) { return r.right - r.left; }
int Height(const RECT& r) { return r.bottom - r.top; }

// Centred on a rectangle, within the pixel that truncation takes.
void ExpectCentredOn(const RECT& reference, const RECT& box) {
    // Centres are compared as doubles within 1 pixel, since halving an odd size difference in
    // integers loses half a pixel. Example: work area 0..1920 and box 800..1120 both centre at
    // 960.
    EXPECT_NEAR((reference.left + reference.right) / 2.0, (box.left + box.right) / 2.0, 1.0);
    EXPECT_NEAR((reference.top + reference.bottom) / 2.0, (box.top + box.bottom) / 2.0, 1.0);
}

// The initial box is 320 x 150 with a 260 x 50 label at (30, 47). Its one 70 x 24 button sits at X
// 237 = 320 - 75 - 8 and Y 115.
TEST(MsgBoxGeometry, OneLineMessageKeepsTheInitialBox) {
    Seen seen = Look(BoxCall{});
    EXPECT_EQ(320, Width(seen.window));
    EXPECT_EQ(150, Height(seen.window));
    ExpectCentredOn(WorkArea(), seen.window);
    EXPECT_EQ(30, seen.text.X);
    EXPECT_EQ(47, seen.text.Y);
    EXPECT_EQ(260, seen.text.Width);
    EXPECT_EQ(50, seen.text.Height);
    ASSERT_EQ(1u, seen.buttons.size());
    EXPECT_EQ(237, seen.buttons[0].X);
    EXPECT_EQ(115, seen.buttons[0].Y);
    EXPECT_EQ(70, seen.buttons[0].Width);
    EXPECT_EQ(24, seen.buttons[0].Height);
}

TEST(MsgBoxGeometry, GrowingMessagesStayCentred) {
    const std::wstring wide =
        L"无法连接到下载服务器，请检查网络连接是否正常，然后再试一次。如果问题持续存在，请反馈。";
    const std::wstring tall = L"第一行\r\n第二行\r\n第三行\r\n第四行\r\n第五行\r\n第六行";
    struct Case {
        const char* name;
        std::wstring text;
        int icon;
        float sideMargins;  // box width - text width for a grown box
        // Message X: 30 without a symbol, 85 with one.
        float left;
    } cases[] = {
        {"wide", wide, 0, 60, 30},
        {"wide with symbol", wide, IconError, 120, 85},
        {"tall", tall, 0, 60, 30},
        {"tall with symbol", tall, IconQuestion, 120, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoxCall call;
        call.text = c.text;
        call.icon = c.icon;
        Seen seen = Look(call);
        const RectF measured = MeasureMessage(c.text);
        ExpectCentredOn(WorkArea(), seen.window);
        EXPECT_EQ(c.left, seen.text.X);
        // Width grows only past the 260 (200 with a symbol) the initial box offers. Example: a
        // 400-wide text without a symbol gives a 460 box and a 410 label.
        if (measured.Width > 320 - c.sideMargins) {
            EXPECT_EQ(static_cast<int>(measured.Width + c.sideMargins), Width(seen.window));
            EXPECT_EQ(static_cast<int>(measured.Width + 10), seen.text.Width);
        } else {
            EXPECT_EQ(320, Width(seen.window));
        }
        // Height grows past 50. Example: measured 120 gives a 220 box and a 125 label, which then
        // sits at Y 43 instead of 47.
        if (measured.Height > 50) {
            EXPECT_EQ(static_cast<int>(measured.Height + 100), Height(seen.window));
            EXPECT_EQ(static_cast<int>(measured.Height + 5), seen.text.Height);
            EXPECT_EQ(43, seen.text.Y);
        } else {
            EXPECT_EQ(150, Height(seen.window));
        }
        // The buttons follow the grown box's bottom-right corner.
        ASSERT_EQ(1u, seen.buttons.size());
        // 83 and 35 are the initial offsets 320 - 237 and 150 - 115, kept from the grown box's
        // right and bottom.
        EXPECT_EQ(Width(seen.window) - 83, seen.buttons[0].X);
        EXPECT_EQ(Height(seen.window) - 35, seen.buttons[0].Y);
    }
    // Both texts really grow the box in their direction.
    EXPECT_GT(MeasureMessage(wide).Width, 260);
    // Without these two checks, the else branches alone could pass and the growing cases would go
    // untested.
    EXPECT_GT(MeasureMessage(tall).Height, 50);
}

// One unbroken line at least 8000 wide, built by repeating a phrase, so it fits no work area.
TEST(MsgBoxGeometry, AMessageWiderThanTheScreenWraps) {
    std::wstring line;
    while (MeasureMessage(line).Width < 8000) line += L"很长的一行文字没有换行，";
    BoxCall call;
    call.text = line;
    Seen seen = Look(call);
    const RECT work = WorkArea();
    // The box takes the whole work-area width and its left edge.
    EXPECT_EQ(Width(work), Width(seen.window));
    EXPECT_EQ(work.left, seen.window.left);
    // Several lines, all inside the screen.
    EXPECT_GT(seen.text.Height, 3 * MeasureMessage(L"很").Height);
    // The text's right edge stays within the work width less the 30 margin, plus the 10 the label
    // gets beyond its text.
    EXPECT_LE(seen.text.X + seen.text.Width, Width(work) - 30 + 10);
    // Same relation as for tall text: label = measured + 5 and box = measured + 100, so box =
    // label - 5 + 100.
    EXPECT_EQ(static_cast<int>(seen.text.Height - 5 + 100), Height(seen.window));
}

// Owner 500 x 300 at (100, 80), so the box's left is 100 + (500 - 320) / 2 = 190.
TEST(MsgBoxGeometry, CentresOnTheOwnerWhenAsked) {
    TestWindow owner(500, 300, WS_POPUP | WS_VISIBLE, AttachOptions(), false);
    SetWindowPos(owner.window, nullptr, 100, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BoxCall call;
    call.owner = owner.window;
    call.options.centreOnOwner = 1;
    Seen onOwner = Look(call);
    ExpectCentredOn(WindowRect(owner.window), onOwner.window);
    EXPECT_EQ(100 + (500 - 320) / 2, onOwner.window.left);

    // With the option off, the same owner is ignored for placement.
    call.options.centreOnOwner = 0;
    ExpectCentredOn(WorkArea(), Look(call).window);
}

// With position, size and class left as nullopt, the window is 380 x 250, centred on the work
// area, hidden, and has no small icon.
TEST(ToolkitWindow, DefaultsToA380By250WindowCentredOnTheWorkArea) {
    HWND window = CreateToolkitWindow(nullptr, WideToAnsi(L"菜单"), std::nullopt, std::nullopt,
                                      std::nullopt, 40);
    ASSERT_TRUE(window);
    const RECT rect = WindowRect(window), work = WorkArea();
    EXPECT_EQ(380, Width(rect));
    EXPECT_EQ(250, Height(rect));
    ExpectCentredOn(work, rect);
    EXPECT_FALSE(IsWindowVisible(window));
    wchar_t className[64] = {}, title[64] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(L"Zq_DirectUI", className);
    EXPECT_STREQ(L"菜单", title);
    // WS_CLIPSIBLINGS and WS_VISIBLE are masked out, so only the remaining style bits are
    // compared.
    EXPECT_EQ(WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_SYSMENU,
              static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)) &
                  ~(WS_CLIPSIBLINGS | WS_VISIBLE));
    EXPECT_EQ(0, SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
    DestroyWindow(window);
}

// Explicit place, size, style, extended style and a show value of 1 give a visible window at
// exactly that rectangle.
TEST(ToolkitWindow, TakesPlaceSizeStyleAndShow) {
    HWND window = CreateToolkitWindow(nullptr, "", 30, 40, 200, 100, std::nullopt,
                                      WS_POPUP, WS_EX_TOOLWINDOW, 1);
    ASSERT_TRUE(window);
    const RECT rect = WindowRect(window);
    EXPECT_EQ(30, rect.left);
    EXPECT_EQ(40, rect.top);
    EXPECT_EQ(200, Width(rect));
    EXPECT_EQ(100, Height(rect));
    EXPECT_TRUE(IsWindowVisible(window));
    EXPECT_TRUE(GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW);
    DestroyWindow(window);
    // Dispatches what the shown and destroyed window left in the queue before the next test.
    PumpMessages();
}

// An unregistered class gives nullptr, not a window of another class.
TEST(ToolkitWindow, AnUnknownClassGivesNoWindow) {
    EXPECT_EQ(nullptr, CreateToolkitWindow(nullptr, "", 0, 0, 10, 10, std::wstring(L"Zq_NoSuchClass")));
}

}  // namespace
