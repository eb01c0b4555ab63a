/*
 * Paints a control into its own surface and animates changes. BeginSurfacePaint fills a
 * PaintContext and, when committing, stops a running transition, snapshots the old look and clears
 * the area; EndSurfacePaint either asks the host to repaint the bounds or starts a timer.
 * TransitionTick advances the control's transitionStep and rebuilds the host until
 * transitionFrames is reached, and DrawTransition composes snapshot (old look) and surface (new
 * look) for the current step. A timer's id is the control's handle plus 1, which TransitionTick
 * decodes. The scratch surface is shared by all controls and only grows.
 */
#include "toolkit/controls/Painting.h"

#include <algorithm>
#include <cmath>

#include "toolkit/base/Primitives.h"
#include "toolkit/base/SurfaceBlend.h"
#include "toolkit/base/SurfacePixels.h"

namespace {

// The scratch surface lives until the process ends, like the toolkit's
// other shared resources; it is never destroyed at exit, when GDI+ may
// already be gone.
DibSurface& Scratch() {
    static DibSurface* scratch = new DibSurface();
    return *scratch;
}

}  // namespace

// ---- Scratch surface --------------------------------------------------------

void GrowScratchSurface(int width, int height) {
    DibSurface& scratch = Scratch();
    // Only grows: at 200 by 50, a request for 100 by 80 gives 200 by 80.
    if (scratch.dc() && scratch.width() >= width && scratch.height() >= height) return;
    int grownWidth = std::max(scratch.width(), width);
    int grownHeight = std::max(scratch.height(), height);
    // The old bitmap is replaced, and its pixels are not carried over.
    scratch = DibSurface(grownWidth, grownHeight, true);
}

HDC ScratchDC() { return Scratch().dc(); }
HBITMAP ScratchBitmap() { return Scratch().bitmap(); }
GpGraphics* ScratchGraphics() { return Scratch().graphics(); }
SIZE ScratchSize() { return SIZE{Scratch().width(), Scratch().height()}; }

// ---- Painting a control's surface -------------------------------------------

bool BeginSurfacePaint(Control& control, PaintContext& context, std::optional<RectF> rect,
                       int commit) {
    // By default the whole control, in the surface's own coordinates.
    RectF area = rect.value_or(RectF(0, 0, control.bounds.Width, control.bounds.Height));
    ControlHost* host = control.host;
    context.hostWindow = control.hostWindow;
    context.graphics = control.surfaceGraphics.get();
    context.rect = area;
    context.refs.host = host;
    context.refs.surface = control.surface.get();
    // Refs and graphics are already filled in, but OnBeginPaint does not run and commit keeps its
    // prior value.
    if (!control.hostWindow || !host) return false;

    context.commit = commit;
    if (commit) {
        // Each commit drops the previous snapshot; a new one is taken only when a transition is
        // configured and the host is idle.
        control.transitionSnapshot.reset();
        if (!host->IsBusy() && control.transitionFrames && control.transitionInterval) {
            // Finish a transition still running, so the snapshot is taken
            // of what the screen really shows.
            KillTimer(control.hostWindow, control.handle + 1);
            // Jumping to the last step before rebuilding makes the screen show the finished state
            // that the snapshot copies.
            control.transitionStep = control.transitionFrames;
            host->RebuildNow(control.bounds);
            GpBitmap* snapshot = nullptr;
            // On failure the snapshot stays empty.
            if (control.surface &&
                GdipCloneBitmapArea(area.X, area.Y, area.Width, area.Height,
                                    PixelFormat32bppARGB, control.surface.get(), &snapshot) == Ok)
                control.transitionSnapshot.reset(snapshot);
        }
        if (GpGraphics* graphics = control.surfaceGraphics.get()) {
            // Falls back to clearing the area to transparent black through a clip.
            if (!ClearSurfaceArea(control.surface.get(), area)) {
                GdipSetClipRect(graphics, area.X, area.Y, area.Width, area.Height,
                                CombineModeReplace);
                GdipGraphicsClear(graphics, 0);
            }
            GdipResetClip(graphics);
        }
    }
    control.OnBeginPaint(context);
    return true;
}

void EndSurfacePaint(Control& control, PaintContext& context) {
    control.OnEndPaint(context);
    // No commit, autoRefresh other than 1, or a hidden control: nothing is queued.
    if (!context.commit || control.autoRefresh != 1 || control.visible != 1) return;
    if (!control.transitionInterval || !control.transitionFrames) {
        // Without a transition the host repaints the bounds once.
        SendMessageW(control.hostWindow, HostInvalidate, RepaintQueued,
                     reinterpret_cast<LPARAM>(&control.bounds));
        return;
    }
    control.transitionStep = 0;
    Dispatch(control.handle, EventTransitionStarted, 0, 0);
    // The interval is the timer period in milliseconds.
    SetTimer(control.hostWindow, control.handle + 1, static_cast<UINT>(control.transitionInterval),
             &Control::TransitionTick);
}

void CALLBACK Control::TransitionTick(HWND window, UINT, UINT_PTR id, DWORD) {
    Control* control = ControlFromHandle(id - 1);
    // A destroyed control or one without a host stops its own timer.
    if (!control->handle || !control->host) {
        KillTimer(window, id);
        return;
    }
    control->transitionStep += 1;
    control->host->RebuildNow(control->bounds);
    // With 5 frames the fifth tick ends it, frees the snapshot and sends EventTransitionFinished,
    // which Label answers by clearing its pending transition.
    if (control->transitionStep >= control->transitionFrames) {
        KillTimer(window, id);
        control->transitionSnapshot.reset();
        control->transitionStep = 0;
        Dispatch(control->handle, EventTransitionFinished, 0, 0);
    }
}

int ComposeAlpha(Control& control) {
    int alpha = control.alpha;
    if (control.disabled &&
        control.HandleEvent(control.handle, EventDisabledLookQuery, 0, 1) == -1)
        alpha /= 2;
    return alpha;
}

void DrawTransition(Control& control, const TransitionRecord& record) {
    const RectF& b = record.bounds;
    int step = record.step;
    int frames = record.frames;
    // Zero frames would divide by zero below, so nothing is drawn.
    if (frames <= 0) return;
    RectF r = b;
    switch (control.transitionStyle) {
    case TransitionCrossFade: {
        // Old look on the canvas, new look over a copy of the same canvas
        // on the scratch surface, then the copy blended over the canvas at
        // the step's opacity.
        RECT clip = PixelCover(record.clip);
        CopyPixels(record.scratchDC, record.canvasDC, clip);
        if (!BlendIntoDib(record.canvasDib, record.canvasGraphics,
                          static_cast<GpBitmap*>(record.snapshot), b, control.alpha,
                          record.knownClip))
            DrawImageAlpha(record.canvasGraphics, record.snapshot, b, control.alpha);
        // The scratch copy takes the canvas's clip.
        if (!record.knownClip ||
            !BlendIntoDib(record.scratchDib, record.scratchGraphics, record.surface, b,
                          control.alpha, record.knownClip)) {
            ClipKeeper canvasClip(record.canvasGraphics);
            if (canvasClip.region())
                GdipSetClipRegion(record.scratchGraphics, canvasClip.region(), CombineModeReplace);
            DrawImageAlpha(record.scratchGraphics, record.surface, b, control.alpha);
            GdipResetClip(record.scratchGraphics);
        }
        // Grows with the step: alpha 255 at step 2 of 5 gives 102.
        int opacity = std::clamp(control.alpha * step / frames, 0, 255);
        BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(opacity), 0};
        // An empty clip has nothing to blend.
        if (clip.right > clip.left && clip.bottom > clip.top)
            GdiAlphaBlend(record.canvasDC, clip.left, clip.top, clip.right - clip.left,
                          clip.bottom - clip.top, record.scratchDC, clip.left, clip.top,
                          clip.right - clip.left, clip.bottom - clip.top, blend);
        break;
    }
    case TransitionSlideDown:
        // The step size is an integer: Height 40 over 5 frames moves 8 per step, so at step 3 the
        // old look sits 24 lower and the new one is drawn 16 above the top.
        r.Y += static_cast<float>(step * static_cast<int>(b.Height / frames));
        DrawImageAt(record.canvasGraphics, record.snapshot, r);
        r.Y -= b.Height;
        DrawImageAt(record.canvasGraphics, record.surface, r);
        break;
    case TransitionSlideUp:
        r.Y -= static_cast<float>(step * static_cast<int>(b.Height / frames));
        DrawImageAt(record.canvasGraphics, record.snapshot, r);
        r.Y += b.Height;
        DrawImageAt(record.canvasGraphics, record.surface, r);
        break;
    case TransitionSlideRight:
        // The same stepping sideways: Width 100 over 4 frames moves 25 per step, with the new look
        // drawn one width to the left of the old.
        r.X += static_cast<float>(static_cast<int>(b.Width / frames) * step);
        DrawImageAt(record.canvasGraphics, record.snapshot, r);
        r.X -= b.Width;
        DrawImageAt(record.canvasGraphics, record.surface, r);
        break;
    case TransitionSlideLeft:
        r.X -= static_cast<float>(static_cast<int>(b.Width / frames) * step);
        DrawImageAt(record.canvasGraphics, record.snapshot, r);
        r.X += b.Width;
        DrawImageAt(record.canvasGraphics, record.surface, r);
        break;
    default:  // unknown styles show nothing while the transition runs
        break;
    }
}
