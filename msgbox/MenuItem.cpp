/*
 * Draws and drives one entry of a shown popup menu as a windowless control. Create builds the
 * caption format and registers the control. HandleEvent highlights the entry on mouse entry and
 * arms a hover timer keyed by the item's handle; when it fires, or the entry is activated, the
 * entry either opens its submenu through UpdateSubmenu or hides the chain and delivers its
 * command. Menu windows share the chain's root, open submenu, opening item and owner's event
 * control through window properties, while focus stays with the host.
 */
#include "msgbox/MenuItem.h"

#include "ToolkitAssets.h"
#include "msgbox/ModalWindow.h"
#include "msgbox/PopupMenu.h"
#include "toolkit/base/Images.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/base/TextFormat.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Painting.h"
#include "toolkit/controls/TextControl.h"
#include "toolkit/host/HostWindow.h"

namespace {

// After the pointer enters an item, UpdateSubmenu runs once this long later; after a submenu
// closes without a click, the next look waits ReopenMs.
constexpr UINT HoverOpenMs = 500;
constexpr UINT ReopenMs = 300;

// Without a skinned owner, menus take the toolkit's blue, RGB (0, 136, 255).
constexpr COLORREF FallbackMenuColor = 0xFF8800;

constexpr ARGB SeparatorColor = 0xFEB7C4CC;
constexpr int HighlightAlpha = 225;
// The highlight border keeps this share of the fill's alpha: a fill at alpha 225 gets a border at
// 184.
constexpr float HighlightBorderShare = 0.82f;
constexpr ARGB LightText = 0xFEFFFFFF;
constexpr ARGB DarkText = 0xE6000000;
constexpr ARGB ArrowColor = 0x78000000;
constexpr ARGB HighlightedArrowColor = 0xE6FFFFFF;
// The arrow outline keeps this share of the fill's alpha, so the plain arrow at alpha 120 is
// outlined at 96.
constexpr float ArrowOutlineShare = 0.8f;

// The caption starts right of the icon column; a submenu arrow needs room.
constexpr float TextLeft = 30;
constexpr float ArrowRoom = 12;
const RectF IconSquare(2, 1, 20, 20);

HWND PropertyWindow(HWND window, const wchar_t* name) {
    return static_cast<HWND>(GetPropW(window, name));
}

ARGB WithAlpha(ARGB color, int alpha) {
    return (static_cast<ARGB>(alpha & 0xFF) << 24) | (color & 0x00FFFFFF);
}

int AlphaOf(ARGB color) { return static_cast<int>(color >> 24); }

// Triangle near the right edge, centred on the height (for height 22, points at y 6.5, 10 and
// 13.5), filled then outlined.
void DrawArrow(GpGraphics* graphics, float width, float height, ARGB color) {
    const PointF corners[] = {PointF(width - 8, height / 2 - 4.5f),
                              PointF(width - 5, height / 2 - 1),
                              PointF(width - 8, height / 2 + 2.5f)};
    OwnedBrush brush = MakeSolidBrush(color);
    if (brush) GdipFillPolygon(graphics, brush.get(), corners, 3, FillModeAlternate);
    ARGB outline = WithAlpha(color, static_cast<int>(AlphaOf(color) * ArrowOutlineShare));
    OwnedPen pen = MakePen(outline, 1);
    if (pen) GdipDrawPolygon(graphics, pen.get(), corners, 3);
}

// Draws nothing for a null or empty image; the clip keeps a larger image inside IconSquare and is
// reset afterwards.
void DrawIcon(GpGraphics* graphics, const unsigned char* bytes, size_t size) {
    if (!bytes || !size) return;
    GdipSetClipRect(graphics, IconSquare.X, IconSquare.Y, IconSquare.Width, IconSquare.Height,
                    CombineModeReplace);
    const LoadedImage image = ImageFromBytes(bytes, size, false);
    if (image) DrawImageAt(graphics, image.get(), IconSquare, true);
    GdipResetClip(graphics);
}

// Hides each thread window whose root property equals the given root; TRUE continues the
// enumeration.
BOOL CALLBACK HideIfInChain(HWND window, LPARAM root) {
    if (GetPropW(window, MenuRootProperty) == reinterpret_cast<HANDLE>(root))
        ShowWindow(window, SW_HIDE);
    return TRUE;
}

// Takes every window of a menu chain off the screen: the root, the menus
// opened from it, and those still closing.
void HideMenuChain(HWND root) {
    EnumThreadWindows(GetCurrentThreadId(), HideIfInChain, reinterpret_cast<LPARAM>(root));
}

// Whether a window is a menu window, or one opened from it, further down
// the chain.
bool InMenuChainOf(HWND window, HWND menuWindow) {
    // Climbs from the window through GetParent while each step carries a root property; the root,
    // whose property names itself, is the last window checked.
    for (HWND w = window; w && GetPropW(w, MenuRootProperty); w = GetParent(w)) {
        if (w == menuWindow) return true;
        if (PropertyWindow(w, MenuRootProperty) == w) break;
    }
    return false;
}

// The host of a menu window, which owns its focus, hover and press state;
// items ask it to change them.
HostWindow* MenuHost(const Control& item) { return static_cast<HostWindow*>(item.host); }

}  // namespace

COLORREF MenuOwnerColor(HWND menuWindow) {
    HWND root = PropertyWindow(menuWindow, MenuRootProperty);
    HostWindow* ownerHost = root ? HostFromWindow(GetParent(root)) : nullptr;
    return ownerHost ? ownerHost->backColor : FallbackMenuColor;
}

MenuItem::~MenuItem() { Destroy(); }

MenuItemData MenuItem::Data(std::optional<MenuItemData> record) {
    if (record) data = *record;
    return data;
}

ControlHandle MenuItem::Create(HWND parentWindow, int x, int y, int width, int height,
                               const MenuItemData& record, bool isVisible) {
    data = record;
    TextFormat format;
    format.Create(StringFormatFlagsNoWrap, 0);
    format.Alignment(StringAlignmentNear);
    format.Trimming(StringTrimmingEllipsisCharacter);
    format.HotkeyPrefix(HotkeyPrefixShow);
    stringFormat = format.Take();
    drawnHighlight = 0;
    RectF rect(static_cast<REAL>(x), static_cast<REAL>(y), static_cast<REAL>(width),
               static_cast<REAL>(height));
    return Control::Create(reinterpret_cast<UINT_PTR>(parentWindow), rect, KindMenuItem,
                           isVisible ? 1 : 0, 1, std::nullopt, 0);
}

int MenuItem::HandleEvent(ControlHandle self, UINT event, WPARAM wParam, LPARAM) {
    switch (event) {
    case EventCreated:
        RegisterMnemonic(self, WideToAnsi(data.text));
        Paint(self, false);
        break;
    case EventDestroyed:
        KillTimer(hostWindow, self);  // the hover timer of a dying item
        RegisterMnemonic(self, std::string());
        data = MenuItemData();
        stringFormat.reset();
        break;
    case EventMouseEntered:
        // Focus is cleared before EventMouseLeft reaches the focused item, because Paint would
        // still draw a focused submenu item highlighted.
        if (host && host->FocusedControl()) {
            ControlHandle focused = host->FocusedControl();
            MenuHost(*this)->SetFocusQuietly(0);
            Dispatch(focused, EventMouseLeft, 0, 0);
        }
        Paint(self, true);
        // The timer identifier is the item's handle, which EventTimer checks before acting.
        SetTimer(hostWindow, self, HoverOpenMs, nullptr);
        break;
    case EventMouseLeft:
        Paint(self, false);
        break;
    case EventTimer:
        if (wParam != self) break;
        KillTimer(hostWindow, self);
        UpdateSubmenu(false, false);
        break;
    case EventActivated:
        Activate();
        break;
    default:
        break;
    }
    return -1;
}

void MenuItem::Activate() {
    if (!host) return;
    if (data.type == MenuSubmenu) {
        // The press that led here has ended; the submenu's loop runs inside
        // this activation, and the parent must keep tracking the mouse.
        MenuHost(*this)->EndPressOver(handle);
        UpdateSubmenu(true, true);
    } else if (data.type == MenuCommand) {
        DeliverCommand();
    }
}

void MenuItem::DeliverCommand() {
    HWND menuWindow = hostWindow;
    HWND root = PropertyWindow(menuWindow, MenuRootProperty);
    if (!root) root = menuWindow;
    // The item's object may be torn down by what the command does (it can
    // open a dialog whose loop closes the menu): keep what is needed.
    const int sendCommand = data.sendCommand;
    const UINT_PTR target = data.target;
    const LPARAM eventControl = reinterpret_cast<LPARAM>(GetPropW(root, MenuEventControlProperty));
    HWND owner = ::GetParent(root);

    // Every window is hidden and the root's close is only posted, so the command starts before the
    // message loop closes the chain.
    ShowWindow(menuWindow, SW_HIDE);
    HideMenuChain(root);
    if (owner) SetForegroundWindow(owner);
    PostMessageW(root, WM_CLOSE, 0, 0);
    // WM_COMMAND carries target and the saved event control, and is sent only when there is an
    // owner; otherwise a nonzero target is called as a MenuRoutine.
    if (sendCommand) {
        if (owner) SendMessageW(owner, WM_COMMAND, target, eventControl);
    } else if (target) {
        reinterpret_cast<MenuRoutine>(target)();
    }
}

void MenuItem::UpdateSubmenu(bool openNow, bool) {
    if (!host) return;
    HostWindow* menuHost = MenuHost(*this);
    HWND menuWindow = hostWindow;
    HWND sub = PropertyWindow(menuWindow, MenuSubmenuProperty);
    // A submenu is open: keep it while the pointer is inside its chain or on the opening item,
    // else close it.
    if (sub && IsWindow(sub)) {
        POINT cursor{};
        GetCursorPos(&cursor);
        auto active = reinterpret_cast<ControlHandle>(GetPropW(menuWindow, MenuActiveItemProperty));
        // The opening item regains the focus and gets EventMouseLeft, which repaints it
        // highlighted since Paint keeps a focused submenu item lit.
        if (InMenuChainOf(WindowFromPoint(cursor), sub)) {
            if (active && menuHost->OwnsControl(active)) {
                menuHost->SetFocusQuietly(active);
                Dispatch(active, EventMouseLeft, 0, 0);
            }
            return;
        }
        RECT frame{};
        GetWindowRect(menuWindow, &frame);
        // Converts the cursor to window coordinates: cursor (410, 230) in a menu at (400, 200)
        // tests point (10, 30).
        ControlHandle pointed = menuHost->HitTest(cursor.x - frame.left, cursor.y - frame.top);
        if (pointed == active) return;
        // Taking the foreground first makes the submenu's deactivation name a chain window, so
        // ModalHook keeps the chain open.
        SetForegroundWindow(menuWindow);
        SetPropW(menuWindow, MenuSubmenuProperty, nullptr);
        PostMessageW(sub, WM_CLOSE, 0, 0);
        // A click looks again at once; otherwise the handle-keyed timer brings EventTimer back
        // after ReopenMs.
        if (openNow) UpdateSubmenu(false, false);
        else SetTimer(menuWindow, handle, ReopenMs, nullptr);
        return;
    }

    // Only the item still hovered and holding a submenu opens it; a timer firing after the pointer
    // moved on does nothing.
    if (menuHost->hoveredControl != handle || data.type != MenuSubmenu) return;
    menuHost->SetFocusQuietly(handle);
    Paint(handle, false);  // drawn highlighted: it holds the focus now
    SetPropW(menuWindow, MenuActiveItemProperty, reinterpret_cast<HANDLE>(handle));
    auto* submenu = reinterpret_cast<PopupMenu*>(data.target);
    // Runs the submenu's loop. When it returns this item may be gone with
    // its window (the whole chain closed): touch nothing after it.
    if (submenu) submenu->ShowAsSubmenu(menuWindow);
}

void MenuItem::Paint(ControlHandle, bool highlighted) {
    PaintContext context;
    if (!BeginSurfacePaint(*this, context)) return;
    GpGraphics* g = context.graphics;
    const RectF& r = context.rect;

    if (data.type == MenuSeparator) {
        DrawLine(g, SeparatorColor, 0, 1, r.Width - 3, 1, 1.0f);
    } else {
        const bool isSubmenu = data.type == MenuSubmenu;
        // The item whose submenu is open holds the focus and stays highlighted even when asked to
        // paint plain.
        if (isSubmenu && !highlighted && IsFocused()) highlighted = true;

        ARGB textColor = data.textColor;
        if (highlighted) {
            // An entry's own highlight colour wins; otherwise the owner colour goes through ToArgb
            // with HighlightAlpha.
            ARGB back = data.highlightColor
                            ? data.highlightColor
                            : ToArgb(MenuOwnerColor(hostWindow), HighlightAlpha);
            OwnedBrush brush = MakeSolidBrush(back);
            if (brush) GdipFillRectangle(g, brush.get(), r.X, r.Y, r.Width - 1, r.Height - 1);
            DrawBorder(g, r, WithAlpha(back, static_cast<int>(AlphaOf(back) * HighlightBorderShare)));
            textColor = IsDarkColor(back) ? LightText : DarkText;
        }

        REAL lineHeight = 0;
        if (defaultFont) GdipGetFontHeight(defaultFont, g, &lineHeight);
        // Vertical offset that centres one line, truncated: row height 22 and font height 15 give
        // (7/2 + 1) = 4.5, so 4.
        const float u = static_cast<float>(static_cast<int>((r.Height - lineHeight) / 2 + 1));
        RectF textRect(r.X + TextLeft, r.Y + u, r.Width - TextLeft - (isSubmenu ? ArrowRoom : 0),
                       r.Height - u);
        DrawTextEffect(g, textRect, data.text, defaultFont, textColor, stringFormat.get(),
                       data.textEffect, data.effectColor);

        if (isSubmenu)
            DrawArrow(g, r.Width, r.Height, highlighted ? HighlightedArrowColor : ArrowColor);

        if (data.itemState == MenuItemChecked)
            DrawIcon(g, ToolkitAssets::checkMark.bytes, ToolkitAssets::checkMark.size);
        else if (!data.image.empty())
            DrawIcon(g, data.image.data(), data.image.size());
    }

    EndSurfacePaint(*this, context);
    drawnHighlight = highlighted ? 1 : 0;
}
