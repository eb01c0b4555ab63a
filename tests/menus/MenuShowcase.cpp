// A menu with a check-marked entry, a separator, a disabled entry and an
// open submenu whose second entry is highlighted, left on the screen for a
// screenshot. Disabled by default; run it with
//   menu_tests --gtest_also_run_disabled_tests --gtest_filter=*Showcase*
// and FONTIVA_SHOWCASE_MS (default 20000) for how long the menus stay up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "menus/MenuTestSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

TEST(MenuShowcase, DISABLED_LeavesMenusUpForAScreenshot) {
    ResetMenuRecords();
    AttachOptions options;
    options.backColor = RGB(46, 120, 210);
    options.captionFlags = CaptionTitle | CaptionClose;
    TestWindow owner(420, 300, WS_POPUP | WS_VISIBLE, options);
    SetWindowTextW(owner.window, L"菜单一览");
    SetWindowPos(owner.window, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    PumpFor(200);

    PopupMenu submenu;
    submenu.AddItem(WideToAnsi(L"宋体(&S)"), {}, MenuItemChecked, MenuCommand, true, 11);
    submenu.AddItem(WideToAnsi(L"黑体(&H)"), {}, MenuItemNormal, MenuCommand, true, 12);
    submenu.AddItem(WideToAnsi(L"楷体(&K)"), {}, MenuItemNormal, MenuCommand, true, 13);
    submenu.SetOnPopup(RecordPopup);

    PopupMenu menu;
    menu.AddItem(WideToAnsi(L"显示预览(&V)"), {}, MenuItemChecked, MenuCommand, true, 1);
    menu.AddItem(WideToAnsi(L"一键修改(&M)"), {}, MenuItemNormal, MenuCommand, true, 2);
    menu.AddItem("", {}, MenuItemNormal, MenuSeparator);
    menu.AddItem(WideToAnsi(L"恢复默认(&R)"), {}, MenuItemDisabled, MenuCommand, true, 3);
    menu.AddItem(WideToAnsi(L"选择字体(&F)"), {}, MenuItemNormal, MenuSubmenu, true, submenu.Self());
    menu.AddItem(WideToAnsi(L"退出(&X)"), {}, MenuItemNormal, MenuCommand, true, 4);
    menu.SetOnPopup(RecordPopup);

    const char* ms = std::getenv("FONTIVA_SHOWCASE_MS");
    const DWORD keep = ms ? static_cast<DWORD>(std::atoi(ms)) : 20000;
    popupAction = [keep](HWND window, bool topLevel) {
        if (topLevel) {
            // Once the menu is on the screen, its letter opens the submenu.
            RunSteps({{150, [window] { PostMessageW(window, WM_KEYDOWN, 'F', 0); }}});
            return;
        }
        RunSteps({{300,
                   [] {
                       POINT c = ItemCentre(opened[1], 1);
                       MoveMouse(c.x, c.y);
                   }},
                  {keep, [] { CloseOpenMenus(); }}});
    };
    menu.Popup(owner.window, 120, 90);
    ResetMenuRecords();
}

}  // namespace
