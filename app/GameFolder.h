// Where the game is installed. The game's installer records its folder in
// the registry (HKLM\SOFTWARE\Tencent\LOL, value InstallPath); when that is
// missing, GameFolder holds a marker text instead, and at first activation
// the user is asked for the game's executable.
//
// The installer is a 32-bit program, so on 64-bit Windows its key lives in
// the 32-bit view of HKLM\SOFTWARE (Wow6432Node); Fontiva reads that view
// explicitly. A test prefix sets the value with
//   wine reg add HKLM\SOFTWARE\Tencent\LOL /v InstallPath /t REG_SZ /d DIR /reg:32
#pragma once

#include <string>

#include <windows.h>

// The marker text (ANSI) GameFolder holds when no folder is known.
std::string MissingFolderMarker();

// The folder recorded by the installer (ANSI, as stored), or the marker
// when the value is absent, not text, or empty.
std::string ReadGameFolder();

// The game folder that holds an executable chosen by the user: the folder
// of the file, without a last "\Game" component (the executable sits in the
// game's Game folder, and the install paths are taken from the folder above
// it). Any letter case of "Game" is accepted.
std::wstring FolderOfGameExecutable(const std::wstring& executablePath);

// GameExeDialog: asks for "League of Legends.exe"; false when cancelled
// (or when the dialog cannot be shown at all).
bool ChooseGameExecutable(HWND owner, std::wstring& path);

// The game-folder check of the first activation: with the marker in
// GameFolder the dialog opens; a confirmed file sets GameFolder, a
// cancelled dialog ends the program (exit code 0).
void CheckGameFolder();
