// The program's HTTP client: whole-file reads from the maker's servers (the
// update file, the catalogue), and the threaded request the download
// facility is built on. Every request goes through WinINet with the user's
// system proxy, bypasses every cache on the way (a stale update file would
// hide a new version), gives up on a connection that stays silent, and
// counts as content only a 200 answer with the whole announced body.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <windows.h>

#include "app/platform/PoolWork.h"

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

// --- Requests read on a pool thread ---------------------------------------

// How long a request may take to connect, and how long an answer may stay
// silent before the connection counts as broken.
struct HttpTimeouts {
    DWORD connectMilliseconds = 15000;
    DWORD receiveMilliseconds = 15000;
};

// Receives the pieces of a 200 answer's body on the reader thread, in order,
// each as one read brought it; false ends the fetch as Broken.
using BodySink = std::function<bool(const unsigned char* bytes, DWORD count)>;

struct FetchChannel;

// A GET whose answer a reader thread receives and hands to a sink, piece by
// piece, while the caller waits in slices of its choosing, so the caller
// can end the transfer between any two waits. What the sink does with a
// piece (the download facility writes it to the file) it does while the
// socket keeps receiving the next.
//
// The reader paces its reads by the line: it starts with reads of what
// has arrived, so the pieces follow a slow line as its bytes come, and
// once reads show that the line keeps ahead of it, it asks for more per
// read (up to a megabyte), each read sized to last a few tens of
// milliseconds at the pace seen, which spares a fast line thousands of
// small calls. A read that asks for more than has arrived returns only
// when all of it came; should the line slow down sharply meanwhile, no
// byte shows until it returns (its size is cut back at once after), and
// WinINet's receive timeout, which counts from the last byte received,
// is what tells that line from a silent one.
//
// Destroying the fetch closes the request's WinINet handles, which ends a
// call the reader is blocked in, and waits for the reader: no read or
// buffer of a fetch outlives it, and the sink is not called after it.
// (Where closing does not end a blocked call, the call ends when its
// bytes arrive or at the receive timeout.) Requests share the program's
// one WinINet session: a connection whose answer was read to its end
// stays open there for the next request to the same server.
class HttpFetch {
public:
    enum class State {
        Pending,  // nothing new within the wait
        Data,     // the head arrived (WaitForHead)
        End,      // the sink has had the whole body
        Broken,   // no answer, the connection broke, or the sink refused
    };

    HttpFetch() = default;
    ~HttpFetch();
    HttpFetch(const HttpFetch&) = delete;
    HttpFetch& operator=(const HttpFetch&) = delete;

    // Starts the request; false for an address that is not http(s) or when
    // the pool takes no work.
    bool Start(const std::string& address, const HttpTimeouts& timeouts, BodySink sink);
    // Waits up to the given time for the answer's head.
    State WaitForHead(DWORD milliseconds);
    DWORD Status() const;               // once the head arrived
    long long ContentLength() const;    // -1 when none was announced
    // Waits up to the given time for the body to end (End or Broken).
    State WaitForEnd(DWORD milliseconds);
    // Whether the answer has given no sign of life for the receive
    // timeout: no head since the start, or no byte since the reader began
    // to wait for one. A read that asks for more than has arrived shows no
    // byte until it returns, so for it this is only a backstop against a
    // call that never ends: it counts as silent once it has run the
    // timeout once for every 16 KB it asked for, besides the timeout
    // itself (WinINet's receive timeout ends it after a real silence).
    bool Silent() const;
    // Ends the request and waits for the reader; the fetch is then Broken.
    void Stop();

private:
    std::shared_ptr<FetchChannel> channel;
    PoolWork reader;
};
