// What a layered window shows on the screen once the redraw queue pushed
// only the rectangles it rebuilt: read back from the screen DC and
// compared with the canvas and with the same window pushed whole, for a
// button's hover (its fading transition), a label's new text and a
// window's fade-in; the union of a burst as one dirty rectangle; whole
// pushes after a skin redraw; and the whole push on a system without
// dirty-rectangle pushes.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "painting/PaintingSupport.h"
#include "toolkit/base/Toolkit.h"
#include "toolkit/controls/Button.h"
#include "toolkit/controls/Label.h"
#include "toolkit/host/AnimationFrames.h"

namespace {

// The window's pixels as the screen shows them (0x00RRGGBB), row by row.
std::vector<DWORD> ScreenPicture(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    std::vector<DWORD> pixels(static_cast<const DWORD*>(bits),
                              static_cast<const DWORD*>(bits) + static_cast<size_t>(width) * height);
    for (DWORD& pixel : pixels) pixel &= 0x00FFFFFF;
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

// The opaque pixels of the canvas that the screen shows otherwise.
int CanvasMismatches(const HostWindow& host, const std::vector<DWORD>& screen) {
    GdiFlush();
    DIBSECTION section{};
    if (!GetObjectW(host.canvasBitmap, sizeof(section), &section) || !section.dsBm.bmBits)
        return -1;
    const int width = section.dsBm.bmWidth, height = section.dsBm.bmHeight;
    if (static_cast<size_t>(width) * height != screen.size()) return -1;
    const auto* canvas = static_cast<const DWORD*>(section.dsBm.bmBits);
    int mismatches = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const DWORD pixel = canvas[(height - 1 - y) * width + x];  // bottom-up
            if ((pixel >> 24) == 0xFF &&
                (pixel & 0x00FFFFFF) != screen[static_cast<size_t>(y) * width + x])
                ++mismatches;
        }
    return mismatches;
}

bool Settled(const Control& control) {
    return control.transitionFrames == 0 || control.transitionStep == control.transitionFrames;
}

// A shown layered window of a button and a label on an opaque skin, the
// screen showing its canvas.
class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() : window(320, 200, WS_POPUP, PlainOptions(255, 0, 0x3A6EA5)) {
        SetWindowPos(window.window, HWND_TOPMOST, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        ShowWindow(window.window, SW_SHOWNOACTIVATE);
        button.Create(window.parent(), 30, 40, 100, 30, WideToAnsi(L"悬停"));
        label.Create(window.parent(), 30, 110, 220, 30, WideToAnsi(L"字体状态：未下载"),
                     LabelOptions{});
        PumpMessages();
        window.host.Present();
        WaitForCanvasOnScreen();
    }

    // Waits until the screen shows every opaque pixel of the canvas, and
    // the transitions have ended; the picture it saw.
    std::vector<DWORD> WaitForCanvasOnScreen() {
        std::vector<DWORD> picture;
        PumpUntil(
            [&] {
                picture = ScreenPicture(window.window);
                return Settled(button) && CanvasMismatches(window.host, picture) == 0;
            },
            5000);
        return picture;
    }

    // After action: the queue's push used a dirty rectangle, the screen
    // changed and shows the canvas, and pushing the whole canvas leaves
    // every pixel of it as it is.
    void ExpectSamePictureAsAWholePush(const std::function<void()>& action) {
        const std::vector<DWORD> before = ScreenPicture(window.window);
        LayeredPushCounter pushes;
        action();
        const std::vector<DWORD> dirty = WaitForCanvasOnScreen();
        EXPECT_GE(pushes.dirtyCount(), 1);
        EXPECT_EQ(0, CanvasMismatches(window.host, dirty));
        EXPECT_NE(before, dirty) << "the action changed nothing on the screen";

        PushCanvas(window.host);
        std::vector<DWORD> whole;
        PumpUntil([&] { return (whole = ScreenPicture(window.window)) == dirty; }, 2000);
        EXPECT_EQ(dirty, whole);
    }

    TestWindow window;
    Button button;
    Label label;
};

TEST_F(ScreenTest, HoverShowsTheSamePictureAsAWholePush) {
    ExpectSamePictureAsAWholePush(
        [&] { SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(80, 55)); });
}

TEST_F(ScreenTest, TextChangeShowsTheSamePictureAsAWholePush) {
    ExpectSamePictureAsAWholePush([&] {
        label.Text(WideToAnsi(L"字体状态：已下载"));
        PumpMessages();
    });
}

// A fade-in to a new skin colour, with a label's text changed while it
// runs: when it ends the screen shows the new skin and the new text, the
// same picture as composing the whole window anew and pushing it whole.
TEST_F(ScreenTest, AFadeInShowsTheSamePictureAsAWholeRedraw) {
    const std::vector<DWORD> before = ScreenPicture(window.window);
    window.host.RedrawSkin(nullptr, 0, 0x8B3A3A, PresentFadeIn);
    ASSERT_TRUE(window.host.busy) << "the fade runs on its timer";
    label.Text(WideToAnsi(L"字体状态：已下载"));
    PumpUntil([&] { return !window.host.busy; }, 5000);
    ASSERT_FALSE(window.host.busy) << "the fade never ended";
    const std::vector<DWORD> faded = WaitForCanvasOnScreen();
    EXPECT_NE(before, faded);

    window.host.RedrawSkin(nullptr, 0, 0x8B3A3A, PresentNow);
    std::vector<DWORD> redrawn;
    PumpUntil([&] { return (redrawn = ScreenPicture(window.window)) == faded; }, 2000);
    EXPECT_EQ(faded, redrawn);
}

// The same for a show animation: the label's text changes while the
// animation pumps messages (a thread timer fires there).
Label* labelToChange = nullptr;
void CALLBACK ChangeLabelText(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    if (labelToChange) labelToChange->Text(WideToAnsi(L"字体状态：已下载"));
}

TEST_F(ScreenTest, AShowAnimationShowsTheSamePictureAsAWholeRedraw) {
    ShowWindow(window.window, SW_HIDE);
    labelToChange = &label;
    SetTimer(nullptr, 0, 1, &ChangeLabelText);
    window.host.Show(AnimationFade, 300);
    labelToChange = nullptr;
    const std::vector<DWORD> shown = WaitForCanvasOnScreen();

    window.host.RedrawSkin(nullptr, 0, std::nullopt, PresentNow);
    std::vector<DWORD> redrawn;
    PumpUntil([&] { return (redrawn = ScreenPicture(window.window)) == shown; }, 2000);
    EXPECT_EQ(shown, redrawn);
    EXPECT_EQ(L"字体状态：已下载", label.text) << "the timer never fired";
}

TEST_F(ScreenTest, ABurstPushesOnceWithTheUnionOfItsRectangles) {
    LayeredPushCounter pushes;
    label.Invalidate();
    button.Invalidate();
    PumpMessages();
    ASSERT_EQ(1, pushes.count());
    ASSERT_EQ(1, pushes.dirtyCount());
    const RECT dirty = pushes.lastDirty();
    EXPECT_EQ(30, dirty.left);
    EXPECT_EQ(40, dirty.top);
    EXPECT_LE(130, dirty.right);
    EXPECT_LE(140, dirty.bottom);
    EXPECT_GE(320, dirty.right);
    EXPECT_GE(200, dirty.bottom);
    EXPECT_EQ(0, CanvasMismatches(window.host, WaitForCanvasOnScreen()));
}

TEST_F(ScreenTest, TheFirstPushAfterASkinRedrawIsWhole) {
    LayeredPushCounter pushes;
    window.host.RedrawSkin(nullptr, 0, 0x8B3A3A, PresentLater);
    EXPECT_EQ(0, pushes.count());
    button.Invalidate();
    PumpMessages();
    EXPECT_EQ(1, pushes.count());
    EXPECT_EQ(0, pushes.dirtyCount());
    EXPECT_EQ(0, CanvasMismatches(window.host, WaitForCanvasOnScreen()));

    button.Invalidate();
    PumpMessages();
    EXPECT_EQ(2, pushes.count());
    EXPECT_EQ(1, pushes.dirtyCount());
}

TEST_F(ScreenTest, WithoutDirtyRectanglePushesTheCanvasIsPushedWhole) {
    const LayeredWindowUpdateIndirect kept = layeredWindowUpdateIndirect;
    layeredWindowUpdateIndirect = nullptr;  // a system before Vista
    {
        LayeredPushCounter pushes;
        label.Text(WideToAnsi(L"字体状态：已下载"));
        PumpMessages();
        EXPECT_EQ(1, pushes.count());
        EXPECT_EQ(0, pushes.dirtyCount());
        EXPECT_EQ(0, CanvasMismatches(window.host, WaitForCanvasOnScreen()));
    }
    layeredWindowUpdateIndirect = kept;
}

}  // namespace
