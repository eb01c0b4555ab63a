// MenuItem: the windowless control that draws one entry of a shown popup
// menu (PopupMenu.h), highlights it under the mouse, opens and closes its
// submenu with small delays, and delivers its command.
//
// Every menu window carries the properties of ModalWindow.h: the root of its
// chain, the submenu open from it and the item that opened it, the owner's
// control that was under the mouse when the root opened, and the menu's
// colour. Items find everything they need through them. The focus, hover
// and press state stays the menu host's: items ask it to change it
// (SetFocusQuietly, EndPressOver), never writing it themselves.
//
// Hover and submenus (timer identifier = the item's handle):
//   entered          highlight; the item that held the focus (an open
//                    submenu's item) is drawn plain again; timer 500 ms
//   timer            UpdateSubmenu(openNow false)
//   activated        submenu item: open at once; command item: hide the
//                    menu chain, close the root, deliver the command
//   UpdateSubmenu    with a submenu open: pointer in it -> its item keeps
//                    the highlight; pointer on another item -> close it and
//                    look again (at once when clicked, else after 300 ms);
//                    without one: the hovered submenu item opens its menu,
//                    which runs its own loop until it closes
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "toolkit/controls/Control.h"

// Kinds and states of menu entries.
enum MenuItemType : int { MenuCommand = 0, MenuSeparator = 1, MenuSubmenu = 2 };
enum MenuItemState : int {
    MenuItemNormal = 0,
    MenuItemChecked = 4,   // draws the check mark instead of the image
    MenuItemHidden = 5,    // takes no place and is not shown
    MenuItemDisabled = -1,
};

// The default caption colour of an entry: black at alpha 210.
constexpr ARGB MenuItemDefaultTextColor = 0xD2000000;

// A command routine stored in an entry instead of a command identifier.
using MenuRoutine = void (*)();

// One entry of a menu.
struct MenuItemData {
    std::wstring text;                // "&" marks the mnemonic letter
    std::vector<unsigned char> image;  // encoded 20 x 20 icon; empty = none
    int itemState = MenuItemNormal;
    int type = MenuCommand;
    int sendCommand = 1;  // 1: WM_COMMAND to the owner; 0: call the routine in target
    // Command identifier, MenuRoutine, or (submenu) the PopupMenu from Self().
    UINT_PTR target = 0;
    ARGB textColor = MenuItemDefaultTextColor;
    int textEffect = 0;
    ARGB effectColor = 0;     // 0: automatic
    ARGB highlightColor = 0;  // 0: from the owner window's colour
};

class MenuItem : public Control {
public:
    MenuItem() = default;
    ~MenuItem() override;

    int HandleEvent(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) override;
    // parent: the menu window (attached).
    ControlHandle Create(HWND parent, int x, int y, int width, int height,
                         const MenuItemData& record, bool isVisible = true);
    // Replaces the record when one is given; a copy of it either way.
    MenuItemData Data(std::optional<MenuItemData> record = std::nullopt);
    void UpdateSubmenu(bool openNow, bool clicked);
    void Paint(ControlHandle handle, bool highlighted);

    MenuItemData data;
    int drawnHighlight = 0;
    OwnedStringFormat stringFormat;

private:
    void Activate();
    void DeliverCommand();
};

// The colour a menu window takes when neither its menu nor its entry gives
// one: the background colour of the host of the root menu's owner window,
// or the toolkit's blue when the owner has no host.
COLORREF MenuOwnerColor(HWND menuWindow);
