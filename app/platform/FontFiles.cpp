#include "app/platform/FontFiles.h"

#include <algorithm>

#include <windows.h>

namespace {

// Closes a file handle when it goes out of scope.
class FileHandle {
public:
    explicit FileHandle(HANDLE file) : file(file) {}
    ~FileHandle() { Close(); }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    bool IsValid() const { return file != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return file; }
    void Close() {
        if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
        file = INVALID_HANDLE_VALUE;
    }

private:
    HANDLE file;
};

std::wstring FolderOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? L"." : path.substr(0, slash);
}

bool WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    size_t offset = 0;
    while (offset < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + offset, chunk, &written, nullptr) ||
            written != chunk) {
            return false;
        }
        offset += written;
    }
    return FlushFileBuffers(file.Get()) != FALSE;
}

// True when the file does not exist or could be opened for writing with
// no one else sharing it.
bool MayOverwrite(const std::wstring& path) {
    // Checked on its own: an administrator's open for writing may succeed
    // on a read-only file where the user's would not.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return false;
    }
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsValid()) return true;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND;
}

}  // namespace

bool ReadWholeFile(const std::wstring& path, std::string& bytes) {
    bytes.clear();
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return false;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart > 0x7FFFFFFF) return false;
    bytes.resize(static_cast<size_t>(size.QuadPart));
    size_t offset = 0;
    while (offset < bytes.size()) {
        DWORD read = 0;
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1 << 20));
        if (!ReadFile(file.Get(), &bytes[offset], chunk, &read, nullptr) || read == 0) {
            bytes.clear();
            return false;
        }
        offset += read;
    }
    return true;
}

bool PromoteLocalCopy(const std::wstring& temporaryFile, const std::wstring& localCopy) {
    return MoveFileExW(temporaryFile.c_str(), localCopy.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

InstallResult InstallGameFont(const std::wstring& localCopy, const std::wstring& gameFont) {
    std::string bytes;
    if (!ReadWholeFile(localCopy, bytes)) return InstallResult::SourceUnreadable;

    // A game font that could not be written in place (read-only, or held
    // open by the running game) is not replaced behind its owner's back.
    if (!MayOverwrite(gameFont)) return InstallResult::WriteFailed;

    wchar_t temporary[MAX_PATH];
    if (!GetTempFileNameW(FolderOf(gameFont).c_str(), L"ftv", 0, temporary)) {
        return InstallResult::WriteFailed;
    }
    if (!WriteWholeFile(temporary, bytes) ||
        !MoveFileExW(temporary, gameFont.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        DeleteFileW(temporary);
        return InstallResult::WriteFailed;
    }
    return InstallResult::Installed;
}
