// What the installed-entry mark adds to the main window's one-second
// status tick, with a 20 MB game font: the tick of the status label alone
// (one look at the selected entry's local copy), the same tick with the
// mark's watch of the game font and its nine candidates while nothing
// changes, and one tick after the game font changed (which compares the
// files of equal size byte for byte). Rounds alternate; times are medians.
//
// Usage: status_tick_bench.exe [rounds]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <windows.h>

#include "app/InstalledMark.h"

namespace {

constexpr size_t GameFontSize = 20u << 20;

void Write(const std::wstring& path, const std::string& bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

double Now() {
    static LARGE_INTEGER frequency{};
    if (!frequency.QuadPart) QueryPerformanceFrequency(&frequency);
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return counter.QuadPart * 1e6 / frequency.QuadPart;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    const std::wstring folder = std::wstring(base) + L"fontiva_status_bench";
    CreateDirectoryW(folder.c_str(), nullptr);

    // The game font is entry 3's local copy; the kept copy has its size
    // but other bytes, so a change makes the watch read three big files.
    std::string font(GameFontSize, '\0');
    for (size_t i = 0; i < font.size(); ++i) font[i] = static_cast<char>((i * 2654435761u) >> 13);
    const std::wstring game = folder + L"\\FZDHTK.TTF";
    Write(game, font);
    std::vector<MarkCandidate> candidates;
    for (int n = 1; n <= 8; ++n) {
        std::wstring path = folder + L"\\" + std::to_wstring(n) + L".tmp";
        if (n == 3) Write(path, font);
        else if (n <= 5) Write(path, std::string(4u << 20, static_cast<char>(n)));
        candidates.push_back({path, n});
    }
    std::string other = font;
    other.back() ^= 1;
    candidates.push_back({folder + L"\\FZDHTK.game.TTF", 1});
    Write(candidates.back().path, other);

    GameFontWatch watch;
    watch.Poll(game, candidates);
    const uint64_t comparisonsBefore = watch.Comparisons();
    const std::wstring selectedCopy = candidates[2].path;

    std::vector<double> statusOnly, withMark;
    for (int round = 0; round < rounds; ++round) {
        double start = Now();
        volatile DWORD attributes = GetFileAttributesW(selectedCopy.c_str());
        (void)attributes;
        double middle = Now();
        attributes = GetFileAttributesW(selectedCopy.c_str());
        watch.Poll(game, candidates);
        double end = Now();
        statusOnly.push_back(middle - start);
        withMark.push_back(end - middle);
    }
    const uint64_t idleComparisons = watch.Comparisons() - comparisonsBefore;

    std::vector<double> afterChange;
    for (int round = 0; round < 5; ++round) {
        Write(game, round % 2 ? font : other);
        double start = Now();
        watch.Poll(game, candidates);
        afterChange.push_back(Now() - start);
    }

    std::printf("status tick with a 20 MB game font, %d ticks (microseconds, median)\n", rounds);
    std::printf("    status label alone                 %10.1f\n", Median(statusOnly));
    std::printf("    status label + mark, no change     %10.1f\n", Median(withMark));
    std::printf("    byte comparisons in those ticks    %10llu  (goal 0)  %s\n",
                static_cast<unsigned long long>(idleComparisons), idleComparisons ? "MISSED" : "ok");
    std::printf("    one tick after the game font changed %8.1f\n", Median(afterChange));

    for (const MarkCandidate& candidate : candidates) DeleteFileW(candidate.path.c_str());
    DeleteFileW(game.c_str());
    RemoveDirectoryW(folder.c_str());
    return idleComparisons ? 1 : 0;
}
