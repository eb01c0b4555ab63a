// The frames of the show and hide animations: a temporary surface of the
// window's size into which each frame is blended from the finished canvas
// with a constant opacity, and the wipe frames with their soft edges.
//
// The animations themselves (HostAnimation.cpp) decide which frame comes
// when; this piece only knows how one frame looks. Every frame is built on
// a surface cleared to transparent black, so a blend at opacity a leaves
// the canvas's premultiplied pixels scaled by a / 255, which is exactly
// what UpdateLayeredWindow expects.
#pragma once

#include "toolkit/base/GdipHandles.h"

// Animation kinds of Show and of the hide animation on WM_CLOSE. Any value
// other than 1..5 and 7 is the wipe from (or toward) the bottom.
enum AnimationKind : int {
    AnimationNone = 0,
    AnimationFade = 1,
    AnimationPulse = 2,  // hide: pulse then shrink; show: as the bottom wipe
    AnimationWipeLeft = 3,
    AnimationWipeRight = 4,
    AnimationWipeTop = 5,
    AnimationWipeBottom = 6,
    AnimationZoom = 7,
};

// Whether a wipe runs along the width (kinds 3 and 4) or the height.
inline bool WipesAcross(int kind) {
    return kind == AnimationWipeLeft || kind == AnimationWipeRight;
}

class FrameSurface {
public:
    FrameSurface(HWND window, int width, int height);
    FrameSurface(const FrameSurface&) = delete;
    FrameSurface& operator=(const FrameSurface&) = delete;

    HDC dc() const { return surface_.dc(); }
    int width() const { return width_; }
    int height() const { return height_; }

    // Every pixel transparent black.
    void Clear();
    // The canvas rectangle (x, y, w, h) blended at the same place.
    void BlendInPlace(HDC canvas, int x, int y, int w, int h, int alpha);
    // The whole canvas stretched into the rectangle (x, y, w, h), which may
    // reach beyond the surface.
    void BlendStretched(HDC canvas, int x, int y, int w, int h, int alpha);
    // UpdateLayeredWindow of the whole surface.
    void Push();

    // Wipe-in of the show animations: revealed lines at full alpha, then a
    // soft edge of 100 lines fading out into the hidden part.
    void WipeIn(HDC canvas, int kind, int revealed, int alpha);
    // Wipe-out of the hide animations: the part that is kept after offset
    // lines have gone, its last 100 lines fading toward the gone side. The
    // blur-behind follows the kept part. Pushes by itself.
    void WipeOut(HDC canvas, int kind, int offset, int alpha, bool blur, int frameStyle);

private:
    // One line of the canvas at the same place: a column when across is
    // set, a row otherwise. Lines outside the surface are skipped.
    void BlendLine(HDC canvas, bool across, int at, int alpha);

    HWND window_;
    int width_;
    int height_;
    DibSurface surface_;
};
