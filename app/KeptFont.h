// The game's own font, kept: before Fontiva writes the game font for the
// first time it keeps a copy of the game's FZDHTK.TTF in the work folder,
// as configuration\FZDHTK.game.TTF. The copy is written under a temporary
// name, flushed and renamed, and never overwritten or deleted afterwards.
// It is kept only when the game font is a font and is not byte-identical
// to one of the entries' local copies (then Fontiva put it there and it is
// not the game's own).
//
// Entry 1, the game's own font, installs from the kept copy when it has no
// local copy 1.tmp, so the way back needs no server.
#pragma once

#include <string>

#include <windows.h>

std::wstring KeptGameFontPath();

// The file entry n installs from: its local copy n.tmp, or for entry 1
// without one, the kept game font; empty when there is neither.
std::wstring InstallSourcePath(int entry);

// A kept copy found damaged stays where it is (it is never deleted), but
// no longer counts as entry 1's source in this run, so entry 1 shows
// "- 未下载 -" and can be downloaded again.
void SetKeptCopyDamaged();

enum class KeepOutcome {
    AlreadyKept,    // a kept copy exists; it stays as it is
    Kept,           // the game font has just been kept
    NothingToKeep,  // no readable game font, not a font, or one of Fontiva's
    Failed,         // the copy could not be written: error says why
    Unreadable,     // the game font is held open by another program: error
};

// Keeps the game font unless a kept copy exists already.
KeepOutcome KeepGameFont(DWORD& error);
