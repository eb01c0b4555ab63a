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
#include "app/WorkFiles.h"
#include "app/platform/MainThread.h"
#include "app/platform/SafeLibraries.h"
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

constexpr const char* UpdateFilePath = "/LOL/Typeface/paizi.txt";

// The full path of a sibling in the program's own folder, or empty when
// there is no such file. Never the current directory: a shortcut's
// "Start in" folder or a console may hold anything.
std::wstring SiblingPath(const wchar_t* name) {
    std::wstring path = ProgramFolder() + L"\\" + name;
    return IsFile(path) ? path : std::wstring();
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

// Main thread: what the answer says. True when the program goes on with a
// current version; false when it went offline, or when the user closed the
// main window while the check ran (then nothing more is shown or started).
bool ApplyUpdateFile(bool read, const std::string& text) {
    if (!MainWindow.Window()) return false;
    std::vector<std::string> fields;
    if (read) fields = SplitFields(text);
    if (!IsUpdateFile(fields)) {
        GoOffline();
        return false;
    }
    UpdateFields = fields;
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
    std::string text;
    bool read = ReadServerTextFile(UpdateFilePath, text);
    bool goOn = false;
    RunOnMainThread([read, &text, &goOn] { goOn = ApplyUpdateFile(read, text); });
    if (!goOn) return;

    StartRapid();
    std::wstring herald = SiblingPath(L"Herald.dll");
    HMODULE library = herald.empty() ? nullptr : LoadLibraryBesideItself(herald);
    auto announce = library ? reinterpret_cast<AnnouncementRoutine>(reinterpret_cast<void*>(
                                  GetProcAddress(library, WideToAnsi(L"公告", ExportCodePage).c_str())))
                            : nullptr;
    if (announce) {
        announce();
        return;
    }
    RunOnMainThread([] {
        if (MainWindow.Window()) SendToDownloadPage(L"打开公告失败！", L"Fontiva");
    });
}

}  // namespace

// What the server's answer is taken for:
//
//   answer                                              taken as
//   not read (unreachable, not 200, broken, over        offline
//     64 KB, not complete within 15 s)
//   empty                                               offline
//   field 1 not plain text (IsPlainField: longer than   offline
//     32 bytes, "<", NUL or another control character
//     than the line breaks, not ANSI text)
//   field 1 exactly "v1.0"                              current version
//   any other field 1 ("v2.0", "v1.0" + line break,     new version
//     an empty field), field 2 a web address
//   any other field 1, field 2 no web address           offline
//
// A web page (a misconfigured server, a captive portal), garbage, or a
// text that names no download page thus takes the offline path, and the
// program goes on with the fonts the user already has.
bool IsUpdateFile(const std::vector<std::string>& fields) {
    if (fields.empty() || !IsPlainField(fields[0])) return false;
    return fields[0] == ProgramVersion || IsWebAddress(TextAt(fields, 2));
}

bool SplashClosed() { return splashClosed; }

void StartUpdateCheck() { std::thread(CheckForUpdate).detach(); }
