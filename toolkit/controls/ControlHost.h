// ControlHost: all a control sees of the host window it lives in.
//
// Controls never include the host. They meet it at this seam only: the
// top-level control list, into which controls link and unlink themselves;
// a few questions (is the host busy, its frame, background colour and skin
// image, which control has the focus or the keyboard cue); and the few
// calls a control needs: rebuild a rectangle of the canvas at once (a
// transition frame), give up the focus, be forgotten when it dies, show a
// tip. Everything else a control asks of its host travels as the private
// window messages of Events.h, sent or posted to the host window, so that a
// control's methods may be called from any thread.
//
// HostWindow (toolkit/host/) is the one implementation. The window property
// "Zq_Wnd_Control" of a host window holds its ControlHost; the host's
// handle is the address of the same object.
#pragma once

#include <string>

#include "toolkit/base/Gdip.h"

using ControlHandle = UINT_PTR;

// The window property that ties a window to its host.
constexpr const wchar_t* HostProperty = L"Zq_Wnd_Control";

class ControlHost {
public:
    virtual ~ControlHost() = default;

    // The top-level controls of the window, in paint order.
    ControlHandle firstControl = 0;
    ControlHandle lastControl = 0;

    // An animation or a skin redraw runs: the canvas is not rebuilt now.
    virtual bool IsBusy() const = 0;
    // Rebuilds rect of the canvas from the backdrop and the control
    // surfaces over it, and shows it; nothing while busy.
    virtual void RebuildNow(const RectF& rect) = 0;
    // Non-square frame: controls drawn straight on the host round their
    // corners by default.
    virtual bool RoundedFrame() const = 0;
    virtual COLORREF BackColor() const = 0;
    // The skin image drawn under the controls, or 0 for a plain colour.
    virtual GpImage* SkinImage() const = 0;
    virtual ControlHandle FocusedControl() const = 0;
    // The control whose focus came by keyboard, showing the focus cue.
    virtual ControlHandle FocusCueControl() const = 0;
    // Takes the focus away from control, without events; true when it had it.
    virtual bool DropFocus(ControlHandle control) = 0;
    // A control that dies: the host keeps no reference to it afterwards.
    virtual void ForgetControl(ControlHandle control) = 0;
    // Shows a tip for the control's rectangle.
    virtual void ShowTip(ControlHandle control, const std::wstring& text) = 0;
};

// The host attached to a window, or nullptr.
inline ControlHost* ControlHostOf(HWND window) {
    return window ? static_cast<ControlHost*>(GetPropW(window, HostProperty)) : nullptr;
}

// A frame drawn straight on a host follows the host's own frame: rounded
// unless the window is square. parent is a host window or a control;
// inside another control a frame is square.
inline bool RoundedOnHost(UINT_PTR parent) {
    HWND window = reinterpret_cast<HWND>(parent);
    const ControlHost* host = IsWindow(window) ? ControlHostOf(window) : nullptr;
    return host && host->RoundedFrame();
}

// Whether the backdrop of a host window is dark under a rectangle in host
// coordinates: nine sample points of the host's skin image (more than four
// dark), or the host's background colour when it has no skin image. A
// window without a host is never dark.
bool IsBackdropDark(HWND hostWindow, const RectF& rect);
