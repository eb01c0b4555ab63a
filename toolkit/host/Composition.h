// Composition: how a host's canvas is rebuilt and reaches the screen.
//
// The host keeps one canvas for the whole window. RepaintArea rebuilds any
// rectangle of it from the backdrop (the skin without controls) and the
// cached surfaces of the controls over it, in list order; a control with a
// transition running is drawn through its transition-frame event or
// DrawTransition (controls/Painting.h). The canvas reaches the screen
// through PresentArea: BitBlt of the rectangle for a plain host whose
// window is visible (showing a window paints all of it from the canvas);
// for a layered one, one push with the rectangles rebuilt since the last
// push as its dirty rectangle, or of the whole canvas while the screen does
// not show the rest of it (PushCanvasArea).
//
// Everything here runs on the host window's thread.
#pragma once

#include <optional>

#include "toolkit/base/Gdip.h"
#include "toolkit/controls/Control.h"

class HostWindow;
struct SizeRecord;

// Rebuilds rect of the host's canvas: backdrop, then every visible control
// over it, clipped to rect and the host's rounded clip. Does nothing while
// the host is busy.
void RepaintArea(HWND hostWindow, const RectF& rect, HostWindow* host, GpGraphics* graphics,
                 bool present);
// Draws the visible controls of a list (and their descendants) that
// intersect rect; a control only touching rect along an edge is skipped.
// clip, when known, is the clip of graphics as a GDI region (0: none), so
// surfaces blended straight into the canvas need not ask GDI+ for it.
void ComposeList(HostWindow* host, ControlHandle first, const RectF& rect, GpGraphics* graphics,
                 std::optional<HRGN> clip = std::nullopt);
// Draws every visible control of a list at its opacity (the full-window
// composition after a skin redraw), telling each of the new backdrop first
// when notifyBackdrop is set. canvasDib: the DIB graphics draws on, if any,
// which surfaces are then blended into directly; clip as for ComposeList.
void ComposeAll(HostWindow* host, ControlHandle first, GpGraphics* graphics, bool notifyBackdrop,
                HBITMAP canvasDib = nullptr, std::optional<HRGN> clip = std::nullopt);

// Pushes rect of the canvas to the screen: BitBlt of rect for a plain
// host, while its window is visible; for a layered one, a push of the
// canvas with rect (and whatever else was rebuilt and not pushed yet) as
// its dirty rectangle, or whole (PushCanvasArea). Nothing while the host is
// busy.
void PresentArea(HWND hostWindow, HostWindow* host, const RectF& rect);
// Pushes a whole 32-bit premultiplied surface to a layered window, keeping
// its position. A host whose window gets anything but its own canvas
// learns that the screen no longer shows that canvas.
BOOL PushLayered(HWND window, const SizeRecord& size, HDC source);
// Pushes the host's whole canvas to its layered window (even while busy).
void PushCanvas(HostWindow& host);
// Pushes what the host's redraw queue rebuilt since the last push: the
// union of its rectangles as the dirty rectangle of one push, when the
// screen already shows the rest of this canvas. Otherwise -- a first push,
// a skin redraw or an animation since, nothing recorded, or a system
// without dirty-rectangle pushes -- the whole canvas, as PushCanvas.
void PushCanvasArea(HostWindow& host);

// The arguments of one push of a whole surface with a dirty rectangle
// (UpdateLayeredWindowIndirect): the window's present size, kept position,
// the source point at the surface's origin, so that dirty is in the
// surface's coordinates, per-pixel alpha. Not copied: info points into it.
struct DirtyRectanglePush {
    DirtyRectanglePush(HDC source, SIZE size, const RECT& dirtyRect);
    DirtyRectanglePush(const DirtyRectanglePush&) = delete;
    DirtyRectanglePush& operator=(const DirtyRectanglePush&) = delete;

    SIZE extent;
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    RECT dirty;
    UPDATELAYEREDWINDOWINFO info{};
};

// Every push of a layered window goes through one of these pointers: the
// whole push is UpdateLayeredWindow, the dirty-rectangle push
// UpdateLayeredWindowIndirect (null where user32 lacks it). A test or
// benchmark swaps them to count or record the pushes.
using LayeredWindowUpdate = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                          BLENDFUNCTION*, DWORD);
using LayeredWindowUpdateIndirect = BOOL(WINAPI*)(HWND, const UPDATELAYEREDWINDOWINFO*);
extern LayeredWindowUpdate layeredWindowUpdate;
extern LayeredWindowUpdateIndirect layeredWindowUpdateIndirect;
