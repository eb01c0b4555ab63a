// The file steps of installing a font: promoting a finished download to
// the entry's local copy in the work folder, putting a local copy in place
// of the game's font file, and keeping a file under a new name that is
// never replaced. No step ever leaves a partial file where the game or a
// later install would read it.
#pragma once

#include <string>

#include <windows.h>

// A replace refused for a moment (a virus scanner or an indexer reading
// the game font) is tried this often, this far apart: about one second.
constexpr int ReplaceAttempts = 10;
constexpr DWORD ReplaceRetryPause = 100;

// Moves the finished temporary file over the local copy, replacing an
// older copy of the same entry. False when the move fails; the older copy
// (if any) is then left as it was.
bool PromoteLocalCopy(const std::wstring& temporaryFile, const std::wstring& localCopy);

enum class InstallResult {
    Installed,
    SourceUnreadable,  // the local copy is missing or cannot be read: nothing written
    WriteFailed,       // the game font is unchanged (locked, read-only, no folder ...)
};

// Replaces the game font file with the bytes of the local copy in one step:
// the bytes go to a temporary file in the game font's own folder, are
// flushed, and that file then replaces the game font (a rename within one
// folder cannot cross drives). On any failure the temporary file is
// removed and the game font is left as it was. A replace refused with a
// sharing, lock or access error is tried again (ReplaceAttempts). On
// WriteFailed, error (when given) receives the Windows error of the last
// attempt; ERROR_FILE_READ_ONLY stands for a game font marked read-only.
InstallResult InstallGameFont(const std::wstring& localCopy, const std::wstring& gameFont,
                              DWORD* error = nullptr);
// The same with bytes already read; true when installed.
bool InstallFontBytes(const std::string& bytes, const std::wstring& gameFont,
                      DWORD* error = nullptr);

// Writes bytes under a name that does not exist yet: to a temporary file
// beside it, flushed, then renamed without replacing anything. False (and
// the Windows error in error) when any step fails; no file is left then.
// A file already under that name is never touched: ERROR_ALREADY_EXISTS.
bool WriteNewFile(const std::wstring& path, const std::string& bytes, DWORD& error);

// True when both files can be read and hold the same bytes; read in
// pieces, and only when their sizes agree.
bool SameFileBytes(const std::wstring& first, const std::wstring& second);

// Whole-file read; false when the file cannot be opened or read in full.
// openError (when given) receives why the open failed, 0 when it did not.
bool ReadWholeFile(const std::wstring& path, std::string& bytes, DWORD* openError = nullptr);

// The same, with an open refused for a moment tried again as a replace is;
// 0, or the Windows error of the last open (ERROR_READ_FAULT when the file
// opened but could not be read in full).
DWORD ReadWholeFileWhenFree(const std::wstring& path, std::string& bytes);
