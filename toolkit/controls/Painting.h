// Control painting.
//
// A control never draws on the screen. Its class paints into the control's
// own surface between BeginSurfacePaint and EndSurfacePaint, always through
// the PaintContext it is handed. EndSurfacePaint hands the control's
// rectangle to the host (HostInvalidate), which rebuilds it on its canvas
// from the backdrop and the control surfaces over it and shows it
// (toolkit/host/Composition.h); the control never sees the canvas.
//
// Transitions run on the same machinery: a paint of a control with an armed
// transition keeps the old look as a snapshot, and for transitionFrames
// ticks of the transition timer (identifier handle + 1) the host's
// composition shows a cross-fade or a slide from the snapshot to the new
// surface, drawn by DrawTransition unless the class draws the frame itself.
//
// Everything here runs on the host window's thread: classes paint in
// HandleEvent, which the host runs for calls from any thread.
#pragma once

#include <optional>

#include "toolkit/base/Gdip.h"
#include "toolkit/base/Images.h"
#include "toolkit/controls/Control.h"

// What a paint of one control may touch. graphics is the control's
// surfaceGraphics: all class drawing goes there.
struct PaintContext {
    HWND hostWindow = nullptr;
    GpGraphics* graphics = nullptr;
    RectF rect{0, 0, 0, 0};  // in the control's own coordinates
    int commit = 0;          // 0: redraw the surface only (no clear, snapshot or screen update)
    struct {
        ControlHost* host = nullptr;
        GpBitmap* surface = nullptr;
    } refs;
};

// One control's state while the composition draws a transition frame. The
// transition-frame event (EventTransitionFrame) carries a pointer to it; a
// class that answers 1 or more has drawn the frame itself.
struct TransitionRecord {
    HDC canvasDC;
    GpGraphics* canvasGraphics;
    HDC scratchDC;
    GpGraphics* scratchGraphics;
    GpBitmap* surface;
    GpImage* snapshot;
    RectF bounds;
    RectF clip;  // visible clip bounds of the canvas when the control is drawn
    int step;
    int frames;
    // The DIBs behind canvasDC and scratchDC (0 when unknown) and the
    // canvas's clip as a GDI region when known (0: none), for blending
    // the two looks without GDI+'s resampling set-up.
    HBITMAP canvasDib = nullptr;
    HBITMAP scratchDib = nullptr;
    std::optional<HRGN> knownClip;
};

// Starts painting a control's surface. rect defaults to the whole surface.
// With commit set, the rectangle is cleared to transparent first and, when
// a transition is armed, the old look is kept as the snapshot (finishing a
// transition still running). False when the control has no host: draw
// nothing and skip EndSurfacePaint.
bool BeginSurfacePaint(Control& control, PaintContext& context,
                       std::optional<RectF> rect = std::nullopt, int commit = 1);
// Finishes a paint: repaints the control's rectangle on screen, or starts
// the armed transition. Nothing reaches the screen for a paint without
// commit, with autoRefresh 0, or of a hidden control.
void EndSurfacePaint(Control& control, PaintContext& context);

// The opacity a control is composed at: alpha, halved when it is disabled
// and its class keeps the default disabled look.
int ComposeAlpha(Control& control);

// The default transition painter: a cross-fade or a slide (TransitionStyle)
// from the snapshot to the surface.
void DrawTransition(Control& control, const TransitionRecord& record);

// The toolkit's scratch surface of the cross-fade: at least as large as
// every host window, grown by the hosts and never shrunk.
void GrowScratchSurface(int width, int height);
HDC ScratchDC();
HBITMAP ScratchBitmap();
GpGraphics* ScratchGraphics();
SIZE ScratchSize();
