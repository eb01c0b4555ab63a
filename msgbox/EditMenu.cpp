/*
 * Fills a local PopupMenu in MakeEditMenu and returns it to initialise the global during static
 * initialisation. Each caption passes through WideToAnsi, and the separator gets an empty caption.
 */
#include "msgbox/EditMenu.h"

#include "toolkit/base/Toolkit.h"

namespace {

PopupMenu MakeEditMenu() {
    PopupMenu menu;
    menu.AddItem(WideToAnsi(L"剪切(&T)"), {}, MenuItemNormal, MenuCommand, true, 'X');
    menu.AddItem(WideToAnsi(L"复制(&C)"), {}, MenuItemNormal, MenuCommand, true, 'C');
    menu.AddItem(WideToAnsi(L"粘贴(&P)"), {}, MenuItemNormal, MenuCommand, true, 'V');
    menu.AddItem(std::string(), {}, MenuItemNormal, MenuSeparator);
    menu.AddItem(WideToAnsi(L"全部选择(&A)"), {}, MenuItemNormal, MenuCommand, true, 'A');
    return menu;
}

}  // namespace

PopupMenu editMenu = MakeEditMenu();
