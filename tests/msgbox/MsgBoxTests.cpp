// Buttons, results, looks and threads of real boxes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "BoxTestSupport.h"
#include "support/CanvasPixels.h"
#include "toolkit/controls/Button.h"
#include "msgbox/ModalWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

std::wstring Caption(TextControl* button) { return button->text; }

// Activates button n by keyboard: focus on it, then Enter.
std::vector<BoxStep> PressByKeyboard(int n) {
    // Focus is set on one tick and Enter posted on the next. A failed ASSERT_LE returns only from
    // this lambda; the step still counts as done and Enter is still posted.
    return {Do([n](HWND, HostWindow& host) {
                std::vector<TextControl*> buttons = BoxButtons(host);
                ASSERT_LE(n, static_cast<int>(buttons.size()));
                host.SetFocusControl(buttons[n - 1]->GetHandle(), 1);
            }),
            Post(WM_KEYDOWN, VK_RETURN)};
}

// For every set and every button n, checks all captions, kinds and places, then presses n by
// keyboard and expects its code. Button i (1 first) sits at X = 320 - 75*i - 8, i.e. 237, 162 and
// 87.
TEST(MsgBoxButtons, EverySetHasItsCaptionsPlacesAndCodes) {
    struct Case {
        int set;
        std::vector<std::wstring> captions;  // button 1 first
        std::vector<int> codes;
    } cases[] = {
        {ButtonsOk, {L"确认"}, {0}},
        {ButtonsOkCancel, {L"取消", L"确认"}, {1, 0}},
        {ButtonsAbortRetryIgnore, {L"忽略", L"重试", L"放弃"}, {4, 3, 2}},
        {ButtonsYesNoCancel, {L"取消", L"否(&N)", L"是(&Y)"}, {1, 6, 5}},
        {ButtonsYesNo, {L"否(&N)", L"是(&Y)"}, {6, 5}},
        {ButtonsRetryCancel, {L"取消", L"重试"}, {1, 3}},
    };
    for (const Case& c : cases) {
        for (size_t n = 1; n <= c.captions.size(); ++n) {
            SCOPED_TRACE("set " + std::to_string(c.set) + " button " + std::to_string(n));
            BoxCall call;
            call.buttons = c.set;
            // c is captured by reference, which holds because RunBox ends within the iteration.
            std::vector<BoxStep> steps = {Do([&](HWND, HostWindow& host) {
                std::vector<TextControl*> buttons = BoxButtons(host);
                ASSERT_EQ(c.captions.size(), buttons.size());
                for (size_t i = 0; i < buttons.size(); ++i) {
                    EXPECT_EQ(c.captions[i], Caption(buttons[i]));
                    EXPECT_EQ(KindTextControl, buttons[i]->kind);
                    EXPECT_EQ(320 - 75 * static_cast<int>(i + 1) - 8, buttons[i]->bounds.X);
                    // Text-control buttons sit at offsetY -1; skinned buttons use 0.
                    EXPECT_EQ(-1, buttons[i]->offsetY);
                    EXPECT_TRUE(buttons[i]->visible);
                }
            })};
            for (BoxStep& step : PressByKeyboard(static_cast<int>(n))) steps.push_back(step);
            EXPECT_EQ(c.codes[n - 1], RunBox(call, steps));
        }
    }
}

// Tags read slot|code|position. The slot is taken from the first button, so only its sharing by
// all three is checked.
TEST(MsgBoxButtons, TagsNameTheResultSlotTheCodeAndThePosition) {
    BoxCall call;
    call.buttons = ButtonsYesNoCancel;
    RunBox(call, {Do([](HWND, HostWindow& host) {
                      std::vector<TextControl*> buttons = BoxButtons(host);
                      ASSERT_EQ(3u, buttons.size());
                      const std::wstring slot = SplitTag(buttons[0]->tag)[0];
                      EXPECT_EQ(slot + L"|1|1", buttons[0]->tag);
                      EXPECT_EQ(slot + L"|6|2", buttons[1]->tag);
                      EXPECT_EQ(slot + L"|5|3", buttons[2]->tag);
                  }),
                  Post(WM_CLOSE)});
}

// With ButtonsYesNo and default 2, focus is on button 2, Yes, the left one; Enter answers Yes.
TEST(MsgBoxButtons, DefaultButtonTwoOfSetFourFocusesYesAndEnterAnswersYes) {
    BoxCall call;
    call.buttons = ButtonsYesNo;
    call.options.defaultButton = 2;
    int result = RunBox(call, {Do([](HWND, HostWindow& host) {
                                   std::vector<TextControl*> buttons = BoxButtons(host);
                                   ASSERT_EQ(2u, buttons.size());
                                   EXPECT_EQ(buttons[1]->GetHandle(), host.focusedControl);
                                   EXPECT_EQ(L"是(&Y)", Caption(buttons[1]));
                                   // Yes is the left one.
                                   EXPECT_LT(buttons[1]->bounds.X, buttons[0]->bounds.X);
                                   // By mouse: no keyboard cue.
                                   EXPECT_EQ(0u, host.focusCueControl);
                               }),
                               Post(WM_KEYDOWN, VK_RETURN)});
    EXPECT_EQ(MsgBoxYes, result);
}

// 0, 3 and -1 all fall outside a two-button set, so focus goes to button 1, Cancel, and Enter
// answers Cancel.
TEST(MsgBoxButtons, ADefaultButtonOutsideTheSetFocusesButtonOne) {
    for (int defaultButton : {0, 3, -1}) {
        BoxCall call;
        call.buttons = ButtonsOkCancel;
        call.options.defaultButton = defaultButton;
        EXPECT_EQ(MsgBoxCancel, RunBox(call, {Do([](HWND, HostWindow& host) {
                                                  EXPECT_EQ(BoxButtons(host)[0]->GetHandle(),
                                                            host.focusedControl);
                                              }),
                                              Post(WM_KEYDOWN, VK_RETURN)}));
    }
}

// 9 is no known set; the box shows one button with the Ok set's caption.
TEST(MsgBoxButtons, AnUnknownSetGivesOneOkButton) {
    BoxCall call;
    call.buttons = 9;
    EXPECT_EQ(MsgBoxOk, RunBox(call, {Do([](HWND, HostWindow& host) {
                                          ASSERT_EQ(1u, BoxButtons(host).size());
                                          EXPECT_EQ(L"确认", Caption(BoxButtons(host)[0]));
                                      }),
                                      Post(WM_KEYDOWN, VK_RETURN)}));
}

// Given captions set the button count (three, though ButtonsOk has one). Button 1 answers Ok and
// the added buttons answer Cancel.
TEST(MsgBoxButtons, CaptionsGivenReplaceTheSetsAndExtraButtonsCancel) {
    std::vector<std::string> captions = {WideToAnsi(L"好的"), WideToAnsi(L"稍后"),
                                         WideToAnsi(L"不再提示")};
    struct Case {
        int n;
        int expected;
    } cases[] = {{1, MsgBoxOk}, {2, MsgBoxCancel}, {3, MsgBoxCancel}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        BoxCall call;
        call.buttons = ButtonsOk;
        call.options.captions = &captions;
        std::vector<BoxStep> steps = {Do([](HWND, HostWindow& host) {
            std::vector<TextControl*> buttons = BoxButtons(host);
            ASSERT_EQ(3u, buttons.size());
            EXPECT_EQ(L"好的", Caption(buttons[0]));
            EXPECT_EQ(L"不再提示", Caption(buttons[2]));
        })};
        for (BoxStep& step : PressByKeyboard(c.n)) steps.push_back(step);
        EXPECT_EQ(c.expected, RunBox(call, steps));
        EXPECT_EQ(3u, captions.size());  // given captions are left as they are
    }
}

// An empty vector is filled with the set's captions in button-1-first order, the order BoxButtons
// returns.
TEST(MsgBoxButtons, AnEmptyCaptionArrayIsFilledWithTheSetsCaptions) {
    std::vector<std::string> captions;
    BoxCall call;
    call.buttons = ButtonsAbortRetryIgnore;
    call.options.captions = &captions;
    // Only a close is needed; the vector is filled during the call.
    RunBox(call, {Post(WM_CLOSE)});
    ASSERT_EQ(3u, captions.size());
    EXPECT_EQ(WideToAnsi(L"忽略"), captions[0]);
    EXPECT_EQ(WideToAnsi(L"重试"), captions[1]);
    EXPECT_EQ(WideToAnsi(L"放弃"), captions[2]);
}

// Skinned buttons are KindButton, 70 x 26 with offsetY 0, at the same Y 115 and X places as
// text-control buttons.
TEST(MsgBoxButtons, SkinnedButtonsAreButtons70By26) {
    BoxCall call;
    call.buttons = ButtonsOkCancel;
    call.options.skinnedButtons = 1;
    int result = RunBox(call, {Do([](HWND, HostWindow& host) {
                                   for (TextControl* b : BoxButtons(host)) {
                                       EXPECT_EQ(KindButton, b->kind);
                                       EXPECT_EQ(70, b->bounds.Width);
                                       EXPECT_EQ(26, b->bounds.Height);
                                       EXPECT_EQ(0, b->offsetY);
                                       EXPECT_EQ(115, b->bounds.Y);
                                   }
                                   EXPECT_EQ(237, BoxButtons(host)[0]->bounds.X);
                                   EXPECT_EQ(162, BoxButtons(host)[1]->bounds.X);
                               }),
                               PressByKeyboard(2)[0], PressByKeyboard(2)[1]});
    EXPECT_EQ(MsgBoxOk, result);
}

// Esc, WM_CLOSE and SC_CLOSE each answer Cancel, in sets both with and without a Cancel button.
TEST(MsgBoxClosing, EveryCloseWithoutAButtonAnswersCancel) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    } cases[] = {
        {"Esc", WM_KEYDOWN, VK_ESCAPE},
        {"close", WM_CLOSE, 0},
        {"system close", WM_SYSCOMMAND, SC_CLOSE},
    };
    for (int set : {ButtonsOk, ButtonsYesNo, ButtonsAbortRetryIgnore}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " set " + std::to_string(set));
            BoxCall call;
            call.buttons = set;
            EXPECT_EQ(MsgBoxCancel, RunBox(call, {Post(c.message, c.wParam)}));
        }
    }
}

// A WM_QUIT posted from a step ends the box with Cancel and destroys it. The quit is posted again
// with its code, 7 here, for the caller's loop.
TEST(MsgBoxClosing, AQuitMessageEndsTheBoxAndIsPostedAgain) {
    HWND seen = nullptr;
    BoxCall call;
    call.buttons = ButtonsYesNo;
    int result = RunBox(call, {Do([&](HWND box, HostWindow&) {
        seen = box;
        PostQuitMessage(7);
    })});
    EXPECT_EQ(MsgBoxCancel, result);
    EXPECT_FALSE(IsWindow(seen));
    MSG message;
    // PM_REMOVE takes the reposted quit off the queue so it cannot end later tests.
    ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(7u, message.wParam);
}

// While shown, the box is topmost, in the foreground and carries two properties with fixed values;
// after MsgBox returns, the window is gone.
TEST(MsgBoxClosing, TheBoxIsGoneWithItsPropertiesWhenMsgBoxReturns) {
    HWND seen = nullptr;
    BoxCall call;
    call.icon = IconInformation;
    RunBox(call, {Do([&](HWND box, HostWindow&) {
                      seen = box;
                      EXPECT_EQ(3, reinterpret_cast<INT_PTR>(GetPropW(box, L"Zq_Wnd_Flags")));
                      EXPECT_EQ(64, reinterpret_cast<INT_PTR>(GetPropW(box, L"Zq_DirectUI_MsgBox")));
                      EXPECT_TRUE(GetWindowLongW(box, GWL_EXSTYLE) & WS_EX_TOPMOST);
                      EXPECT_EQ(box, GetForegroundWindow());
                  }),
                  Post(WM_CLOSE)});
    EXPECT_FALSE(IsWindow(seen));
}

// With no owner and with a plain owner alike, the box uses its own blue look at alpha 210 and
// takes no skin source.
TEST(MsgBoxLook, WithoutASkinnedOwnerTheBoxIsBlueAtAlpha210) {
    TestWindow plainOwner(300, 200, WS_POPUP | WS_VISIBLE, AttachOptions(), false);
    for (HWND owner : {static_cast<HWND>(nullptr), plainOwner.window}) {
        BoxCall call;
        call.owner = owner;
        RunBox(call, {Do([](HWND, HostWindow& host) {
                          EXPECT_EQ(RGB(0, 136, 255), host.backColor);
                          EXPECT_EQ(210, host.windowAlpha);
                          EXPECT_EQ(nullptr, host.skinSource);
                          EXPECT_EQ(CaptionTitle | CaptionClose | CaptionShadow, host.captionFlags);
                          EXPECT_EQ(0, host.resizable);
                      }),
                      Post(WM_CLOSE)});
    }
}

// The box copies colour, alpha, image mode, blur and slice rectangle from the skinned owner. Its
// frame becomes rounded, auxFlag 1 and draggable 1, and it is never resizable, whatever the owner
// had.
TEST(MsgBoxLook, OverASkinnedOwnerTheBoxBorrowsItsLook) {
    AttachOptions ownerLook;
    ownerLook.backColor = RGB(40, 160, 90);
    ownerLook.windowAlpha = 230;
    ownerLook.frameStyle = FrameImage;
    ownerLook.imageMode = 1;
    ownerLook.auxFlag = 5;
    ownerLook.blurBehind = 1;
    ownerLook.sliceRect = RECT{4, 5, 6, 7};
    ownerLook.draggable = 0;
    TestWindow owner(400, 300, WS_POPUP | WS_VISIBLE, ownerLook);
    BoxCall call;
    call.owner = owner.window;
    RunBox(call, {Do([&](HWND, HostWindow& host) {
                      EXPECT_EQ(owner.window, host.skinSource);
                      EXPECT_EQ(RGB(40, 160, 90), host.backColor);
                      EXPECT_EQ(230, host.windowAlpha);
                      EXPECT_EQ(FrameRounded, host.frameStyle);
                      EXPECT_EQ(1, host.imageMode);
                      EXPECT_EQ(1, host.auxFlag);
                      EXPECT_EQ(owner.host.blurBehind, host.blurBehind);
                      EXPECT_EQ(4, host.sliceRect.left);
                      EXPECT_EQ(7, host.sliceRect.bottom);
                      EXPECT_EQ(1, host.draggable);
                      EXPECT_EQ(0, host.resizable);
                  }),
                  Post(WM_CLOSE)});
    // The owner keeps its own look and its skin.
    EXPECT_EQ(RGB(40, 160, 90), owner.host.backColor);
    EXPECT_EQ(FrameImage, owner.host.frameStyle);
}

// customSkin takes the given colour, alpha, frame and blur instead of the owner's; skinSource
// stays null and CaptionShadow is added to the given caption flags.
TEST(MsgBoxLook, ACustomSkinIsAttachedAsGiven) {
    TestWindow owner(400, 300, WS_POPUP | WS_VISIBLE, AttachOptions());
    BoxCall call;
    call.owner = owner.window;
    call.options.customSkin = 1;
    call.options.skinBackColor = RGB(200, 60, 60);
    call.options.skinAlpha = 180;
    call.options.skinFrameStyle = FrameSquare;
    call.options.skinBlurBehind = 0;
    call.options.captionFlags = CaptionClose;
    RunBox(call, {Do([](HWND, HostWindow& host) {
                      EXPECT_EQ(nullptr, host.skinSource);
                      EXPECT_EQ(RGB(200, 60, 60), host.backColor);
                      EXPECT_EQ(180, host.windowAlpha);
                      EXPECT_EQ(FrameSquare, host.frameStyle);
                      EXPECT_EQ(0, host.blurBehind);
                      EXPECT_EQ(CaptionClose | CaptionShadow, host.captionFlags);
                  }),
                  Post(WM_CLOSE)});
}

// Channels of a canvas pixel, 0xAARRGGBB.
int Red(DWORD p) { return (p >> 16) & 0xFF; }
int Green(DWORD p) { return (p >> 8) & 0xFF; }
int Blue(DWORD p) { return p & 0xFF; }

// (160, 100) lies in the body and (160, 9) near the top of the face; (3, 75) lies in the shadow
// margin.
TEST(MsgBoxLook, TheFaceLightensTheSkinAndIsMostTranslucentAtTheTop) {
    BoxCall call;
    RunBox(call, {Do([](HWND, HostWindow& host) {
                      // The plain skin alone has no red at all.
                      const DWORD middle = CanvasPixel(host, 160, 100);
                      const DWORD top = CanvasPixel(host, 160, 9);
                      EXPECT_GT(Red(middle), 150) << std::hex << middle;
                      EXPECT_LT(Red(top), Red(middle)) << std::hex << top;
                      // Outside the face (shadow margin) the face draws nothing.
                      EXPECT_EQ(0, Red(CanvasPixel(host, 3, 75)) > 100);
                  }),
                  Post(WM_CLOSE)});
}

// Samples (38, 60), inside the disc for every symbol. The unknown icon 99 draws like an error.
// With IconNone the text is cleared, so no glyph covers the point.
TEST(MsgBoxLook, TheSymbolOfTheIconIsDrawnAt30By40) {
    // A point of each symbol's disc away from its glyph.
    struct Case {
        int icon;
        const char* colour;
    } cases[] = {{IconError, "red"},          {IconExclamation, "orange"},
                 {IconQuestion, "blue"},      {IconInformation, "blue"},
                 {IconTick, "green"},         {99, "red"},
                 {IconNone, "none"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.icon);
        BoxCall call;
        call.icon = c.icon;
        // Without a symbol the message starts at the symbol's place.
        if (c.icon == IconNone) call.text.clear();
        RunBox(call, {Do([&](HWND, HostWindow& host) {
                          const DWORD p = CanvasPixel(host, 38, 60);
                          const std::string colour = c.colour;
                          if (colour == "red") {
                              // Colours are told by channel differences, e.g. red needs R more
                              // than 60 above both G and B.
                              EXPECT_GT(Red(p), Green(p) + 60) << std::hex << p;
                              EXPECT_GT(Red(p), Blue(p) + 60) << std::hex << p;
                          } else if (colour == "orange") {
                              EXPECT_GT(Red(p), Blue(p) + 100) << std::hex << p;
                              EXPECT_GT(Green(p), Blue(p) + 40) << std::hex << p;
                          } else if (colour == "blue") {
                              EXPECT_GT(Blue(p), Red(p) + 60) << std::hex << p;
                          } else if (colour == "green") {
                              EXPECT_GT(Green(p), Red(p) + 60) << std::hex << p;
                              EXPECT_GT(Green(p), Blue(p) + 30) << std::hex << p;
                          } else {
                              // Only the light face over the blue skin.
                              EXPECT_GT(Red(p), 150) << std::hex << p;
                          }
                      }),
                      Post(WM_CLOSE)});
    }
}

// Calls MsgBox directly with a title; the hook records the window text at creation, closes the box
// at once and reports through statics.
TEST(MsgBoxLook, TheTitleIsTheWindowText) {
    MsgBoxOptions options;
    static HWND created = nullptr;
    static wchar_t shown[32] = {};
    options.onCreated = [](HWND box, int, int) {
        created = box;
        GetWindowTextW(box, shown, 32);
        PostMessageW(box, WM_CLOSE, 0, 0);
    };
    options.beep = 0;
    EXPECT_EQ(MsgBoxCancel, MsgBox(nullptr, WideToAnsi(L"提示"), ButtonsOk,
                                   WideToAnsi(L"下载失败"), 0, options));
    // The given title becomes the window text.
    EXPECT_STREQ(L"下载失败", shown);
    EXPECT_FALSE(IsWindow(created));
    // The default title, seen on the next box.
    BoxCall call;
    // With no title, the window text and the title label both show the default title.
    RunBox(call, {Do([](HWND box, HostWindow& host) {
                      wchar_t text[32] = {};
                      GetWindowTextW(box, text, 32);
                      EXPECT_STREQ(L"提示：", text);
                      EXPECT_EQ(L"提示：", host.titleLabel.text);
                  }),
                  Post(WM_CLOSE)});
}

// The box's timer and modal loop belong to the worker thread, while the main thread pumps its own
// queue until done.
TEST(MsgBoxThreads, ABoxOnASecondThreadWorksAndServesThatThread) {
    int result = -1;
    DWORD boxThread = 0, mainThread = GetCurrentThreadId();
    std::atomic<bool> done{false};
    std::thread worker([&] {
        BoxCall call;
        call.buttons = ButtonsYesNo;
        result = RunBox(call, {Do([&](HWND box, HostWindow& host) {
                                   boxThread = GetWindowThreadProcessId(box, nullptr);
                                   ASSERT_EQ(2u, BoxButtons(host).size());
                                   host.SetFocusControl(BoxButtons(host)[1]->GetHandle(), 1);
                               }),
                               Post(WM_KEYDOWN, VK_RETURN)});
        // Atomic, since the main thread polls it while the worker sets it.
        done = true;
    });
    // This thread keeps its own messages going meanwhile.
    while (!done) PumpFor(20);
    worker.join();
    EXPECT_EQ(MsgBoxYes, result);
    EXPECT_NE(mainThread, boxThread);
}

// The owner belongs to the main thread, whose messages are handled only there, so the main thread
// keeps pumping while the worker's box uses it as owner and skin source.
TEST(MsgBoxThreads, ABoxFromASecondThreadOverAWindowOfTheMainThread) {
    TestWindow owner(300, 200, WS_POPUP | WS_VISIBLE);
    int result = -1;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        BoxCall call;
        call.owner = owner.window;
        call.options.centreOnOwner = 1;
        result = RunBox(call, {Do([&](HWND box, HostWindow& host) {
                                   EXPECT_EQ(owner.window, host.skinSource);
                                   EXPECT_EQ(owner.window, GetWindow(box, GW_OWNER));
                               }),
                               Post(WM_KEYDOWN, VK_RETURN)});
        done = true;
    });
    while (!done) PumpFor(20);
    worker.join();
    EXPECT_EQ(MsgBoxOk, result);
}

}  // namespace
