// The main window as its created handler builds it: every control at its
// place with its looks, the host's attach options, selecting entries by
// the click callback and by a real mouse click, the status following the
// work folder, and the preview's click.
#include <gtest/gtest.h>

#include <vector>

#include "MainWindowSupport.h"
#include "app/Catalogue.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/UpdateCheck.h"
#include "app/WebPages.h"
#include "toolkit/base/Images.h"
#include "toolkit/base/PreparedPictures.h"
#include "toolkit/base/Primitives.h"
#include "support/BoxCloser.h"
#include "support/SurfacePixels.h"
#include "toolkit/base/Toolkit.h"

namespace {

// The two colours of the status label: Green for an entry with a local copy, Red for one without.
constexpr ARGB Green = 0xFE00FF00;
constexpr ARGB Red = 0xFEFF0000;

// One size per entry, 1 to 8. ExpectSelected compares the size label against these strings
// exactly, so the padding and line breaks must reach the label unchanged.
const std::vector<std::wstring> Sizes = {L"9.55 M", L" 4.2 M ", L"3.1 M\r\n", L"5 M",
                                         L"6 M",    L"7 M",     L"8 M",       L"\n10 M"};

std::string ServedCatalogue() {
    std::wstring text;
    // Joins the sizes with '[' and no trailing separator, e.g. "9.55 M[ 4.2 M [3.1 M\r\n[...",
    // then encodes the result as GBK for the server.
    for (size_t i = 0; i < Sizes.size(); ++i) text += (i ? L"[" : L"") + Sizes[i];
    return Gbk(text);
}

class MainWindowTest : public testing::Test {
protected:
    void SetUp() override {
        // An empty base means the local server is not running. The fatal assertion in SetUp stops
        // the test before any window is built.
        ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
        ASSERT_TRUE(ResetServer());
        std::string catalogue = ServedCatalogue();
        ASSERT_TRUE(ServeFile(CataloguePath, Bytes(catalogue.begin(), catalogue.end())));
        // Local copies left from an earlier run would make their entries read as downloaded.
        for (int n = 1; n <= 8; ++n) RemoveLocalCopy(n);
        OpenMainWindow();
        ASSERT_NE(nullptr, MainWindow.Window());
    }
    void TearDown() override {
        CloseMainWindow();
        for (int n = 1; n <= 8; ++n) RemoveLocalCopy(n);
    }

    // Only button n is disabled, preview n shows, size n is shown.
    void ExpectSelected(int n) {
        EXPECT_EQ(n, SelectedFont);
        // Button b is disabled only when it is the selected one; the other seven must be enabled.
        for (int b = 1; b <= 8; ++b) EXPECT_EQ(b == n ? 1 : 0, (*FontButtons)[b].disabled) << b;
        EXPECT_EQ(PreviewAsset(n), PreviewPicture->imageBytes);
        EXPECT_EQ(L"字体大小：" + Sizes[n - 1], SizeText());
    }
};

// One expected control: its name for the trace, the control itself, its bounds and its kind.
struct Placed {
    const char* name;
    Control* control;
    RectF rect;
    int kind;
};

// Follows nextSibling from the host's firstControl until a zero handle, so the list keeps the
// host's order.
std::vector<ControlHandle> HostList() {
    std::vector<ControlHandle> list;
    for (ControlHandle c = MainHost->firstControl; c; c = ControlFromHandle(c)->nextSibling)
        list.push_back(c);
    return list;
}

TEST_F(MainWindowTest, EveryControlSitsAtItsPlaceInCreationOrder) {
    std::vector<Placed> expected = {
        {"feedback link", &*FeedbackLink, {452, 8, 58, 20}, KindLabel},
        {"preview", &*PreviewPicture, {20, 40, 535, 300}, KindPicture},
    };
    const char* buttonNames[8] = {"button 1", "button 2", "button 3", "button 4",
                                  "button 5", "button 6", "button 7", "button 8"};
    // The buttons are 67 wide and touch each other: each left edge is 20 + 67*(n-1), e.g. 154 for
    // button 3.
    const float lefts[8] = {20, 87, 154, 221, 288, 355, 422, 489};
    for (int n = 1; n <= 8; ++n)
        expected.push_back({buttonNames[n - 1], &(*FontButtons)[n], {lefts[n - 1], 345, 67, 30},
                            KindButton});
    expected.push_back({"frame 1", &(*Frames)[1], {16, 381, 115, 80}, KindGroupBox});
    expected.push_back({"frame 2", &(*Frames)[2], {135, 381, 180, 80}, KindGroupBox});
    expected.push_back({"frame 3", &(*Frames)[3], {320, 381, 235, 80}, KindGroupBox});
    expected.push_back({"modify", &*ModifyButton, {160, 392, 128, 40}, KindButton});
    const RectF labelRects[6] = {{140, 434, 161, 25}, {20, 387, 107, 25}, {20, 408, 107, 25},
                                 {20, 428, 107, 25},  {320, 440, 235, 20}, {328, 400, 223, 40}};
    const char* labelNames[6] = {"label 1", "label 2", "label 3", "label 4", "label 5", "label 6"};
    for (int n = 1; n <= 6; ++n)
        expected.push_back({labelNames[n - 1], &(*MainLabels)[n], labelRects[n - 1], KindLabel});

    std::vector<ControlHandle> list = HostList();
    // The caption's own controls come first; ours follow in creation order.
    ASSERT_GE(list.size(), expected.size());
    // The expected controls are the last 20 entries of the list. For example, if the host lists 23
    // controls, first is 3.
    size_t first = list.size() - expected.size();
    for (size_t i = 0; i < expected.size(); ++i) {
        const Placed& place = expected[i];
        SCOPED_TRACE(place.name);
        // Comparing handles by position checks both which control it is and its creation order.
        EXPECT_EQ(place.control->GetHandle(), list[first + i]);
        RectF bounds = place.control->Bounds();
        EXPECT_EQ(place.rect.X, bounds.X);
        EXPECT_EQ(place.rect.Y, bounds.Y);
        EXPECT_EQ(place.rect.Width, bounds.Width);
        EXPECT_EQ(place.rect.Height, bounds.Height);
        // A link label takes its own kind once created; the rest keep theirs.
        if (place.control != &*FeedbackLink) {
            EXPECT_EQ(place.kind, place.control->kind);
        }
    }
    // Frames 4 and 5 and labels 7 to 10 stay uncreated.
    EXPECT_EQ(0u, (*Frames)[4].GetHandle());
    EXPECT_EQ(0u, (*Frames)[5].GetHandle());
    // An uncreated control reports a zero handle.
    for (int n = 7; n <= 10; ++n) EXPECT_EQ(0u, (*MainLabels)[n].GetHandle());
}

TEST_F(MainWindowTest, HostIsAttachedWithTheWindowsColourAndCaption) {
    EXPECT_EQ(MainWindow.Window(), MainHost->window);
    EXPECT_EQ(15527148u, MainHost->backColor);
    EXPECT_TRUE(MainHost->captionFlags & CaptionAutomatic);
    EXPECT_TRUE(MainHost->captionFlags & CaptionMinimize);
    EXPECT_TRUE(MainHost->captionFlags & CaptionClose);
    EXPECT_FALSE(MainHost->captionFlags & CaptionMaximize);
    EXPECT_EQ(-1, MainHost->windowAlpha);  // not layered
    EXPECT_EQ(nullptr, MainHost->skinImage);
    RECT client;
    GetClientRect(MainWindow.Window(), &client);
    // GetClientRect always returns left and top as 0, so right and bottom are the width and
    // height.
    EXPECT_EQ(580, client.right);
    EXPECT_EQ(474, client.bottom);
    // A title longer than 31 characters would be cut off here and fail the comparison.
    wchar_t title[32] = {};
    GetWindowTextW(MainWindow.Window(), title, 32);
    EXPECT_STREQ(L"Fontiva", title);
}

TEST_F(MainWindowTest, ControlsCarryTheirTextsColoursAndFonts) {
    EXPECT_EQ(L"反馈问题", FeedbackLink->text);
    // The link is built from the web server variable, which OpenMainWindow set to the test server
    // base.
    EXPECT_EQ(TestServerBase() + "/forum.php?mod=viewthread&tid=127&extra=page%3D1",
              FeedbackLink->Url());
    EXPECT_EQ(LoadCursorW(nullptr, IDC_HAND), FeedbackLink->cursor);
    EXPECT_EQ(L"如无法下载请点这里反馈情况", FeedbackLink->tipText);

    const wchar_t* captions[8] = {L"官方默认", L"浪漫雅圆", L"方正少女", L"华康娃娃",
                                  L"方正唯艺", L"方正卡通", L"方正喵呜", L"方正大黑"};
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(captions[n - 1], (*FontButtons)[n].text);
    EXPECT_EQ(L"一键修改", ModifyButton->text);
    EXPECT_EQ(0, ModifyButton->disabled);
    // The three created frames have empty captions.
    for (int n = 1; n <= 3; ++n) EXPECT_EQ(L"", (*Frames)[n].caption);

    struct LabelLook {
        const wchar_t* text;
        ARGB color;
        int wrap;
        StringAlignment alignment;
        bool ownFont;  // "浪漫雅圆" asked for, or the shared default font
    };
    const LabelLook looks[6] = {
        {L"若修改失败，请点击反馈按钮", 0xFE00FF00, 0, StringAlignmentNear, false},
        {L"字体状态：", 0xD2000000, 0, StringAlignmentNear, false},
        {L"- 未下载 -", Red, 0, StringAlignmentCenter, false},
        {nullptr, 0xD2000000, 0, StringAlignmentNear, false},
        {L"注意：美化完毕游戏后务必先进自定义测试", 0xFEFF0000, 0, StringAlignmentCenter, true},
        {L"温馨提示：若发现漂亮的字体都可以在官方分享您的认为漂亮的字体。", 0xFE8080FF, 1,
         StringAlignmentCenter, true},
    };
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        Label& label = (*MainLabels)[n];
        // A null text skips the comparison. Label 4 is the size label, whose text follows the
        // selection and is checked in ExpectSelected.
        if (looks[n - 1].text) {
            EXPECT_EQ(looks[n - 1].text, label.text);
        }
        EXPECT_EQ(looks[n - 1].color, label.textColor);
        EXPECT_EQ(looks[n - 1].wrap, label.wordWrap);
        // Far starts as the value because no label expects it, so a failed read of the alignment
        // cannot pass by chance.
        StringAlignment alignment = StringAlignmentFar;
        GdipGetStringFormatAlign(label.stringFormat.get(), &alignment);
        EXPECT_EQ(looks[n - 1].alignment, alignment);
        // Only labels 5 and 6 hold a font of their own; the others share defaultFont.
        EXPECT_EQ(looks[n - 1].ownFont, label.font != defaultFont);
    }
}

TEST_F(MainWindowTest, StartsWithEntryOneAndItsSize) {
    ExpectSelected(1);
    EXPECT_EQ(L"- 未下载 -", StatusText());
    EXPECT_EQ(Red, (*MainLabels)[3].textColor);
}

// The preview's image is given after the other controls are made, yet
// before the window is shown: the first picture already holds it.
TEST(MainWindowStart, TheFirstPictureShowsTheFirstPreview) {
    ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
    ASSERT_TRUE(ResetServer());
    // What the preview's stretch alone makes of the first preview.
    const std::vector<unsigned char> preview = PreviewAsset(1);
    const LoadedImage image = ImageFromBytes(preview.data(), preview.size(), false);
    const OwnedBitmap stretched = StretchImage(image.get(), 535, 300);
    ASSERT_TRUE(stretched);
    const POINT spots[] = {{80, 60}, {267, 150}, {500, 280}};
    std::vector<COLORREF> expected;
    for (const POINT& spot : spots) {
        ARGB pixel = 0;
        GdipBitmapGetPixel(stretched.get(), spot.x, spot.y, &pixel);
        expected.push_back(RGB(RedOf(pixel), GreenOf(pixel), BlueOf(pixel)));
    }

    std::vector<COLORREF> shown;
    OpenMainWindow([&] {
        HDC dc = GetDC(MainWindow.Window());
        // Samples the window's DC inside firstPicture, offset by the preview's (20, 40) position,
        // before any posted message has been handled.
        for (const POINT& spot : spots) shown.push_back(GetPixel(dc, 20 + spot.x, 40 + spot.y));
        ReleaseDC(MainWindow.Window(), dc);
    });
    const std::vector<unsigned char> shownBytes = PreviewPicture->imageBytes;
    // The picture took the preparation made for it: none is left over.
    const bool leftOver = static_cast<bool>(TakePreparedPicture(preview, 535, 300).stretched);
    // Every value to be checked has been copied, so the globals can be released before the
    // expectations run.
    CloseMainWindow();
    EXPECT_EQ(expected, shown);
    EXPECT_EQ(preview, shownBytes);
    EXPECT_FALSE(leftOver);
}

TEST_F(MainWindowTest, ClickingEachButtonSelectsItsEntry) {
    // Only entry 5 has a local copy, so only it should read as downloaded.
    CreateLocalCopy(5);
    // A scrambled order makes each click move the selection from an arbitrary earlier entry, not
    // just to the next one.
    const int order[] = {3, 8, 5, 2, 7, 4, 6, 1};
    for (int n : order) {
        SCOPED_TRACE(n);
        // Calls the click callback directly with the button's handle and KindButton, with no real
        // input involved.
        OnControlClick(MainWindow.Window(), (*FontButtons)[n].GetHandle(), 0, 0, KindButton);
        ExpectSelected(n);
        EXPECT_EQ(n == 5 ? L"- 已下载 -" : L"- 未下载 -", StatusText());
        EXPECT_EQ(n == 5 ? Green : Red, (*MainLabels)[3].textColor);
    }
}

TEST_F(MainWindowTest, ModifyButtonAndOtherControlsLeaveTheSelection) {
    OnControlClick(MainWindow.Window(), (*FontButtons)[4].GetHandle(), 0, 0, KindButton);
    {
        // Entry 4 is not downloaded: the offer to download it is declined.
        BoxCloser closer;
        OnControlClick(MainWindow.Window(), ModifyButton->GetHandle(), 0, 0, KindButton);
        // Exactly one message box must appear while the closer is in scope.
        EXPECT_EQ(1, closer.Seen());
    }
    // Modify stays enabled after the declined offer.
    EXPECT_EQ(0, ModifyButton->Disabled());
    ExpectSelected(4);
    // The preview opens the forum's list page and changes nothing else.
    OnControlClick(MainWindow.Window(), PreviewPicture->GetHandle(), 0, 0, KindPicture);
    ExpectSelected(4);
    // Clicking a plain label must not change the selection either.
    OnControlClick(MainWindow.Window(), (*MainLabels)[2].GetHandle(), 0, 0, KindLabel);
    ExpectSelected(4);
}

TEST_F(MainWindowTest, RealClickOnTheThirdButtonSelectsEntryThree) {
    // Centre of button 3: left 154 plus 33 and top 345 plus 15, the integer halves of 67 and 30.
    POINT centre{154 + 33, 345 + 15};
    ClientToScreen(MainWindow.Window(), &centre);
    std::wstring command = L"/usr/bin/xdotool mousemove --sync " + std::to_wstring(centre.x) +
                           L" " + std::to_wstring(centre.y) + L" click 1";
    // --sync waits until the pointer has arrived before the click is sent.
    ASSERT_EQ(0u, RunUnixCommand(command));
    // The click reaches the window through this thread's messages, so the selection is polled
    // while pumping.
    ASSERT_TRUE(PumpUntil([] { return SelectedFont == 3; }));
    ExpectSelected(3);
    EXPECT_EQ(Red, (*MainLabels)[3].textColor);
    // A second click on the disabled button changes nothing.
    ASSERT_EQ(0u, RunUnixCommand(L"/usr/bin/xdotool click 1"));
    // There is no state to wait for, so a fixed 300 ms of pumping gives any effect of the click
    // time to happen.
    PumpUntil([] { return false; }, 300);
    ExpectSelected(3);
}

TEST_F(MainWindowTest, StatusFollowsTheLocalCopyWithinTheTimerPeriod) {
    OnControlClick(MainWindow.Window(), (*FontButtons)[2].GetHandle(), 0, 0, KindButton);
    ASSERT_EQ(Red, (*MainLabels)[3].textColor);
    CreateLocalCopy(2);
    // No click follows the new file, so the status can only change on a timer tick. The 5 s limit
    // therefore relies on StatusTimerPeriod being shorter than that.
    EXPECT_TRUE(PumpUntil([] { return (*MainLabels)[3].textColor == Green; }, 5000));
    EXPECT_EQ(L"- 已下载 -", StatusText());
    RemoveLocalCopy(2);
    EXPECT_TRUE(PumpUntil([] { return (*MainLabels)[3].textColor == Red; }, 5000));
    EXPECT_EQ(L"- 未下载 -", StatusText());
}

TEST_F(MainWindowTest, AFolderNamedLikeALocalCopyIsNotADownload) {
    // The work folder is made first because LocalCopyPath(1) lies inside it. The ASSERT fails if
    // anything of that name already exists.
    CreateDirectoryW(WorkFolder().c_str(), nullptr);
    ASSERT_TRUE(CreateDirectoryW(LocalCopyPath(1).c_str(), nullptr));
    // RefreshStatus is called directly rather than waiting for the timer.
    RefreshStatus(1);
    EXPECT_EQ(L"- 未下载 -", StatusText());
    RemoveDirectoryW(LocalCopyPath(1).c_str());
}

TEST(WebPages, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* address;
        bool web;
    };
    const Case cases[] = {{"http://127.0.0.1/forum.php", true}, {"HTTPS://example.org", true},
                          {"http://", false},                    {"file:///C:/a.exe", false},
                          {"C:\\windows\\notepad.exe", false},   {"", false},
                          {"mailto:a@b", false},                 {" http://x", false},
                          // The last field of an update file that ends with a line break.
                          {"http://a/fb\r\n", true},                {"http://a/fb \t", true},
                          {"http://a/b c", false},               {"http://a/\"b", false},
                          {"http://a/'b", false},                {"http://a/\x01b", false},
                          {"http://a/\r\nb", false},              {"http://a/\x7f", false}};
    for (const Case& c : cases) EXPECT_EQ(c.web, IsWebAddress(c.address)) << c.address;
    const std::string longest = "http://a/" + std::string(2048 - 9, 'x');
    EXPECT_TRUE(IsWebAddress(longest));
    EXPECT_FALSE(IsWebAddress(longest + "x"));
    // A local program path is refused, and OpenWebPage returns false.
    EXPECT_FALSE(OpenWebPage("C:\\windows\\system32\\notepad.exe"));
}

// What is taken for an update file: a current or new version that names
// its download page; a page, garbage or an overlong version is not one.
TEST(UpdateFile, OnlyAPlainVersionFieldMakesAnUpdateFile) {
    struct Case {
        std::vector<std::string> fields;
        bool update;
    };
    const std::string page = "http://a/dl";
    // The first field decides. v1.0 is accepted alone, or with a trailing CR/LF, and an empty
    // field is accepted too. v2.0 is accepted only with a page field after it. A tab, an embedded
    // NUL, a version of 33 characters, an HTML start or an empty list is refused.
    const Case cases[] = {
        {{"v1.0", page, page}, true},
        {{"v1.0"}, true},
        {{"v2.0", page, page}, true},
        {{"v1.0\r\n", page, page}, true},
        {{"", page, page}, true},
        {{}, false},
        {{"<html><head><title>Portal</title>", page}, false},
        {{"v1.0\t", page}, false},
        {{std::string("v\0", 2), page}, false},
        {{"v" + std::string(32, '9'), page}, false},
        {{"Access denied ", "code 5]"}, false},
        {{"v2.0"}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.update, IsUpdateFile(c.fields)) << (c.fields.empty() ? "" : c.fields[0]);
}

TEST(WebPages, ForumPagesAreOnTheWebServer) {
    SetEnvironmentVariableA("FONTIVA_WEB_SERVER", "http://forum.example:81/");
    // The server's trailing slash is not doubled: the path follows it directly.
    EXPECT_EQ("http://forum.example:81/forum.php?mod=forumdisplay&fid=52&page=1", ForumListAddress());
    EXPECT_EQ("http://forum.example:81/forum.php?mod=viewthread&tid=127&extra=page%3D1",
              FeedbackPageAddress());
    // nullptr deletes the variable again.
    SetEnvironmentVariableA("FONTIVA_WEB_SERVER", nullptr);
}

// The feedback page of the update file, or the program's own while no
// update file gave one: a user sent to "the feedback page" always gets one.
TEST(WebPages, TheFeedbackPageComesFromTheUpdateFileWhenItNamesOne) {
    // UpdateFields is a global shared by the program. It is copied here and restored at the end;
    // the checks are non-fatal, so the restore always runs.
    const std::vector<std::string> saved = UpdateFields;
    struct Case {
        std::vector<std::string> fields;
        std::string expected;
    };
    const Case cases[] = {
        {{"v1.0", "http://a/dl", "http://a/fb"}, "http://a/fb"},
        {{"v1.0", "http://a/dl", "http://a/fb", "more"}, "http://a/fb"},
        {{"v1.0", "http://a/dl", ""}, ""},  // named, but empty: nothing to open
        {{"v1.0", "http://a/dl"}, FeedbackPageAddress()},
        {{}, FeedbackPageAddress()},  // offline: no update file was read
    };
    // A third field wins whenever it exists, even when empty, and later fields are ignored. With
    // fewer than three fields, the program's own feedback address is used.
    for (const Case& c : cases) {
        UpdateFields = c.fields;
        EXPECT_EQ(c.expected, UpdateFeedbackAddress()) << c.fields.size() << " fields";
    }
    UpdateFields = saved;
}

}  // namespace
