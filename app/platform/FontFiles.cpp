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

// Writes and flushes a new file; 0 or the Windows error of the failed step.
DWORD WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return GetLastError();
    size_t offset = 0;
    while (offset < bytes.size()) {
        DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size() - offset, 1 << 20));
        DWORD written = 0;
        if (!WriteFile(file.Get(), bytes.data() + offset, chunk, &written, nullptr)) {
            return GetLastError();
        }
        if (written != chunk) return ERROR_DISK_FULL;
        offset += written;
    }
    return FlushFileBuffers(file.Get()) ? 0 : GetLastError();
}

// 0 when the file does not exist or could be opened for writing with no
// one else sharing it; otherwise why not.
DWORD MayOverwrite(const std::wstring& path) {
    // Checked on its own: an administrator's open for writing may succeed
    // on a read-only file where the user's would not.
    DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY)) {
        return ERROR_FILE_READ_ONLY;
    }
    FileHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (file.IsValid()) return 0;
    DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? 0 : error;
}

// Refusals that a scanner or an indexer holding the file for a moment
// gives; they are worth another try.
bool IsMomentary(DWORD error) {
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
           error == ERROR_ACCESS_DENIED;
}

// One attempt at replacing target with bytes through a temporary file in
// its folder; 0 or the Windows error of the failed step.
DWORD ReplaceWith(const std::wstring& target, const std::string& bytes, DWORD moveFlags) {
    wchar_t temporary[MAX_PATH];
    if (!GetTempFileNameW(FolderOf(target).c_str(), L"ftv", 0, temporary)) return GetLastError();
    DWORD error = WriteWholeFile(temporary, bytes);
    if (!error && !MoveFileExW(temporary, target.c_str(), moveFlags | MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
    }
    if (error) DeleteFileW(temporary);
    return error;
}

}  // namespace

bool ReadWholeFile(const std::wstring& path, std::string& bytes, DWORD* openError) {
    bytes.clear();
    FileHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (openError) *openError = file.IsValid() ? 0 : GetLastError();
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

DWORD ReadWholeFileWhenFree(const std::wstring& path, std::string& bytes) {
    DWORD error = 0;
    for (int attempt = 1; attempt <= ReplaceAttempts; ++attempt) {
        if (ReadWholeFile(path, bytes, &error)) return 0;
        if (!error) return ERROR_READ_FAULT;
        if (!IsMomentary(error) || attempt == ReplaceAttempts) break;
        Sleep(ReplaceRetryPause);
    }
    return error;
}

bool PromoteLocalCopy(const std::wstring& temporaryFile, const std::wstring& localCopy) {
    return MoveFileExW(temporaryFile.c_str(), localCopy.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}

InstallResult InstallGameFont(const std::wstring& localCopy, const std::wstring& gameFont,
                              DWORD* error) {
    std::string bytes;
    if (!ReadWholeFile(localCopy, bytes)) return InstallResult::SourceUnreadable;
    return InstallFontBytes(bytes, gameFont, error) ? InstallResult::Installed
                                                    : InstallResult::WriteFailed;
}

bool InstallFontBytes(const std::string& bytes, const std::wstring& gameFont, DWORD* error) {
    DWORD last = 0;
    for (int attempt = 1; attempt <= ReplaceAttempts; ++attempt) {
        // A game font that could not be written in place (read-only, or
        // held open by the running game) is not replaced behind its
        // owner's back.
        last = MayOverwrite(gameFont);
        if (!last) last = ReplaceWith(gameFont, bytes, MOVEFILE_REPLACE_EXISTING);
        if (!last) return true;
        if (!IsMomentary(last) || attempt == ReplaceAttempts) break;
        Sleep(ReplaceRetryPause);
    }
    if (error) *error = last;
    return false;
}

bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD& error) {
    if (GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES) {
        error = ERROR_ALREADY_EXISTS;
        return false;
    }
    error = ReplaceWith(path, bytes, 0);
    return error == 0;
}

bool SameFileBytes(const std::wstring& first, const std::wstring& second) {
    FileHandle a(CreateFileW(first.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    FileHandle b(CreateFileW(second.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
    LARGE_INTEGER sizeA{}, sizeB{};
    if (!a.IsValid() || !b.IsValid() || !GetFileSizeEx(a.Get(), &sizeA) ||
        !GetFileSizeEx(b.Get(), &sizeB) || sizeA.QuadPart != sizeB.QuadPart) {
        return false;
    }
    constexpr DWORD Piece = 1 << 16;
    std::string bufferA(Piece, '\0'), bufferB(Piece, '\0');
    for (LONGLONG left = sizeA.QuadPart; left > 0;) {
        DWORD want = static_cast<DWORD>(std::min<LONGLONG>(left, Piece));
        DWORD readA = 0, readB = 0;
        if (!ReadFile(a.Get(), &bufferA[0], want, &readA, nullptr) ||
            !ReadFile(b.Get(), &bufferB[0], want, &readB, nullptr) || readA != want ||
            readB != want || bufferA.compare(0, want, bufferB, 0, want) != 0) {
            return false;
        }
        left -= want;
    }
    return true;
}
