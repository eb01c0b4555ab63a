// Composition and presentation of a host's canvas: rebuilding a rectangle
// from the backdrop and the control surfaces over it, composing every
// control after a skin redraw, and pushing the canvas to the screen.
#include "toolkit/host/Composition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/base/Primitives.h"
#include "toolkit/base/SurfaceBlend.h"
#include "toolkit/controls/Painting.h"
#include "toolkit/host/HostWindow.h"

namespace {

// UpdateLayeredWindowIndirect came with Vista: looked up, never imported,
// so that the program still starts on a system without it.
LayeredWindowUpdateIndirect FindIndirectUpdate() {
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    FARPROC found = user32 ? GetProcAddress(user32, "UpdateLayeredWindowIndirect") : nullptr;
    return reinterpret_cast<LayeredWindowUpdateIndirect>(reinterpret_cast<void*>(found));
}

constexpr float Epsilon = 1e-7f;

// Strict overlap: a control only touching rect along an edge is outside.
bool Intersects(const RectF& r, const RectF& b) {
    return r.X < b.X + b.Width - Epsilon && r.X + r.Width > b.X + Epsilon &&
           r.Y + r.Height > b.Y + Epsilon && r.Y < b.Y + b.Height - Epsilon;
}

bool TransitionRunning(const Control& control) {
    return control.transitionInterval != 0 && control.transitionFrames != 0 &&
           control.transitionStep != control.transitionFrames;
}

OwnedHRgn RectRegion(const RectF& r) {
    return OwnedHRgn(CreateRectRgn(static_cast<int>(r.X), static_cast<int>(r.Y),
                                   static_cast<int>(r.X + r.Width), static_cast<int>(r.Y + r.Height)));
}

// known narrowed to a whole-pixel rectangle; unknown (nullopt) stays so,
// and so does a clip whose region cannot be made (owner keeps it alive).
// Whole pixels only: the clip GDI+ makes of a fractional rectangle is not
// a GDI region's.
std::optional<HRGN> NarrowClip(const std::optional<HRGN>& known, const RectF& rect, OwnedHRgn& owner) {
    if (!known || !IsWholePixels(rect)) return std::nullopt;
    owner = RectRegion(rect);
    if (!owner) return std::nullopt;
    if (*known && CombineRgn(owner.get(), owner.get(), *known, RGN_AND) == ERROR) return std::nullopt;
    return owner.get();
}

// The bounds of what graphics may draw on: from the known clip when there
// is one (asking GDI+ costs more than a cross-fade frame itself), else
// from GDI+.
void VisibleClipBounds(const HostWindow* host, GpGraphics* graphics,
                       const std::optional<HRGN>& clip, RectF& bounds) {
    if (!clip) {
        GdipGetVisibleClipBounds(graphics, &bounds);
        return;
    }
    RECT box{0, 0, host->size.width, host->size.height};
    if (*clip) {
        RECT region{};
        if (GetRgnBox(*clip, &region) == NULLREGION) region = RECT{};
        if (!IntersectRect(&box, &box, &region)) box = RECT{};
    }
    bounds = RectF(static_cast<REAL>(box.left), static_cast<REAL>(box.top),
                   static_cast<REAL>(box.right - box.left), static_cast<REAL>(box.bottom - box.top));
}

// Draws a control's surface at an opacity: straight into the canvas when
// the graphics draws on it, else through GDI+.
void DrawSurface(HBITMAP canvasDib, GpGraphics* graphics, Control& control, int alpha,
                 const std::optional<HRGN>& clip) {
    if (!BlendIntoDib(canvasDib, graphics, control.surface.get(), control.bounds, alpha, clip))
        DrawImageAlpha(graphics, control.surface.get(), control.bounds, alpha);
}

}  // namespace

LayeredWindowUpdate layeredWindowUpdate = &UpdateLayeredWindow;
LayeredWindowUpdateIndirect layeredWindowUpdateIndirect = FindIndirectUpdate();

// ---- Composition ------------------------------------------------------------

void RepaintArea(HWND hostWindow, const RectF& rect, HostWindow* host, GpGraphics* graphics,
                 bool present) {
    // A redraw of the skin composes everything itself; an animation shows
    // whatever the canvas holds when it blends.
    if (!host || (host->busy && !host->animating)) return;
    {
        // The clip in force comes back afterwards: a class may repaint
        // from inside the composition of another rectangle.
        ClipKeeper keep(graphics);
        if (host->clipRegion) GdipSetClipRegion(graphics, host->clipRegion.get(), CombineModeReplace);
        ClipTo(graphics, rect);
        CopyPixels(host->canvasDC, host->backdrop.dc(), PixelCover(rect));
        // The clip as a GDI region, so that GDI+ is not asked for it once
        // per control: the host's clip, or whatever clip was in force
        // before when the host has none (known only when that was none).
        std::optional<HRGN> before;
        if (host->clipRegion) {
            if (host->clipShape) before = host->clipShape.get();
        } else {
            BOOL infinite = FALSE;
            if (keep.region() && GdipIsInfiniteRegion(keep.region(), graphics, &infinite) == Ok &&
                infinite)
                before = nullptr;
        }
        OwnedHRgn clipOwner;
        const std::optional<HRGN> clip = NarrowClip(before, rect, clipOwner);
        ComposeList(host, host->firstControl, rect, graphics, clip);
    }
    if (present) PresentArea(hostWindow, host, rect);
}

void ComposeList(HostWindow* host, ControlHandle first, const RectF& rect, GpGraphics* graphics,
                 std::optional<HRGN> clip) {
    // Surfaces go straight into the canvas when graphics is the canvas's.
    HBITMAP dib = graphics == host->canvasGraphics ? host->canvasBitmap : nullptr;
    for (ControlHandle h = first; h; h = ControlFromHandle(h)->nextSibling) {
        Control& control = *ControlFromHandle(h);
        if (control.visible != 1 || !Intersects(rect, control.bounds)) continue;

        if (control.disabled) {
            DrawSurface(dib, graphics, control, ComposeAlpha(control), clip);
        } else if (TransitionRunning(control)) {
            TransitionRecord record{host->canvasDC,
                                    graphics,
                                    ScratchDC(),
                                    ScratchGraphics(),
                                    control.surface.get(),
                                    control.transitionSnapshot.get(),
                                    control.bounds,
                                    RectF(0, 0, 0, 0),
                                    control.transitionStep,
                                    control.transitionFrames,
                                    dib,
                                    ScratchBitmap(),
                                    clip};
            VisibleClipBounds(host, graphics, clip, record.clip);
            if (Dispatch(h, EventTransitionFrame, 0, reinterpret_cast<LPARAM>(&record)) < 1)
                DrawTransition(control, record);
        } else {
            DrawSurface(dib, graphics, control, control.alpha, clip);
        }

        if (control.firstChild) {
            ClipKeeper keep(graphics);
            ClipTo(graphics, control.bounds);
            OwnedHRgn childOwner;
            ComposeList(host, control.firstChild, rect, graphics,
                        NarrowClip(clip, control.bounds, childOwner));
        }
    }
}

void ComposeAll(HostWindow* host, ControlHandle first, GpGraphics* graphics, bool notifyBackdrop,
                HBITMAP canvasDib, std::optional<HRGN> clip) {
    for (ControlHandle h = first; h; h = ControlFromHandle(h)->nextSibling) {
        Control& control = *ControlFromHandle(h);
        if (control.visible != 1) continue;
        // A class with automatic contrast repaints its surface here, before
        // it is drawn.
        if (notifyBackdrop) Dispatch(h, EventBackdropChanged, 0, 0);
        DrawSurface(canvasDib, graphics, control, ComposeAlpha(control), clip);
        if (control.firstChild) {
            ClipKeeper keep(graphics);
            ClipTo(graphics, control.bounds);
            OwnedHRgn childOwner;
            ComposeAll(host, control.firstChild, graphics, notifyBackdrop, canvasDib,
                       NarrowClip(clip, control.bounds, childOwner));
        }
    }
}

// ---- Presentation -----------------------------------------------------------

DirtyRectanglePush::DirtyRectanglePush(HDC source, SIZE size, const RECT& dirtyRect)
    : extent(size), dirty(dirtyRect) {
    info.cbSize = sizeof(info);
    info.psize = &extent;
    info.hdcSrc = source;
    info.pptSrc = &origin;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = &dirty;
}

BOOL PushLayered(HWND window, const SizeRecord& size, HDC source) {
    HostWindow* host = HostFromWindow(window);
    if (host && source != host->canvasDC) host->redrawQueue.ScreenReplaced();
    SIZE extent{size.width, size.height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    return layeredWindowUpdate(window, nullptr, nullptr, &extent, source, &origin, 0, &blend,
                               ULW_ALPHA);
}

void PushCanvas(HostWindow& host) {
    host.redrawQueue.CanvasPushed();
    if (!PushLayered(host.window, host.size, host.canvasDC)) host.redrawQueue.ScreenReplaced();
}

void PushCanvasArea(HostWindow& host) {
    RedrawQueue& queue = host.redrawQueue;
    RECT dirty{};
    const RECT canvas{0, 0, host.size.width, host.size.height};
    if (!queue.screenCurrent || !layeredWindowUpdateIndirect ||
        !IntersectRect(&dirty, &queue.dirty, &canvas)) {
        PushCanvas(host);
        return;
    }
    // The whole canvas stays valid behind the dirty rectangle, and the
    // window has the canvas's size: a resize redraws the skin, and the
    // push after that is whole.
    DirtyRectanglePush push(host.canvasDC, SIZE{host.size.width, host.size.height}, dirty);
    queue.CanvasPushed();
    if (!layeredWindowUpdateIndirect(host.window, &push.info))
        PushCanvas(host);  // refused: the whole canvas instead
}

void PresentArea(HWND hostWindow, HostWindow* host, const RectF& rect) {
    if (!host || host->busy) return;
    if (host->windowAlpha == -1) {
        // A hidden window shows nothing, and showing it paints all of it
        // from the canvas.
        if (IsWindowVisible(hostWindow))
            CopyPixels(host->windowDC, host->canvasDC, PixelCover(rect));
    } else {
        host->redrawQueue.MarkRebuilt(rect);
        PushCanvasArea(*host);
    }
}
