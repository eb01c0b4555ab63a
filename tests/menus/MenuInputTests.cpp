// A menu driven by real X input: the pointer rests on a submenu entry until
// its submenu opens, moves into it and clicks a command there.
#include <gtest/gtest.h>

#include "menus/MenuTestSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

std::wstring Point(POINT p) { return std::to_wstring(p.x) + L" " + std::to_wstring(p.y); }

TEST(MenuXInput, HoverOpensTheSubmenuAndAClickChoosesItsCommand) {
    ResetMenuRecords();
    AttachOptions options;
    options.captionFlags = 0;
    options.backColor = RGB(40, 120, 200);
    TestWindow owner(300, 200, WS_POPUP, options);
    owner.host.SetOnMessage(RecordCommands);
    SetWindowPos(owner.window, nullptr, 700, 500, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(owner.window, SW_SHOWNORMAL);
    PumpFor(200);

    PopupMenu submenu;
    submenu.SetWidth(120);
    submenu.AddItem(WideToAnsi(L"甲"), {}, MenuItemNormal, MenuCommand, true, 101);
    submenu.AddItem(WideToAnsi(L"乙"), {}, MenuItemNormal, MenuCommand, true, 102);
    submenu.SetOnPopup(RecordPopup);
    PopupMenu menu;
    menu.SetWidth(140);
    menu.AddItem(WideToAnsi(L"打开"), {}, MenuItemNormal, MenuCommand, true, 1);
    menu.AddItem(WideToAnsi(L"更多"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    menu.SetOnPopup(RecordPopup);

    // Where the menus will be: the root at (200, 200), the submenu beside
    // its second entry.
    const POINT moreItem{200 + 8 + 62, 200 + 30 + 11};
    const POINT secondSubItem{200 + 140 - 10 + 60, 200 + 30 - 7 + 30 + 11};
    // The pointer rests on 更多 until the submenu opens; then it goes on to
    // the submenu's second entry and clicks.
    std::wstring hover, choose;
    bool submenuOpenedByHover = false;
    popupAction = [&](HWND, bool topLevel) {
        if (topLevel) {
            hover = StartXdotool(L"mousemove --sync " + Point({moreItem.x - 40, moreItem.y - 22}) +
                                 L" sleep 0.3 mousemove --sync " + Point(moreItem));
        } else {
            submenuOpenedByHover = true;
            choose = StartXdotool(L"mousemove --sync " + Point(secondSubItem) + L" sleep 0.4 click 1");
        }
    };
    menu.Popup(owner.window, 200, 200);
    EXPECT_EQ(0, WaitXdotool(hover));
    EXPECT_EQ(0, WaitXdotool(choose));

    EXPECT_TRUE(submenuOpenedByHover);
    ASSERT_EQ(2u, opened.size());
    EXPECT_EQ(secondSubItem.x - 60, opened[1].rect.left);
    ASSERT_EQ(1u, delivered.size());
    EXPECT_EQ(102u, delivered[0].wParam);
    EXPECT_FALSE(delivered[0].menusVisible);
    for (const OpenedMenu& m : opened) EXPECT_FALSE(IsWindow(m.window));
    ResetMenuRecords();
}

}  // namespace
