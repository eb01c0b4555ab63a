// Real X input on shown boxes: xdotool presses keys and clicks, the X
// server delivers them to Wine, and the box's modal loop hands them to the
// box or drops them.
#include <gtest/gtest.h>

#include <memory>

#include "BoxTestSupport.h"

namespace {

// Without a window manager the keyboard goes to the X window under the
// pointer: keys are typed with the pointer over the message.
BoxStep Keys(const std::wstring& keys) {
    auto typing = std::make_shared<BoxStep>();
    return [typing, keys](HWND box, HostWindow& host) {
        if (!*typing) *typing = Xdotool(PointerTo(box, 150, 60) + L" key " + keys);
        return (*typing)(box, host);
    };
}

TEST(MsgBoxRealInput, EnterAnswersTheFocusedButton) {
    BoxCall call;
    call.buttons = ButtonsYesNo;
    call.options.defaultButton = 2;
    EXPECT_EQ(MsgBoxYes, RunBox(call, {Keys(L"Return")}));
}

TEST(MsgBoxRealInput, EscAnswersCancel) {
    BoxCall call;
    EXPECT_EQ(MsgBoxCancel, RunBox(call, {Keys(L"Escape")}));
}

TEST(MsgBoxRealInput, AltAndAMnemonicAnswersItsButton) {
    BoxCall call;
    call.buttons = ButtonsYesNoCancel;
    EXPECT_EQ(MsgBoxNo, RunBox(call, {Keys(L"alt+n")}));
}

TEST(MsgBoxRealInput, AClickOnAButtonAnswersItsCode) {
    struct Case {
        int set;
        int n;
        int expected;
    } cases[] = {{ButtonsOkCancel, 2, MsgBoxOk},
                 {ButtonsOkCancel, 1, MsgBoxCancel},
                 {ButtonsAbortRetryIgnore, 2, MsgBoxRetry}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.set) + "/" + std::to_string(c.n));
        BoxCall call;
        call.buttons = c.set;
        auto click = std::make_shared<BoxStep>();
        EXPECT_EQ(c.expected,
                  RunBox(call, {[&, click](HWND box, HostWindow& host) {
                             if (!*click)
                                 *click = Xdotool(PointerToButton(box, BoxButtons(host)[c.n - 1]) +
                                                  L" click 1");
                             return (*click)(box, host);
                         }}));
    }
}

TEST(MsgBoxRealInput, TheCloseButtonAnswersCancel) {
    BoxCall call;
    call.buttons = ButtonsYesNo;
    auto click = std::make_shared<BoxStep>();
    EXPECT_EQ(MsgBoxCancel, RunBox(call, {[click](HWND box, HostWindow& host) {
                  if (!*click) {
                      // The caption's close button, 39 x 19 at the top right.
                      const RECT r = WindowRect(box);
                      const float x = static_cast<float>(r.right - r.left - 45 + 19);
                      *click = Xdotool(PointerTo(box, x, 16) + L" click 1");
                  }
                  return (*click)(box, host);
              }}));
}

// Counts the mouse and key messages that reach it.
struct InputCount {
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_KEYDOWN)
            ++count;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    static int count;
};
int InputCount::count = 0;

TEST(MsgBoxRealInput, ClicksOnOtherWindowsOfTheThreadAreDropped) {
    TestWindow other(300, 200, WS_POPUP | WS_VISIBLE, AttachOptions(), false);
    SetWindowPos(other.window, nullptr, 20, 20, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowLongPtrW(other.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InputCount::Proc));
    PumpFor(200);
    InputCount::count = 0;
    const std::wstring pointer = PointerTo(other.window, 150, 100);

    BoxCall call;
    EXPECT_EQ(MsgBoxCancel,
              RunBox(call, {Xdotool(pointer + L" click 1 sleep 0.2 click 1"),
                            Post(WM_CLOSE)}));
    EXPECT_EQ(0, InputCount::count);

    // Once the box is gone, the same click arrives.
    EXPECT_EQ(0, RunXdotool(pointer + L" click 1"));
    EXPECT_GE(InputCount::count, 2);
}

}  // namespace
