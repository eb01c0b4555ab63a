// What the game has now: the main window marks the font button of the
// entry whose file the game's font is, byte for byte (the local copy n.tmp
// of entry n, or the kept game font for entry 1), with a green tick beside
// the caption; every font button's tooltip says which font the game uses,
// or that its font is not one Fontiva installed, or that it has none.
//
// The mark follows the file system on every StatusTimer tick, and stays
// cheap: each tick only asks the file system for the size and the times of
// the game font and of the candidate files (GameFontWatch). Bytes are read
// only when one of those changed, and only of candidates as large as the
// game font; an unchanged 20 MB game font is never read again.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <windows.h>

// Which entry the game font is: 1..8, or one of these.
enum GameFontEntry : int {
    GameFontMissing = -1,  // no game font file (or no game folder)
    GameFontForeign = 0,   // a file Fontiva did not install
};

// A file that the game font may be a copy of, and the entry it stands for.
struct MarkCandidate {
    std::wstring path;
    int entry;
};

class GameFontWatch {
public:
    // Looks at the files again; true when the answer changed (and on the
    // first call). Earlier candidates win when several files match.
    bool Poll(const std::wstring& gameFont, const std::vector<MarkCandidate>& candidates);
    int Entry() const { return entry; }
    // How many byte comparisons of two files Poll has made so far.
    uint64_t Comparisons() const { return comparisons; }

private:
    // What the file system says about a file without opening it.
    struct Stamp {
        bool exists = false;
        uint64_t size = 0;
        FILETIME written{};
        FILETIME created{};
        bool operator==(const Stamp& other) const;
    };
    static Stamp StampOf(const std::wstring& path);

    bool polled = false;
    int entry = GameFontMissing;
    std::wstring lastGameFont;
    std::vector<std::wstring> lastPaths;
    std::vector<Stamp> lastStamps;
    uint64_t comparisons = 0;
};

// The candidates of the main window: local copies 1..8, then the kept copy.
std::vector<MarkCandidate> CatalogueCandidates();

// StatusTimer: brings the mark and the tooltips up to date.
void RefreshInstalledMark();

// The entry the main window marks now (a GameFontEntry value or 1..8).
int MarkedEntry();
