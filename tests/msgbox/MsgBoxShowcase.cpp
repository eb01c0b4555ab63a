// Boxes left on the screen for a screenshot. Disabled by default; run
//   msgbox_tests --gtest_also_run_disabled_tests --gtest_filter=*Showcase*
// with FONTIVA_SHOWCASE_MS (default 8000) for how long each box stays up.
#include <gtest/gtest.h>

#include <cstdlib>

#include "BoxTestSupport.h"
#include "toolkit/base/Toolkit.h"

namespace {

// atoi gives 0 for a non-numeric value, and a 0 pause ends on its first tick. Values above 30000
// run into the script lifetime, which closes the box and fails RunBox's check.
DWORD ShowcaseTime() {
    const char* value = std::getenv("FONTIVA_SHOWCASE_MS");
    return value ? static_cast<DWORD>(std::atoi(value)) : 8000;
}

// The answer is ignored; the box stays for the pause and is then closed.
void Showcase(const BoxCall& call) { RunBox(call, {Pause(ShowcaseTime()), Post(WM_CLOSE)}); }

TEST(MsgBoxShowcase, DISABLED_Information) {
    BoxCall call;
    call.text = L"字体已成功替换，重新启动游戏后生效。";
    call.icon = IconInformation;
    Showcase(call);
}

TEST(MsgBoxShowcase, DISABLED_QuestionYesNo) {
    BoxCall call;
    call.text = L"所选字体尚未下载，是否立即下载并替换游戏字体？";
    call.icon = IconQuestion;
    call.buttons = ButtonsYesNo;
    call.options.defaultButton = 2;
    Showcase(call);
}

TEST(MsgBoxShowcase, DISABLED_ErrorSkinnedButtonsOnASkinnedOwner) {
    AttachOptions look;
    look.backColor = 0xECECEC;
    look.windowAlpha = 240;
    look.captionFlags = CaptionTitle | CaptionClose;
    // A skinned owner, so the box takes its look from it.
    TestWindow owner(580, 474, WS_POPUP | WS_VISIBLE, look);
    SetWindowPos(owner.window, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    BoxCall call;
    call.owner = owner.window;
    call.text = L"无法连接到下载服务器，请检查网络连接。\r\n错误代码：12029";
    call.icon = IconError;
    call.buttons = ButtonsRetryCancel;
    call.options.centreOnOwner = 1;
    call.options.skinnedButtons = 1;
    Showcase(call);
}

}  // namespace
