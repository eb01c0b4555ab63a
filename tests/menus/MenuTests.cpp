// Popup menus shown for real: sizes and places of menu windows and items,
// submenus, the ways a menu closes, commands, mnemonics and what the menu
// face looks like on its canvas.
#include <gtest/gtest.h>

#include "ToolkitAssets.h"
#include "menus/MenuTestSupport.h"
#include "support/CanvasPixels.h"
#include "toolkit/controls/TextControl.h"
#include "toolkit/base/Toolkit.h"

namespace {

std::string Ansi(const wchar_t* text) { return WideToAnsi(text); }

RECT WorkArea() {
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}

// The width is measured with the screen DC's current font.
int ScreenTextWidth(const std::wstring& text) {
    HDC screen = GetDC(nullptr);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    ReleaseDC(nullptr, screen);
    return extent.cx;
}

// A text of exactly the wanted width on the screen's font, made of one
// repeated letter.
std::wstring TextOfWidth(int wanted) {
    // Each letter is tried with counts 1 to 79, and the first exact match wins. The result is
    // empty when no letter fits; callers assert that it is not empty.
    for (wchar_t letter : std::wstring(L"xnaeosuvzkhbdgpqmwXNHABCDEFGKMOQRUVWZ")) {
        for (int count = 1; count < 80; ++count) {
            std::wstring text(static_cast<size_t>(count), letter);
            if (ScreenTextWidth(text) == wanted) return text;
        }
    }
    return std::wstring();
}

LONG Width(const RECT& r) { return r.right - r.left; }
LONG Height(const RECT& r) { return r.bottom - r.top; }

// Shows a menu, lets the action of each new menu window run, and closes
// whatever is still open once every action has run.
void Show(PopupMenu& menu, HWND owner, int x, int y) {
    // Popup returns only after the menu's own loop has ended, so the records are complete when
    // this returns.
    menu.SetOnPopup(RecordPopup);
    menu.Popup(owner, x, y);
}

// Records are cleared before and after each test. TearDown pumps messages so that posted messages
// do not leak into the next test. The owner's crimson RGB(220, 20, 60) is the colour the face test
// looks for.
class Menus : public testing::Test {
protected:
    void SetUp() override {
        ResetMenuRecords();
        owner.host.SetOnMessage(RecordCommands);
    }
    void TearDown() override {
        ResetMenuRecords();
        PumpMessages();
    }
    // Closes each menu as soon as it is made.
    static void CloseAtOnce(HWND window, bool) { PostMessageW(window, WM_CLOSE, 0, 0); }

    AttachOptions OwnerOptions() {
        AttachOptions options;
        options.backColor = RGB(220, 20, 60);
        options.captionFlags = 0;
        return options;
    }
    TestWindow owner{300, 200, WS_POPUP, OwnerOptions()};
};

TEST_F(Menus, WidthComesFromTheWidestTextOrTheFixedWidth) {
    const std::wstring narrow = TextOfWidth(40), wide = TextOfWidth(120);
    ASSERT_FALSE(narrow.empty());
    ASSERT_FALSE(wide.empty());
    PopupMenu submenu;
    submenu.AddItem("x");

    const struct {
        int width;
        bool withSubmenu;
        LONG expectedWidth;
    } cases[] = {
        {0, true, 120 + 50 + 15},
        {0, false, 120 + 50},
        {30, true, 50},   // a fixed width is raised to 50, with no room for arrows
        {200, true, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << " submenu " << c.withSubmenu);
        ResetMenuRecords();
        PopupMenu menu;
        menu.SetWidth(c.width);
        menu.AddItem(WideToAnsi(narrow));
        menu.AddItem(WideToAnsi(wide), {}, MenuItemNormal,
                     c.withSubmenu ? MenuSubmenu : MenuCommand, true,
                     c.withSubmenu ? submenu.Self() : 1);
        // The menu closes as soon as it opens, so the shared submenu is never shown.
        popupAction = CloseAtOnce;
        Show(menu, owner.window, 100, 100);
        ASSERT_EQ(1u, opened.size());
        EXPECT_EQ(c.expectedWidth, Width(opened[0].rect));
        EXPECT_EQ(2 * 22 + 16, Height(opened[0].rect));
        EXPECT_FALSE(IsWindow(opened[0].window));
    }
}

TEST_F(Menus, ItemsStackFromTheTopAndHiddenOnesTakeNoPlace) {
    PopupMenu menu;
    menu.AddItem(Ansi(L"打开(&O)"), {}, MenuItemNormal, MenuCommand, true, 1);
    menu.AddItem(Ansi(L"隐藏"), {}, MenuItemHidden, MenuCommand, true, 2);
    menu.AddItem(Ansi(L"保存(&S)"), {}, MenuItemNormal, MenuCommand, true, 3);
    menu.AddItem("", {}, MenuItemNormal, MenuSeparator);
    menu.AddItem(Ansi(L"退出(&X)"), {}, MenuItemNormal, MenuCommand, true, 4);
    menu.SetWidth(120);
    popupAction = CloseAtOnce;
    Show(menu, owner.window, 100, 100);

    ASSERT_EQ(1u, opened.size());
    // There are three 22-high entries and a 3-high separator, with 8 of padding above and below.
    // The hidden entry adds nothing.
    EXPECT_EQ(3 * 22 + 3 + 16, Height(opened[0].rect));  // 85
    EXPECT_EQ(120, Width(opened[0].rect));
    // Entries start at x 8 and are 104 wide (120-16). The hidden entry is skipped, so the
    // separator sits at y 52, indented to x 33 with width 80, and the last entry starts at 55.
    const std::vector<RectF> expected = {RectF(8, 8, 104, 22), RectF(8, 30, 104, 22),
                                         RectF(33, 52, 80, 3), RectF(8, 55, 104, 22)};
    ASSERT_EQ(expected.size(), opened[0].itemBounds.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].X, opened[0].itemBounds[i].X);
        EXPECT_EQ(expected[i].Y, opened[0].itemBounds[i].Y);
        EXPECT_EQ(expected[i].Width, opened[0].itemBounds[i].Width);
        EXPECT_EQ(expected[i].Height, opened[0].itemBounds[i].Height);
    }
}

TEST_F(Menus, AMenuWithNothingToShowOpensNoWindow) {
    PopupMenu empty, allHidden;
    allHidden.AddItem("hidden", {}, MenuItemHidden, MenuCommand, true, 1);
    // Neither menu calls onPopup, so nothing is recorded.
    for (PopupMenu* menu : {&empty, &allHidden}) {
        Show(*menu, owner.window, 100, 100);
        EXPECT_TRUE(opened.empty());
    }
}

TEST_F(Menus, AMenuAtTheCursorFlipsAwayFromTheWorkAreaEdges) {
    PopupMenu menu;
    menu.SetWidth(150);
    for (int i = 0; i < 4; ++i) menu.AddItem("item", {}, MenuItemNormal, MenuCommand, true, 1);
    // H is 4×22+16=104.
    const LONG W = 150, H = 4 * 22 + 16;
    const RECT work = WorkArea();
    const struct {
        const char* name;
        POINT cursor;
        POINT expected;
    } cases[] = {
        {"room everywhere", {300, 300}, {300, 300}},
        {"right edge", {work.right - 100, 300}, {work.right - 100 - W, 300}},
        {"bottom edge", {300, work.bottom - 50}, {300, work.bottom - 50 - H + 5}},
        {"corner", {work.right - 100, work.bottom - 50},
         {work.right - 100 - W, work.bottom - 50 - H + 5}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMenuRecords();
        SetCursorPos(c.cursor.x, c.cursor.y);
        popupAction = CloseAtOnce;
        Show(menu, nullptr, 0, 0);
        ASSERT_EQ(1u, opened.size());
        EXPECT_EQ(c.expected.x, opened[0].rect.left);
        EXPECT_EQ(c.expected.y, opened[0].rect.top);
    }

    // A point the caller gives is taken as it is.
    ResetMenuRecords();
    popupAction = CloseAtOnce;
    Show(menu, nullptr, work.right - 20, work.bottom - 20);
    ASSERT_EQ(1u, opened.size());
    EXPECT_EQ(work.right - 20, opened[0].rect.left);
    EXPECT_EQ(work.bottom - 20, opened[0].rect.top);
}

TEST_F(Menus, ASubmenuOpensBesideItsItemAndFlipsNearTheEdges) {
    PopupMenu submenu;
    submenu.SetWidth(120);
    for (int i = 0; i < 5; ++i) submenu.AddItem("sub", {}, MenuItemNormal, MenuCommand, true, 9);
    const LONG SW = 120, SH = 5 * 22 + 16;
    PopupMenu menu;
    menu.SetWidth(140);
    menu.AddItem(Ansi(L"打开(&O)"), {}, MenuItemNormal, MenuCommand, true, 1);
    menu.AddItem(Ansi(L"更多(&M)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    const LONG W = 140, H = 2 * 22 + 16;
    const RECT work = WorkArea();
    const LONG itemY = 30, itemH = 22;

    const struct {
        const char* name;
        POINT at;
        POINT expected;
        int hideAnimation;
    } cases[] = {
        {"to the right", {100, 100}, {100 + W - 10, 100 + itemY - 7}, 4},
        {"flipped left", {work.right - W - 20, 100}, {work.right - W - 20 - SW + 10, 100 + itemY - 7}, 3},
        {"raised", {100, work.bottom - H - 10},
         {100 + W - 10, work.bottom - H - 10 + itemY + itemH - SH + 7}, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMenuRecords();
        // The mnemonic opens the submenu at once; the submenu closes the chain.
        popupAction = [](HWND window, bool topLevel) {
            // The mnemonic 'M' opens the submenu at once. The submenu then closes the root, found
            // through MenuRootProperty, and the whole chain goes with it.
            if (topLevel) PostMessageW(window, WM_KEYDOWN, 'M', 0);
            else PostMessageW(reinterpret_cast<HWND>(GetPropW(window, MenuRootProperty)), WM_CLOSE, 0, 0);
        };
        submenu.SetOnPopup(RecordPopup);
        Show(menu, owner.window, c.at.x, c.at.y);
        ASSERT_EQ(2u, opened.size());
        EXPECT_FALSE(opened[1].topLevel);
        EXPECT_EQ(c.expected.x, opened[1].rect.left);
        EXPECT_EQ(c.expected.y, opened[1].rect.top);
        EXPECT_EQ(SW, Width(opened[1].rect));
        EXPECT_EQ(c.hideAnimation, opened[1].hideAnimation);
        EXPECT_FALSE(IsWindow(opened[0].window));
        EXPECT_FALSE(IsWindow(opened[1].window));
    }
}

TEST_F(Menus, EscapeInASubmenuClosesOnlyThatSubmenu) {
    PopupMenu submenu;
    submenu.AddItem("sub", {}, MenuItemNormal, MenuCommand, true, 9);
    PopupMenu menu;
    menu.AddItem(Ansi(L"更多(&M)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    menu.AddItem(Ansi(L"打开(&O)"), {}, MenuItemNormal, MenuCommand, true, 1);
    submenu.SetOnPopup(RecordPopup);
    ShowWindow(owner.window, SW_SHOWNORMAL);

    bool submenuGone = false, rootStillShown = false, rootActive = false;
    popupAction = [&](HWND window, bool topLevel) {
        if (topLevel) {
            PostMessageW(window, WM_KEYDOWN, 'M', 0);
            return;
        }
        // The first Esc comes 400 ms after the submenu opens. The state is sampled 600 ms later,
        // before a second Esc closes the root.
        RunSteps({{400, [] { PressKey(VK_ESCAPE); }},
                  {600,
                   [&] {
                       submenuGone = !IsWindow(opened[1].window);
                       rootStillShown = IsWindow(opened[0].window) && IsWindowVisible(opened[0].window);
                       rootActive = GetForegroundWindow() == opened[0].window;
                       // Esc again now closes the root.
                       PressKey(VK_ESCAPE);
                   }}});
    };
    Show(menu, owner.window, 100, 100);
    ASSERT_EQ(2u, opened.size());
    EXPECT_TRUE(submenuGone);
    EXPECT_TRUE(rootStillShown);
    EXPECT_TRUE(rootActive);
    EXPECT_FALSE(IsWindow(opened[0].window));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Menus, ClickingOutsideTheMenusClosesTheWholeChain) {
    PopupMenu submenu;
    submenu.AddItem("sub", {}, MenuItemNormal, MenuCommand, true, 9);
    PopupMenu menu;
    menu.AddItem(Ansi(L"更多(&M)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    submenu.SetOnPopup(RecordPopup);
    // The owner covers 600..900 by 500..700, so (750, 600) is on the owner and outside both menus,
    // which are placed at (100, 100).
    SetWindowPos(owner.window, nullptr, 600, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(owner.window, SW_SHOWNORMAL);
    PumpFor(100);

    popupAction = [&](HWND window, bool topLevel) {
        if (topLevel) {
            PostMessageW(window, WM_KEYDOWN, 'M', 0);
            return;
        }
        RunSteps({{400, [] { MoveMouse(750, 600); }}, {100, [] { ClickMouse(); }}});
    };
    Show(menu, owner.window, 100, 100);
    ASSERT_EQ(2u, opened.size());
    EXPECT_FALSE(IsWindow(opened[0].window));
    EXPECT_FALSE(IsWindow(opened[1].window));
    EXPECT_TRUE(delivered.empty());
}

TEST_F(Menus, RestingOnAnotherEntryClosesTheSubmenuAndHoverOpensTheNext) {
    PopupMenu first, second;
    first.AddItem("first", {}, MenuItemNormal, MenuCommand, true, 21);
    second.AddItem("second", {}, MenuItemNormal, MenuCommand, true, 22);
    first.SetOnPopup(RecordPopup);
    second.SetOnPopup(RecordPopup);
    PopupMenu menu;
    menu.SetWidth(150);
    menu.AddItem("A", {}, MenuItemNormal, MenuSubmenu, true, first.Self());
    menu.AddItem("B", {}, MenuItemNormal, MenuCommand, true, 2);
    menu.AddItem("C", {}, MenuItemNormal, MenuSubmenu, true, second.Self());

    size_t openAfterHover = 0, openAfterShortRest = 0, openAfterLongRest = 0;
    bool firstGone = false, secondOpen = false, secondItemHighlighted = false;
    // Positions come from the root menu's recorded item centres.
    auto hover = [](size_t item) {
        POINT c = ItemCentre(opened[0], item);
        MoveMouse(c.x, c.y);
    };
    popupAction = [&](HWND, bool topLevel) {
        if (!topLevel) return;
        // Hovering A for 900 ms opens its submenu. Moving to B for 250 ms leaves it open, but 1200
        // ms more closes it. Hovering C then opens the second submenu. opened.at(1) throws if the
        // first submenu never opened.
        RunSteps({{300, [&] { hover(0); }},
                  {900, [&] { openAfterHover = opened.size(); }},
                  {0, [&] { hover(1); }},
                  {250, [&] { openAfterShortRest = IsWindow(opened.at(1).window) ? 2 : 1; }},
                  {1200,
                   [&] {
                       openAfterLongRest = IsWindow(opened.at(1).window) ? 2 : 1;
                       firstGone = !IsWindow(opened.at(1).window);
                       hover(2);
                   }},
                  {1200,
                   [&] {
                       secondOpen = opened.size() == 3 && IsWindow(opened[2].window);
                       // The entry whose submenu is open keeps the focus.
                       HostWindow* host = HostFromWindow(opened[0].window);
                       // y 52 is the third entry (8+22+22), the one that owns the open submenu.
                       secondItemHighlighted = host && host->focusedControl &&
                                               ControlFromHandle(host->focusedControl)->bounds.Y == 52;
                       CloseOpenMenus();
                   }}});
    };
    Show(menu, owner.window, 200, 200);
    EXPECT_EQ(2u, openAfterHover);      // the first submenu opened by hover
    EXPECT_EQ(2u, openAfterShortRest);  // still open: the rest was short
    EXPECT_EQ(1u, openAfterLongRest);
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondOpen);
    EXPECT_TRUE(secondItemHighlighted);
    EXPECT_TRUE(delivered.empty());
    for (const OpenedMenu& m : opened) EXPECT_FALSE(IsWindow(m.window));
}

// These are set by CommandRoutine and reset before each case.
int routineRuns = 0;
bool menuVisibleInRoutine = true;
void CommandRoutine() {
    ++routineRuns;
    menuVisibleInRoutine = AnyMenuVisible();
}

TEST_F(Menus, ACommandHidesTheMenuAndCarriesTheControlUnderTheMouse) {
    TextControl target;
    target.Create(owner.parent(), 50, 50, 100, 30, "target");
    ShowWindow(owner.window, SW_SHOWNORMAL);
    RECT frame{};
    GetWindowRect(owner.window, &frame);
    // The cursor lands 100 right and 65 down from the owner's frame corner, inside the target's
    // 50..150 by 50..80 box.
    SetCursorPos(frame.left + 100, frame.top + 65);
    PumpFor(100);

    PopupMenu submenu;
    submenu.AddItem(Ansi(L"深处(&D)"), {}, MenuItemNormal, MenuCommand, true, 77);
    submenu.SetOnPopup(RecordPopup);
    PopupMenu menu;
    menu.AddItem(Ansi(L"复制(&C)"), {}, MenuItemNormal, MenuCommand, true, 67);
    menu.AddItem(Ansi(L"例程(&R)"), {}, MenuItemNormal, MenuCommand, false,
                 MenuRoutineTarget(CommandRoutine));
    menu.AddItem(Ansi(L"更多(&M)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());

    const struct {
        const char* name;
        std::vector<WPARAM> keys;
        WPARAM command;  // 0: the routine
    } cases[] = {{"command", {'C'}, 67}, {"routine", {'R'}, 0}, {"in a submenu", {'M', 'D'}, 77}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetMenuRecords();
        routineRuns = 0;
        menuVisibleInRoutine = true;
        std::vector<WPARAM> keys = c.keys;
        popupAction = [keys](HWND window, bool topLevel) {
            PostMessageW(window, WM_KEYDOWN, keys[topLevel ? 0 : 1], 0);
        };
        // Passing (0, 0) places the menu at the cursor, over the target, whose handle must arrive
        // as the command's lParam.
        Show(menu, owner.window, 0, 0);  // at the cursor
        ASSERT_FALSE(opened.empty());
        for (const OpenedMenu& m : opened) EXPECT_FALSE(IsWindow(m.window));
        if (c.command) {
            ASSERT_EQ(1u, delivered.size());
            EXPECT_EQ(c.command, delivered[0].wParam);
            EXPECT_EQ(static_cast<LPARAM>(target.GetHandle()), delivered[0].lParam);
            EXPECT_FALSE(delivered[0].menusVisible);
            EXPECT_EQ(0, routineRuns);
        } else {
            EXPECT_TRUE(delivered.empty());
            EXPECT_EQ(1, routineRuns);
            EXPECT_FALSE(menuVisibleInRoutine);
        }
        // The owner's control under the mouse took the focus when the menu opened.
        EXPECT_EQ(target.GetHandle(), owner.host.focusedControl);
    }
    target.Destroy();
}

TEST_F(Menus, MnemonicsActivateOnlyUsableItems) {
    PopupMenu menu;
    menu.AddItem(Ansi(L"禁用(&D)"), {}, MenuItemDisabled, MenuCommand, true, 1);
    menu.AddItem(Ansi(L"隐藏(&H)"), {}, MenuItemHidden, MenuCommand, true, 2);
    menu.AddItem(Ansi(L"粘贴(&P)"), {}, MenuItemNormal, MenuCommand, true, 3);
    popupAction = [](HWND window, bool) {
        // Neither the disabled nor the hidden entry answers, nor a key that
        // types no letter; a lower-case letter works like the capital.
        RunSteps({{200, [window] { PostMessageW(window, WM_KEYDOWN, 'D', 0); }},
                  {50, [window] { PostMessageW(window, WM_KEYDOWN, 'H', 0); }},
                  // F1 has the key code of "p": it is no letter.
                  {50, [window] { PostMessageW(window, WM_KEYDOWN, VK_F1, 0); }},
                  {50, [window] {
                       EXPECT_TRUE(IsWindowVisible(window));
                       SendMessageW(window, WM_SYSCHAR, 'p', 0);
                   }}});
    };
    Show(menu, owner.window, 100, 100);
    // Only entry 3 was chosen, by a lower-case 'p'.
    ASSERT_EQ(1u, delivered.size());
    EXPECT_EQ(3u, delivered[0].wParam);
}

TEST_F(Menus, AQuitMessageUnwindsEveryLoopAndIsPassedOn) {
    PopupMenu submenu;
    submenu.AddItem("sub", {}, MenuItemNormal, MenuCommand, true, 9);
    submenu.SetOnPopup(RecordPopup);
    PopupMenu menu;
    menu.AddItem(Ansi(L"更多(&M)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    popupAction = [](HWND window, bool topLevel) {
        if (topLevel) PostMessageW(window, WM_KEYDOWN, 'M', 0);
        else RunSteps({{200, [] { PostQuitMessage(7); }}});
    };
    Show(menu, owner.window, 100, 100);
    ASSERT_EQ(2u, opened.size());
    EXPECT_FALSE(IsWindow(opened[0].window));
    EXPECT_FALSE(IsWindow(opened[1].window));
    MSG message{};
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, message.wParam);
}

// Premultiplied canvas pixel split into channels.
struct Pixel {
    int a, r, g, b;
};
// The canvas pixel is ARGB with alpha in the top byte.
Pixel At(const HostWindow& host, int x, int y) {
    DWORD p = CanvasPixel(host, x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF),
            static_cast<int>((p >> 8) & 0xFF), static_cast<int>(p & 0xFF)};
}

TEST_F(Menus, TheFaceTheHighlightAndTheCheckMarkAreDrawnInTheOwnersColour) {
    PopupMenu menu;
    menu.SetWidth(160);
    menu.AddItem(Ansi(L"选中"), {}, MenuItemChecked, MenuCommand, true, 1);
    menu.AddItem(Ansi(L"普通"), {}, MenuItemNormal, MenuCommand, true, 2);
    menu.AddItem("", {}, MenuItemNormal, MenuSeparator);
    menu.AddItem(Ansi(L"其他"), {}, MenuItemNormal, MenuCommand, true, 3);
    Pixel margin{}, face{}, column{}, highlight{}, plainIcon{}, separator{};
    bool checkDrawn = false;
    popupAction = [&](HWND window, bool) {
        // The second entry is hovered first so that its highlight shows. The canvas is sampled 300
        // ms later, and then the menu is closed.
        RunSteps({{300,
                   [&, window] {
                       // Hover the second entry.
                       POINT c = ItemCentre(opened[0], 1);
                       MoveMouse(c.x, c.y);
                   }},
                  {300, [&, window] {
                       HostWindow& host = *HostFromWindow(window);
                       margin = At(host, 1, 40);
                       face = At(host, 100, 62);   // right of the column, between items
                       column = At(host, 20, 75);  // icon column beside the separator
                       // y 34 is inside the second entry (30..52). plainIcon at y 66 is the centre
                       // of the fourth entry, at 55..77, after the separator.
                       highlight = At(host, 120, 8 + 22 + 4);
                       plainIcon = At(host, 20, 8 + 22 + 22 + 3 + 11);
                       separator = At(host, 60, 52 + 1);
                       // This scans a 20×20 box in the first entry's icon column, where the check
                       // mark is drawn.
                       for (int y = 9; y < 29; ++y)
                           for (int x = 10; x < 30; ++x) {
                               Pixel p = At(host, x, y);
                               // Something darker than the tinted column.
                               checkDrawn = checkDrawn || (p.a > 150 && p.r + p.g + p.b < 300);
                           }
                       PostMessageW(window, WM_CLOSE, 0, 0);
                   }}});
    };
    Show(menu, owner.window, 300, 300);

    EXPECT_EQ(0, margin.a);                        // outside the shadow rings
    EXPECT_EQ(234, face.a);                        // the white face
    EXPECT_GT(face.r, 225);
    // The column: the owner's crimson over the face.
    EXPECT_GT(column.r, column.g + 40);
    EXPECT_GT(column.r, column.b + 40);
    // The highlight: crimson at alpha 225 over the face (premultiplied).
    const double cover = 1 - 225 / 255.0;
    EXPECT_NEAR(225 + 234 * cover, highlight.a, 3);
    EXPECT_NEAR(220 * 225 / 255.0 + 234 * cover, highlight.r, 3);
    EXPECT_NEAR(20 * 225 / 255.0 + 234 * cover, highlight.g, 3);
    EXPECT_NEAR(60 * 225 / 255.0 + 234 * cover, highlight.b, 3);
    EXPECT_TRUE(checkDrawn);
    EXPECT_FALSE(plainIcon.r + plainIcon.g + plainIcon.b < 300 && plainIcon.a > 150);
    // Un-premultiplying the separator's red, 255×r/a, must land within 12 of 0xB7. max avoids
    // dividing by zero.
    EXPECT_NEAR(0xB7, separator.r * 255 / std::max(1, separator.a), 12);
}

TEST(MenuRecords, AccessorsAnswerEmptyForInvalidIndices) {
    PopupMenu menu;
    menu.AddItem(Ansi(L"一"), {1, 2, 3}, MenuItemChecked);
    menu.AddItem(Ansi(L"二"), {}, MenuItemNormal, MenuCommand, true, 0, std::nullopt, 0, 0, 0xFF00FF00);
    // Indices are 1-based: 1 and 2 are valid, while 0, 3 and -1 are not.
    EXPECT_TRUE(menu.IsValidIndex(1));
    EXPECT_TRUE(menu.IsValidIndex(2));
    for (int bad : {0, 3, -1}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(menu.IsValidIndex(bad));
        // Bad indices answer 0, empty text or an empty image, and nothing is removed.
        EXPECT_EQ(0, menu.ItemState(bad, 4));
        EXPECT_EQ("", menu.ItemText(bad, "x"));
        EXPECT_EQ(L"", menu.ItemTextW(bad));
        EXPECT_TRUE(menu.ItemImage(bad).empty());
        EXPECT_FALSE(menu.RemoveItem(bad));
    }
    EXPECT_EQ(MenuItemChecked, menu.ItemState(1));
    // Passing a second argument sets the value and returns the new one; the text that was set is
    // then read back in both the narrow and the wide form.
    EXPECT_EQ(MenuItemDisabled, menu.ItemState(1, MenuItemDisabled));
    EXPECT_EQ(Ansi(L"三"), menu.ItemText(1, Ansi(L"三")));
    EXPECT_EQ(L"三", menu.ItemTextW(1));
    EXPECT_EQ((std::vector<unsigned char>{1, 2, 3}), menu.ItemImage(1));
    EXPECT_EQ(MenuItemDefaultTextColor, menu.Items()[0].textColor);

    // The menu colour fills only the highlights nobody chose.
    menu.SetColor(0xFF123456);
    EXPECT_EQ(0xFF123456u, menu.Items()[0].highlightColor);
    EXPECT_EQ(0xFF00FF00u, menu.Items()[1].highlightColor);

    // The copy is independent: removing from the menu leaves the copy with two entries, and the
    // second entry moves to index 1.
    PopupMenu copy = menu;
    EXPECT_TRUE(menu.RemoveItem(1));
    EXPECT_EQ(L"二", menu.ItemTextW(1));
    EXPECT_EQ(2u, copy.Items().size());
    menu.RemoveAllItems();
    EXPECT_FALSE(menu.IsValidIndex(1));
}

}  // namespace
