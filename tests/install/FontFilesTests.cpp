// Promoting a finished download to the local copy and installing a local
// copy over the game font, on real files: the game font is replaced whole
// or not at all, and no temporary file is left behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <windows.h>

#include "app/platform/FontFiles.h"
#include "install/TestFiles.h"

namespace {

// Each test gets a fresh folder under the temporary folder, named with the process id, and a Fonts
// subfolder that plays the game's font folder.
class FontFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = NewTestFolder(L"fontiva_install_");
        fonts = folder + L"\\Fonts";
        CreateDirectoryW(fonts.c_str(), nullptr);
    }

    void TearDown() override {
        // Fonts is emptied before folder. The read-only attribute is cleared first because
        // DeleteFileW refuses read-only files. Directory entries ('.', '..' and Fonts itself) are
        // skipped.
        for (const std::wstring& dir : {fonts, folder}) {
            WIN32_FIND_DATAW found;
            HANDLE search = FindFirstFileW((dir + L"\\*").c_str(), &found);
            if (search != INVALID_HANDLE_VALUE) {
                do {
                    std::wstring path = dir + L"\\" + found.cFileName;
                    if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                        SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL);
                        DeleteFileW(path.c_str());
                    }
                } while (FindNextFileW(search, &found));
                FindClose(search);
            }
        }
        // Fonts goes first, because RemoveDirectoryW only removes empty folders and folder still
        // contains Fonts.
        RemoveDirectoryW(fonts.c_str());
        RemoveDirectoryW(folder.c_str());
    }

    static void Write(const std::wstring& path, const std::string& bytes) {
        WriteTestFile(path, bytes);
    }
    static std::string Read(const std::wstring& path) { return ReadTestFile(path); }

    // Names in the game's font folder.
    std::vector<std::wstring> FontFolderNames() const {
        // Only files are listed, so any temporary file an install leaves in Fonts shows up in the
        // comparisons against the single expected name.
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE search = FindFirstFileW((fonts + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return names;
    }

    std::wstring folder, fonts;
};

// The '.tmp.tmp' file is the finished download and '.tmp' the local copy. After promotion the copy
// holds the new bytes and the download name no longer exists: GetFileAttributesW fails on it.
TEST_F(FontFilesTest, PromotionReplacesAnOlderLocalCopy) {
    Write(folder + L"\\3.tmp", "old font");
    Write(folder + L"\\3.tmp.tmp", "new font");
    ASSERT_TRUE(PromoteLocalCopy(folder + L"\\3.tmp.tmp", folder + L"\\3.tmp"));
    EXPECT_EQ(Read(folder + L"\\3.tmp"), "new font");
    EXPECT_EQ(GetFileAttributesW((folder + L"\\3.tmp.tmp").c_str()), INVALID_FILE_ATTRIBUTES);
}

// With no download present, promotion reports false and the older copy keeps its bytes.
TEST_F(FontFilesTest, FailedPromotionKeepsTheOlderCopyAndSaysSo) {
    Write(folder + L"\\3.tmp", "old font");
    EXPECT_FALSE(PromoteLocalCopy(folder + L"\\3.tmp.tmp", folder + L"\\3.tmp"));
    EXPECT_EQ(Read(folder + L"\\3.tmp"), "old font");
}

// All 300000 bytes, leading zero byte included, are compared after the install. The Fonts listing
// must hold the game font's name alone.
TEST_F(FontFilesTest, InstallReplacesTheGameFontWholeAndLeavesNoTemporaryFile) {
    std::string font(300000, 'f');
    font[0] = 0;
    Write(folder + L"\\2.tmp", font);
    Write(fonts + L"\\FZDHTK.TTF", "the game's own font, longer than nothing");
    EXPECT_EQ(InstallGameFont(folder + L"\\2.tmp", fonts + L"\\FZDHTK.TTF"), InstallResult::Installed);
    EXPECT_EQ(Read(fonts + L"\\FZDHTK.TTF"), font);
    EXPECT_EQ(FontFolderNames(), std::vector<std::wstring>{L"FZDHTK.TTF"});
    // The local copy stays for later installs.
    EXPECT_EQ(Read(folder + L"\\2.tmp"), font);
}

// With no game font present, the install creates it.
TEST_F(FontFilesTest, InstallCreatesAMissingGameFont) {
    Write(folder + L"\\1.tmp", "font");
    EXPECT_EQ(InstallGameFont(folder + L"\\1.tmp", fonts + L"\\FZDHTK.TTF"), InstallResult::Installed);
    EXPECT_EQ(Read(fonts + L"\\FZDHTK.TTF"), "font");
}

// A missing local copy gives SourceUnreadable. The game font keeps its bytes, and Fonts gains no
// other file.
TEST_F(FontFilesTest, MissingLocalCopyWritesNothing) {
    Write(fonts + L"\\FZDHTK.TTF", "game font");
    EXPECT_EQ(InstallGameFont(folder + L"\\4.tmp", fonts + L"\\FZDHTK.TTF"),
              InstallResult::SourceUnreadable);
    EXPECT_EQ(Read(fonts + L"\\FZDHTK.TTF"), "game font");
    EXPECT_EQ(FontFolderNames(), std::vector<std::wstring>{L"FZDHTK.TTF"});
}

// Three targets that cannot be written all give WriteFailed: a read-only game font, one held open
// elsewhere, and one in a folder that does not exist.
TEST_F(FontFilesTest, ReadOnlyLockedOrMissingTargetsFailWithoutChanges) {
    Write(folder + L"\\5.tmp", "new font");
    std::wstring game = fonts + L"\\FZDHTK.TTF";

    Write(game, "read-only game font");
    // Cleared again afterwards so the next step can rewrite the file and TearDown can delete it.
    SetFileAttributesW(game.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(InstallGameFont(folder + L"\\5.tmp", game), InstallResult::WriteFailed);
    EXPECT_EQ(Read(game), "read-only game font");
    SetFileAttributesW(game.c_str(), FILE_ATTRIBUTE_NORMAL);

    // The running game holds its font open for reading.
    Write(game, "game font in use");
    // Shares reading only, so any open for writing or deleting fails while this handle is open.
    HANDLE held = CreateFileW(game.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(InstallGameFont(folder + L"\\5.tmp", game), InstallResult::WriteFailed);
    CloseHandle(held);
    EXPECT_EQ(Read(game), "game font in use");
    // A refused install leaves no temporary file beside the game font.
    EXPECT_EQ(FontFolderNames(), std::vector<std::wstring>{L"FZDHTK.TTF"});

    EXPECT_EQ(InstallGameFont(folder + L"\\5.tmp", folder + L"\\NoSuchGame\\FZDHTK.TTF"),
              InstallResult::WriteFailed);
    // No failure touches the local copy.
    EXPECT_EQ(Read(folder + L"\\5.tmp"), "new font");
}

}  // namespace

