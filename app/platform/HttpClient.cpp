#include "app/platform/HttpClient.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <new>

#include <wininet.h>

#include "toolkit/base/Toolkit.h"

namespace {

constexpr wchar_t UserAgent[] = L"Fontiva/v1.0";
// Asks any proxy on the way to fetch the file anew as well.
constexpr wchar_t NoCacheHeaders[] = L"Cache-Control: no-cache\r\nPragma: no-cache\r\n";
constexpr DWORD RequestFlags = INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE |
                               INTERNET_FLAG_PRAGMA_NOCACHE | INTERNET_FLAG_NO_UI |
                               INTERNET_FLAG_NO_COOKIES;
// The reader asks WinINet for what has arrived, at most MaxPiece at a time.
constexpr DWORD MaxPiece = 1024 * 1024;
// The reader pauses while this much waits to be taken, so a slow taker
// never makes memory grow.
constexpr size_t MaxQueued = 2u << 20;
constexpr size_t MaxSpare = 4;  // pieces kept for reuse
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

}  // namespace

// What the reader thread and the fetch share. The WinINet handles are
// open while they are set; whoever closes them (the owner stopping the
// fetch, or the reader at its end) does so under the lock and clears them.
struct FetchChannel {
    std::string address;
    HttpTimeouts timeouts;

    std::mutex lock;
    std::condition_variable changed;
    HINTERNET session = nullptr;
    HINTERNET connection = nullptr;
    HINTERNET request = nullptr;
    bool stopped = false;
    bool headArrived = false;
    bool ended = false;
    bool broken = false;
    DWORD status = 0;
    long long contentLength = -1;
    std::deque<std::vector<unsigned char>> pieces;
    size_t queued = 0;
    // Taken pieces kept for the reader to fill again.
    std::vector<std::vector<unsigned char>> spare;

    void CloseHandles() {
        if (request) InternetCloseHandle(request);
        if (connection) InternetCloseHandle(connection);
        if (session) InternetCloseHandle(session);
        request = connection = session = nullptr;
    }
};

namespace {

// Opens the request's handles (session, connection, request) and sends the
// GET. The timeouts are set on the request itself, where every system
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

    std::lock_guard<std::mutex> hold(channel.lock);
    if (channel.stopped) return nullptr;
    channel.session = InternetOpenW(UserAgent, INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
    if (!channel.session) return nullptr;
    channel.connection = InternetConnectW(channel.session, host.data(), parts.nPort, nullptr, nullptr,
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

// Reads what has arrived of the body into piece (waiting for the first
// byte when nothing has); piece is empty at the end of the body.
bool ReadArrived(HINTERNET request, std::vector<unsigned char>& piece) {
    piece.clear();
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0)) return false;
    if (available == 0) return true;
    piece.resize(std::min(available, MaxPiece));
    DWORD read = 0;
    bool ok = InternetReadFile(request, piece.data(), static_cast<DWORD>(piece.size()), &read) != FALSE;
    piece.resize(ok ? read : 0);
    return ok;
}

void Receive(FetchChannel& channel) {
    bool answered = SendRequest(channel);
    {
        std::lock_guard<std::mutex> hold(channel.lock);
        if (answered) channel.headArrived = true;
        else channel.broken = true;
        channel.changed.notify_all();
        if (!answered || channel.stopped || channel.status != HTTP_STATUS_OK) return;
    }
    for (;;) {
        HINTERNET request;
        std::vector<unsigned char> piece;
        {
            std::unique_lock<std::mutex> hold(channel.lock);
            channel.changed.wait(hold, [&] { return channel.stopped || channel.queued < MaxQueued; });
            if (channel.stopped) return;
            request = channel.request;
            if (!channel.spare.empty()) {
                piece.swap(channel.spare.back());
                channel.spare.pop_back();
            }
        }
        bool ok = ReadArrived(request, piece);
        std::lock_guard<std::mutex> hold(channel.lock);
        if (channel.stopped) return;
        if (!ok || piece.empty()) {
            (ok ? channel.ended : channel.broken) = true;
            channel.changed.notify_all();
            return;
        }
        channel.queued += piece.size();
        channel.pieces.push_back(std::move(piece));
        channel.changed.notify_all();
    }
}

DWORD WINAPI ReceiveThread(void* parameter) {
    std::unique_ptr<std::shared_ptr<FetchChannel>> owner(static_cast<std::shared_ptr<FetchChannel>*>(parameter));
    FetchChannel& channel = **owner;
    try {
        Receive(channel);
    } catch (...) {
        std::lock_guard<std::mutex> hold(channel.lock);
        channel.broken = true;
    }
    std::lock_guard<std::mutex> hold(channel.lock);
    channel.CloseHandles();
    channel.changed.notify_all();
    return 0;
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
        channel->pieces.clear();
        channel->queued = 0;
        channel->changed.notify_all();
    }
    if (reader) {
        WaitForSingleObject(reader, INFINITE);
        CloseHandle(reader);
        reader = nullptr;
    }
}

bool HttpFetch::Start(const std::string& address, const HttpTimeouts& timeouts) {
    if (channel || !IsHttpAddress(address)) return false;
    auto started = std::make_shared<FetchChannel>();
    started->address = address;
    started->timeouts = timeouts;
    auto* parameter = new std::shared_ptr<FetchChannel>(started);
    reader = CreateThread(nullptr, 0, ReceiveThread, parameter, 0, nullptr);
    if (!reader) {
        delete parameter;
        return false;
    }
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

HttpFetch::State HttpFetch::Take(std::vector<unsigned char>& bytes, DWORD milliseconds) {
    if (!channel) return State::Broken;
    std::deque<std::vector<unsigned char>> taken;
    State state;
    {
        std::unique_lock<std::mutex> hold(channel->lock);
        channel->changed.wait_for(hold, std::chrono::milliseconds(milliseconds), [this] {
            return !channel->pieces.empty() || channel->ended || channel->broken;
        });
        if (!channel->pieces.empty()) {
            taken.swap(channel->pieces);
            channel->queued = 0;
            channel->changed.notify_all();
            state = State::Data;
        } else {
            state = channel->ended ? State::End : channel->broken ? State::Broken : State::Pending;
        }
    }
    for (const auto& piece : taken) bytes.insert(bytes.end(), piece.begin(), piece.end());
    if (!taken.empty()) {
        std::lock_guard<std::mutex> hold(channel->lock);
        for (auto& piece : taken)
            if (channel->spare.size() < MaxSpare) channel->spare.push_back(std::move(piece));
    }
    return state;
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
    HttpFetch fetch;
    if (!fetch.Start(address, timeouts)) return false;
    HttpFetch::State state;
    while ((state = fetch.WaitForHead(std::min(left(), WholeFileSlice))) == HttpFetch::State::Pending)
        if (left() == 0) return false;
    if (state != HttpFetch::State::Data || fetch.Status() != HTTP_STATUS_OK) return false;
    long long announced = fetch.ContentLength();
    if (announced > static_cast<long long>(limits.maxBytes)) return false;
    try {
        std::vector<unsigned char> body;
        if (announced > 0) body.reserve(static_cast<size_t>(announced));
        while ((state = fetch.Take(body, std::min(left(), WholeFileSlice))) != HttpFetch::State::End) {
            if (state == HttpFetch::State::Broken || body.size() > limits.maxBytes || left() == 0)
                return false;
        }
        if (announced >= 0 && static_cast<long long>(body.size()) != announced) return false;
        bytes.swap(body);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
