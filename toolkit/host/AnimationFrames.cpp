#include "toolkit/host/AnimationFrames.h"

#include <algorithm>
#include <cstring>

#include "toolkit/controls/Painting.h"
#include "toolkit/host/Composition.h"
#include "toolkit/host/HostWindow.h"

namespace {

// Soft edges are this many lines deep.
constexpr int SoftEdge = 100;

BLENDFUNCTION ConstantAlpha(int alpha) {
    // No per-pixel source alpha: all four channels of the premultiplied
    // canvas are scaled alike, so the result stays premultiplied.
    return BLENDFUNCTION{AC_SRC_OVER, 0, static_cast<BYTE>(std::clamp(alpha, 0, 255)), 0};
}

}  // namespace

FrameSurface::FrameSurface(HWND window, int width, int height)
    : window_(window),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      surface_(std::max(width, 1), std::max(height, 1), false) {}

void FrameSurface::Clear() {
    GdiFlush();
    if (surface_.bits())
        std::memset(surface_.bits(), 0,
                    static_cast<size_t>(surface_.width()) * surface_.height() * 4);
}

void FrameSurface::BlendInPlace(HDC canvas, int x, int y, int w, int h, int alpha) {
    // Clipped to the surface: a source outside the canvas fails the blend.
    const int left = std::max(x, 0), top = std::max(y, 0);
    const int right = std::min(x + w, width_), bottom = std::min(y + h, height_);
    if (!canvas || !dc() || alpha <= 0 || right <= left || bottom <= top) return;
    GdiAlphaBlend(dc(), left, top, right - left, bottom - top, canvas, left, top, right - left,
                  bottom - top, ConstantAlpha(alpha));
}

void FrameSurface::BlendStretched(HDC canvas, int x, int y, int w, int h, int alpha) {
    if (!canvas || !dc() || alpha <= 0 || w <= 0 || h <= 0 || !width_ || !height_) return;
    GdiAlphaBlend(dc(), x, y, w, h, canvas, 0, 0, width_, height_, ConstantAlpha(alpha));
}

void FrameSurface::Push() {
    if (!dc()) return;
    PushLayered(window_, SizeRecord{width_, height_}, dc());
}

void FrameSurface::BlendLine(HDC canvas, bool across, int at, int alpha) {
    if (across)
        BlendInPlace(canvas, at, 0, 1, height_, alpha);
    else
        BlendInPlace(canvas, 0, at, width_, 1, alpha);
}

void FrameSurface::WipeIn(HDC canvas, int kind, int revealed, int alpha) {
    const int w = width_, h = height_, s = revealed;
    switch (kind) {
    case AnimationWipeLeft: BlendInPlace(canvas, 0, 0, s, h, alpha); break;
    case AnimationWipeRight: BlendInPlace(canvas, w - s, 0, s, h, alpha); break;
    case AnimationWipeTop: BlendInPlace(canvas, 0, 0, w, s, alpha); break;
    default: BlendInPlace(canvas, 0, h - s, w, s, alpha); break;
    }
    // The edge starts on the first hidden line, whichever side the wipe
    // comes from, and loses a hundredth of the alpha per line.
    for (int j = 1; j <= SoftEdge; ++j) {
        const int line = s + j - 1;
        const int lineAlpha = alpha * (SoftEdge + 1 - j) / SoftEdge;
        switch (kind) {
        case AnimationWipeLeft: BlendLine(canvas, true, line, lineAlpha); break;
        case AnimationWipeRight: BlendLine(canvas, true, w - 1 - line, lineAlpha); break;
        case AnimationWipeTop: BlendLine(canvas, false, line, lineAlpha); break;
        default: BlendLine(canvas, false, h - 1 - line, lineAlpha); break;
        }
    }
}

void FrameSurface::WipeOut(HDC canvas, int kind, int offset, int alpha, bool blur,
                           int frameStyle) {
    const int w = width_, h = height_, o = offset;
    if (blur) {
        // The blur stays under the kept part, short of its soft edge.
        switch (kind) {
        case AnimationWipeLeft:
            EnableBlurBehind(window_, std::min(w - 5, o + SoftEdge), 6, w - 5, h - 5, 6,
                             frameStyle, alpha);
            break;
        case AnimationWipeRight: {
            const int right = w - o - SoftEdge;
            EnableBlurBehind(window_, 6, 6, right > 5 ? right : 6, h - 5, 6, frameStyle, alpha);
            break;
        }
        case AnimationWipeTop:
            EnableBlurBehind(window_, 6, std::min(h - 5, o + SoftEdge), w - 5, h - 5, 6,
                             frameStyle, alpha);
            break;
        default: {
            const int bottom = h - o - SoftEdge;
            EnableBlurBehind(window_, 6, 6, w - 5, bottom > 5 ? bottom : 6, 6, frameStyle, alpha);
            break;
        }
        }
    }

    // Line j = 1 is the far end of the kept part, line count the one next to
    // the gone side. All but the last 100 lines keep the frame's alpha; they
    // are blended as one block, which gives the same pixels.
    const int count = (WipesAcross(kind) ? w : h) - o;
    const int solid = std::max(0, count - SoftEdge - 1);
    switch (kind) {
    case AnimationWipeLeft: BlendInPlace(canvas, w - solid, 0, solid, h, alpha); break;
    case AnimationWipeRight: BlendInPlace(canvas, 0, 0, solid, h, alpha); break;
    case AnimationWipeTop: BlendInPlace(canvas, 0, h - solid, w, solid, alpha); break;
    default: BlendInPlace(canvas, 0, 0, w, solid, alpha); break;
    }
    for (int j = solid + 1; j <= count; ++j) {
        const int lineAlpha = alpha * (count - j) / SoftEdge;
        switch (kind) {
        case AnimationWipeLeft: BlendLine(canvas, true, w - j, lineAlpha); break;
        case AnimationWipeRight: BlendLine(canvas, true, j - 1, lineAlpha); break;
        case AnimationWipeTop: BlendLine(canvas, false, h - j, lineAlpha); break;
        default: BlendLine(canvas, false, j - 1, lineAlpha); break;
        }
    }
    Push();
}
