/*
 * Builds and tears down the real main window for the tests, plus their small helpers.
 * OpenMainWindow points both server variables at the test server, constructs the globals, wires
 * the created handler and adds the status timer, then loads the window and pumps until the
 * catalogue has answered. CloseMainWindow destroys the window, drops any pending quit and releases
 * the globals, so the two calls come in pairs. SavedInstallPath takes a snapshot of the
 * installer's value in the 32-bit registry view when constructed and writes it back, or deletes
 * it, when destroyed.
 */
#include "MainWindowSupport.h"

#include "app/Catalogue.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/platform/MainThread.h"

namespace {

constexpr const wchar_t* InstallKey = L"SOFTWARE\\Tencent\\LOL";
constexpr const wchar_t* InstallValue = L"InstallPath";

// Lets later OpenMainWindow calls in the same process skip adding StatusTimerId a second time.
bool timerAdded = false;

}  // namespace

// Converts to code page 936 in two passes: the first call, with no buffer, returns the byte count,
// and the second fills a string of exactly that size. The length passed leaves out the terminator,
// so the result has no trailing zero, and an empty text gives an empty string.
std::string Gbk(const std::wstring& text) {
    int length = WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                     0, nullptr, nullptr);
    std::string out(length, '\0');
    WideCharToMultiByte(936, 0, text.c_str(), static_cast<int>(text.size()), &out[0], length,
                        nullptr, nullptr);
    return out;
}

void OpenMainWindow(const std::function<void()>& firstPicture) {
    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", TestServerBase().c_str());
    SetEnvironmentVariableA("FONTIVA_WEB_SERVER", TestServerBase().c_str());
    ConstructGlobals();
    MainWindow.SetOnCreated(OnMainCreated);
    if (!timerAdded) MainWindow.AddTimer(StatusTimerId, StatusTimerPeriod, OnStatusTick);
    timerAdded = true;
    StartMainThreadCalls();
    PrepareFirstPreview();
    MainWindow.Load();
    if (firstPicture) firstPicture();
    // The catalogue is read on a thread of its own; its answer arrives
    // through this thread's messages.
    PumpUntil([] { return !CataloguePending(); }, 20000);
    // Another 100 ms of pumping lets messages posted after the catalogue's answer be handled
    // before the test looks at the window.
    PumpUntil([] { return false; }, 100);
}

void CloseMainWindow() {
    MainWindow.Destroy();
    PumpUntil([] { return false; }, 50);
    MSG message;
    // Any WM_QUIT left by the destroy is removed here, so the next test's message loop on this
    // thread does not pick it up.
    while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    ReleaseGlobals();
}

std::wstring StatusText() { return (*MainLabels)[3].text; }
std::wstring SizeText() { return (*MainLabels)[4].text; }

void CreateLocalCopy(int n) {
    CreateDirectoryW(WorkFolder().c_str(), nullptr);
    HANDLE file = CreateFileW(LocalCopyPath(n).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void RemoveLocalCopy(int n) { DeleteFileW(LocalCopyPath(n).c_str()); }

DWORD RunUnixCommand(const std::wstring& commandLine) {
    wchar_t system[MAX_PATH];
    GetSystemDirectoryW(system, MAX_PATH);
    // The Linux command line follows the /wait and /unix switches of start.exe in the system
    // folder.
    std::wstring command = L"\"" + std::wstring(system) + L"\\start.exe\" /wait /unix " + commandLine;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return static_cast<DWORD>(-1);
    // Pumping while waiting keeps this thread's windows responding, since the command may click
    // into them. After 30 s the wait gives up, and the exit code read below may then be
    // STILL_ACTIVE.
    PumpUntil([&] { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }, 30000);
    DWORD code = static_cast<DWORD>(-1);
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}

SavedInstallPath::SavedInstallPath() {
    HKEY key = nullptr;
    // With no key, saved stays empty, so the destructor deletes the value.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS)
        return;
    wchar_t value[2048] = {};
    // One wchar_t is held back so the zero-filled buffer stays terminated even if the stored value
    // has no terminator of its own.
    DWORD size = sizeof(value) - sizeof(wchar_t), type = 0;
    if (RegQueryValueExW(key, InstallValue, nullptr, &type, reinterpret_cast<BYTE*>(value), &size) ==
            ERROR_SUCCESS &&
        type == REG_SZ)
        saved = std::wstring(value);
    RegCloseKey(key);
}

SavedInstallPath::~SavedInstallPath() {
    // Restores the snapshot, or deletes the value if it was absent or not REG_SZ.
    if (saved) Set(*saved);
    else Remove();
}

void SavedInstallPath::Set(const std::wstring& value) {
    HKEY key = nullptr;
    // The key is created when absent, in the same 32-bit view the constructor reads.
    if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, nullptr, 0, KEY_SET_VALUE | KEY_WOW64_32KEY,
                        nullptr, &key, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, InstallValue, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

void SavedInstallPath::Remove() {
    HKEY key = nullptr;
    // Only opens the key: if it is absent there is nothing to delete, and the key itself is never
    // removed.
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, KEY_SET_VALUE | KEY_WOW64_32KEY, &key) !=
        ERROR_SUCCESS)
        return;
    RegDeleteValueW(key, InstallValue);
    RegCloseKey(key);
}
