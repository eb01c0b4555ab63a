// Composition: how a host's canvas is rebuilt and reaches the screen.
//
// The host keeps one canvas for the whole window. RepaintArea rebuilds any
// rectangle of it from the backdrop (the skin without controls) and the
// cached surfaces of the controls over it, in list order; a control with a
// transition running is drawn through its transition-frame event or
// DrawTransition (controls/Painting.h). The canvas reaches the screen
// through PresentArea: UpdateLayeredWindow of the whole canvas for a
// layered host, BitBlt of the rectangle for a plain one.
//
// Everything here runs on the host window's thread.
#pragma once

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
void ComposeList(HostWindow* host, ControlHandle first, const RectF& rect, GpGraphics* graphics);
// Draws every visible control of a list at its opacity (the full-window
// composition after a skin redraw), telling each of the new backdrop first
// when notifyBackdrop is set. canvasDib: the DIB graphics draws on, if any,
// which surfaces are then blended into directly.
void ComposeAll(HostWindow* host, ControlHandle first, GpGraphics* graphics, bool notifyBackdrop,
                HBITMAP canvasDib = nullptr);

// Pushes the canvas to the screen: BitBlt of rect for a plain host, the
// whole canvas with UpdateLayeredWindow for a layered one. Nothing while
// the host is busy.
void PresentArea(HWND hostWindow, HostWindow* host, const RectF& rect);
// Pushes a whole 32-bit premultiplied surface to a layered window, keeping
// its position.
void PushLayered(HWND window, const SizeRecord& size, HDC source);
// Pushes the host's canvas to its layered window (even while busy).
void PushCanvas(HostWindow& host);

// Every push of a layered window goes through this pointer; it is
// UpdateLayeredWindow itself unless a test or benchmark counts the calls.
using LayeredWindowUpdate = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*, COLORREF,
                                          BLENDFUNCTION*, DWORD);
extern LayeredWindowUpdate layeredWindowUpdate;
