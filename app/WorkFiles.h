// Where the program keeps its files: the work folder "configuration" beside
// the program, with one local copy "<n>.tmp" per downloaded catalogue entry
// and "<n>.tmp.tmp" while entry n downloads, and the game's font file under
// the game folder.
#pragma once

#include <string>

// The folder of Fontiva.exe, without a trailing backslash.
std::wstring ProgramFolder();
std::wstring WorkFolder();
std::wstring LocalCopyPath(int entry);
std::wstring TemporaryDownloadPath(int entry);
// GameFolder followed by "\Game\DATA\Fonts\FZDHTK.TTF".
std::wstring GameFontPath();
// True when path names an existing file (not a folder).
bool IsFile(const std::wstring& path);
