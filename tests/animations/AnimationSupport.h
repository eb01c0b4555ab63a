// Helpers of the animation tests: every frame an animation pushes to a
// layered window, caught on its way to UpdateLayeredWindow together with
// the window's state at that moment, and a canvas painted to order.
#pragma once

#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include "painting/PaintingSupport.h"
#include "support/CanvasPixels.h"
#include "toolkit/base/GdipHandles.h"

// One push: the pixels of the pushed surface (top row first, premultiplied
// 0xAARRGGBB) and what the window and its host looked like meanwhile.
struct PushedFrame {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    bool layered = false;
    bool visible = false;
    int busy = -1;  // -1: the window had no host
    DWORD at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height) return 0xDEADBEEF;
        return pixels[static_cast<size_t>(y) * width + x];
    }
    // Bounding box of the pixels that are not fully transparent, as
    // (left, top, right, bottom), right and bottom exclusive.
    RECT Visible() const {
        RECT box{width, height, 0, 0};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (at(x, y) >> 24) {
                    box.left = std::min<LONG>(box.left, x);
                    box.top = std::min<LONG>(box.top, y);
                    box.right = std::max<LONG>(box.right, x + 1);
                    box.bottom = std::max<LONG>(box.bottom, y + 1);
                }
        return box;
    }
    bool Transparent() const {
        for (DWORD pixel : pixels)
            if (pixel) return false;
        return true;
    }
};

// The frame's visible box is the given one, or a failure that shows both.
inline testing::AssertionResult VisibleIs(const PushedFrame& frame, const RECT& expected) {
    const RECT box = frame.Visible();
    if (EqualRect(&box, &expected)) return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "visible (" << box.left << ", " << box.top << ", " << box.right << ", "
           << box.bottom << "), expected (" << expected.left << ", " << expected.top << ", "
           << expected.right << ", " << expected.bottom << ")";
}

// Records every push while it lives, whole or dirty-rectangle; the pushes
// still reach the system. onPush, when set, runs after each push with the
// number of the push (0 first) - a test's way to act in mid-animation.
// With busyOnly set, only the pushes made while the window's host is busy
// (the animation's own frames) are kept.
class FrameRecorder {
public:
    explicit FrameRecorder(bool busyOnly = false)
        : busyOnly_(busyOnly),
          previous_(layeredWindowUpdate),
          previousIndirect_(layeredWindowUpdateIndirect) {
        real_ = previous_;
        realIndirect_ = previousIndirect_;
        current_ = this;
        layeredWindowUpdate = &Record;
        if (realIndirect_) layeredWindowUpdateIndirect = &RecordIndirect;
    }
    ~FrameRecorder() {
        layeredWindowUpdate = previous_;
        layeredWindowUpdateIndirect = previousIndirect_;
        current_ = nullptr;
    }
    FrameRecorder(const FrameRecorder&) = delete;
    FrameRecorder& operator=(const FrameRecorder&) = delete;

    // The pushes made while the host was busy: the animation's own frames.
    std::vector<const PushedFrame*> Busy() const {
        std::vector<const PushedFrame*> busy;
        for (const PushedFrame& frame : frames)
            if (frame.busy == 1) busy.push_back(&frame);
        return busy;
    }

    std::vector<PushedFrame> frames;
    std::function<void(int push)> onPush;

private:
    static BOOL WINAPI Record(HWND window, HDC target, POINT* position, SIZE* size, HDC source,
                              POINT* origin, COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
        BOOL result = real_(window, target, position, size, source, origin, key, blend, flags);
        Keep(window, source);
        return result;
    }
    // A dirty-rectangle push is recorded with the whole source it reads.
    static BOOL WINAPI RecordIndirect(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
        BOOL result = realIndirect_(window, info);
        if (info) Keep(window, info->hdcSrc);
        return result;
    }
    static void Keep(HWND window, HDC source) {
        if (!current_) return;
        PushedFrame frame;
        frame.pixels = DcPixels(source, frame.width, frame.height);
        frame.layered = (GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_LAYERED) != 0;
        frame.visible = IsWindowVisible(window) != FALSE;
        HostWindow* host = HostFromWindow(window);
        frame.busy = host ? host->busy : -1;
        if (current_->busyOnly_ && frame.busy != 1) return;
        current_->frames.push_back(std::move(frame));
        if (current_->onPush) current_->onPush(static_cast<int>(current_->frames.size()) - 1);
    }
    bool busyOnly_;
    LayeredWindowUpdate previous_;
    LayeredWindowUpdateIndirect previousIndirect_;
    static inline LayeredWindowUpdate real_ = nullptr;
    static inline LayeredWindowUpdateIndirect realIndirect_ = nullptr;
    static inline FrameRecorder* current_ = nullptr;
};

// Fills the whole canvas, margins included, with one opaque colour, so that
// any frame shows exactly where the canvas went and at what opacity.
inline void FillCanvas(HostWindow& host, DWORD pixel) {
    GdiFlush();
    DIBSECTION section{};
    if (!GetObjectW(host.canvasBitmap, sizeof(section), &section) || !section.dsBm.bmBits) return;
    auto* bits = static_cast<DWORD*>(section.dsBm.bmBits);
    const size_t count = static_cast<size_t>(section.dsBm.bmWidth) * section.dsBm.bmHeight;
    std::fill(bits, bits + count, pixel);
}

// The canvas blended by the platform itself into a clear surface, stretched
// into (x, y, w, h) at alpha: what a frame of that geometry must hold.
inline PushedFrame ReferenceFrame(HostWindow& host, int x, int y, int w, int h, int alpha) {
    DibSurface surface(host.size.width, host.size.height, false);
    GdiFlush();
    std::memset(surface.bits(), 0, static_cast<size_t>(surface.width()) * surface.height() * 4);
    BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), 0};
    GdiAlphaBlend(surface.dc(), x, y, w, h, host.canvasDC, 0, 0, host.size.width,
                  host.size.height, blend);
    PushedFrame frame;
    frame.pixels = DcPixels(surface.dc(), frame.width, frame.height);
    return frame;
}

// Channels of two pixels differ by at most tolerance.
inline bool NearPixel(DWORD a, DWORD b, int tolerance = 1) { return ChannelsNear(a, b, tolerance); }

// A premultiplied pixel scaled by alpha / 255, rounded.
inline DWORD ScaledPixel(DWORD pixel, int alpha) {
    DWORD result = 0;
    for (int shift = 0; shift < 32; shift += 8)
        result |= static_cast<DWORD>((((pixel >> shift) & 0xFF) * alpha + 127) / 255) << shift;
    return result;
}
