// PopupMenu: the toolkit's skinned context menu with submenus.
//
// A PopupMenu is only a description: its entries (MenuItemData) and a few
// options. Popup and ShowAsSubmenu build a topmost borderless tool window
// of the "Zq_DirectUI" class, attach a HostWindow with one MenuItem per
// shown entry, run a modal message loop until that window is gone, and
// throw window, host and items away again. A submenu opens from an item of
// a shown menu in the same way, its loop nested inside the parent's; the
// loops unwind from the innermost.
//
// The menu closes on a command, on Esc (only the menu that has the
// keyboard), when a window outside its chain is activated (the whole
// chain), and on WM_QUIT, which every loop passes on to the one below.
// A command goes to the owner window as WM_COMMAND (wParam the command
// identifier, lParam the owner's control that was under the mouse when the
// menu opened) or calls the entry's routine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "msgbox/MenuItem.h"

// Called when the menu window and its items exist, before it is shown.
using MenuPopupCallback = void (*)(HWND menuWindow, bool isTopLevel);
// Paints a menu window's background; DefaultMenuBackground unless set.
using MenuBackgroundPainter = void (*)(HWND window, GpGraphics* graphics, int width, int height);

class PopupMenu {
public:
    // Shows the menu next to the highlighted (focused) item of a shown menu
    // window; returns when the submenu window is gone.
    void ShowAsSubmenu(HWND parentMenuWindow);
    // Shows the menu at the screen point, or at the cursor when both are 0;
    // returns when the menu is gone.
    void Popup(HWND owner, int x = 0, int y = 0);

    void AddItem(const std::string& ansiText, const std::vector<unsigned char>& image = {},
                 int state = MenuItemNormal, int type = MenuCommand, bool sendCommand = true,
                 UINT_PTR target = 0, std::optional<ARGB> textColor = std::nullopt,
                 int textEffect = 0, ARGB effectColor = 0, ARGB highlightColor = 0);
    // Indices are 1-based.
    bool RemoveItem(int index);
    void RemoveAllItems() { items.clear(); }
    int ItemState(int index, std::optional<int> state = std::nullopt);
    std::string ItemText(int index, std::optional<std::string> ansiText = std::nullopt);
    std::wstring ItemTextW(int index, std::optional<std::wstring> text = std::nullopt);
    std::vector<unsigned char> ItemImage(int index,
                                         std::optional<std::vector<unsigned char>> bytes = std::nullopt);
    // The tint; a non-zero colour also becomes the highlight of every entry
    // that has none of its own.
    void SetColor(ARGB value);
    bool IsValidIndex(int index) const;
    void SetWidth(int value) { width = value; }
    // What a submenu entry stores as its target.
    UINT_PTR Self() const { return reinterpret_cast<UINT_PTR>(this); }
    void SetOnPopup(MenuPopupCallback routine) { onPopup = routine; }
    void SetBackgroundPainter(MenuBackgroundPainter routine) { backgroundPainter = routine; }

    const std::vector<MenuItemData>& Items() const { return items; }
    // The window size the entries need: see Show.
    SIZE MeasureSize() const;

    std::vector<MenuItemData> items;
    int width = 0;  // 0: from the texts
    MenuPopupCallback onPopup = nullptr;
    MenuBackgroundPainter backgroundPainter = nullptr;
    ARGB color = 0;  // 0: the owner window's colour

private:
    void Show(HWND owner, bool isTopLevel, int x, int y);
};

// The menu face: a translucent white round rectangle with a soft shadow and
// an icon column tinted with the menu's (or its owner's) colour.
void DefaultMenuBackground(HWND window, GpGraphics* graphics, int width, int height);

// Routine targets of entries.
inline UINT_PTR MenuRoutineTarget(MenuRoutine routine) {
    return reinterpret_cast<UINT_PTR>(routine);
}
