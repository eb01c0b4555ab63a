// The game-font guards on real files: a kept file is written once and
// never replaced; the installed-entry watch reads bytes only when a file
// changed; a replace refused for a moment is tried again, and a lasting
// refusal comes back with a reason the user can act on.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include <windows.h>

#include "app/GameFontInstall.h"
#include "app/Globals.h"
#include "app/InstalledMark.h"
#include "app/KeptFont.h"
#include "app/WorkFiles.h"
#include "app/platform/FontFiles.h"
#include "install/TestFiles.h"
#include "toolkit/base/Toolkit.h"

namespace {

// One folder per process under the temporary folder. TearDown clears the read-only attribute
// before deleting each entry but does not descend into subfolders, so a test that makes subfolders
// removes them itself.
class GameFontTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = NewTestFolder(L"fontiva_gamefont_");
    }

    void TearDown() override {
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (search != INVALID_HANDLE_VALUE) {
            do {
                std::wstring path = folder + L"\\" + found.cFileName;
                SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileW(path.c_str());
            } while (FindNextFileW(search, &found));
            FindClose(search);
        }
        RemoveDirectoryW(folder.c_str());
    }

    std::wstring Path(const wchar_t* name) const { return folder + L"\\" + name; }

    static void Write(const std::wstring& path, const std::string& bytes) {
        WriteTestFile(path, bytes);
    }
    static std::string Read(const std::wstring& path) { return ReadTestFile(path); }

    std::wstring folder;
};

// WriteNewFile only creates. A second write to the same name fails with ERROR_ALREADY_EXISTS in
// error and keeps the first bytes. A missing parent folder fails with some nonzero error.
TEST_F(GameFontTest, ANewFileIsWrittenOnceAndNeverReplaced) {
    DWORD error = 0;
    ASSERT_TRUE(WriteNewFile(Path(L"kept.TTF"), "the game's own font", error));
    EXPECT_EQ(Read(Path(L"kept.TTF")), "the game's own font");
    EXPECT_FALSE(WriteNewFile(Path(L"kept.TTF"), "another font", error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Read(Path(L"kept.TTF")), "the game's own font");

    EXPECT_FALSE(WriteNewFile(Path(L"gone\\kept.TTF"), "font", error));
    EXPECT_NE(error, 0u);
}

// The files hold 300000 bytes. c differs from a only in the last byte, and d is one byte shorter,
// so a true answer needs the whole length compared. A missing file compares false.
TEST_F(GameFontTest, SameBytesComparesWholeFiles) {
    std::string big(300000, 'a');
    Write(Path(L"a"), big);
    Write(Path(L"b"), big);
    big[299999] = 'b';
    Write(Path(L"c"), big);
    Write(Path(L"d"), big.substr(1));
    EXPECT_TRUE(SameFileBytes(Path(L"a"), Path(L"b")));
    EXPECT_FALSE(SameFileBytes(Path(L"a"), Path(L"c")));
    EXPECT_FALSE(SameFileBytes(Path(L"a"), Path(L"d")));
    EXPECT_FALSE(SameFileBytes(Path(L"a"), Path(L"missing")));
}

TEST_F(GameFontTest, TheWatchFollowsTheGameFontAndReadsOnlyAfterAChange) {
    Write(Path(L"1.tmp"), "font one");
    Write(Path(L"3.tmp"), "font three");
    Write(Path(L"kept"), "own font");
    std::vector<MarkCandidate> candidates{{Path(L"1.tmp"), 1}, {Path(L"2.tmp"), 2},
                                          {Path(L"3.tmp"), 3}, {Path(L"kept"), 1}};
    const std::wstring game = Path(L"FZDHTK.TTF");
    GameFontWatch watch;

    // The first poll reports a change even with no game font, giving GameFontMissing.
    EXPECT_TRUE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Entry(), GameFontMissing);

    Write(game, "font three");
    EXPECT_TRUE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Entry(), 3);
    // Comparisons counts byte comparisons. Five polls on an unchanged file return false and leave
    // the count alone.
    uint64_t compared = watch.Comparisons();
    for (int tick = 0; tick < 5; ++tick) EXPECT_FALSE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Comparisons(), compared);  // nothing changed: nothing read

    // Same size, other bytes.
    Sleep(20);
    // Same length as "font three", so only the rewrite's timing can reveal it; the pause separates
    // the two writes. No candidate matches, so the entry is GameFontForeign.
    Write(game, "font thrEE");
    EXPECT_TRUE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Entry(), GameFontForeign);

    // Matches kept, which reports entry 1.
    Write(game, "own font");
    EXPECT_TRUE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Entry(), 1);

    // A local copy that appears is a change too; local copies come first.
    Write(Path(L"2.tmp"), "own font");
    // Both 2.tmp and kept now hold the game font's bytes. Entry 2 is reported, not the kept file's
    // 1.
    EXPECT_TRUE(watch.Poll(game, candidates));
    EXPECT_EQ(watch.Entry(), 2);
}

TEST_F(GameFontTest, AReplaceRefusedForAMomentIsTriedAgain) {
    const std::wstring game = Path(L"FZDHTK.TTF");
    Write(game, "old font");
    // Opened with no sharing, so every open of the game font fails until the thread closes it 300
    // ms later. InstallFontBytes succeeds only by trying again past that moment.
    HANDLE scanner = CreateFileW(game.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(scanner, INVALID_HANDLE_VALUE);
    std::thread release([scanner] {
        Sleep(300);
        CloseHandle(scanner);
    });
    DWORD error = 0;
    EXPECT_TRUE(InstallFontBytes("new font", game, &error));
    release.join();
    EXPECT_EQ(Read(game), "new font");
}

TEST_F(GameFontTest, LastingRefusalsComeBackWithTheirReasons) {
    // The failure reasons consult GameFolder. It is cleared at the end so later tests start
    // without it.
    GameFolder = WideToAnsi(folder);
    const std::wstring game = Path(L"FZDHTK.TTF");
    Write(game, "game font");

    // Held for the whole call, so every attempt meets a sharing violation.
    HANDLE running = CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                 OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(running, INVALID_HANDLE_VALUE);
    DWORD error = 0;
    DWORD start = GetTickCount();
    EXPECT_FALSE(InstallFontBytes("new font", game, &error));
    DWORD spent = GetTickCount() - start;
    CloseHandle(running);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    // All attempts are spent, with at least ReplaceAttempts - 1 pauses between them. If there were
    // 5 attempts and a 100 ms pause, that would be at least 400 - 50 = 350 ms; the 50 ms allows
    // for GetTickCount's coarse steps.
    EXPECT_GE(spent, (ReplaceAttempts - 1) * ReplaceRetryPause - 50);
    // The reason for a sharing violation must contain this phrase.
    EXPECT_NE(InstallFailureReason(error).find(L"请先关闭游戏"), std::wstring::npos);
    EXPECT_EQ(Read(game), "game font");

    // A read-only target gives a different error, whose reason carries its own phrase.
    SetFileAttributesW(game.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_FALSE(InstallFontBytes("new font", game, &error));
    SetFileAttributesW(game.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_NE(InstallFailureReason(error).find(L"只读"), std::wstring::npos);

    const struct {
        DWORD error;
        const wchar_t* says;
    } reasons[] = {
        {ERROR_ACCESS_DENIED, L"管理员身份"},
        {ERROR_WRITE_PROTECT, L"管理员身份"},
        {ERROR_DISK_FULL, L"磁盘空间已满"},
        {ERROR_HANDLE_DISK_FULL, L"磁盘空间已满"},
        {ERROR_PATH_NOT_FOUND, L"Game\\DATA\\Fonts"},
    };
    // Different errors may share one reason. A missing path names the game's font subfolder.
    for (const auto& r : reasons)
        EXPECT_NE(InstallFailureReason(r.error).find(r.says), std::wstring::npos) << r.error;
    // An error with no known reason gives empty text.
    EXPECT_EQ(InstallFailureReason(ERROR_INVALID_FUNCTION), L"");

    // The game folder moved away: that is the reason, whatever the error.
    GameFolder = WideToAnsi(folder + L"\\moved");
    // GameFolder now names a folder that does not exist. The reason then speaks of the missing
    // game folder, whatever the error code.
    EXPECT_FALSE(InstallFontBytes("new font", folder + L"\\moved\\Game\\DATA\\Fonts\\FZDHTK.TTF",
                                  &error));
    EXPECT_NE(InstallFailureReason(error).find(L"找不到游戏文件夹"), std::wstring::npos);
    GameFolder.clear();
}

TEST_F(GameFontTest, TheGameFontIsKeptOnceEvenPastAScannerButNeverWhileTheGameHoldsIt) {
    std::string own = ReadTestFile(L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans-Bold.ttf");
    ASSERT_FALSE(own.empty());
    GameFolder = WideToAnsi(folder);
    // These folders hold the game font path. TearDown does not descend into them, so the test
    // removes them at the end.
    for (const wchar_t* sub : {L"\\Game", L"\\Game\\DATA", L"\\Game\\DATA\\Fonts"})
        CreateDirectoryW((folder + sub).c_str(), nullptr);
    Write(GameFontPath(), own);
    // Nothing is kept yet, so KeepGameFont starts from scratch.
    DeleteFileW(KeptGameFontPath().c_str());

    DWORD error = 0;
    // Opened with no sharing. KeepGameFont cannot read the game font, returns Unreadable with the
    // sharing violation, and creates no kept file.
    HANDLE game = CreateFileW(GameFontPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    ASSERT_NE(game, INVALID_HANDLE_VALUE);
    EXPECT_EQ(KeepGameFont(error), KeepOutcome::Unreadable);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_EQ(GetFileAttributesW(KeptGameFontPath().c_str()), INVALID_FILE_ATTRIBUTES);

    std::thread release([game] {
        Sleep(300);
        CloseHandle(game);
    });
    // This time the hold ends after 300 ms, and KeepGameFont gets past it and keeps the bytes.
    EXPECT_EQ(KeepGameFont(error), KeepOutcome::Kept);
    release.join();
    EXPECT_EQ(Read(KeptGameFontPath()), own);

    // Once a file is kept, a changed game font never replaces it: AlreadyKept, and the old bytes
    // stay.
    Write(GameFontPath(), "another font");
    EXPECT_EQ(KeepGameFont(error), KeepOutcome::AlreadyKept);
    EXPECT_EQ(Read(KeptGameFontPath()), own);

    DeleteFileW(KeptGameFontPath().c_str());
    DeleteFileW(GameFontPath().c_str());
    // Deepest folder first, since RemoveDirectoryW needs each folder empty.
    for (const wchar_t* sub : {L"\\Game\\DATA\\Fonts", L"\\Game\\DATA", L"\\Game"})
        RemoveDirectoryW((folder + sub).c_str());
    GameFolder.clear();
}

}  // namespace
