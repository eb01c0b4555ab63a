/*
 * Keeps the windowless control tree and carries each control's events through its host window.
 * Controls are named by handles. Siblings form a doubly linked list whose ends live in the host
 * (firstControl, lastControl) for top-level controls and in the parent (firstChild, lastChild)
 * otherwise; a newly linked control goes at the end of its list. Create links the control, makes
 * its off-screen surface and then sends the created and paint events, and Destroy undoes this,
 * children first. Events and moves reach the host window as messages, each sent only after
 * checking that the window's registered host is still the control's own.
 */
#include "toolkit/controls/Control.h"

#include <cmath>


namespace {

constexpr float Epsilon = 1e-7f;

// Two values within 1e-7 count as equal, so a move to the same whole-pixel position is ignored.
bool Differs(float a, float b) { return std::fabs(a - b) > Epsilon; }

// The host a window is attached to, as seen from any thread.
bool HostStillAttached(HWND window, const ControlHost* host) {
    // A window whose host was replaced or removed no longer matches, so no event or move reaches a
    // host the control does not belong to.
    return host && ControlHostOf(window) == host;
}

// Shifts every descendant of a container by whole pixels.
void ShiftDescendants(ControlHandle first, int dx, int dy) {
    // Descendants' bounds move with their container's, so each level is shifted, recursively, by
    // the same whole-pixel delta.
    for (ControlHandle h = first; h; h = ControlFromHandle(h)->nextSibling) {
        Control* c = ControlFromHandle(h);
        c->bounds.X += static_cast<float>(dx);
        c->bounds.Y += static_cast<float>(dy);
        ShiftDescendants(c->firstChild, dx, dy);
    }
}

}  // namespace

// Every class destroys a control still created in its own destructor, where
// its part of the control still exists; this catches a plain Control.
Control::~Control() { Destroy(); }

// -1 is the base answer to every event.
int Control::HandleEvent(ControlHandle, UINT, WPARAM, LPARAM) { return -1; }

int Dispatch(ControlHandle handle, UINT event, WPARAM wParam, LPARAM lParam) {
    // A null handle answers 0 and reaches no binding.
    if (!handle) return 0;
    Control* control = ControlFromHandle(handle);
    // The control's own handler runs before any binding, and its result is what Dispatch returns;
    // a binding's call does not change it.
    int result = control->HandleEvent(handle, event, wParam, lParam);
    for (const auto& [code, callback] : control->eventBindings) {
        // The host turns a double click into a button-down carrying the
        // marker; a binding for the double click fires on exactly that.
        bool matches = code == event ||
                       (code == WM_LBUTTONDBLCLK && event == WM_LBUTTONDOWN &&
                        wParam == DoubleClickMarker);
        if (!matches) continue;
        if (callback) callback(control->parent, handle, event, wParam, lParam);
        // Only the first matching binding fires; BindEvent keeps at most one per code.
        break;
    }
    return result;
}

bool Control::IsTopLevel() const {
    // A control created on a host keeps 0 as its parent; a parent equal to the host window's
    // handle also counts as top level, as SetParent allows.
    return parent == 0 || parent == reinterpret_cast<ControlHandle>(hostWindow);
}

ControlHandle* Control::ContainerFirst() {
    return IsTopLevel() ? &host->firstControl : &ControlFromHandle(parent)->firstChild;
}

ControlHandle* Control::ContainerLast() {
    return IsTopLevel() ? &host->lastControl : &ControlFromHandle(parent)->lastChild;
}

void Control::MakeSurface() {
    // A control of KindNoSurface gets a 1 x 1 surface whatever its size.
    int width = kind == KindNoSurface ? 1 : static_cast<int>(bounds.Width);
    int height = kind == KindNoSurface ? 1 : static_cast<int>(bounds.Height);
    // The graphics draws on the old bitmap, so it is released before the bitmap.
    surfaceGraphics.reset();
    surface.reset();
    Surface made = ::MakeSurface(width, height);
    surface = std::move(made.bitmap);
    surfaceGraphics = std::move(made.graphics);
}

ControlHandle Control::Create(UINT_PTR parentArg, const RectF& rect, int classKind,
                              std::optional<int> isVisible, std::optional<int> canFocus,
                              std::optional<LPCWSTR> cursorId,
                              std::optional<int> interval, std::optional<int> frames,
                              std::optional<int> style) {
    // A second Create on a created control returns the same handle without relinking it or sending
    // events again.
    if (handle == Self()) return handle;
    handle = Self();

    hostWindow = reinterpret_cast<HWND>(parentArg);
    bounds = rect;
    cursor = cursorId ? LoadCursorW(nullptr, *cursorId) : nullptr;
    tipText.clear();
    parent = 0;
    alpha = 255;
    kind = classKind;
    // Invisible unless isVisible is given; focusable unless canFocus is 0.
    visible = isVisible.value_or(0);
    focusable = canFocus.value_or(1);
    disabled = 0;
    autoRefresh = 1;
    host = ControlHostOf(hostWindow);
    prevSibling = nextSibling = 0;

    if (host) {
        // Appended at the end of the host's top-level list.
        ControlHandle oldLast = host->lastControl;
        if (!host->firstControl) host->firstControl = handle;
        host->lastControl = handle;
        if (oldLast) ControlFromHandle(oldLast)->nextSibling = handle;
        prevSibling = oldLast;
    } else {
        // Not a host window: the argument must be a created control whose
        // host is still the one registered on its window.
        Control* owner = IsWindow(hostWindow) ? nullptr : ControlFromHandle(parentArg);
        if (!owner || !owner->host || owner->host != ControlHostOf(owner->hostWindow)) {
            // The failed control is left as if never created, with handle 0, so a later Destroy
            // does nothing.
            ResetMembers();
            return 0;
        }
        hostWindow = owner->hostWindow;
        host = owner->host;
        // parent is still 0 here, so SetParent's Unlink finds the control in no host list and only
        // clears its links, and SetParent then appends it to the owner's children.
        SetParent(parentArg);
    }

    MakeSurface();
    transitionInterval = interval.value_or(0);
    transitionFrames = frames.value_or(0);
    transitionStyle = style.value_or(0);
    transitionStep = 0;

    // While settingUp is set, Redraw does nothing, so a class that repaints during its created
    // event is painted once, by the paint event that follows.
    settingUp = true;
    // The created event carries the new surface in wParam and its graphics in lParam.
    SendEvent(EventCreated, reinterpret_cast<WPARAM>(surface.get()),
              reinterpret_cast<LPARAM>(surfaceGraphics.get()));
    settingUp = false;
    SendEvent(EventPaint, reinterpret_cast<WPARAM>(surface.get()),
              reinterpret_cast<LPARAM>(surfaceGraphics.get()));
    return handle;
}

void Control::ResetMembers() {
    // Restores the values of a control never created; settingUp is left as it is.
    hostWindow = nullptr;
    handle = 0;
    parent = 0;
    visible = 0;
    disabled = 0;
    focusable = 1;
    autoRefresh = 1;
    cursor = nullptr;
    eventBindings.clear();
    bounds = RectF(0, 0, 0, 0);
    tipText.clear();
    tag.clear();
    kind = 0;
    firstChild = lastChild = prevSibling = nextSibling = 0;
    transitionStep = 0;
    surfaceGraphics.reset();
    surface.reset();
    host = nullptr;
    alpha = 255;
    transitionSnapshot.reset();
    transitionInterval = 0;
    previousBounds = RectF(0, 0, 0, 0);
    transitionFrames = 0;
    transitionStyle = 0;
}

void Control::Destroy() {
    if (!handle || !host) return;
    // Hidden and invalidated first, while bounds still hold the area the host must repaint.
    visible = 0;
    Invalidate();

    for (ControlHandle child = firstChild; child;) {
        // The next sibling is read first, because Destroy clears the child's links.
        ControlHandle next = ControlFromHandle(child)->nextSibling;
        ControlFromHandle(child)->Destroy();
        child = next;
    }

    // Called directly rather than sent through the host, so it runs even when the window no longer
    // has this host.
    HandleEvent(handle, EventDestroyed, 0, 0);
    KillTimer(hostWindow, handle + 1);

    // The host forgets the handle before the control leaves its list and its fields are reset.
    host->ForgetControl(handle);

    Unlink();
    // handle becomes 0, so when a derived destructor and then ~Control both call Destroy, the work
    // is done once.
    ResetMembers();
}

void Control::SetParent(ControlHandle newParent) {
    if (newParent == parent) return;
    Unlink();
    // A newParent of 0 or of the host window's handle puts the control in the host's top-level
    // list; any other value is taken as a control handle.
    bool toHost = newParent == 0 || newParent == reinterpret_cast<ControlHandle>(hostWindow);
    ControlHandle* first = toHost ? &host->firstControl : &ControlFromHandle(newParent)->firstChild;
    ControlHandle* last = toHost ? &host->lastControl : &ControlFromHandle(newParent)->lastChild;
    ControlHandle oldLast = *last;
    // The control is appended at the end of its new container.
    if (!*first) *first = handle;
    *last = handle;
    if (oldLast) ControlFromHandle(oldLast)->nextSibling = handle;
    prevSibling = oldLast;
    parent = newParent;
    Invalidate();
}

void Control::Unlink() {
    if (!host) {
        prevSibling = nextSibling = 0;
        return;
    }
    // A top-level control may be in no list yet, as during Create. It is searched for, and when it
    // is absent only its own links are cleared, leaving the host's ends alone.
    if (IsTopLevel()) {
        ControlHandle h = host->firstControl;
        while (h && h != handle) h = ControlFromHandle(h)->nextSibling;
        if (!h) {
            prevSibling = nextSibling = 0;
            return;
        }
    }
    ControlHandle* first = ContainerFirst();
    ControlHandle* last = ContainerLast();
    // The container's ends step past the control before its neighbours are joined to each other.
    if (*first == handle) *first = nextSibling;
    if (*last == handle) *last = prevSibling;
    if (prevSibling) ControlFromHandle(prevSibling)->nextSibling = nextSibling;
    if (nextSibling) ControlFromHandle(nextSibling)->prevSibling = prevSibling;
    prevSibling = nextSibling = 0;
}

void Control::ZOrder(std::optional<int> position, std::optional<int> repaint) {
    if (!host) return;
    Unlink();
    ControlHandle* first = ContainerFirst();
    ControlHandle* last = ContainerLast();
    // Bottom puts the control at the head of its container; any other value, the default included,
    // puts it at the tail.
    if (position.value_or(ZOrderTop) == ZOrderBottom) {
        ControlHandle oldFirst = *first;
        *first = handle;
        if (oldFirst) ControlFromHandle(oldFirst)->prevSibling = handle;
        else *last = handle;
        nextSibling = oldFirst;
    } else {
        ControlHandle oldLast = *last;
        if (!*first) *first = handle;
        *last = handle;
        if (oldLast) ControlFromHandle(oldLast)->nextSibling = handle;
        prevSibling = oldLast;
    }
    if (repaint.value_or(1)) Invalidate();
}

RectF Control::Bounds(std::optional<RectF> value) {
    if (value) {
        // Values are truncated to whole pixels, and the move always asks for a repaint.
        Move(static_cast<int>(value->X), static_cast<int>(value->Y),
             static_cast<int>(value->Width), static_cast<int>(value->Height), 1);
    }
    return bounds;
}

int Control::Visible(std::optional<int> value) {
    // Shown and hidden events go out only on a change.
    if (value && *value != visible) {
        visible = *value;
        SendEvent(visible ? EventShown : EventHidden, 0, 0);
        Invalidate();
    }
    return visible;
}

int Control::Disabled(std::optional<int> value) {
    if (value && *value != disabled) {
        disabled = *value;
        // Focus lost is posted only when the host's DropFocus reports true; both events are
        // posted, so they arrive after this call returns.
        if (host && host->DropFocus(handle)) PostEvent(EventFocusLost, 0, 0);
        PostEvent(EventMouseLeft, 0, 0);
        Invalidate();
    }
    return disabled;
}

int Control::Focusable(std::optional<int> value) {
    if (value) focusable = *value;
    return focusable;
}

bool Control::IsFocused() {
    int answer = SendEvent(EventFocusQuery, 0, 0);
    // The control's own answer to the focus query, when it is not -1, wins over the host's record.
    if (answer != -1) return answer == 1;
    return host && host->FocusedControl() == handle;
}

void Control::Redraw() {
    if (!settingUp) SendEvent(EventPaint, 0, 0);
}

void Control::Invalidate() {
    if (!hostWindow) return;
    // The host repaints a copy: the control may move before the message
    // is processed.
    RectF* rect = new RectF(bounds);
    // The host gets the copy once the post succeeds; when posting fails, the copy is freed here.
    if (!PostMessageW(hostWindow, HostInvalidate, 1, reinterpret_cast<LPARAM>(rect))) delete rect;
}

void Control::Move(std::optional<int> x, std::optional<int> y, std::optional<int> width,
                   std::optional<int> height, std::optional<int> repaint) {
    // Values not given keep the current ones truncated: with X at 10.5, Move(std::nullopt) gives
    // nx = 10, which differs, so the control snaps to 10.
    float nx = static_cast<float>(x.value_or(static_cast<int>(bounds.X)));
    float ny = static_cast<float>(y.value_or(static_cast<int>(bounds.Y)));
    float nw = static_cast<float>(width.value_or(static_cast<int>(bounds.Width)));
    float nh = static_cast<float>(height.value_or(static_cast<int>(bounds.Height)));
    if (!Differs(nx, bounds.X) && !Differs(ny, bounds.Y) && !Differs(nw, bounds.Width) &&
        !Differs(nh, bounds.Height))
        return;

    previousBounds = bounds;
    bounds = RectF(nx, ny, nw, nh);
    // The deltas are truncated too: a move from X 10 to 13 shifts each descendant by 3.
    ShiftDescendants(firstChild, static_cast<int>(nx - previousBounds.X),
                     static_cast<int>(ny - previousBounds.Y));

    // A new surface is made when the width changes, or when the height changes on a kind with a
    // real surface; a pure move keeps the surface and sends no resize or paint.
    if (Differs(nw, previousBounds.Width) ||
        (Differs(nh, previousBounds.Height) && kind != KindNoSurface)) {
        MakeSurface();
        SendEvent(EventResized, static_cast<WPARAM>(nw), static_cast<LPARAM>(nh));
        SendEvent(EventPaint, static_cast<WPARAM>(nw), static_cast<LPARAM>(nh));
    }

    // The host refuses while it is busy (an animation or a skin redraw);
    // wait for it, but not for a window that has lost its host.
    LPARAM both = repaint.value_or(1) && visible ? 1 : 0;
    // Only an answer of 1 ends the wait; the message's lParam is 1 only for a visible control with
    // a repaint wanted.
    while (HostStillAttached(hostWindow, host) &&
           SendMessageW(hostWindow, HostMoved, handle, both) != 1)
        Sleep(1);
}

std::wstring Control::TipText(std::optional<std::wstring> text, bool apply) {
    if (text) {
        tipText = *text;
        // With apply, the new tip is shown through the host at once; otherwise it is only stored.
        if (apply) ShowTip(tipText);
    }
    return tipText;
}

void Control::ShowTip(const std::wstring& text) {
    if (host) host->ShowTip(handle, text);
}

void Control::BindEvent(UINT event, EventBinding callback) {
    for (auto& binding : eventBindings) {
        if (binding.first == event) {
            // Binding an event again replaces its callback, so each code keeps at most one
            // binding.
            binding.second = callback;
            return;
        }
    }
    eventBindings.emplace_back(event, callback);
}

int Control::Alpha(std::optional<int> value, std::optional<int> repaint) {
    if (value) {
        alpha = *value;
        // The new alpha travels in lParam.
        SendEvent(EventAlphaChanged, 0, alpha);
        if (repaint.value_or(1)) Invalidate();
    }
    return alpha;
}

int Control::TransitionFrames(std::optional<int> frames, std::optional<int> interval) {
    // Either argument may be given alone; the return is always the frame count.
    if (frames) transitionFrames = *frames;
    if (interval) transitionInterval = *interval;
    return transitionFrames;
}

int Control::TransitionInterval(std::optional<int> ms) {
    if (ms) transitionInterval = *ms;
    return transitionInterval;
}

int Control::TransitionStyle(std::optional<int> style) {
    if (style) transitionStyle = *style;
    return transitionStyle;
}

int Control::SendEvent(UINT event, WPARAM wParam, LPARAM lParam) {
    // A control whose host is gone answers 0 without sending.
    if (!HostStillAttached(hostWindow, host)) return 0;
    // The block goes to the host's handler with the message, and the event's answer is the message
    // result.
    auto* block = new QueuedEvent{event, wParam, lParam};
    return static_cast<int>(
        SendMessageW(hostWindow, HostDeliverEvent, handle, reinterpret_cast<LPARAM>(block)));
}

void Control::PostEvent(UINT event, WPARAM wParam, LPARAM lParam) {
    if (!HostStillAttached(hostWindow, host)) return;
    auto* block = new QueuedEvent{event, wParam, lParam};
    // A block that could not be posted is freed here; a posted one goes to the host with the
    // message.
    if (!PostMessageW(hostWindow, HostDeliverEvent, handle, reinterpret_cast<LPARAM>(block)))
        delete block;
}

HCURSOR Control::Cursor(std::optional<UINT_PTR> idOrHandle, bool isHandle) {
    if (idOrHandle) {
        // A handle is taken as given; an identifier loads a system cursor.
        cursor = isHandle ? reinterpret_cast<HCURSOR>(*idOrHandle)
                          : LoadCursorW(nullptr, MAKEINTRESOURCEW(*idOrHandle));
    }
    return cursor;
}

std::wstring Control::Tag(std::optional<std::wstring> text) {
    if (text) tag = *text;
    return tag;
}

float Control::Left(std::optional<int> value) {
    // A value equal to the current one within the tolerance causes no move; the other three keep
    // their values, truncated by Move.
    if (value && Differs(static_cast<float>(*value), bounds.X)) Move(*value);
    return bounds.X;
}

float Control::Top(std::optional<int> value) {
    if (value && Differs(static_cast<float>(*value), bounds.Y)) Move(std::nullopt, *value);
    return bounds.Y;
}

float Control::Width(std::optional<int> value) {
    if (value && Differs(static_cast<float>(*value), bounds.Width))
        Move(std::nullopt, std::nullopt, *value);
    return bounds.Width;
}

float Control::Height(std::optional<int> value) {
    if (value && Differs(static_cast<float>(*value), bounds.Height))
        Move(std::nullopt, std::nullopt, std::nullopt, *value);
    return bounds.Height;
}
