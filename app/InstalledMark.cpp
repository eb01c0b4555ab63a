/*
 * Marks the font button whose entry the game's font file currently matches byte for byte, and sets
 * every font button's tooltip to say which font the game uses. RefreshInstalledMark polls
 * MainWatch with the game font path and CatalogueCandidates, then redraws through ShowMark only
 * when the entry differs from ShownEntry, which MarkedEntry reports. GameFontWatch::Poll first
 * takes a Stamp of every path from its file attributes, and compares bytes only when some path or
 * stamp differs from the previous poll. Until FontButtons exists, a refresh does nothing.
 */
#include "app/InstalledMark.h"

#include "AppAssets.h"
#include "app/Catalogue.h"
#include "app/Globals.h"
#include "app/KeptFont.h"
#include "app/WorkFiles.h"
#include "app/platform/FontFiles.h"
#include "toolkit/base/Toolkit.h"

namespace {

constexpr int MarkLayout = 1;  // caption, then the mark after it
constexpr int MarkGap = 2;

// MainWatch keeps its stamps from one tick to the next; MarkShown and ShownEntry let a refresh
// skip redrawing when the polled entry equals the one already shown.
GameFontWatch MainWatch;
bool MarkShown = false;
int ShownEntry = GameFontMissing;

std::vector<unsigned char> MarkPicture() {
    const EmbeddedBytes& asset = AppAssets::installedMark;
    return std::vector<unsigned char>(asset.bytes, asset.bytes + asset.size);
}

std::wstring TipFor(int button, int entry) {
    if (entry == GameFontMissing) return L"找不到游戏的字体文件";
    if (entry == GameFontForeign) return L"游戏现在用的字体不是 Fontiva 安装的";
    if (button == entry) return L"游戏现在用的就是这个字体";
    return L"游戏现在用的字体：" + AnsiToWide(TextAt(FontNames, static_cast<size_t>(entry)));
}

void ShowMark(int entry) {
    // The unmarked layout and gap are read from button 1 on the first call, before this function
    // has marked any button, so later unmarks restore those plain values.
    static int plainLayout = 0, plainGap = 0;
    static bool plainRead = false;
    OneBased<Button, 8>& buttons = *FontButtons;
    if (!plainRead) {
        plainLayout = buttons[1].IconLayout();
        plainGap = buttons[1].IconGap();
        plainRead = true;
    }
    for (int n = 1; n <= CatalogueEntries; ++n) {
        Button& button = buttons[n];
        bool marked = n == entry;
        // A button is touched only when its marked state disagrees with having an icon: moving
        // from entry 1 to entry 3 clears button 1, gives button 3 the icon, and leaves the other
        // six as they are.
        if (marked != !button.Icon().empty()) {
            button.IconLayout(marked ? MarkLayout : plainLayout);
            button.IconGap(marked ? MarkGap : plainGap);
            button.Icon(marked ? MarkPicture() : std::vector<unsigned char>());
        }
        button.TipText(TipFor(n, entry));
    }
}

}  // namespace

// A file rewritten with the same size still counts as changed when its write or creation time
// differs.
bool GameFontWatch::Stamp::operator==(const Stamp& other) const {
    return exists == other.exists && size == other.size &&
           CompareFileTime(&written, &other.written) == 0 &&
           CompareFileTime(&created, &other.created) == 0;
}

GameFontWatch::Stamp GameFontWatch::StampOf(const std::wstring& path) {
    Stamp stamp;
    WIN32_FILE_ATTRIBUTE_DATA data;
    // A failed query or a directory leaves the default stamp, so the path counts as missing.
    if (GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) &&
        !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
        stamp.exists = true;
        stamp.size = (uint64_t(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
        stamp.written = data.ftLastWriteTime;
        stamp.created = data.ftCreationTime;
    }
    return stamp;
}

bool GameFontWatch::Poll(const std::wstring& gameFont, const std::vector<MarkCandidate>& candidates) {
    std::vector<std::wstring> paths{gameFont};
    std::vector<Stamp> stamps{StampOf(gameFont)};
    for (const MarkCandidate& candidate : candidates) {
        paths.push_back(candidate.path);
        stamps.push_back(StampOf(candidate.path));
    }
    // If nothing changed since the last poll, no bytes are read and the previous entry stands.
    if (polled && paths == lastPaths && stamps == lastStamps) return false;

    // The loop runs only while the result is still Foreign, so a missing game font skips it and
    // the first match ends it; with a 5 MB game font, candidates of any other size are never read.
    int found = stamps[0].exists ? GameFontForeign : GameFontMissing;
    for (size_t i = 0; found == GameFontForeign && i < candidates.size(); ++i) {
        const Stamp& stamp = stamps[i + 1];
        if (!stamp.exists || stamp.size != stamps[0].size) continue;
        ++comparisons;
        if (SameFileBytes(gameFont, candidates[i].path)) found = candidates[i].entry;
    }
    // The first poll always reports a change.
    bool changed = !polled || found != entry;
    polled = true;
    entry = found;
    lastPaths = std::move(paths);
    lastStamps = std::move(stamps);
    return changed;
}

std::vector<MarkCandidate> CatalogueCandidates() {
    std::vector<MarkCandidate> candidates;
    for (int n = 1; n <= CatalogueEntries; ++n) candidates.push_back({LocalCopyPath(n), n});
    // The kept copy comes last, so any matching local copy is found before it.
    candidates.push_back({KeptGameFontPath(), 1});
    return candidates;
}

void RefreshInstalledMark() {
    if (!FontButtons) return;
    MainWatch.Poll(GameFontPath(), CatalogueCandidates());
    if (MarkShown && MainWatch.Entry() == ShownEntry) return;
    ShowMark(MainWatch.Entry());
    MarkShown = true;
    ShownEntry = MainWatch.Entry();
}

int MarkedEntry() { return ShownEntry; }
