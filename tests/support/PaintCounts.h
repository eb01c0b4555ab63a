// Counting the paint events each control receives through Dispatch, which
// is where every Redraw ends.
#pragma once

#include <map>

#include "toolkit/controls/Control.h"

inline std::map<ControlHandle, int>& PaintCounts() {
    static std::map<ControlHandle, int> counts;
    return counts;
}
inline void CountPaint(ControlHandle, ControlHandle control, UINT, WPARAM, LPARAM) {
    ++PaintCounts()[control];
}
// Starts counting from zero; binds the control's paint event.
inline void StartCountingPaints(Control& control) {
    PaintCounts()[control.handle] = 0;
    control.BindEvent(EventPaint, &CountPaint);
}
inline int PaintsOf(const Control& control) { return PaintCounts()[control.handle]; }
