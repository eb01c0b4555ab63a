/*
 * Decides whether a host window's backdrop is dark beneath a rectangle.
 */
#include "toolkit/controls/ControlHost.h"

#include "toolkit/base/Primitives.h"

bool IsBackdropDark(HWND hostWindow, const RectF& rect) {
    const ControlHost* host = ControlHostOf(hostWindow);
    return host && IsSkinDark(host->SkinImage(), host->BackColor(), rect);
}
