// The two file steps of installing a font: promoting a finished download to
// the entry's local copy in the work folder, and putting a local copy in
// place of the game's font file. Neither step ever leaves a partial file
// where the game or a later install would read it.
#pragma once

#include <string>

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
// removed and the game font is left as it was.
InstallResult InstallGameFont(const std::wstring& localCopy, const std::wstring& gameFont);

// Whole-file read; false when the file cannot be opened or read in full.
bool ReadWholeFile(const std::wstring& path, std::string& bytes);
