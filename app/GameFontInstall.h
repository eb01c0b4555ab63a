// Installing a catalogue entry into the game, with everything that guards
// the game's font file:
//   1. the source (InstallSourcePath) must be a font; a local copy that is
//      not is deleted, the status turns "- 未下载 -" at once and a box says
//      the font must be downloaded again; the game font is not touched (a
//      damaged kept copy is not deleted, only passed over from then on);
//   2. before the game font is written the first time, it is kept
//      (KeepGameFont); when keeping fails nothing is installed;
//   3. the checked bytes replace the game font in one step, a replace
//      refused for a moment being tried again for about a second;
//   4. the result box: the install-failed box carries the reason, where
//      known, on its second line.
// A failed install keeps the local copy; nothing here deletes the game
// font or the kept copy.
#pragma once

#include <string>

#include <windows.h>

// The two boxes that end an install (the one-click path and the download
// path word them differently).
struct InstallTexts {
    const wchar_t* installed;
    const wchar_t* failed;
};

// Installs entry n and shows the result over the main window.
void InstallEntry(int entry, const InstallTexts& texts);

// The Chinese reason of a failed write of the game font, from its Windows
// error; empty when none is known.
std::wstring InstallFailureReason(DWORD error);
