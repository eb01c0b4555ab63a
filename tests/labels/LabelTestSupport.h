// Shared pieces of the label and link-label tests: a host of only the
// test's controls, the ink of a surface, and a count of the paints that
// reach a control.
#pragma once

#include <windows.h>

#include <algorithm>
#include <map>

#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Label.h"

inline AttachOptions LabelHost(COLORREF backColor = 0xFFFFFF) {
    AttachOptions options;
    options.captionFlags = 0;
    options.backColor = backColor;
    return options;
}

inline int AlphaOf(ARGB c) { return static_cast<int>(c >> 24); }
inline int RedOf(ARGB c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int GreenOf(ARGB c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(ARGB c) { return static_cast<int>(c & 0xFF); }

// The bounding box of the pixels whose alpha exceeds a threshold; width 0
// when there are none.
struct Ink {
    int left = 0, top = 0, right = -1, bottom = -1;
    int width() const { return right - left + 1; }
    int height() const { return bottom - top + 1; }
};
inline Ink InkOf(const Control& control, int threshold = 60) {
    Ink box{1 << 20, 1 << 20, -1, -1};
    const int width = static_cast<int>(control.bounds.Width);
    const int height = static_cast<int>(control.bounds.Height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (AlphaOf(SurfacePixel(control, x, y)) <= threshold) continue;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x);
            box.bottom = std::max(box.bottom, y);
        }
    }
    return box.right < 0 ? Ink{} : box;
}

// Counts the paint events each control receives through Dispatch, which
// is where every Redraw ends.
inline std::map<ControlHandle, int>& LabelPaintCounts() {
    static std::map<ControlHandle, int> counts;
    return counts;
}
inline void CountLabelPaint(ControlHandle, ControlHandle control, UINT, WPARAM, LPARAM) {
    ++LabelPaintCounts()[control];
}
inline void StartCountingPaints(Control& control) {
    LabelPaintCounts()[control.handle] = 0;
    control.BindEvent(EventPaint, &CountLabelPaint);
}
inline int PaintsOf(const Control& control) { return LabelPaintCounts()[control.handle]; }

// Pumps until a condition holds or about three seconds have passed.
template <class Condition>
bool PumpUntil(Condition condition, DWORD limit = 3000) {
    DWORD start = GetTickCount();
    while (!condition()) {
        if (GetTickCount() - start > limit) return false;
        PumpFor(10);
    }
    return true;
}
