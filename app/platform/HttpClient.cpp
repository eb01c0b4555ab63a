#include "app/platform/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <wininet.h>

#include "toolkit/base/Toolkit.h"

namespace {

constexpr wchar_t UserAgent[] = L"Fontiva/v1.0";
// Asks any proxy on the way to fetch the file anew as well.
constexpr wchar_t NoCacheHeaders[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
constexpr DWORD RequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                               INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                               INTERNET_FLAG_NO_COOKIES;
// The reader's pace (see ReadPlan): no read asks for more than MaxPiece,
// a read that would ask for less than MinAskedPiece takes what has
// arrived instead, and a read is sized to last about ReadPace.
constexpr DWORD MaxPiece = 1024 * 1024;
constexpr DWORD MinAskedPiece = 16 * 1024;
constexpr double ReadPace = 20;  // milliseconds
// A read that asks for more than has arrived counts as silent only after
// one receive timeout per this many bytes asked for (HttpFetch::Silent).
constexpr DWORD BackstopBytes = 16 * 1024;
// The slices a whole-file read waits in while it watches its deadline.
constexpr DWORD WholeFileSlice = 100;

std::string ServerBase(const char* variable, const char* fallback) {
    char value[2048];
    DWORD length = GetEnvironmentVariableA(variable, value, sizeof value);
    std::string base = (length > 0 && length < sizeof value) ? std::string(value, length) : fallback;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base;
}

bool IsHttpAddress(const std::string& address) {
    auto startsWith = [&](const char* scheme) {
        size_t n = strlen(scheme);
        return address.size() > n && _strnicmp(address.c_str(), scheme, n) == 0;
    };
    return startsWith("http://") || startsWith("https://");
}

void SetTimeout(HINTERNET handle, DWORD option, DWORD milliseconds) {
    InternetSetOptionW(handle, option, &milliseconds, sizeof milliseconds);
}

// The program's one WinINet session, opened at its first request with the
// system's proxy settings. Its connections to a server stay open between
// requests (keep-alive), so a download after the catalogue's read, or the
// next download, connects no more. It lives until the process ends.
HINTERNET Session() {
    static std::mutex lock;
    static HINTERNET session = nullptr;
    std::lock_guard<std::mutex> hold(lock);
    if (!session) session = InternetOpenW(UserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    return session;
}

}  // namespace

// What the reader thread and the fetch share. The WinINet handles are
// open while they are set; whoever closes them (the owner stopping the
// fetch, or the reader at its end) does so under the lock and clears them.
struct FetchChannel {
    std::string address;
    HttpTimeouts timeouts;

    std::mutex lock;
    std::condition_variable changed;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    bool stopped = false;
    bool headArrived = false;
    bool ended = false;
    bool broken = false;
    DWORD status = 0;
    long long contentLength = -1;
    BodySink sink;  // the reader's alone
    // When the reader began to wait for the line (the head or a byte);
    // 0 while it does not.
    ULONGLONG waitingSince = 0;
    // What the read it waits in asked for beyond what had arrived.
    DWORD askedBeyond = 0;

    void CloseHandles() {
        if (request) InternetCloseHandle(request);
        if (connection) InternetCloseHandle(connection);
        request = connection = nullptr;
    }
};

namespace {

// Opens the request's handles (connection, request) in the program's
// session. The timeouts are set on the request itself, where every system
// applies them to the wait for the head and to each read.
HINTERNET OpenRequest(FetchChannel& channel) {
    std::wstring url = AnsiToWide(channel.address);
    std::vector<wchar_t> host(url.size() + 1), path(url.size() + 1), extra(url.size() + 1);
    URL_COMPONENTSW parts{};
    parts.dwStructSize = sizeof parts;
    parts.lpszHostName = host.data();
    parts.dwHostNameLength = static_cast<DWORD>(host.size());
    parts.lpszUrlPath = path.data();
    parts.dwUrlPathLength = static_cast<DWORD>(path.size());
    parts.lpszExtraInfo = extra.data();
    parts.dwExtraInfoLength = static_cast<DWORD>(extra.size());
    if (!InternetCrackUrlW(url.c_str(), 0, 0, &parts)) return nullptr;
    std::wstring object = std::wstring(path.data()) + extra.data();
    if (object.empty()) object = L"/";

    HINTERNET session = Session();
    if (!session) return nullptr;
    std::lock_guard<std::mutex> hold(channel.lock);
    if (channel.stopped) return nullptr;
    channel.connection = InternetConnectW(session, host.data(), parts.nPort, nullptr, nullptr,
                                          INTERNET_SERVICE_HTTP, 0, 0);
    if (!channel.connection) return nullptr;
    DWORD flags = RequestFlags | (parts.nScheme == INTERNET_SCHEME_HTTPS ? INTERNET_FLAG_SECURE : 0);
    channel.request = HttpOpenRequestW(channel.connection, L"GET", object.c_str(), nullptr, nullptr,
                                       nullptr, flags, 0);
    if (!channel.request) return nullptr;
    SetTimeout(channel.request, INTERNET_OPTION_CONNECT_TIMEOUT, channel.timeouts.connectMilliseconds);
    SetTimeout(channel.request, INTERNET_OPTION_SEND_TIMEOUT, channel.timeouts.receiveMilliseconds);
    SetTimeout(channel.request, INTERNET_OPTION_RECEIVE_TIMEOUT, channel.timeouts.receiveMilliseconds);
    DWORD retries = 1;
    InternetSetOptionW(channel.request, INTERNET_OPTION_CONNECT_RETRIES, &retries, sizeof retries);
    return channel.request;
}

// Sends the GET and reads the answer's head; false when no answer came or
// the fetch was stopped meanwhile.
bool SendRequest(FetchChannel& channel) {
    HINTERNET request = OpenRequest(channel);
    if (!request) return false;
    // Blocks until the head arrives; the owner may close the handles under it.
    if (!HttpSendRequestW(request, NoCacheHeaders, static_cast<DWORD>(-1L), nullptr, 0)) return false;
    std::lock_guard<std::mutex> hold(channel.lock);
    if (channel.stopped) return false;
    DWORD status = 0, size = sizeof status, index = 0;
    if (!HttpQueryInfoW(request, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, &index))
        return false;
    channel.status = status;
    wchar_t length[32];
    size = sizeof length;
    index = 0;
    if (HttpQueryInfoW(request, HTTP_QUERY_CONTENT_LENGTH, length, &size, &index)) {
        wchar_t* end = nullptr;
        long long value = wcstoll(length, &end, 10);
        if (end != length && value >= 0) channel.contentLength = value;
    }
    return true;
}

// How much the reader's next read asks for, from how long the reads before
// it took (from the start of their wait to their return):
//
//   a read took                 next read
//   longer than ReadPace        asks for what the line gave in ReadPace;
//                               below MinAskedPiece, takes what has arrived
//   up to half of ReadPace      quick: once quick reads in a row brought as
//                               much as the next one asks for (at least
//                               MinAskedPiece), asks for twice as much, up
//                               to MaxPiece
//   in between                  unchanged
//
// Reads of what has arrived never wait beyond the first byte, so on a slow
// line (whose every read waits) the reader stays with them.
class ReadPlan {
public:
    DWORD Asked() const { return asked; }  // 0: what has arrived
    void After(DWORD got, double milliseconds) {
        if (milliseconds > ReadPace) {
            quickBytes = 0;
            double paced = asked ? got * ReadPace / milliseconds : 0;
            asked = paced >= MinAskedPiece ? static_cast<DWORD>(paced) : 0;
        } else if (milliseconds > ReadPace / 2) {
            quickBytes = 0;
        } else {
            quickBytes = std::min(quickBytes + got, MaxPiece);
            if (quickBytes >= std::max(asked, MinAskedPiece)) {
                asked = std::min(MaxPiece, std::max(MinAskedPiece, 2 * asked));
                quickBytes = 0;
            }
        }
    }

private:
    DWORD asked = 0;
    DWORD quickBytes = 0;
};

// The reader's buffer: one, grown as the reads ask for more.
struct ReadBuffer {
    std::unique_ptr<unsigned char[]> bytes;
    DWORD capacity = 0;
};

// Reads the next piece of the body into buffer: what has arrived when
// asked is 0 (waiting for the first byte when nothing has), else asked
// bytes or the rest of the body. got is 0 at the end of the body.
bool ReadPiece(HINTERNET request, DWORD asked, ReadBuffer& buffer, DWORD& got) {
    got = 0;
    DWORD wanted = asked;
    if (!wanted) {
        if (!InternetQueryDataAvailable(request, &wanted, 0, 0)) return false;
        if (wanted == 0) return true;
        wanted = std::min(wanted, MaxPiece);
    }
    if (buffer.capacity < wanted) {
        buffer.bytes.reset();
        buffer.capacity = std::max(wanted, MinAskedPiece);
        buffer.bytes.reset(new unsigned char[buffer.capacity]);
    }
    return InternetReadFile(request, buffer.bytes.get(), wanted, &got) != FALSE;
}

void Receive(FetchChannel& channel) {
    bool answered = SendRequest(channel);
    {
        std::lock_guard<std::mutex> hold(channel.lock);
        channel.waitingSince = 0;
        if (answered) channel.headArrived = true;
        else channel.broken = true;
        channel.changed.notify_all();
        if (!answered || channel.stopped || channel.status != HTTP_STATUS_OK) return;
    }
    ReadPlan plan;
    ReadBuffer buffer;
    for (;;) {
        HINTERNET request;
        const DWORD asked = plan.Asked();
        {
            std::lock_guard<std::mutex> hold(channel.lock);
            if (channel.stopped) return;
            request = channel.request;
            channel.waitingSince = GetTickCount64();
            channel.askedBeyond = asked;
        }
        const auto began = std::chrono::steady_clock::now();
        DWORD got = 0;
        bool ok = ReadPiece(request, asked, buffer, got);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - began;
        {
            std::lock_guard<std::mutex> hold(channel.lock);
            channel.waitingSince = 0;
            if (channel.stopped) return;
            if (!ok || got == 0) {
                (ok ? channel.ended : channel.broken) = true;
                channel.changed.notify_all();
                return;
            }
        }
        plan.After(got, took.count());
        if (!channel.sink(buffer.bytes.get(), got)) {
            std::lock_guard<std::mutex> hold(channel.lock);
            channel.broken = true;
            channel.changed.notify_all();
            return;
        }
    }
}

// The reader's whole life: receive, then close the handles.
void ReceiveAndClose(FetchChannel& channel) {
    try {
        Receive(channel);
    } catch (...) {
        std::lock_guard<std::mutex> hold(channel.lock);
        channel.broken = true;
    }
    std::lock_guard<std::mutex> hold(channel.lock);
    channel.CloseHandles();
    channel.changed.notify_all();
}

}  // namespace

HttpFetch::~HttpFetch() { Stop(); }

void HttpFetch::Stop() {
    if (!channel) return;
    {
        std::lock_guard<std::mutex> hold(channel->lock);
        channel->stopped = true;
        channel->broken = true;
        channel->CloseHandles();
        channel->changed.notify_all();
    }
    reader.Wait(INFINITE);
}

bool HttpFetch::Start(const std::string& address, const HttpTimeouts& timeouts, BodySink sink) {
    if (channel || !sink || !IsHttpAddress(address)) return false;
    auto started = std::make_shared<FetchChannel>();
    started->address = address;
    started->timeouts = timeouts;
    started->sink = std::move(sink);
    started->waitingSince = GetTickCount64();  // for the head
    if (!reader.Start([started] { ReceiveAndClose(*started); })) return false;
    channel = std::move(started);
    return true;
}
HttpFetch::State HttpFetch::WaitForHead(DWORD milliseconds) {
    if (!channel) return State::Broken;
    std::unique_lock<std::mutex> hold(channel->lock);
    channel->changed.wait_for(hold, std::chrono::milliseconds(milliseconds),
                              [this] { return channel->headArrived || channel->broken; });
    if (channel->headArrived) return State::Data;
    return channel->broken ? State::Broken : State::Pending;
}

DWORD HttpFetch::Status() const {
    if (!channel) return 0;
    std::lock_guard<std::mutex> hold(channel->lock);
    return channel->status;
}

long long HttpFetch::ContentLength() const {
    if (!channel) return -1;
    std::lock_guard<std::mutex> hold(channel->lock);
    return channel->contentLength;
}

HttpFetch::State HttpFetch::WaitForEnd(DWORD milliseconds) {
    if (!channel) return State::Broken;
    std::unique_lock<std::mutex> hold(channel->lock);
    channel->changed.wait_for(hold, std::chrono::milliseconds(milliseconds),
                              [this] { return channel->ended || channel->broken; });
    return channel->ended ? State::End : channel->broken ? State::Broken : State::Pending;
}

bool HttpFetch::Silent() const {
    if (!channel) return false;
    std::lock_guard<std::mutex> hold(channel->lock);
    if (!channel->waitingSince) return false;
    const ULONGLONG timeout = channel->timeouts.receiveMilliseconds;
    const ULONGLONG limit = timeout * (1 + channel->askedBeyond / BackstopBytes);
    return GetTickCount64() - channel->waitingSince >= limit;
}

std::string DownloadServer() {
    return ServerBase("FONTIVA_DOWNLOAD_SERVER", FONTIVA_DEFAULT_DOWNLOAD_SERVER);
}

std::string WebServer() {
    return ServerBase("FONTIVA_WEB_SERVER", FONTIVA_DEFAULT_WEB_SERVER);
}

bool HttpGetFile(const std::string& address, std::vector<unsigned char>& bytes,
                 const WholeFileLimits& limits) {
    bytes.clear();
    const ULONGLONG deadline = GetTickCount64() + limits.deadlineMilliseconds;
    auto left = [deadline] {
        ULONGLONG now = GetTickCount64();
        return now >= deadline ? DWORD(0) : static_cast<DWORD>(deadline - now);
    };
    // WinINet's own limits end a silent connection by the deadline too.
    HttpTimeouts timeouts{limits.deadlineMilliseconds, limits.deadlineMilliseconds};
    // Filled by the reader until the fetch ends; the fetch, declared after
    // it, waits for the reader before it goes.
    std::vector<unsigned char> body;
    auto append = [&body, &limits](const unsigned char* piece, DWORD count) {
        if (count > limits.maxBytes - body.size()) return false;
        body.insert(body.end(), piece, piece + count);
        return true;
    };
    HttpFetch fetch;
    if (!fetch.Start(address, timeouts, append)) return false;
    HttpFetch::State state;
    while ((state = fetch.WaitForHead(std::min(left(), WholeFileSlice))) == HttpFetch::State::Pending)
        if (left() == 0) return false;
    if (state != HttpFetch::State::Data || fetch.Status() != HTTP_STATUS_OK) return false;
    long long announced = fetch.ContentLength();
    if (announced > static_cast<long long>(limits.maxBytes)) return false;
    while ((state = fetch.WaitForEnd(std::min(left(), WholeFileSlice))) != HttpFetch::State::End)
        if (state == HttpFetch::State::Broken || left() == 0) return false;
    if (announced >= 0 && static_cast<long long>(body.size()) != announced) return false;
    bytes.swap(body);
    return true;
}
