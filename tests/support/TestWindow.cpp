/*
 * Creates toolkit-class windows for tests and destroys them, pumps this thread's messages, and
 * runs the test executable again as a child process. Child modes are named routines kept in one
 * map. When "--child NAME" appears on the command line, RunChildModeIfAsked runs the matching
 * routine in place of the tests. RunChild launches the executable with that flag, after first
 * setting any requested environment variables in this process so the child inherits them.
 */
#include "support/TestWindow.h"

#include <map>

#include "toolkit/base/Toolkit.h"

TestWindow::TestWindow(int width, int height, DWORD style, const AttachOptions& options,
                       bool attach) {
    window = CreateWindowExW(0, ToolkitWindowClass, L"测试窗口", style, 40, 40, width, height,
                             nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    // With attach false, the window has no host, for tests that attach one themselves.
    if (attach) host.Attach(window, options);
}

TestWindow::~TestWindow() {
    if (IsWindow(window)) DestroyWindow(window);
    // Pumping after the destroy handles messages the teardown posted, so they cannot reach the
    // next test.
    PumpMessages();
}

void PumpMessages() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void PumpFor(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        PumpMessages();
        // Waiting up to 10 ms for input keeps the loop from spinning. The unsigned tick difference
        // stays correct across a GetTickCount wrap.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
    PumpMessages();
}

namespace {

// A function-local static is built on first use, so registrations made during other files' static
// initialisation always find the map.
std::map<std::string, int (*)()>& ChildModes() {
    static std::map<std::string, int (*)()> modes;
    return modes;
}

}  // namespace

void RegisterChildMode(const std::string& name, int (*routine)()) { ChildModes()[name] = routine; }

int RunChildModeIfAsked(int argc, char** argv) {
    // Requiring i + 1 < argc ensures a name follows "--child". An unknown name exits with 125.
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::string(argv[i]) != "--child") continue;
        auto found = ChildModes().find(argv[i + 1]);
        return found == ChildModes().end() ? 125 : found->second();
    }
    return -1;
}

DWORD RunChild(const std::string& name, const std::wstring& environment) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --child " + AnsiToWide(name);
    // "A=1;B=2" sets A and B in this process, and the child inherits them because no environment
    // block is passed. Pieces without '=' are skipped, and the variables stay set here afterwards.
    for (size_t start = 0; start < environment.size();) {
        size_t end = environment.find(L';', start);
        if (end == std::wstring::npos) end = environment.size();
        std::wstring pair = environment.substr(start, end - start);
        size_t equals = pair.find(L'=');
        if (equals != std::wstring::npos)
            SetEnvironmentVariableW(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str());
        start = end + 1;
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process))
        return 0xFFFFFFFF;
    // If the child still runs after 60 s, its exit code reads as STILL_ACTIVE. A failed launch
    // returns 0xFFFFFFFF.
    WaitForSingleObject(process.hProcess, 60000);
    DWORD code = 0xFFFFFFFF;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return code;
}
