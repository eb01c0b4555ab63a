/*
 * Derives every working path from the location of the running executable. The work folder, the
 * numbered local copies and their download names are built from it, and the game font path is
 * built from GameFolder.
 */
#include "app/WorkFiles.h"

#include <windows.h>

#include "app/Globals.h"
#include "toolkit/base/Toolkit.h"

std::wstring ProgramFolder() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD length = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        // A length equal to the buffer size means the path was cut off, so the buffer doubles and
        // the call repeats; a 300-character path fails at 260 and fits at 520.
        if (length < path.size()) {
            path.resize(length);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L"\\/");
    // With no separator in the path, the current folder stands in.
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

std::wstring WorkFolder() { return ProgramFolder() + L"\\configuration"; }

std::wstring LocalCopyPath(int entry) {
    return WorkFolder() + L"\\" + std::to_wstring(entry) + L".tmp";
}

std::wstring TemporaryDownloadPath(int entry) { return LocalCopyPath(entry) + L".tmp"; }

std::wstring GameFontPath() { return AnsiToWide(GameFolder) + L"\\Game\\DATA\\Fonts\\FZDHTK.TTF"; }

bool IsFile(const std::wstring& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}
