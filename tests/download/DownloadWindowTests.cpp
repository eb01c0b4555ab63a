// The download window against the local maker server: its first line names
// the file, the ticks show size, progress, speed and time left as the bytes
// arrive, the end installs the font into the game and closes the window,
// and a failure keeps the window with the game font untouched.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "TestServer.h"
#include "app/Boxes.h"
#include "app/DownloadWindow.h"
#include "app/Globals.h"
#include "app/ProgressTexts.h"
#include "app/WorkFiles.h"
#include "support/BoxCloser.h"
#include "support/TestWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

const std::string FontPath = "/LOL/Typeface/3.TTF";
const Bytes GameFont = {'o', 'w', 'n', ' ', 'f', 'o', 'n', 't'};

// A download is installed only when it is a font: a real TrueType font of
// the system, reached through Wine's drive Z:.
Bytes FontBytes() {
    Bytes bytes;
    ReadWholeFile("Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf", bytes);
    return bytes;
}

class DownloadWindowTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        ConstructGlobals();
        PrepareDownloadWindow();
    }

    void SetUp() override {
        ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
        ASSERT_TRUE(ResetServer());
        SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", TestServerBase().c_str());
        std::string root = game.Path().substr(0, game.Path().size() - 1);
        GameFolder = root;
        CreateDirectoryA((root + "\\Game").c_str(), nullptr);
        CreateDirectoryA((root + "\\Game\\DATA").c_str(), nullptr);
        CreateDirectoryA((root + "\\Game\\DATA\\Fonts").c_str(), nullptr);
        WriteBytes(WideToAnsi(GameFontPath()), GameFont);
        CreateDirectoryW(WorkFolder().c_str(), nullptr);
        DeleteFileW(LocalCopyPath(3).c_str());
        DeleteFileW(TemporaryDownloadPath(3).c_str());
        SelectedFont = 3;
        UpdateFields = {"v1.0", "", ""};
    }

    void TearDown() override {
        DownloadWindow.Destroy();
        ReleaseDownloadTask(DownloadRecord->task);
        DownloadRecord->task = 0;
        DeleteFileW(LocalCopyPath(3).c_str());
        DeleteFileW(TemporaryDownloadPath(3).c_str());
    }

    static void WriteBytes(const std::string& path, const Bytes& bytes) {
        HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
        CloseHandle(file);
    }

    static Bytes Read(const std::wstring& path) {
        Bytes bytes;
        ReadWholeFile(WideToAnsi(path), bytes);
        return bytes;
    }

    // Pumps until the window is gone or the time is up, noting every text
    // the information lines and the bar's text show on the way.
    void PumpAndWatch(DWORD milliseconds) {
        DWORD start = GetTickCount();
        while (GetTickCount() - start < milliseconds && DownloadWindow.Window()) {
            PumpFor(20);
            if (!DownloadWindow.Window()) break;
            shown.insert(ProgressText->TextW());
            for (int i = 1; i <= 5; ++i) shown.insert((*InfoLabels)[i].TextW());
        }
    }

    bool ShownWithPrefix(const std::wstring& prefix) const {
        for (const std::wstring& text : shown) {
            if (text.compare(0, prefix.size(), prefix) == 0 && text.size() > prefix.size())
                return true;
        }
        return false;
    }

    ScratchFolder game;
    std::set<std::wstring> shown;
};

TEST_F(DownloadWindowTest, ShowsTheTransferAndInstallsTheFontWhenItEnds) {
    Bytes font = FontBytes();
    ASSERT_FALSE(font.empty());
    ASSERT_TRUE(ServeFile(FontPath, font));
    ASSERT_TRUE(SetFault(FontPath, "trickle", "\"duration\": 3"));
    BoxCloser closer;

    ASSERT_TRUE(DownloadWindow.Load());
    EXPECT_EQ(L"正在下载文件名：3.TTF", (*InfoLabels)[1].TextW());
    EXPECT_EQ(L"正在初始化数据，请稍候。。", ProgressText->TextW());
    EXPECT_EQ(L"下载文件的大小：", (*InfoLabels)[2].TextW());
    PumpAndWatch(30000);

    EXPECT_EQ(nullptr, DownloadWindow.Window()) << "the window closes after the install";
    EXPECT_EQ(std::vector<int>{BoxInformation}, closer.Icons()) << "one box: the installed box";
    EXPECT_EQ(font, Read(GameFontPath()));
    EXPECT_EQ(font, Read(LocalCopyPath(3)));
    EXPECT_TRUE(Read(TemporaryDownloadPath(3)).empty());

    // The size in units of 1024000 bytes (0.74 for DejaVu Sans 2.37).
    EXPECT_TRUE(shown.count(L"下载文件的大小：" +
                            AnsiToWide(NumberText(RoundTo2(font.size() / 1024000.0))) + L"MB"));
    EXPECT_TRUE(ShownWithPrefix(L"已完成："));
    EXPECT_TRUE(ShownWithPrefix(L"已完成文件大小："));
    EXPECT_TRUE(ShownWithPrefix(L"下载文件速度："));
    EXPECT_TRUE(ShownWithPrefix(L"剩余时间："));
    bool partway = false;
    for (const std::wstring& text : shown) {
        if (text.rfind(L"已完成：", 0) == 0 && text != L"已完成：0%" && text != L"已完成：100%")
            partway = true;
    }
    EXPECT_TRUE(partway) << "a tick during the transfer shows a part done";
}

TEST_F(DownloadWindowTest, AStaleTemporaryFileIsReplacedByTheNewTransfer) {
    Bytes font = FontBytes();
    ASSERT_TRUE(ServeFile(FontPath, font));
    WriteBytes(WideToAnsi(TemporaryDownloadPath(3)), Bytes(90000, 'x'));
    BoxCloser closer;
    ASSERT_TRUE(DownloadWindow.Load());
    PumpAndWatch(20000);
    EXPECT_EQ(font, Read(GameFontPath()));
}

TEST_F(DownloadWindowTest, AFailureKeepsTheWindowAndTheGameFont) {
    ASSERT_TRUE(SetFault(FontPath, "404"));
    BoxCloser closer;
    ASSERT_TRUE(DownloadWindow.Load());
    DWORD start = GetTickCount();
    while (closer.Seen() == 0 && GetTickCount() - start < 20000) PumpFor(20);
    PumpFor(300);
    EXPECT_EQ(1, closer.Seen());
    EXPECT_NE(nullptr, DownloadWindow.Window()) << "the user closes the window";
    EXPECT_EQ(GameFont, Read(GameFontPath()));
    EXPECT_TRUE(Read(LocalCopyPath(3)).empty());
}

TEST_F(DownloadWindowTest, AnInstallThatFailsKeepsTheLocalCopy) {
    Bytes font = FontBytes();
    ASSERT_TRUE(ServeFile(FontPath, font));
    SetFileAttributesW(GameFontPath().c_str(), FILE_ATTRIBUTE_READONLY);
    BoxCloser closer;
    ASSERT_TRUE(DownloadWindow.Load());
    PumpAndWatch(20000);
    SetFileAttributesW(GameFontPath().c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(nullptr, DownloadWindow.Window());
    EXPECT_EQ(GameFont, Read(GameFontPath()));
    EXPECT_EQ(font, Read(LocalCopyPath(3)));
}

// The second download of a run starts like the first: the initialising
// text stays until its own transfer starts, although the first one left
// the progress timer's period set.
TEST_F(DownloadWindowTest, ASecondDownloadShowsTheInitialisingTextUntilItsTransferStarts) {
    ASSERT_TRUE(ServeFile(FontPath, FontBytes()));
    BoxCloser closer;
    ASSERT_TRUE(DownloadWindow.Load());
    PumpAndWatch(20000);
    ASSERT_EQ(nullptr, DownloadWindow.Window()) << "the first download ends";
    ASSERT_EQ(1000u, DownloadWindow.TimerPeriod(ProgressTimerId));

    DeleteFileW(LocalCopyPath(3).c_str());
    ASSERT_TRUE(SetFault(FontPath, "silent", "\"hold\": 30"));
    shown.clear();
    ASSERT_TRUE(DownloadWindow.Load());
    EXPECT_EQ(0u, DownloadWindow.TimerPeriod(ProgressTimerId));
    PumpAndWatch(2500);  // two ticks of a timer left running
    EXPECT_EQ((std::set<std::wstring>{L"正在初始化数据，请稍候。。", L"正在下载文件名：3.TTF",
                                      L"下载文件的大小：", L"已完成文件大小：", L"下载文件速度：",
                                      L"剩余时间："}),
              shown);
}

}  // namespace
