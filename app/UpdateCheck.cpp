#include "app/UpdateCheck.h"

#include <atomic>
#include <thread>

#include <windows.h>
#include <shellapi.h>

#include "app/Boxes.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/SplashWindow.h"
#include "app/TextFields.h"
#include "app/WebPages.h"
#include "app/platform/HttpClient.h"
#include "app/platform/MainThread.h"
#include "toolkit/base/Toolkit.h"

namespace {

std::atomic<bool> splashClosed{false};

// The sibling library's export "公告" is named in GBK, whatever the
// code page of the system the program runs on.
constexpr UINT ExportCodePage = 936;
using AnnouncementRoutine = void(WINAPI*)();

void CloseSplash() {
    splashClosed = true;
    SplashWindow.Destroy();
}

// The full path of a file in the current directory, or empty when there
// is no such file: siblings are only ever used by the path that was tested.
std::wstring SiblingPath(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    DWORD length = GetFullPathNameW(name, MAX_PATH, path, nullptr);
    if (length == 0 || length >= MAX_PATH) return std::wstring();
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
        return std::wstring();
    }
    return path;
}

void ShowBoxOverMain(const std::wstring& text, const std::wstring& title) {
    BoxOptions options;
    options.icon = BoxInformation;
    options.beep = 1;
    options.title = title;
    ShowBox(MainWindow.Window(), text, options);
}

// Shows a box, opens the download page and ends the program.
[[noreturn]] void SendToDownloadPage(const std::wstring& text, const std::wstring& title) {
    ShowBoxOverMain(text, title);
    OpenWebPage(TextAt(UpdateFields, 2));
    EndProgram();
}

void GoOffline() {
    CloseSplash();
    ShowErrorBox(MainWindow.Window(),
                 L"无法连接到服务器，暂时不能检查更新和下载字体。\r\n已下载的字体仍可正常使用。");
}

// Main thread: what the update file says. True when the program goes on
// with a current version.
bool ApplyUpdateFile(const std::vector<unsigned char>& bytes) {
    UpdateFields = SplitFields(std::string(bytes.begin(), bytes.end()));
    const std::string& latest = TextAt(UpdateFields, 1);
    if (latest != ProgramVersion) {
        SendToDownloadPage(L"发现新版，单击确定转到下载页。", AnsiToWide(latest));
    }
    FeedbackLink->Url(UpdateFeedbackAddress());
    HWND main = MainWindow.Window();
    int length = GetWindowTextLengthW(main);
    std::wstring caption(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(main, &caption[0], length + 1);
    caption.resize(static_cast<size_t>(length));
    SetWindowTextW(main, (caption + L"  当前版本：" + AnsiToWide(ProgramVersion)).c_str());
    CloseSplash();
    return true;
}

void StartRapid() {
    std::wstring rapid = SiblingPath(L"Rapid.exe");
    if (!rapid.empty()) ShellExecuteW(nullptr, nullptr, rapid.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void CheckForUpdate() {
    std::vector<unsigned char> bytes;
    bool read = HttpGetFile(DownloadServer() + "/LOL/Typeface/paizi.txt", bytes);
    if (!read) {
        RunOnMainThread(GoOffline);
        return;
    }
    RunOnMainThread([&bytes] { ApplyUpdateFile(bytes); });

    StartRapid();
    std::wstring herald = SiblingPath(L"Herald.dll");
    HMODULE library = herald.empty() ? nullptr : LoadLibraryW(herald.c_str());
    auto announce = library ? reinterpret_cast<AnnouncementRoutine>(reinterpret_cast<void*>(
                                  GetProcAddress(library, WideToAnsi(L"公告", ExportCodePage).c_str())))
                            : nullptr;
    if (announce) {
        announce();
        return;
    }
    RunOnMainThread([] { SendToDownloadPage(L"打开公告失败！", L"Fontiva"); });
}

}  // namespace

bool SplashClosed() { return splashClosed; }

void StartUpdateCheck() { std::thread(CheckForUpdate).detach(); }
