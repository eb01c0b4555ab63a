// Show and hide animations of a host window.
//
// Both run synchronously on the window's thread: each frame is blended
// from the finished canvas into a temporary surface (AnimationFrames.cpp)
// and pushed to the layered window, then the thread sleeps a little and
// dispatches whatever messages wait. The host is busy meanwhile, so input
// that arrives through those pumps is dropped. A window that is not layered
// is made layered for the animation; the show gives that back at its end,
// the close handling after the window is hidden.
//
//   Show kinds: 1 fade in, 7 grow from a 10 % inset, 3 / 4 / 5 wipe from
//   the left / right / top, 2, 6 and any other value wipe from the bottom.
//   Hide kinds: 1 fade out, 2 pulse then shrink, 7 shrink by up to 10 %,
//   3 / 4 / 5 wipe away keeping the right / left / bottom part, 6 and any
//   other value keeping the top part. 0 is no animation either way.
#include <algorithm>
#include <vector>

#include "toolkit/controls/Painting.h"
#include "toolkit/host/AnimationFrames.h"
#include "toolkit/host/Composition.h"
#include "toolkit/host/HostWindow.h"

namespace {

constexpr int ShowFrames = 10;
constexpr int ShowAlphaStep = 255 / ShowFrames;  // 25: the last blended frame is 225
constexpr int HideFrames = 15;
constexpr int HideAlphaStep = 17;  // 15 × 17 = 255: the last frame is clear
constexpr int PulseFrames = 20;

// Windows whose hide animation is running. A close that one of its pumps
// dispatches is the same close again and is not started a second time.
std::vector<HWND> hidingWindows;

// Sleeps, then dispatches every message waiting for this thread. A quit
// request is put back for the loop that owns it.
void Pump(int milliseconds) {
    if (milliseconds > 0) Sleep(static_cast<DWORD>(milliseconds));
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(message.wParam));
            break;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// The window of an animation and its host, as long as both last: a pumped
// message may destroy the window or detach the host.
class AnimatedWindow {
public:
    AnimatedWindow(HWND window, HDC canvas)
        : window_(window), host_(HostFromWindow(window)), canvas_(canvas) {
        RECT rect{};
        GetWindowRect(window, &rect);
        width = rect.right - rect.left;
        height = rect.bottom - rect.top;
    }

    bool Alive() const { return IsWindow(window_) && HostFromWindow(window_) == host_; }
    // A resize during the animation rebuilds the host's canvas: always
    // blend from the current one.
    HDC Canvas() const { return host_ ? (Alive() ? host_->canvasDC : nullptr) : canvas_; }
    void SetBusy(int value) const {
        if (!host_ || !Alive()) return;
        host_->busy = value;
        host_->animating = value != 0;
    }

    int width = 0;
    int height = 0;

private:
    HWND window_;
    HostWindow* host_;
    HDC canvas_;
};

LONG_PTR ExtendedStyle(HWND window) { return GetWindowLongPtrW(window, GWL_EXSTYLE); }

void SetLayered(HWND window, bool layered) {
    const LONG_PTR style = ExtendedStyle(window);
    const LONG_PTR wanted =
        layered ? (style | WS_EX_LAYERED) : (style & ~static_cast<LONG_PTR>(WS_EX_LAYERED));
    if (wanted != style) SetWindowLongPtrW(window, GWL_EXSTYLE, wanted);
}

}  // namespace

void ShowAnimation(HWND window, HDC canvas, int windowAlpha, int kind, int blur, int frameStyle,
                   int duration) {
    if (kind == AnimationNone) {
        ShowWindow(window, SW_SHOWNORMAL);
        return;
    }
    AnimatedWindow animated(window, canvas);
    const int w = animated.width, h = animated.height;
    const bool plain = windowAlpha == -1;
    if (plain) {
        SetLayered(window, true);
        const int inset = IsZoomed(window) ? 5 : 6;
        const int corner = frameStyle == FrameSquare ? 0 : 5;
        // The system owns the region once it is set.
        SetWindowRgn(window,
                     CreateRoundRectRgn(inset, inset, w - inset + 1, h - inset + 1, corner, corner),
                     TRUE);
    }
    animated.SetBusy(1);
    {
        FrameSurface frame(window, w, h);
        frame.Clear();
        frame.Push();  // fully transparent: nothing shows yet
        ShowWindow(window, SW_SHOWNORMAL);
        if (blur) EnableBlurBehind(window, 0, 0, 0, 0, 0, frameStyle, windowAlpha);

        const int pause = std::max(duration, 0) / ShowFrames;
        const int dx = static_cast<int>(w * 0.1 / ShowFrames);
        const int dy = static_cast<int>(h * 0.1 / ShowFrames);
        const int step = (WipesAcross(kind) ? w : h) / ShowFrames;
        for (int i = 1; i <= ShowFrames && animated.Alive(); ++i) {
            const int alpha = ShowAlphaStep * (i - 1);
            frame.Clear();
            if (kind == AnimationFade) {
                frame.BlendInPlace(animated.Canvas(), 0, 0, w, h, alpha);
            } else if (kind == AnimationZoom) {
                const int x = dx * (ShowFrames - i), y = dy * (ShowFrames - i);
                frame.BlendStretched(animated.Canvas(), x, y, w - 2 * x, h - 2 * y, alpha);
            } else {
                frame.WipeIn(animated.Canvas(), kind, step * (i - 1), alpha);
            }
            frame.Push();
            Pump(kind == AnimationZoom ? ShowFrames + 1 - i : pause);
        }
        if (animated.Alive()) {
            frame.Clear();
            frame.BlendInPlace(animated.Canvas(), 0, 0, w, h, 255);
            frame.Push();
            if (blur) EnableBlurBehind(window, 6, 6, w - 5, h - 5, 6, frameStyle, windowAlpha);
        }
    }
    if (plain && IsWindow(window)) SetLayered(window, false);
    animated.SetBusy(0);
}

void HideAnimation(HWND window, HDC canvas, int windowAlpha, int kind, int blur, int frameStyle) {
    if (kind == AnimationNone) return;
    AnimatedWindow animated(window, canvas);
    const int w = animated.width, h = animated.height;
    hidingWindows.push_back(window);
    {
        FrameSurface frame(window, w, h);
        frame.Clear();
        frame.BlendInPlace(animated.Canvas(), 0, 0, w, h, 255);
        if (windowAlpha == -1) SetLayered(window, true);
        animated.SetBusy(1);
        frame.Push();
        if (blur && (kind == AnimationFade || kind == AnimationPulse || kind == AnimationZoom))
            EnableBlurBehind(window, 0, 0, 0, 0, 0, frameStyle, windowAlpha);

        if (kind == AnimationFade) {
            for (int i = 1; i <= HideFrames && animated.Alive(); ++i) {
                frame.Clear();
                frame.BlendInPlace(animated.Canvas(), 0, 0, w, h, 255 - HideAlphaStep * i);
                frame.Push();
                Pump(10);
            }
        } else if (kind == AnimationPulse) {
            // Three frames grow the image by 1.5 pixels each, centred; from
            // then on it shrinks by 2 pixels a frame from 5 pixels beyond
            // every side.
            int shrink = 0;
            for (int i = 1; i <= PulseFrames && animated.Alive(); ++i) {
                const double grow = 1.5 * i;
                int x, y, width, height;
                if (grow - 5 <= 1e-7) {
                    x = static_cast<int>(-grow / 2);
                    y = x;
                    width = static_cast<int>(w + grow);
                    height = static_cast<int>(h + grow);
                } else {
                    shrink += 2;
                    x = y = shrink / 2 - 5;
                    width = w + 10 - shrink;
                    height = h + 10 - shrink;
                }
                frame.Clear();
                frame.BlendStretched(animated.Canvas(), x, y, width, height, 255 - 12 * i);
                frame.Push();
                Pump(std::max(16 - i, 10));
            }
        } else if (kind == AnimationZoom) {
            const int dx = static_cast<int>(w * 0.1 / HideFrames);
            const int dy = static_cast<int>(h * 0.1 / HideFrames);
            for (int i = 1; i <= HideFrames && animated.Alive(); ++i) {
                const int x = dx * (i - 1), y = dy * (i - 1);
                frame.Clear();
                frame.BlendStretched(animated.Canvas(), x, y, w - 2 * x, h - 2 * y,
                                     255 - HideAlphaStep * i);
                frame.Push();
                Pump(13 - i > 0 ? 13 - i : 1);
            }
        } else {
            const int step = (WipesAcross(kind) ? w : h) / HideFrames;
            for (int i = 1; i <= HideFrames && animated.Alive(); ++i) {
                frame.Clear();
                frame.WipeOut(animated.Canvas(), kind, i * step, 255 - HideAlphaStep * i, blur != 0,
                              frameStyle);
                Pump(8);
            }
        }
        if (animated.Alive()) {
            frame.Clear();
            frame.Push();  // fully transparent until the window is hidden
        }
    }
    hidingWindows.erase(std::remove(hidingWindows.begin(), hidingWindows.end(), window),
                        hidingWindows.end());
    animated.SetBusy(0);
}

bool HideAnimationRunning(HWND window) {
    return std::find(hidingWindows.begin(), hidingWindows.end(), window) != hidingWindows.end();
}

int HostWindow::Show(int animation, std::optional<int> duration) {
    if (!window) return 0;
    const HWND target = window;
    Pump(0);
    if (!IsWindow(target) || HostFromWindow(target) != this) return 0;
    if (animation != AnimationNone) {
        ShowAnimation(target, canvasDC, windowAlpha, animation, blurBehind, frameStyle,
                      duration.value_or(200));
        if (!IsWindow(target) || HostFromWindow(target) != this) return 0;
        Present();
        return RedrawWindow(target, nullptr, nullptr,
                            RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    if (blurBehind) {
        RECT rect{};
        GetWindowRect(target, &rect);
        EnableBlurBehind(target, 6, 6, rect.right - rect.left - 5, rect.bottom - rect.top - 5, 6,
                         frameStyle, windowAlpha);
    }
    return ShowWindow(target, SW_SHOWNORMAL);
}

void HostWindow::OnClose() {
    const HWND target = window;
    const int kind = hideAnimation;
    HideAnimation(target, canvasDC, windowAlpha, kind, blurBehind, frameStyle);
    ShowWindow(target, SW_HIDE);
    if (kind == AnimationNone || !IsWindow(target) || HostFromWindow(target) != this) return;
    // The window is usually destroyed next. When it is kept, it must look
    // as before once it is shown again, not stay transparent: a plain
    // window gives up its layering, a layered one gets its canvas back
    // while it is hidden.
    if (windowAlpha == -1)
        SetLayered(target, false);
    else
        PushCanvas(*this);
}
