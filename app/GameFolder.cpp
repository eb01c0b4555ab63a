#include "app/GameFolder.h"

#include <commdlg.h>

#include "app/Globals.h"
#include "app/MainWindow.h"
#include "toolkit/base/Toolkit.h"

namespace {

constexpr const wchar_t* InstallKey = L"SOFTWARE\\Tencent\\LOL";
constexpr const wchar_t* InstallValue = L"InstallPath";
constexpr const wchar_t* Marker = L"没找到目录，请自行选择目录。";
constexpr const wchar_t* DialogTitle = L"请选择：X:\\英雄联盟\\Game\\League of Leg";
// One filter entry whose pattern is the executable's own name.
constexpr wchar_t DialogFilter[] = L"League of Legends.exe\0League of Legends.exe\0";

class RegistryKey {
public:
    ~RegistryKey() {
        if (key) RegCloseKey(key);
    }
    HKEY key = nullptr;
};

}  // namespace

std::string MissingFolderMarker() { return WideToAnsi(Marker); }

std::string ReadGameFolder() {
    RegistryKey install;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, InstallKey, 0, KEY_QUERY_VALUE | KEY_WOW64_32KEY,
                      &install.key) != ERROR_SUCCESS)
        return MissingFolderMarker();
    DWORD type = 0, size = 0;
    if (RegQueryValueExW(install.key, InstallValue, nullptr, &type, nullptr, &size) !=
            ERROR_SUCCESS ||
        (type != REG_SZ && type != REG_EXPAND_SZ))
        return MissingFolderMarker();
    // Stored text need not end with a terminator: leave room for one.
    std::wstring folder(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = static_cast<DWORD>(folder.size() * sizeof(wchar_t));
    if (RegQueryValueExW(install.key, InstallValue, nullptr, &type,
                         reinterpret_cast<BYTE*>(&folder[0]), &read) != ERROR_SUCCESS)
        return MissingFolderMarker();
    folder.resize(wcsnlen(folder.c_str(), read / sizeof(wchar_t)));
    // An empty value names no folder; the install paths built on it would
    // point at the root of the current drive.
    if (folder.empty()) return MissingFolderMarker();
    return WideToAnsi(folder);
}

std::wstring FolderOfGameExecutable(const std::wstring& executablePath) {
    size_t slash = executablePath.find_last_of(L"\\/");
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : executablePath.substr(0, slash);
    size_t last = folder.find_last_of(L"\\/");
    if (last != std::wstring::npos &&
        CompareStringOrdinal(folder.c_str() + last + 1, -1, L"Game", -1, TRUE) == CSTR_EQUAL)
        folder.resize(last);
    return folder;
}

bool ChooseGameExecutable(HWND owner, std::wstring& path) {
    // The dialog library is loaded from the system folder when the dialog is
    // first needed: most starts never open it, and it drags in several other
    // libraries that would slow every start.
    using OpenProc = BOOL(WINAPI*)(OPENFILENAMEW*);
    wchar_t system[MAX_PATH];
    UINT length = GetSystemDirectoryW(system, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return false;
    HMODULE library = LoadLibraryW((std::wstring(system, length) + L"\\comdlg32.dll").c_str());
    auto open = library ? reinterpret_cast<OpenProc>(reinterpret_cast<void*>(
                              GetProcAddress(library, "GetOpenFileNameW")))
                        : nullptr;
    if (!open) return false;
    wchar_t file[MAX_PATH * 4] = {};
    OPENFILENAMEW dialog{};
    dialog.lStructSize = sizeof(dialog);
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = DialogFilter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = file;
    dialog.nMaxFile = static_cast<DWORD>(sizeof(file) / sizeof(file[0]));
    dialog.lpstrTitle = DialogTitle;
    dialog.Flags = OFN_EXPLORER | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY |
                   OFN_NOCHANGEDIR;
    if (!open(&dialog)) return false;
    path = file;
    return true;
}

void CheckGameFolder() {
    if (GameFolder != MissingFolderMarker()) return;
    std::wstring executable;
    if (!ChooseGameExecutable(MainWindow.Window(), executable)) EndProgram();
    GameFolder = WideToAnsi(FolderOfGameExecutable(executable));
}
