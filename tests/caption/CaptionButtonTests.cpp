// CaptionButton: the sprite cell drawn for every type and state, the fades
// between states, and the window command each click posts to the host
// window (read back from the window's message queue).
#include <gtest/gtest.h>

#include <cstdlib>

#include "support/SurfacePixels.h"
#include "support/TestWindow.h"
#include "toolkit/controls/CaptionButton.h"
#include "toolkit/base/Images.h"
#include "toolkit/base/Toolkit.h"

namespace {

ARGB SpritePixel(int x, int y) {
    ARGB pixel = 0;
    GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(captionSprite), x, y, &pixel);
    return pixel;
}

bool Near(ARGB a, ARGB b, int tolerance = 3) { return ChannelsNear(a, b, tolerance); }

// Surface pixels of a button drawn 1:1 from a cell that differ from the
// sprite. The cell's last row lies below the sprite and is left out; a
// pixel whose alpha is low enough that its colour is rounding noise counts
// by alpha only.
int CellMismatches(const CaptionButton& button, int cellX) {
    int mismatches = 0;
    const int width = static_cast<int>(button.bounds.Width);
    for (int y = 0; y < 18; ++y) {
        for (int x = 0; x < width; ++x) {
            ARGB drawn = SurfacePixel(button, x, y), source = SpritePixel(cellX + x, 2 + y);
            bool same = (source >> 24) < 32 ? std::abs(static_cast<int>(drawn >> 24) -
                                                       static_cast<int>(source >> 24)) <= 3
                                            : Near(drawn, source);
            if (!same) ++mismatches;
        }
    }
    return mismatches;
}

class CaptionButtonTest : public testing::Test {
protected:
    TestWindow window{400, 300, WS_POPUP | WS_VISIBLE, CaptionlessHost(0x808080)};

    void SetUp() override { DropQueuedCommands(); }

    // Removes and returns the window commands the buttons posted: WM_CLOSE
    // as 1, WM_SYSCOMMAND as its command.
    std::vector<WPARAM> DropQueuedCommands() {
        std::vector<WPARAM> commands;
        MSG message;
        while (PeekMessageW(&message, window.window, WM_CLOSE, WM_CLOSE, PM_REMOVE))
            commands.push_back(1);
        while (PeekMessageW(&message, window.window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE))
            commands.push_back(message.wParam);
        return commands;
    }
    // A completed click as the host sees it: press and release over the button.
    void Click(const CaptionButton& button) { ClickMiddleOf(window.window, button); }
};

TEST_F(CaptionButtonTest, EveryTypeAndStateDrawsItsSpriteCell) {
    struct Case {
        int type;
        int cells[3];
        int width;
    };
    const Case cases[] = {
        {CaptionButtonClose, {0, 40, 80}, 39},       {CaptionButtonMaximize, {120, 149, 178}, 28},
        {CaptionButtonMinimize, {294, 323, 352}, 28}, {CaptionButtonMenu, {381, 410, 439}, 28},
        {CaptionButtonSkin, {468, 497, 526}, 28},     {CaptionButtonSettings, {555, 584, 613}, 28},
        {CaptionButtonHelp, {642, 671, 700}, 28},
    };
    ASSERT_NE(nullptr, captionSprite);
    for (const Case& c : cases) {
        CaptionButton button;
        button.Create(window.parent(), 20, 20, c.width, 19, c.type);
        EXPECT_EQ(KindCaptionButton, button.kind);
        EXPECT_EQ(0, button.focusable);
        for (int state = 0; state < 3; ++state) {
            SCOPED_TRACE(testing::Message() << "type " << c.type << " state " << state);
            button.DrawState(button.handle, state, true, 0);
            EXPECT_EQ(state, button.drawnState);
            EXPECT_EQ(0, CellMismatches(button, c.cells[state]));
            if (state > 0) EXPECT_GT(CellMismatches(button, c.cells[0]), 10);
        }
        button.Destroy();
    }
}

TEST_F(CaptionButtonTest, OtherStatesDrawAsNormalOrNothing) {
    CaptionButton button;
    button.Create(window.parent(), 20, 20, 28, 19, CaptionButtonMinimize);
    for (int state : {3, -1}) {
        button.DrawState(button.handle, state, true, 0);
        EXPECT_EQ(0, CellMismatches(button, 294)) << state;
    }
    button.DrawState(button.handle, 7, true, 0);
    for (ARGB p : SurfacePixels(button)) ASSERT_EQ(0u, p);
    EXPECT_EQ(0.0f, SpriteCell(window.window, 512, 0).Width);
}

TEST_F(CaptionButtonTest, MaximisedWindowShowsTheRestoreGlyphAndPostsRestore) {
    CaptionButton button;
    button.Create(window.parent(), 20, 20, 28, 19, CaptionButtonMaximize);
    EXPECT_EQ(0, CellMismatches(button, 120));
    ShowWindow(window.window, SW_MAXIMIZE);
    PumpMessages();
    ASSERT_TRUE(IsZoomed(window.window));
    DropQueuedCommands();
    // The host re-lays its caption after the change; the moved event redraws.
    Dispatch(button.handle, EventMoved, 0, 0);
    EXPECT_EQ(0, CellMismatches(button, 207));
    for (int state = 1; state < 3; ++state) {
        button.DrawState(button.handle, state, true, 0);
        EXPECT_EQ(0, CellMismatches(button, state == 1 ? 236 : 265)) << state;
    }
    Click(button);
    EXPECT_EQ(std::vector<WPARAM>{SC_RESTORE}, DropQueuedCommands());
    ShowWindow(window.window, SW_RESTORE);
}

TEST_F(CaptionButtonTest, ClicksPostTheWindowCommands) {
    struct Case {
        int type;
        int windowShow;  // SW_ value applied first
        std::vector<WPARAM> posted;
    };
    const Case cases[] = {
        {CaptionButtonClose, SW_SHOWNORMAL, {1}},
        {CaptionButtonMaximize, SW_SHOWNORMAL, {SC_MAXIMIZE}},
        {CaptionButtonMinimize, SW_SHOWNORMAL, {SC_MINIMIZE}},
        {CaptionButtonMinimize, SW_MINIMIZE, {}},  // already minimised: nothing
        {CaptionButtonMenu, SW_SHOWNORMAL, {}},
        {CaptionButtonSkin, SW_SHOWNORMAL, {}},
        {CaptionButtonSettings, SW_SHOWNORMAL, {}},
        {CaptionButtonHelp, SW_SHOWNORMAL, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " show " << c.windowShow);
        ShowWindow(window.window, c.windowShow);
        PumpMessages();
        ASSERT_EQ(c.windowShow == SW_MINIMIZE, IsIconic(window.window) != 0);
        DropQueuedCommands();
        CaptionButton button;
        button.Create(window.parent(), 20, 20, 28, 19, c.type);
        // A minimised window sees no mouse: the host delivers the click event.
        if (c.windowShow == SW_MINIMIZE)
            Dispatch(button.handle, EventActivated, 0, 0);
        else
            Click(button);
        EXPECT_EQ(c.posted, DropQueuedCommands());
        button.Destroy();
    }
    ShowWindow(window.window, SW_SHOWNORMAL);
}

TEST_F(CaptionButtonTest, DisabledButtonPostsNothing) {
    CaptionButton button;
    button.Create(window.parent(), 20, 20, 39, 19, CaptionButtonClose);
    button.Disabled(1);
    PumpMessages();
    Dispatch(button.handle, EventActivated, 0, 0);
    EXPECT_TRUE(DropQueuedCommands().empty());
}

TEST_F(CaptionButtonTest, HoverAndLeaveFadeAndRepeatsDrawNothing) {
    CaptionButton button;
    button.Create(window.parent(), 20, 20, 28, 19, CaptionButtonMinimize);
    EXPECT_EQ(60, button.transitionInterval);
    EXPECT_EQ(0, button.HandleEvent(button.handle, EventPressQuery, 0, 0));

    SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(30, 25));
    EXPECT_EQ(1, button.drawnState);
    EXPECT_EQ(3, button.transitionFrames);
    EXPECT_EQ(0, CellMismatches(button, 323));  // the surface holds the target of the fade

    button.DrawState(button.handle, 1, false, 9);  // same state, not forced
    EXPECT_EQ(3, button.transitionFrames);

    SendMessageW(window.window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 25));
    EXPECT_EQ(2, button.drawnState);
    EXPECT_EQ(0, CellMismatches(button, 352));
    SendMessageW(window.window, WM_LBUTTONUP, 0, MAKELPARAM(30, 25));
    EXPECT_EQ(1, button.drawnState);
    DropQueuedCommands();

    SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(300, 250));
    PumpMessages();
    EXPECT_EQ(0, button.drawnState);
    EXPECT_EQ(4, button.transitionFrames);
}

}  // namespace
