/*
 * Implements PopupMenu, a menu drawn by the toolkit in its own popup windows. Items are
 * MenuItemData records edited by 1-based index. Each Show measures the visible records, places a
 * window at the cursor or beside the parent menu's focused item, attaches a host painted by the
 * background routine, and creates one MenuItem per visible record. It then runs the shared modal
 * loop and does not return until the window is gone. Menu windows are linked by properties: each
 * holds its root, a parent holds its open submenu, and a root over a host records the owner
 * control under the cursor.
 */
#include "msgbox/PopupMenu.h"

#include <algorithm>
#include <memory>

#include "msgbox/ModalWindow.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/host/HostWindow.h"

namespace {

// A fixed width below this is raised to it.
constexpr int MinimumWidth = 50;
// Room around a measured caption: icon column, margins, shadow.
constexpr int CaptionRoom = 50;
constexpr int SubmenuArrowRoom = 15;
constexpr int ItemHeight = 22;
constexpr int SeparatorHeight = 3;
// Shadow margin and face padding above the first and below the last item.
constexpr int VerticalRoom = 16;
constexpr int ItemsTop = 8;
constexpr int ItemLeft = 8;
constexpr int SeparatorLeft = 33;

// The cursor's own pixels overlap a menu opened above it; the shadow
// margin lets a submenu overlap its parent.
constexpr int CursorOverlap = 5;
constexpr int SubmenuOverlap = 10;
constexpr int SubmenuRise = 7;
constexpr int SubmenuShowMs = 100;

constexpr DWORD MenuExStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
// System menu and the bits that would give the popup a frame or a box.
constexpr LONG_PTR RemovedMenuStyle = 0x804B0;
constexpr int MenuWindowAlpha = 240;

enum ShowKind : int { RevealFromLeft = 3, RevealFromRight = 4 };

// Properties carry plain integers cast to handles: the kind flag, the event control and the menu
// color.
HANDLE AsProperty(UINT_PTR value) { return reinterpret_cast<HANDLE>(value); }

// The alpha byte is dropped; for example, 0xFF336699 becomes RGB(0x33, 0x66, 0x99).
COLORREF ColorRefOf(ARGB color) {
    return RGB((color >> 16) & 0xFF, (color >> 8) & 0xFF, color & 0xFF);
}

// Grows a rectangle by one pixel on every side.
void Grow(RectF& r) {
    r.X -= 1;
    r.Y -= 1;
    r.Width += 2;
    r.Height += 2;
}

}  // namespace

void PopupMenu::ShowAsSubmenu(HWND parentMenuWindow) { Show(parentMenuWindow, false, 0, 0); }

void PopupMenu::Popup(HWND owner, int x, int y) { Show(owner, true, x, y); }

// A width of 1..49 is raised to 50 and any positive width is then used without measuring. A width
// of 0 or less measures each visible caption with the screen DC's current font, falling back to 50
// if GetDC fails. Height is 22 per item plus 3 per separator plus 16; for example, two items and
// one separator give 63. The 15-pixel arrow room applies only when measuring, since hasSubmenu is
// set only there.
SIZE PopupMenu::MeasureSize() const {
    int w = width;
    if (w >= 1 && w < MinimumWidth) w = MinimumWidth;
    const bool measure = width <= 0;
    int h = 0;
    bool hasSubmenu = false;
    HDC screen = GetDC(nullptr);
    for (const MenuItemData& record : items) {
        if (record.itemState == MenuItemHidden) continue;
        if (record.type == MenuSeparator) {
            h += SeparatorHeight;
            continue;
        }
        h += ItemHeight;
        if (!measure) continue;
        SIZE extent{};
        if (screen)
            GetTextExtentPoint32W(screen, record.text.c_str(), static_cast<int>(record.text.size()),
                                  &extent);
        w = std::max(w, static_cast<int>(extent.cx) + CaptionRoom);
        if (record.type == MenuSubmenu) hasSubmenu = true;
    }
    if (screen) ReleaseDC(nullptr, screen);
    h += VerticalRoom;
    if (hasSubmenu) w += SubmenuArrowRoom;
    return SIZE{w, h};
}

void PopupMenu::Show(HWND owner, bool isTopLevel, int x, int y) {
    // A menu without a single entry to show has nothing to offer.
    if (std::none_of(items.begin(), items.end(),
                     [](const MenuItemData& r) { return r.itemState != MenuItemHidden; }))
        return;
    RECT work{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    const SIZE size = MeasureSize();
    const int W = static_cast<int>(size.cx), H = static_cast<int>(size.cy);

    int showKind = 0, hideKind = 0;
    if (isTopLevel) {
        // (0, 0) means at the cursor: the menu flips left past work.right (allowing 5 pixels of
        // overlap) and flips up past work.bottom. For example, a cursor at x 1900 with W 150 and
        // work.right 1920 gives x 1750. Any other (x, y) is used as given.
        if (x == 0 && y == 0) {
            POINT cursor{};
            GetCursorPos(&cursor);
            x = cursor.x;
            y = cursor.y;
            if (x + W - CursorOverlap > work.right) x = cursor.x - W;
            if (y + H > work.bottom) y = cursor.y - H + CursorOverlap;
            // A menu larger than the room on the flipped side still starts
            // on the screen.
            x = std::max(x, static_cast<int>(work.left));
            y = std::max(y, static_cast<int>(work.top));
        }
    } else {
        // Without a focused control owned by the parent's host, no window is created.
        HostWindow* parentHost = HostFromWindow(owner);
        ControlHandle anchor = parentHost ? parentHost->focusedControl : 0;
        if (!anchor || !parentHost->OwnsControl(anchor)) return;
        RECT parent{};
        GetWindowRect(owner, &parent);
        const RectF item = ControlFromHandle(anchor)->bounds;
        const int itemTop = static_cast<int>(item.Y), itemBottom = static_cast<int>(item.Y + item.Height);
        // The submenu opens 10 pixels inside the parent's right edge, 7 pixels above the item.
        // Past work.right it moves to the parent's left with the reveal kinds swapped; past
        // work.bottom its bottom sits 7 pixels below the item's bottom.
        x = parent.right - SubmenuOverlap;
        y = parent.top + itemTop - SubmenuRise;
        showKind = RevealFromLeft;
        hideKind = RevealFromRight;
        if (x + W - CursorOverlap > work.right) {
            x = parent.left - W + SubmenuOverlap;
            showKind = RevealFromRight;
            hideKind = RevealFromLeft;
        }
        if (y + H > work.bottom) y = parent.top + itemBottom - H + SubmenuRise;
    }

    HWND window = CreateWindowExW(MenuExStyle, ToolkitWindowClass, L"Zq_DirectUI_Menu", WS_POPUP, x,
                                  y, W, H, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
    if (!window) return;

    // The cursor is converted to the owner's window coordinates before hit-testing, and the owner
    // is asked to focus that control.
    SetPropW(window, WindowFlagsProperty, AsProperty(ModalPopupMenu));
    if (isTopLevel) {
        SetPropW(window, MenuRootProperty, window);
        if (HostWindow* ownerHost = HostFromWindow(owner)) {
            POINT cursor{};
            GetCursorPos(&cursor);
            RECT frame{};
            GetWindowRect(owner, &frame);
            ControlHandle pointed = ownerHost->HitTest(cursor.x - frame.left, cursor.y - frame.top);
            SetPropW(window, MenuEventControlProperty, AsProperty(pointed));
            SendMessageW(owner, HostSetFocus, 0, static_cast<LPARAM>(pointed));
        }
    } else {
        SetPropW(window, MenuRootProperty, GetPropW(owner, MenuRootProperty));
        SetPropW(owner, MenuSubmenuProperty, window);
    }
    // DefaultMenuBackground reads this property to tint the icon column.
    SetPropW(window, MenuColorProperty, AsProperty(color));

    auto host = std::make_unique<HostWindow>();
    host->SetOnPaint(backgroundPainter ? backgroundPainter : DefaultMenuBackground);
    AttachOptions options;
    options.backColor = ColorRefOf(color);
    options.captionFlags = 0;
    options.windowAlpha = MenuWindowAlpha;
    options.frameStyle = FrameImage;
    options.resizable = 0;
    options.draggable = 0;  // a press on the face must not move the menu
    options.imageEdgeFade = 0;
    options.blurBehind = 0;
    host->Attach(window, options);
    host->SetOnMessage(ModalHook);
    SetWindowLongPtrW(window, GWL_STYLE, GetWindowLongPtrW(window, GWL_STYLE) & ~RemovedMenuStyle);
    // Only submenus get a hide animation, the reverse of their reveal side.
    if (!isTopLevel) host->SetHideAnimation(hideKind);

    std::vector<std::unique_ptr<MenuItem>> controls;
    // Items stack from y 8 and hidden records get no control, so control positions and record
    // indices differ once any record is hidden.
    int top = ItemsTop;
    for (const MenuItemData& record : items) {
        if (record.itemState == MenuItemHidden) continue;
        auto item = std::make_unique<MenuItem>();
        if (record.type == MenuSeparator) {
            item->Create(window, SeparatorLeft, top, W - 40, SeparatorHeight, record);
            top += SeparatorHeight;
        } else {
            item->Create(window, ItemLeft, top, W - 2 * ItemLeft, ItemHeight, record);
            top += ItemHeight;
        }
        if (record.itemState == MenuItemDisabled) item->Disabled(1);
        controls.push_back(std::move(item));
    }

    // onPopup runs before showing and may destroy the window, in which case showing and
    // foregrounding are skipped.
    if (onPopup) onPopup(window, isTopLevel);
    if (IsWindow(window)) {
        if (isTopLevel) host->Show(0);
        else host->Show(showKind, SubmenuShowMs);
        SetForegroundWindow(window);
    }

    // A quit is meant for the loops below this one, down to the program's
    // own: the loop passes it on and leaves no menu window behind.
    RunModalLoop(window, ModalPassOtherInput);
    // The item controls and then the host are released only after the loop has ended.
    controls.clear();
    host.reset();
}

// The record's position in items is its 1-based index for the accessors below; a zero
// highlightColor may later be filled by SetColor.
void PopupMenu::AddItem(const std::string& ansiText, const std::vector<unsigned char>& image,
                        int state, int type, bool sendCommand, UINT_PTR target,
                        std::optional<ARGB> textColor, int textEffect, ARGB effectColor,
                        ARGB highlightColor) {
    MenuItemData record;
    record.text = AnsiToWide(ansiText);
    record.image = image;
    record.itemState = state;
    record.type = type;
    record.sendCommand = sendCommand ? 1 : 0;
    record.target = target;
    record.textColor = textColor.value_or(MenuItemDefaultTextColor);
    record.textEffect = textEffect;
    record.effectColor = effectColor;
    record.highlightColor = highlightColor;
    items.push_back(std::move(record));
}

bool PopupMenu::IsValidIndex(int index) const {
    return index >= 1 && index <= static_cast<int>(items.size());
}

// Every later record moves down one index.
bool PopupMenu::RemoveItem(int index) {
    if (!IsValidIndex(index)) return false;
    items.erase(items.begin() + (index - 1));
    return true;
}

// Getter and setter in one: an out-of-range index returns 0 and changes nothing.
int PopupMenu::ItemState(int index, std::optional<int> state) {
    if (!IsValidIndex(index)) return 0;
    MenuItemData& record = items[static_cast<size_t>(index - 1)];
    if (state) record.itemState = *state;
    return record.itemState;
}

// The text is stored wide; an out-of-range index gives an empty string.
std::string PopupMenu::ItemText(int index, std::optional<std::string> ansiText) {
    std::optional<std::wstring> text;
    if (ansiText) text = AnsiToWide(*ansiText);
    return WideToAnsi(ItemTextW(index, text));
}

std::wstring PopupMenu::ItemTextW(int index, std::optional<std::wstring> text) {
    if (!IsValidIndex(index)) return std::wstring();
    MenuItemData& record = items[static_cast<size_t>(index - 1)];
    if (text) record.text = *text;
    return record.text;
}

std::vector<unsigned char> PopupMenu::ItemImage(int index,
                                                std::optional<std::vector<unsigned char>> bytes) {
    if (!IsValidIndex(index)) return {};
    MenuItemData& record = items[static_cast<size_t>(index - 1)];
    if (bytes) record.image = *bytes;
    return record.image;
}

// Only records already added, and only those whose highlight color is zero, take the new color; a
// zero value changes no record.
void PopupMenu::SetColor(ARGB value) {
    color = value;
    if (!value) return;
    for (MenuItemData& record : items) {
        if (!record.highlightColor) record.highlightColor = value;
    }
}

// Clears to transparent white and fills a rounded face inset 6 pixels. It then draws four shadow
// rings, each one pixel further out and fainter, and finally the 24-wide icon column at (8, 8).
void DefaultMenuBackground(HWND window, GpGraphics* graphics, int width, int height) {
    if (!graphics) return;
    GdipGraphicsClear(graphics, 0x00FFFFFF);
    RectF face(6, 6, static_cast<REAL>(width - 12), static_cast<REAL>(height - 12));
    FillRoundRect(graphics, face, 4, 0xEAFFFFFF);

    // The shadow: rings fading outwards from the face's edge.
    const struct {
        float diameter;
        ARGB color;
    } rings[] = {{4, 0x7D000000}, {7, 0x23000000}, {10, 0x0F000000}, {13, 0x05000000}};
    RectF ring = face;
    for (const auto& r : rings) {
        DrawRoundRect(graphics, ring, r.diameter, r.color, 0, 1.0f);
        Grow(ring);
    }

    auto menuColor = static_cast<ARGB>(reinterpret_cast<UINT_PTR>(GetPropW(window, MenuColorProperty)));
    // The tint keeps only RGB; the fill uses alpha 102 and the outline alpha 51.
    ARGB tint = menuColor ? (menuColor & 0x00FFFFFF) : (ToArgb(MenuOwnerColor(window)) & 0x00FFFFFF);
    RectF column(8, 8, 24, static_cast<REAL>(height - 16));
    OwnedPath path = RoundRectPath(column, 3);
    // A failed path skips the column entirely, while a failed brush or pen skips only its own
    // step.
    if (!path) return;
    OwnedBrush brush = MakeSolidBrush(tint | (102u << 24));
    if (brush) GdipFillPath(graphics, brush.get(), path.get());
    OwnedPen pen = MakePen(tint | (51u << 24), 1);
    if (pen) GdipDrawPath(graphics, pen.get(), path.get());
}
