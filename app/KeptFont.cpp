#include "app/KeptFont.h"

#include "app/Catalogue.h"
#include "app/WorkFiles.h"
#include "app/platform/FontCheck.h"
#include "app/platform/FontFiles.h"

namespace {

bool KeptCopyDamaged = false;

}  // namespace

std::wstring KeptGameFontPath() { return WorkFolder() + L"\\FZDHTK.game.TTF"; }

std::wstring InstallSourcePath(int entry) {
    std::wstring local = LocalCopyPath(entry);
    if (IsFile(local)) return local;
    if (entry == 1 && !KeptCopyDamaged && IsFile(KeptGameFontPath())) return KeptGameFontPath();
    return std::wstring();
}

void SetKeptCopyDamaged() { KeptCopyDamaged = true; }

KeepOutcome KeepGameFont(DWORD& error) {
    error = 0;
    const std::wstring kept = KeptGameFontPath();
    if (GetFileAttributesW(kept.c_str()) != INVALID_FILE_ATTRIBUTES) return KeepOutcome::AlreadyKept;

    const std::wstring game = GameFontPath();
    std::string bytes;
    DWORD readError = ReadWholeFileWhenFree(game, bytes);
    // A game font held open (the game runs) is not replaced unkept.
    if (readError == ERROR_SHARING_VIOLATION || readError == ERROR_LOCK_VIOLATION) {
        error = readError;
        return KeepOutcome::Unreadable;
    }
    // A missing or damaged game font is not worth keeping, and no reason
    // to refuse the install that replaces it.
    if (readError || !IsFont(bytes)) return KeepOutcome::NothingToKeep;
    for (int n = 1; n <= CatalogueEntries; ++n) {
        if (SameFileBytes(game, LocalCopyPath(n))) return KeepOutcome::NothingToKeep;
    }

    CreateDirectoryW(WorkFolder().c_str(), nullptr);
    if (WriteNewFile(kept, bytes, error)) return KeepOutcome::Kept;
    return error == ERROR_ALREADY_EXISTS ? KeepOutcome::AlreadyKept : KeepOutcome::Failed;
}
