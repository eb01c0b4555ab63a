// The form layer the application's windows are made with: created before
// shown, first activation once and posted, design-time timers, modal
// loading, and the end of the message loop with the last form.
#include <gtest/gtest.h>

#include <vector>

#include "app/platform/Form.h"
#include "support/TestWindow.h"

namespace {

std::vector<std::string> happened;
Form* current = nullptr;

void RecordCreated() {
    happened.push_back(IsWindowVisible(current->Window()) ? "created-visible" : "created-hidden");
}
void RecordActivated() { happened.push_back("activated"); }
void RecordTick() {
    happened.push_back("tick");
    current->SetTimerPeriod(7, 0);
}
void DestroyCurrent() { current->Destroy(); }

class FormTest : public testing::Test {
protected:
    void SetUp() override { happened.clear(); }
};

TEST_F(FormTest, CreatedRunsBeforeShowingAndFirstActivationOnce) {
    Form form(L"窗体", 50, 50, 200, 120);
    current = &form;
    form.SetOnCreated(RecordCreated);
    form.SetOnFirstActivated(RecordActivated);
    HWND window = form.Load();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ((std::vector<std::string>{"created-hidden"}), happened);
    EXPECT_TRUE(IsWindowVisible(window));
    RECT rect;
    GetWindowRect(window, &rect);
    EXPECT_EQ(50, rect.left);
    EXPECT_EQ(50, rect.top);
    EXPECT_EQ(200, rect.right - rect.left);
    EXPECT_EQ(120, rect.bottom - rect.top);
    wchar_t title[32];
    GetWindowTextW(window, title, 32);
    EXPECT_STREQ(L"窗体", title);

    SetForegroundWindow(window);
    PumpFor(100);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    SendMessageW(window, WM_ACTIVATE, WA_INACTIVE, 0);
    SendMessageW(window, WM_ACTIVATE, WA_ACTIVE, 0);
    PumpFor(50);
    EXPECT_EQ((std::vector<std::string>{"created-hidden", "activated"}), happened);

    form.Destroy();
    EXPECT_EQ(nullptr, form.Window());
    // The last form is gone: the message loop is asked to end.
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

// The created handler sees the form's icons through WM_GETICON, as a host
// building the caption asks for them; the shown window carries them as its
// own icons.
HICON askedSmall = nullptr;
void RecordIcon() {
    askedSmall = reinterpret_cast<HICON>(
        SendMessageW(current->Window(), WM_GETICON, ICON_SMALL, 0));
}

TEST_F(FormTest, IconsAreTheFormsFromTheCreatedHandlerOn) {
    const HICON big = LoadIconW(nullptr, IDI_APPLICATION);
    const HICON small = LoadIconW(nullptr, IDI_INFORMATION);
    Form form(L"图标", 0, 0, 100, 100);
    current = &form;
    form.SetIcon(big, small);
    form.SetOnCreated(RecordIcon);
    askedSmall = nullptr;
    HWND window = form.Load();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(small, askedSmall);
    EXPECT_EQ(small, reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    EXPECT_EQ(big, reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0)));
    // Set by the system's own handling now: a new icon takes effect.
    SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(big));
    EXPECT_EQ(big, reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0)));
    form.Destroy();
    PumpMessages();
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(FormTest, TimersTickWhileTheirPeriodIsSet) {
    Form form(L"计时", 0, 0, 100, 100);
    current = &form;
    form.AddTimer(7, 30, RecordTick);
    form.AddTimer(8, 0, RecordTick);  // stopped at design
    form.Load();
    ASSERT_TRUE(PumpUntil([] { return !happened.empty(); }));
    PumpFor(100);  // three more periods: a timer left running would tick again
    EXPECT_EQ((std::vector<std::string>{"tick"}), happened);  // the tick stops it
    EXPECT_EQ(0u, form.TimerPeriod(7));
    form.Destroy();
    PumpMessages();
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST_F(FormTest, ShowModalDisablesTheOwnerUntilTheFormIsDestroyed) {
    Form owner(L"主", 0, 0, 100, 100);
    owner.Load();
    Form dialog(L"对话", 10, 10, 80, 60);
    current = &dialog;
    // The dialog's created handler schedules its own end.
    dialog.SetOnCreated([] { SetTimer(current->Window(), 99, 50, nullptr); });
    dialog.AddTimer(99, 50, DestroyCurrent);
    dialog.ShowModal(owner.Window());
    EXPECT_EQ(nullptr, dialog.Window());
    EXPECT_TRUE(IsWindowEnabled(owner.Window()));
    owner.Destroy();
    PumpMessages();
    MSG message;
    PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

}  // namespace
