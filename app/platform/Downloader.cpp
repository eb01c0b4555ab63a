#include "app/platform/Downloader.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>
#include <mutex>

#include <wininet.h>

#include "app/platform/HttpClient.h"
#include "app/platform/PoolWork.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Event code n of a task reaches its window as EventMessageBase + n, with
// the task in wParam and a3 in lParam.
constexpr UINT EventMessageBase = WM_APP + 0x100;
constexpr int EventCodeLimit = 32;
constexpr wchar_t EventWindowClass[] = L"Fontiva_DownloadEvents";
// How often a worker looks at its cancel flag while it waits.
constexpr DWORD WaitSlice = 100;
// How long a release waits for the worker to stop before leaving it to
// finish its clean-up alone (it notices within a slice, unless the disk
// holds it up).
constexpr DWORD ReleaseWait = 2000;
// No font file comes near this; a larger or endless answer is not one.
constexpr long long MaxTransfer = 64ll << 20;

// The local file of a transfer: created empty, deleted again unless the
// transfer completes it.
class LocalFile {
public:
    explicit LocalFile(const std::wstring& path) : path(path) {
        handle = CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    }
    ~LocalFile() {
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        DeleteFileW(path.c_str());
    }
    LocalFile(const LocalFile&) = delete;
    LocalFile& operator=(const LocalFile&) = delete;

    bool IsOpen() const { return handle != INVALID_HANDLE_VALUE; }
    bool Write(const unsigned char* bytes, DWORD count) {
        DWORD written = 0;
        return WriteFile(handle, bytes, count, &written, nullptr) && written == count;
    }
    // Closes the file and keeps it.
    bool Keep() {
        BOOL closed = CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        if (!closed) DeleteFileW(path.c_str());
        return closed != FALSE;
    }

private:
    std::wstring path;
    HANDLE handle = INVALID_HANDLE_VALUE;
};

struct Transfer {
    DownloadTask id = 0;
    std::string source;
    std::wstring localFile;
    DownloadCallback callback = nullptr;
    HttpTimeouts timeouts;
    HWND window = nullptr;      // on the thread that added the task; set before the worker starts
    PoolWork worker;
    PoolWork waitFirst;         // an earlier transfer's worker, maybe still ending
    // Set by the worker once it has tried to create the local file (or has
    // given up before); the reader's first piece waits for it.
    HANDLE fileReady = nullptr;
    std::unique_ptr<LocalFile> file;
    bool fileChecked = false;  // the reader's: it has waited for the file
    long long received = 0;    // the reader's until the body ends
    bool requested = false;
    std::atomic<bool> cancelled{false};
    std::atomic<bool> started{false};  // code 3 handled: counts are visible
    std::atomic<int64_t> done{0};
    std::atomic<int64_t> sinceQuery{0};
    // Started by AddDownloadTask, so the request goes out while the worker
    // starts. Last of the members: its reader uses those above until it is
    // stopped.
    HttpFetch fetch;

    ~Transfer() {
        if (fileReady) SetEvent(fileReady);
        fetch.Stop();
        if (fileReady) CloseHandle(fileReady);
    }
};

// The fetch's sink, on the reader thread: each piece of the body goes to
// the local file as it arrives, so writing a piece overlaps the socket
// receiving the next, with no hand-over between threads.
bool WritePiece(Transfer& transfer, const unsigned char* bytes, DWORD count) {
    if (!transfer.fileChecked) {
        // The worker, queued after this reader, creates the file.
        while (WaitForSingleObject(transfer.fileReady, WaitSlice) == WAIT_TIMEOUT)
            if (transfer.cancelled) return false;
        transfer.fileChecked = true;
    }
    if (transfer.cancelled || !transfer.file || !transfer.file->IsOpen()) return false;
    transfer.received += count;
    if (transfer.received > MaxTransfer || !transfer.file->Write(bytes, count)) return false;
    transfer.done += count;
    transfer.sinceQuery += count;
    return true;
}

std::mutex slotLock;  // guards current and lastTask
std::shared_ptr<Transfer> current;
DownloadTask lastTask = 0;

std::shared_ptr<Transfer> Find(DownloadTask task) {
    std::lock_guard<std::mutex> hold(slotLock);
    return (current && current->id == task) ? current : nullptr;
}

void Post(const Transfer& transfer, int code, int a3 = 0) {
    if (transfer.cancelled) return;
    PostMessageW(transfer.window, EventMessageBase + code, transfer.id, static_cast<LPARAM>(a3));
}

enum class Outcome { Finished, Failed, Cancelled };

// The transfer itself, on the worker, which creates the local file and
// watches the fetch: its events, the stall limit, the end.
Outcome Run(Transfer& transfer) {
    // The earlier worker may still hold the same local file.
    while (!transfer.waitFirst.Wait(WaitSlice))
        if (transfer.cancelled) return Outcome::Cancelled;
    if (!transfer.requested) return Outcome::Failed;
    // The request is out already: creating the file (truncating an old one
    // of many megabytes) takes a while, and the server answers meanwhile.
    transfer.file = std::make_unique<LocalFile>(transfer.localFile);
    SetEvent(transfer.fileReady);
    if (!transfer.file->IsOpen()) return Outcome::Failed;
    HttpFetch& fetch = transfer.fetch;
    HttpFetch::State state;
    while ((state = fetch.WaitForHead(WaitSlice)) == HttpFetch::State::Pending) {
        if (transfer.cancelled) return Outcome::Cancelled;
        if (fetch.Silent()) return Outcome::Failed;
    }
    if (transfer.cancelled) return Outcome::Cancelled;
    if (state != HttpFetch::State::Data || fetch.Status() != HTTP_STATUS_OK) return Outcome::Failed;

    long long announced = fetch.ContentLength();
    if (announced > MaxTransfer) return Outcome::Failed;
    Post(transfer, DownloadStarted, static_cast<int>(std::min<long long>(std::max(announced, 0LL), INT_MAX)));

    // The reader writes the body (WritePiece); the body's end orders its
    // last write before what follows here.
    for (;;) {
        state = fetch.WaitForEnd(WaitSlice);
        if (transfer.cancelled) return Outcome::Cancelled;
        if (state == HttpFetch::State::End) break;
        if (state == HttpFetch::State::Broken || fetch.Silent()) return Outcome::Failed;
    }
    if (announced >= 0 && transfer.received != announced) return Outcome::Failed;
    return transfer.file->Keep() ? Outcome::Finished : Outcome::Failed;
}

void RunAndEnd(Transfer& transfer) {
    Outcome outcome = Outcome::Failed;
    try {
        outcome = Run(transfer);
    } catch (...) {
        outcome = Outcome::Failed;
    }
    // The reader may wait for the file or write to it: it ends before the
    // file goes (a file the transfer did not complete is deleted).
    SetEvent(transfer.fileReady);
    transfer.fetch.Stop();
    transfer.file.reset();
    if (outcome != Outcome::Cancelled)
        Post(transfer, outcome == Outcome::Finished ? DownloadFinished : DownloadFailed);
}

void Deliver(DownloadTask task, int code, int a3) {
    std::shared_ptr<Transfer> transfer = Find(task);  // kept alive through the callback
    if (!transfer || transfer->cancelled) return;
    if (transfer->callback) {
        try {
            transfer->callback(code, 0, a3, 0, 0);
        } catch (...) {
        }
    }
    // Counts show only once the start is known to the application, so
    // nothing it reads runs ahead of its events.
    if (code == DownloadStarted) transfer->started = true;
}

LRESULT CALLBACK EventWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= EventMessageBase && message < EventMessageBase + EventCodeLimit) {
        Deliver(static_cast<DownloadTask>(wParam), static_cast<int>(message - EventMessageBase),
                static_cast<int>(lParam));
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

// The calling thread's event window: created at the thread's first task
// and kept while the thread lives (the system destroys it with the
// thread), so a task costs no window of its own. Events of released tasks
// that still reach it find no task and are dropped.
HWND EventWindow() {
    thread_local HWND window = nullptr;
    if (window && IsWindow(window)) return window;
    static std::once_flag registered;
    HINSTANCE instance = GetModuleHandleW(nullptr);
    std::call_once(registered, [instance] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = EventWindowProc;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = EventWindowClass;
        RegisterClassExW(&windowClass);
    });
    window = CreateWindowExW(0, EventWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                             nullptr);
    return window;
}

// Stops a transfer taken out of the slot and waits a while for its worker;
// returns the worker when it is still ending, else no work.
PoolWork End(Transfer& transfer) {
    transfer.cancelled = true;
    return transfer.worker.Wait(ReleaseWait) ? PoolWork() : transfer.worker;
}

}  // namespace

DownloadTask AddDownloadTask(const DownloadSettings& settings) {
    auto transfer = std::make_shared<Transfer>();
    transfer->source = settings.sourceAddress;
    transfer->localFile = AnsiToWide(settings.localFile);
    transfer->callback = settings.callback;
    // Connecting, the answer's head and every later silence share one limit.
    const DWORD stall = settings.stallMilliseconds ? settings.stallMilliseconds : 1;
    transfer->timeouts.connectMilliseconds = stall;
    transfer->timeouts.receiveMilliseconds = stall;

    std::shared_ptr<Transfer> previous;
    {
        std::lock_guard<std::mutex> hold(slotLock);
        previous = std::move(current);
    }
    if (previous) transfer->waitFirst = End(*previous);

    transfer->fileReady = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (!transfer->fileReady) return 0;
    Transfer* writer = transfer.get();  // outlives its fetch, which stops first
    transfer->requested = !transfer->source.empty() && !transfer->localFile.empty() &&
                          transfer->fetch.Start(transfer->source, transfer->timeouts,
                                                [writer](const unsigned char* bytes, DWORD count) {
                                                    return WritePiece(*writer, bytes, count);
                                                });
    transfer->window = EventWindow();
    if (!transfer->window) return 0;
    {
        std::lock_guard<std::mutex> hold(slotLock);
        transfer->id = ++lastTask;
        current = transfer;
    }
    if (!transfer->worker.Start([transfer] { RunAndEnd(*transfer); })) {
        SetEvent(transfer->fileReady);
        transfer->fetch.Stop();
        Post(*transfer, DownloadFailed);
    }
    return transfer->id;
}

int64_t DownloadBytesDone(DownloadTask task) {
    std::shared_ptr<Transfer> transfer = Find(task);
    return (transfer && transfer->started) ? transfer->done.load() : 0;
}

int64_t DownloadBytesSinceLastQuery(DownloadTask task) {
    std::shared_ptr<Transfer> transfer = Find(task);
    return (transfer && transfer->started) ? transfer->sinceQuery.exchange(0) : 0;
}

void ReleaseDownloadTask(DownloadTask task) {
    if (!task) return;
    std::shared_ptr<Transfer> transfer;
    {
        std::lock_guard<std::mutex> hold(slotLock);
        if (current && current->id == task) transfer = std::move(current);
    }
    if (!transfer) return;
    // A worker that does not stop in time is left to end on its own: it
    // holds its own reference and delivers nothing once cancelled.
    End(*transfer);
}
