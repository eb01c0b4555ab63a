// The program's HTTP client: whole-file reads from the maker's servers (the
// update file, the catalogue), and the threaded request the download
// facility is built on. Every request goes through WinINet with the user's
// system proxy, bypasses every cache on the way (a stale update file would
// hide a new version), gives up on a connection that stays silent, and
// counts as content only a 200 answer with the whole announced body.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <windows.h>

// Bases of the maker's servers, without a trailing slash: the environment
// variables FONTIVA_DOWNLOAD_SERVER and FONTIVA_WEB_SERVER when set, else
// the defaults built into the program.
std::string DownloadServer();
std::string WebServer();

// How much a whole-file read may take: at most maxBytes of body, all of it
// within deadlineMilliseconds of the request (a trickling or endless answer
// must not hold the caller).
struct WholeFileLimits {
    size_t maxBytes = 32u << 20;
    DWORD deadlineMilliseconds = 15000;
};

// Reads the whole file at an http(s) address into bytes. False, with bytes
// empty, when the address cannot be reached, the answer is not 200 (an
// error page is never content), the connection breaks, fewer bytes arrive
// than the server announced, or the file is larger or slower than limits
// allow.
bool HttpGetFile(const std::string& address, std::vector<unsigned char>& bytes,
                 const WholeFileLimits& limits = WholeFileLimits());

// --- Requests read on a thread of their own --------------------------------

// How long a request may take to connect, and how long an answer may stay
// silent before the connection counts as broken.
struct HttpTimeouts {
    DWORD connectMilliseconds = 15000;
    DWORD receiveMilliseconds = 15000;
};

struct FetchChannel;

// A GET whose answer a reader thread receives while the caller waits in
// slices of its choosing, so the caller keeps its own deadlines and can end
// the transfer between any two waits. The reader never asks WinINet for
// more bytes than have arrived, so what it hands over follows the line's
// pace. Destroying the fetch closes the request's WinINet handles, which
// ends a call the reader is blocked in, and joins the reader: no thread,
// socket or buffer of a fetch outlives it. (Where closing does not end a
// blocked call, the call ends at the receive timeout, which is why the
// owner's silence limit and that timeout are the same.)
class HttpFetch {
public:
    enum class State {
        Pending,  // nothing new within the wait
        Data,     // the head (WaitForHead) or some bytes (Take) arrived
        End,      // the body is complete
        Broken,   // no answer, or the connection broke
    };

    HttpFetch() = default;
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Starts the request; false for an address that is not http(s) or when
    // no thread can be started.
    bool Start(const std::string& address, const HttpTimeouts& timeouts);
    // Waits up to the given time for the answer's head.
    State WaitForHead(DWORD milliseconds);
    DWORD Status() const;               // once the head arrived
    long long ContentLength() const;    // -1 when none was announced
    // Appends the bytes that arrived to bytes, waiting up to the given time
    // for some; End and Broken come only once every byte has been taken.
    State Take(std::vector<unsigned char>& bytes, DWORD milliseconds);
    // Ends the request and joins the reader; the fetch is then Broken.
    void Stop();

private:
    std::shared_ptr<FetchChannel> channel;
    HANDLE reader = nullptr;
};
