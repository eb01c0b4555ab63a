// Composition and presentation of a host's canvas: rebuilding a rectangle
// from the backdrop and the control surfaces over it, composing every
// control after a skin redraw, and pushing the canvas to the screen.
#include "toolkit/host/Composition.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "toolkit/base/Primitives.h"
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

// Whole-pixel rectangles only: the clip GDI+ makes of a fractional one is
// not a GDI region's.
bool IsWholePixels(const RectF& r) {
    return r.X == std::floor(r.X) && r.Y == std::floor(r.Y) && r.Width == std::floor(r.Width) &&
           r.Height == std::floor(r.Height);
}

OwnedHRgn RectRegion(const RectF& r) {
    return OwnedHRgn(CreateRectRgn(static_cast<int>(r.X), static_cast<int>(r.Y),
                                   static_cast<int>(r.X + r.Width), static_cast<int>(r.Y + r.Height)));
}

// known narrowed to a whole-pixel rectangle; unknown (nullopt) stays so,
// and so does a clip whose region cannot be made (owner keeps it alive).
std::optional<HRGN> NarrowClip(const std::optional<HRGN>& known, const RectF& rect, OwnedHRgn& owner) {
    if (!known || !IsWholePixels(rect)) return std::nullopt;
    owner = RectRegion(rect);
    if (!owner) return std::nullopt;
    if (*known && CombineRgn(owner.get(), owner.get(), *known, RGN_AND) == ERROR) return std::nullopt;
    return owner.get();
}

// A control surface composed straight into the canvas DIB: premultiplied
// source-over at a constant opacity, inside the clip of graphics (known:
// that clip as a GDI region, 0 for none; else GDI+ is asked for it). This
// is what GDI+ would do for a surface drawn 1:1 at whole-pixel bounds,
// without its per-call resampling set-up. False when that does not apply
// (the caller then draws through GDI+).
bool BlendSurface(HBITMAP dib, GpGraphics* graphics, GpBitmap* surface, const RectF& bounds,
                  int alpha, const std::optional<HRGN>& known) {
    if (!dib || !graphics || !surface || alpha <= 0) return dib != nullptr && alpha <= 0;
    const int left = static_cast<int>(bounds.X), top = static_cast<int>(bounds.Y);
    const int width = static_cast<int>(bounds.Width), height = static_cast<int>(bounds.Height);
    if (left != bounds.X || top != bounds.Y || width != bounds.Width || height != bounds.Height)
        return false;
    UINT surfaceWidth = 0, surfaceHeight = 0;
    GdipGetImageWidth(surface, &surfaceWidth);
    GdipGetImageHeight(surface, &surfaceHeight);
    if (static_cast<int>(surfaceWidth) != width || static_cast<int>(surfaceHeight) != height)
        return false;
    DIBSECTION section{};
    if (!GetObjectW(dib, sizeof(section), &section) || !section.dsBm.bmBits ||
        section.dsBm.bmBitsPixel != 32)
        return false;
    const int dibWidth = section.dsBm.bmWidth, dibHeight = section.dsBm.bmHeight;
    const bool bottomUp = section.dsBmih.biHeight > 0;

    // The pixels to touch: the clip of graphics within the bounds.
    OwnedHRgn area(CreateRectRgn(std::max(left, 0), std::max(top, 0),
                                 std::min(left + width, dibWidth),
                                 std::min(top + height, dibHeight)));
    if (known) {
        if (*known) CombineRgn(area.get(), area.get(), *known, RGN_AND);
    } else {
        GpRegion* clip = nullptr;
        if (GdipCreateRegion(&clip) != Ok) return false;
        OwnedRegion clipOwner(clip);
        GdipGetClip(graphics, clip);
        BOOL infinite = FALSE;
        GdipIsInfiniteRegion(clip, graphics, &infinite);
        if (!infinite) {
            HRGN clipRegion = nullptr;
            if (GdipGetRegionHRgn(clip, graphics, &clipRegion) != Ok || !clipRegion) return false;
            OwnedHRgn clipGdi(clipRegion);
            CombineRgn(area.get(), area.get(), clipGdi.get(), RGN_AND);
        }
    }
    DWORD size = GetRegionData(area.get(), 0, nullptr);
    if (!size) return false;
    std::vector<BYTE> data(size);
    if (!GetRegionData(area.get(), size, reinterpret_cast<RGNDATA*>(data.data()))) return false;
    const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
    if (header->rdh.nCount == 0) return true;  // nothing of it is visible

    GpRect whole(0, 0, width, height);
    BitmapData pixels{};
    if (GdipBitmapLockBits(surface, &whole, ImageLockModeRead, PixelFormat32bppPARGB, &pixels) != Ok)
        return false;
    GdipFlush(graphics, FlushIntentionSync);
    GdiFlush();
    auto* dibBits = static_cast<BYTE*>(section.dsBm.bmBits);
    const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
    const int scale = alpha >= 255 ? 256 : alpha + (alpha >> 7);  // alpha / 255 in 1/256ths
    for (DWORD i = 0; i < header->rdh.nCount; ++i) {
        const RECT& r = rects[i];
        for (int y = r.top; y < r.bottom; ++y) {
            auto* target = reinterpret_cast<DWORD*>(
                dibBits + static_cast<size_t>(bottomUp ? dibHeight - 1 - y : y) *
                              section.dsBm.bmWidthBytes);
            const auto* source = reinterpret_cast<const DWORD*>(
                static_cast<const BYTE*>(pixels.Scan0) + static_cast<size_t>(y - top) * pixels.Stride);
            for (int x = r.left; x < r.right; ++x) {
                DWORD c = source[x - left];
                if (scale != 256) {
                    c = ((((c & 0x00FF00FF) * scale) >> 8) & 0x00FF00FF) |
                        ((((c >> 8) & 0x00FF00FF) * scale) & 0xFF00FF00);
                }
                const DWORD a = c >> 24;
                if (a == 0) continue;
                if (a == 255) {
                    target[x] = c;
                    continue;
                }
                // dst * (255 - a) / 255, two channels at a time, rounded.
                const DWORD d = target[x], keep = 255 - a;
                DWORD rb = (d & 0x00FF00FF) * keep + 0x00800080;
                rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
                DWORD ag = ((d >> 8) & 0x00FF00FF) * keep + 0x00800080;
                ag = (ag + ((ag >> 8) & 0x00FF00FF)) & 0xFF00FF00;
                target[x] = c + (rb | ag);
            }
        }
    }
    GdipBitmapUnlockBits(surface, &pixels);
    return true;
}

// Draws a control's surface at an opacity: straight into the canvas when
// the graphics draws on it, else through GDI+.
void DrawSurface(HBITMAP canvasDib, GpGraphics* graphics, Control& control, int alpha,
                 const std::optional<HRGN>& clip) {
    if (!BlendSurface(canvasDib, graphics, control.surface.get(), control.bounds, alpha, clip))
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
                                    control.transitionFrames};
            GdipGetVisibleClipBounds(graphics, &record.clip);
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
        CopyPixels(host->windowDC, host->canvasDC, PixelCover(rect));
    } else {
        host->redrawQueue.MarkRebuilt(rect);
        PushCanvasArea(*host);
    }
}
