// Shared pieces of the text-control and button tests: hosts without
// caption controls, pixels read back from the host's canvas, the ink of a
// surface, and input delivered to the host window as real messages (with
// the pixel, channel and pumping helpers of tests/support).
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "support/CanvasPixels.h"
#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Painting.h"

// A host of only the test's controls: no caption, layered, the given
// frame style and background colour.
inline AttachOptions BareHost(COLORREF backColor = 0xFFFFFF, int frameStyle = 7) {
    AttachOptions options = CaptionlessHost(backColor);
    options.windowAlpha = 255;
    options.frameStyle = frameStyle;
    return options;
}

// Text and button faces count as ink where their alpha exceeds 40, unless
// a test says otherwise.
inline InkBox InkOf(const Control& control, int threshold = 40) {
    return InkAbove(control, threshold);
}

// Real input as the system delivers it to the window.
inline void MouseMessage(HWND window, UINT message, int x, int y, WPARAM keys = 0) {
    SendMessageW(window, message, keys, MAKELPARAM(x, y));
}

inline UINT MnemonicOf(const HostWindow& host, ControlHandle control) {
    for (const MnemonicRecord& record : host.mnemonics)
        if (record.control == control) return record.key;
    return 0;
}
