// hold_file PATH READY [SECONDS]: opens PATH for reading with no sharing,
// creates the file READY once it holds it, and keeps it open for SECONDS
// (default 120) or until the process is ended. Exit 2 when PATH cannot be
// opened.
#include <cwchar>

#include <windows.h>

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 1;
    HANDLE held = CreateFileW(argv[1], GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (held == INVALID_HANDLE_VALUE) return 2;
    HANDLE ready = CreateFileW(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready != INVALID_HANDLE_VALUE) CloseHandle(ready);
    int seconds = argc > 3 ? _wtoi(argv[3]) : 120;
    Sleep(static_cast<DWORD>(seconds) * 1000);
    CloseHandle(held);
    return 0;
}
