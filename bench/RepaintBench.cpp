// repaint_bench: what a repaint costs on a layered host laid out like the
// main window (580 x 474, about twenty controls), next to what the platform
// itself needs for the same result, measured in the same run:
//
//   hover frame        one frame of a 67 x 30 button's hover (the toolkit's
//                      Button, its cross-fade held half-way) rebuilt from
//                      the backdrop and pushed at once with its rectangle as
//                      the dirty rectangle; floor: one BitBlt of the
//                      rectangle plus one UpdateLayeredWindowIndirect with
//                      that rectangle as prcDirty
//   against whole push the same frame against the same frame pushed whole
//                      (UpdateLayeredWindow of the whole canvas, what a
//                      system without dirty-rectangle pushes gets)
//   queued repaint     a button's rectangle invalidated through the redraw
//                      queue: rebuilt, its push posted and made when the
//                      queue's message comes round; floor: the BitBlt and
//                      dirty-rectangle push of the button's rectangle,
//                      and both end by draining the message queue
//   control repaint    the button's own paint, its recomposition and the
//                      push; the same floor as the queued repaint
//   skin redraw        RedrawSkin with present; floor: a clear, a path fill
//                      and a copy of the whole canvas, plus the whole push
//   pushes per burst   layered-window pushes for 10 invalidations
//
// Times are medians over many rounds, in microseconds.
#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/controls/Button.h"
#include "toolkit/controls/Control.h"
#include "toolkit/controls/Painting.h"
#include "toolkit/host/Composition.h"
#include "toolkit/base/Primitives.h"
#include "toolkit/host/HostWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

// A control that paints like a skinned button: a gradient, a rounded
// border and a caption.
class BenchControl : public Control {
public:
    explicit BenchControl(std::wstring caption) : caption_(std::move(caption)) {}
    int HandleEvent(ControlHandle, UINT event, WPARAM, LPARAM) override {
        if (event != EventPaint) return -1;
        PaintContext context;
        if (!BeginSurfacePaint(*this, context)) return 0;
        RectF r = context.rect;
        FillGradient(context.graphics, r, ToArgb(0xF8F8F8, 255), ToArgb(0xD0D0D0, 255));
        DrawRoundRect(context.graphics, r, 4, ToArgb(0x808080, 255));
        if (!caption_.empty() && defaultFont) {
            GpStringFormat* format = nullptr;
            GdipCreateStringFormat(0, LANG_NEUTRAL, &format);
            OwnedStringFormat owner(format);
            GdipSetStringFormatAlign(format, StringAlignmentCenter);
            GdipSetStringFormatLineAlign(format, StringAlignmentCenter);
            OwnedBrush brush = MakeSolidBrush(ToArgb(0x202020, 255));
            GdipDrawString(context.graphics, caption_.c_str(), -1, defaultFont, &r, format,
                           brush.get());
        }
        EndSurfacePaint(*this, context);
        return 0;
    }

private:
    std::wstring caption_;
};

double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) * 1e6 / static_cast<double>(frequency.QuadPart);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

struct Timing {
    double cost;
    double floor;
    double ratio;  // median of the ratios of neighbouring rounds
};

double MedianOf(std::vector<double>& times) {
    std::nth_element(times.begin(), times.begin() + times.size() / 2, times.end());
    return times[times.size() / 2];
}

// Median times of one call of work and of each of the others, in
// microseconds, and the median ratio of work to each within a round: one
// Timing per other call. They alternate round by round, so that a change
// of load on the machine weighs on all alike.
std::vector<Timing> Measure(int rounds, const std::function<void()>& work,
                            const std::vector<std::function<void()>>& others) {
    for (int i = 0; i < rounds / 10 + 1; ++i) {  // warm up
        work();
        for (const auto& other : others) other();
    }
    std::vector<double> workTimes;
    std::vector<std::vector<double>> otherTimes(others.size()), ratios(others.size());
    for (int i = 0; i < rounds; ++i) {
        double start = Now();
        work();
        double end = Now();
        workTimes.push_back(end - start);
        for (size_t k = 0; k < others.size(); ++k) {
            start = end;
            others[k]();
            end = Now();
            otherTimes[k].push_back(end - start);
            ratios[k].push_back(workTimes.back() / otherTimes[k].back());
        }
    }
    const double cost = MedianOf(workTimes);
    std::vector<Timing> timings;
    for (size_t k = 0; k < others.size(); ++k)
        timings.push_back(Timing{cost, MedianOf(otherTimes[k]), MedianOf(ratios[k])});
    return timings;
}

int pushes = 0;
LayeredWindowUpdate realPush = nullptr;
LayeredWindowUpdateIndirect realIndirectPush = nullptr;
BOOL WINAPI CountPush(HWND window, HDC target, POINT* position, SIZE* size, HDC source,
                      POINT* origin, COLORREF key, BLENDFUNCTION* blend, DWORD flags) {
    ++pushes;
    return realPush(window, target, position, size, source, origin, key, blend, flags);
}
BOOL WINAPI CountIndirectPush(HWND window, const UPDATELAYEREDWINDOWINFO* info) {
    ++pushes;
    return realIndirectPush(window, info);
}

// A goal of 0: the row is shown for reading, with no goal of its own.
void Row(const char* name, const Timing& timing, double goal) {
    if (goal <= 0) {
        std::printf("%-22s %10.1f %10.1f %8.2fx %9s\n", name, timing.cost, timing.floor,
                    timing.ratio, "-");
        return;
    }
    std::printf("%-22s %10.1f %10.1f %8.2fx %8.2fx  %s\n", name, timing.cost, timing.floor,
                timing.ratio, goal, timing.ratio <= goal ? "ok" : "OVER");
}

}  // namespace

int main(int argc, char** argv) {
    StartToolkit();
    const int width = 580, height = 474;
    HWND window = CreateWindowExW(0, ToolkitWindowClass, L"Fontiva",
                                  WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 50, 50,
                                  width, height, nullptr, nullptr, GetModuleHandleW(nullptr),
                                  nullptr);
    HostWindow host;
    AttachOptions options;
    options.backColor = 0xECECEC;
    options.captionFlags = 0x410;
    options.windowAlpha = 255;
    host.Attach(window, options);

    // The main window's layout.
    std::vector<std::unique_ptr<BenchControl>> controls;
    auto add = [&](float x, float y, float w, float h, const wchar_t* text) {
        controls.push_back(std::make_unique<BenchControl>(text));
        controls.back()->Create(reinterpret_cast<UINT_PTR>(window), RectF(x, y, w, h), KindLabel, 1);
        return controls.back().get();
    };
    add(452, 8, 58, 20, L"反馈问题");
    add(20, 40, 535, 300, L"");
    BenchControl* button = nullptr;
    Button hoverButton;  // the fourth: the toolkit's own button, for its hover
    for (int n = 1; n <= 8; ++n) {
        if (n == 4) {
            hoverButton.Create(reinterpret_cast<UINT_PTR>(window), 20 + 67 * (n - 1), 345, 67, 30,
                               WideToAnsi(L"字体"));
            continue;
        }
        BenchControl* b = add(20.0f + 67 * (n - 1), 345, 67, 30, L"字体");
        if (n == 3) button = b;
    }
    add(16, 381, 115, 80, L"");
    add(135, 381, 180, 80, L"");
    add(320, 381, 235, 80, L"");
    add(160, 392, 128, 40, L"一键修改");
    add(140, 434, 161, 25, L"若修改失败，请点击反馈按钮");
    add(20, 387, 107, 25, L"字体状态：");
    add(20, 408, 107, 25, L"- 未下载 -");
    add(20, 428, 107, 25, L"字体大小： N/A M");
    add(320, 440, 235, 20, L"注意：美化完毕游戏后务必先进自定义测试");
    add(328, 400, 223, 40, L"温馨提示：若发现漂亮的字体都可以在官方分享");
    ShowWindow(window, SW_SHOWNOACTIVATE);
    Pump();

    const RectF rect = button->bounds;
    const int rounds = 400;
    SIZE extent{width, height};
    POINT origin{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    auto pushCanvas = [&] {
        UpdateLayeredWindow(window, nullptr, nullptr, &extent, host.canvasDC, &origin, 0, &blend,
                            ULW_ALPHA);
    };

    if (!layeredWindowUpdateIndirect) {
        std::printf("repaint_bench: this system has no UpdateLayeredWindowIndirect\n");
        return 1;
    }
    // One BitBlt of a rectangle and one push with it as the dirty
    // rectangle: the least the platform does to show a changed rectangle.
    auto floorFor = [&](const RectF& r) {
        const RECT dirty{static_cast<LONG>(r.X), static_cast<LONG>(r.Y),
                         static_cast<LONG>(r.X + r.Width), static_cast<LONG>(r.Y + r.Height)};
        auto push = std::make_shared<DirtyRectanglePush>(host.canvasDC, extent, dirty);
        return [&, dirty, push] {
            BitBlt(host.canvasDC, dirty.left, dirty.top, dirty.right - dirty.left,
                   dirty.bottom - dirty.top, host.backdrop.dc(), dirty.left, dirty.top, SRCCOPY);
            layeredWindowUpdateIndirect(window, &push->info);
        };
    };
    // The queued rows end by draining the message queue, whose last, empty
    // look costs some 120 microseconds under Wine: their floor ends the same
    // way, as any program's loop does after the message that showed a change.
    const std::function<void()> rectangleFloor = [paint = floorFor(rect)] {
        paint();
        Pump();
    };
    // The same work pushed whole: what every repaint cost before the
    // dirty-rectangle push, and still costs without it.
    const LayeredWindowUpdateIndirect indirect = layeredWindowUpdateIndirect;
    auto pushedWhole = [&](const std::function<void()>& work) {
        return [&, work] {
            layeredWindowUpdateIndirect = nullptr;
            work();
            layeredWindowUpdateIndirect = indirect;
        };
    };

    // A hover: the button's change of state runs as a cross-fade of a few
    // frames, each rebuilt and pushed at once. The mouse comes onto the
    // button, and its transition is held half-way, so every round draws
    // the same frame.
    const RectF hover = hoverButton.bounds;
    SendMessageW(window, WM_MOUSEMOVE, 0,
                 MAKELPARAM(static_cast<int>(hover.X + hover.Width / 2),
                            static_cast<int>(hover.Y + hover.Height / 2)));
    KillTimer(window, hoverButton.handle + 1);
    if (!hoverButton.transitionSnapshot || hoverButton.transitionFrames < 2) {
        std::printf("repaint_bench: the button's hover started no cross-fade\n");
        return 1;
    }
    hoverButton.transitionStep = hoverButton.transitionFrames / 2;
    auto hoverFrame = [&] { host.RebuildNow(hover); };
    // The floor and the whole push take turns with the frame in rounds of
    // their own: a whole push leaves the X server busy with the whole
    // picture after the call returns, and whatever comes next pays for it.
    // Against the whole push the frame still comes after one, which only
    // weighs against the frame.
    const Timing hoverAgainstFloor = Measure(rounds, hoverFrame, {floorFor(hover)})[0];
    const Timing hoverAgainstWhole = Measure(rounds, hoverFrame, {pushedWhole(hoverFrame)})[0];

    // A rectangle invalidated through the redraw queue (a label's new
    // text): rebuilt at once, its push posted and made once per burst.
    auto queuedRepaint = [&] {
        host.QueueRepaint(rect, RepaintQueued);
        Pump();  // the queue's single push for the burst
    };
    const Timing queued = Measure(rounds, queuedRepaint, {rectangleFloor})[0];
    const Timing control = Measure(
        rounds,
        [&] {
            button->Redraw();
            Pump();
        },
        {rectangleFloor})[0];

    OwnedPath path = RoundRectPath(RectF(5, 5, width - 10.0f, height - 10.0f), 4);
    OwnedBrush fill = MakeSolidBrush(0xFFECECEC);
    const Timing skin = Measure(
        rounds / 4, [&] { host.RedrawSkin(nullptr, 0, std::nullopt, 0, true); },
        {[&] {
            GdipGraphicsClear(host.canvasGraphics, 0);
            GdipFillPath(host.canvasGraphics, fill.get(), path.get());
            BitBlt(host.backdrop.dc(), 0, 0, width, height, host.canvasDC, 0, 0, SRCCOPY);
            pushCanvas();
        }})[0];
    // Leave the canvas as the host drew it.
    host.RedrawSkin(nullptr, 0, std::nullopt, 0, true);

    realPush = layeredWindowUpdate;
    realIndirectPush = layeredWindowUpdateIndirect;
    layeredWindowUpdate = &CountPush;
    layeredWindowUpdateIndirect = &CountIndirectPush;
    const int bursts = 20;
    pushes = 0;
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < 10; ++i) controls[2 + (i % 8)]->Invalidate();
        Pump();
    }
    const double postedPerBurst = static_cast<double>(pushes) / bursts;
    pushes = 0;
    for (int b = 0; b < bursts; ++b) {
        for (int i = 0; i < 10; ++i) controls[2 + (i % 8)]->Redraw();
        Pump();
    }
    const double paintedPerBurst = static_cast<double>(pushes) / bursts;
    layeredWindowUpdate = realPush;
    layeredWindowUpdateIndirect = realIndirectPush;

    std::printf("repaint_bench: 580 x 474 layered host, %zu controls, times in microseconds "
                "(median)\n\n",
                controls.size() + 1);  // and the hover button
    std::printf("%-22s %10s %10s %9s %9s\n", "", "cost", "floor", "ratio", "goal");
    Row("hover frame", hoverAgainstFloor, 1.15);
    Row("  against whole push", hoverAgainstWhole, 0.75);
    Row("queued repaint", queued, 0);
    Row("control repaint", control, 1.5);
    Row("skin redraw", skin, 1.5);
    std::printf("\n%-34s %6.2f  (goal 1)  %s\n", "pushes per burst of 10 Invalidate", postedPerBurst,
                postedPerBurst == 1.0 ? "ok" : "OVER");
    std::printf("%-34s %6.2f  (goal 1)  %s\n", "pushes per burst of 10 paints", paintedPerBurst,
                paintedPerBurst == 1.0 ? "ok" : "OVER");

    // --show SECONDS keeps the window on screen afterwards, to look at.
    if (argc > 2 && std::string(argv[1]) == "--show") {
        DWORD until = GetTickCount() + 1000u * static_cast<DWORD>(std::atoi(argv[2]));
        while (GetTickCount() < until) {
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            Pump();
        }
    }
    DestroyWindow(window);
    Pump();
    return 0;
}
