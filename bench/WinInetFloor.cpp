// The platform's own ceiling for the download benchmark: WinINet alone
// reading a whole address in 1 MB pieces and writing each to a file, on one
// thread, with nothing else. The download facility does more (a worker
// thread, events, the failure checks); curl reads the socket directly.
//
// Usage: wininet_floor ADDRESS LOCAL_FILE [RUNS]; prints "run_mbps N" for
// each run, then "best_mbps N" and "median_mbps N".
#include <windows.h>
#include <wininet.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: wininet_floor ADDRESS LOCAL_FILE [RUNS]\n");
        return 2;
    }
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 3;
    HINTERNET session = InternetOpenA("wininet_floor", INTERNET_OPEN_TYPE_PRECONFIG, nullptr,
                                      nullptr, 0);
    if (!session) return 1;
    std::vector<char> buffer(1 << 20);
    std::vector<double> speeds;
    for (int run = 0; run < runs; ++run) {
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        // Into a new file, as a download normally goes: the copy of the
        // run before is removed outside the time (truncating it would
        // cost several milliseconds per 10 MB, which is no download's).
        DeleteFileA(argv[2]);
        QueryPerformanceCounter(&start);
        HINTERNET request = InternetOpenUrlA(
            session, argv[1], nullptr, 0, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0);
        HANDLE file = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (!request || file == INVALID_HANDLE_VALUE) return 1;
        long long total = 0;
        DWORD read = 0, written = 0;
        while (InternetReadFile(request, buffer.data(), static_cast<DWORD>(buffer.size()), &read) &&
               read) {
            WriteFile(file, buffer.data(), read, &written, nullptr);
            total += read;
        }
        CloseHandle(file);
        InternetCloseHandle(request);
        QueryPerformanceCounter(&end);
        const double seconds = double(end.QuadPart - start.QuadPart) / double(frequency.QuadPart);
        speeds.push_back(double(total) / seconds / 1e6);
        std::printf("run_mbps %.1f\n", speeds.back());
    }
    InternetCloseHandle(session);
    std::sort(speeds.begin(), speeds.end());
    std::printf("best_mbps %.1f\n", speeds.back());
    std::printf("median_mbps %.1f\n", speeds[(speeds.size() - 1) / 2]);
    return 0;
}
