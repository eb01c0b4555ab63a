// Where the game is: the installer's registry value in the 32-bit view,
// the marker text without it, and the folder taken from the executable the
// user picks in GameExeDialog (or the end of the program when cancelled).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <windows.h>
#include <commdlg.h>

#include "MainWindowSupport.h"
#include "app/GameFolder.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "support/TestWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

const std::wstring Marker = L"没找到目录，请自行选择目录。";

TEST(GameFolder, RegistryValueIsUsedUnchanged) {
    SavedInstallPath keep;
    const wchar_t* values[] = {L"D:\\英雄联盟", L"C:\\Games\\LOL\\", L"E:\\a b"};
    for (const wchar_t* value : values) {
        SavedInstallPath::Set(value);
        EXPECT_EQ(WideToAnsi(value), ReadGameFolder());
    }
}

TEST(GameFolder, MissingOrEmptyValueGivesTheMarker) {
    SavedInstallPath keep;
    SavedInstallPath::Remove();
    EXPECT_EQ(WideToAnsi(Marker), ReadGameFolder());
    EXPECT_EQ(WideToAnsi(Marker), MissingFolderMarker());
    SavedInstallPath::Set(L"");
    EXPECT_EQ(WideToAnsi(Marker), ReadGameFolder());
}

TEST(GameFolder, MainWindowReadsTheFolderWhenBuilt) {
    SavedInstallPath keep;
    SavedInstallPath::Set(L"D:\\游戏\\英雄联盟");
    OpenMainWindow();
    EXPECT_EQ(WideToAnsi(L"D:\\游戏\\英雄联盟"), GameFolder);
    CloseMainWindow();
    SavedInstallPath::Remove();
    OpenMainWindow();
    EXPECT_EQ(WideToAnsi(Marker), GameFolder);
    CloseMainWindow();
}

TEST(GameFolder, ChosenExecutableGivesTheFolderAboveGame) {
    struct Case {
        const wchar_t* executable;
        const wchar_t* folder;
    };
    const Case cases[] = {
        {L"D:\\英雄联盟\\Game\\League of Legends.exe", L"D:\\英雄联盟"},
        {L"D:\\LOL\\game\\League of Legends.exe", L"D:\\LOL"},
        {L"D:\\LOL\\League of Legends.exe", L"D:\\LOL"},
        {L"D:\\LOL\\MyGame\\League of Legends.exe", L"D:\\LOL\\MyGame"},
        {L"D:\\Game\\League of Legends.exe", L"D:"},
        {L"D:\\League of Legends.exe", L"D:"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.folder, FolderOfGameExecutable(c.executable)) << c.executable;
}

// Answers GameExeDialog from another thread as a user would: once the
// dialog is on the screen with its file name box (it fills the box while it
// sets itself up), puts a file name into the box, reads it back until it
// holds it, and confirms; or cancels the dialog.
void AnswerDialog(const std::wstring& file) {
    const wchar_t* title = L"请选择：X:\\英雄联盟\\Game\\League of Leg";
    const int fileNameBox = 0x47c;  // cmb13
    const DWORD limit = 30000, start = GetTickCount();
    // Only this process's dialog: another program may show one too.
    HWND dialog = nullptr;
    while (!dialog && GetTickCount() - start < limit) {
        for (HWND w = FindWindowW(nullptr, title); w && !dialog;
             w = FindWindowExW(nullptr, w, nullptr, title)) {
            DWORD process = 0;
            GetWindowThreadProcessId(w, &process);
            if (process == GetCurrentProcessId() && IsWindowVisible(w) &&
                GetDlgItem(w, fileNameBox))
                dialog = w;
        }
        if (!dialog) Sleep(20);
    }
    if (!dialog) return;
    if (file.empty()) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    std::wstring typed;
    while (typed != file && GetTickCount() - start < limit) {
        SendMessageW(dialog, CDM_SETCONTROLTEXT, fileNameBox,
                     reinterpret_cast<LPARAM>(file.c_str()));
        wchar_t text[MAX_PATH] = {};
        GetDlgItemTextW(dialog, fileNameBox, text, MAX_PATH);
        typed = text;
        if (typed != file) Sleep(20);
    }
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

class ScratchGame {
public:
    ScratchGame() {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        root = std::wstring(temp) + L"fontiva-游戏-" + std::to_wstring(GetCurrentProcessId());
        CreateDirectoryW(root.c_str(), nullptr);
        CreateDirectoryW((root + L"\\Game").c_str(), nullptr);
        executable = root + L"\\Game\\League of Legends.exe";
        HANDLE file = CreateFileW(executable.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    }
    ~ScratchGame() {
        DeleteFileW(executable.c_str());
        RemoveDirectoryW((root + L"\\Game").c_str());
        RemoveDirectoryW(root.c_str());
    }
    std::wstring root, executable;
};

TEST(GameExeDialog, ConfirmedFileSetsTheGameFolder) {
    ScratchGame game;
    OpenMainWindow();
    GameFolder = WideToAnsi(Marker);
    std::thread answer(AnswerDialog, game.executable);
    CheckGameFolder();
    answer.join();
    EXPECT_EQ(WideToAnsi(game.root), GameFolder);
    // A known folder opens no dialog.
    CheckGameFolder();
    EXPECT_EQ(WideToAnsi(game.root), GameFolder);
    CloseMainWindow();
}

// The child reports how often the globals were released, from an exit
// routine registered before ReleaseGlobals, so it runs after it.
void WriteReport() {
    char path[MAX_PATH] = {};
    GetEnvironmentVariableA("FONTIVA_TEST_REPORT", path, MAX_PATH);
    if (FILE* file = std::fopen(path, "w")) {
        std::fprintf(file, "%d", ReleaseGlobalsRuns());
        std::fclose(file);
    }
}

int CancelDialog() {
    std::atexit(WriteReport);
    StartToolkit();
    OpenMainWindow();
    std::atexit(ReleaseGlobals);
    GameFolder = WideToAnsi(Marker);
    std::thread answer(AnswerDialog, std::wstring());
    answer.detach();
    CheckGameFolder();
    return 7;  // not reached: a cancelled dialog ends the program
}

const bool registered = (RegisterChildMode("cancel-dialog", CancelDialog), true);

TEST(GameExeDialog, CancelEndsTheProgramWithCodeZero) {
    wchar_t folder[MAX_PATH], path[MAX_PATH];
    GetTempPathW(MAX_PATH, folder);
    GetTempFileNameW(folder, L"fv", 0, path);
    DeleteFileW(path);
    EXPECT_EQ(0u, RunChild("cancel-dialog", std::wstring(L"FONTIVA_TEST_REPORT=") + path));
    FILE* file = _wfopen(path, L"r");
    ASSERT_NE(nullptr, file);
    int runs = -1;
    EXPECT_EQ(1, std::fscanf(file, "%d", &runs));
    std::fclose(file);
    EXPECT_EQ(1, runs);
    DeleteFileW(path);
}

}  // namespace
