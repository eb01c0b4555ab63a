#include "TestServer.h"

#include <winsock2.h>

#include <wininet.h>

#include <cstdlib>
#include <random>

namespace {

// Each byte becomes one wide character, so the path is expected to be ASCII; "/a" becomes L"/a".
std::wstring Widen(const std::string& text) { return std::wstring(text.begin(), text.end()); }

// Every 3 input bytes become 4 digits, and a short last group is padded with '='. For example, the
// single byte 0x4D gives value 0x4D0000, digits 19 and 16, so the output is "TQ==".
std::string Base64(const Bytes& bytes) {
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        // The byte is promoted to int before shifting, so moving it up 16 bits cannot overflow.
        unsigned value = bytes[i] << 16;
        if (i + 1 < bytes.size()) value |= bytes[i + 1] << 8;
        if (i + 2 < bytes.size()) value |= bytes[i + 2];
        out += digits[(value >> 18) & 63];
        out += digits[(value >> 12) & 63];
        out += i + 1 < bytes.size() ? digits[(value >> 6) & 63] : '=';
        out += i + 2 < bytes.size() ? digits[value & 63] : '=';
    }
    return out;
}

// Closes its WinINet handle at scope end and does nothing for a null one. Locals are destroyed in
// reverse order, so the request is closed before its connection and the connection before its
// session.
struct Handle {
    HINTERNET value;
    ~Handle() {
        if (value) InternetCloseHandle(value);
    }
};

}  // namespace

std::string TestServerBase() {
    // Unset gives "", which has no colon, so ServerControl answers status 0.
    const char* base = std::getenv("FONTIVA_TEST_SERVER");
    return base ? base : "";
}

ServerAnswer ServerControl(const std::wstring& method, const std::string& path, const std::string& json) {
    ServerAnswer answer;
    std::string base = TestServerBase();
    size_t colon = base.rfind(':');
    if (colon == std::string::npos) return answer;
    auto port = static_cast<INTERNET_PORT>(std::atoi(base.c_str() + colon + 1));
    // A failed open leaves a null handle, which makes the next open fail as well. Only the request
    // handle is checked.
    Handle session{InternetOpenW(L"FontivaTests", INTERNET_OPEN_TYPE_DIRECT, nullptr, nullptr, 0)};
    Handle connection{InternetConnectW(session.value, L"127.0.0.1", port, nullptr, nullptr,
                                       INTERNET_SERVICE_HTTP, 0, 0)};
    Handle request{HttpOpenRequestW(connection.value, method.c_str(), Widen(path).c_str(), nullptr, nullptr,
                                    nullptr, INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0)};
    if (!request.value) return answer;
    const wchar_t headers[] = L"Content-Type: application/json\r\n";
    // A header length of -1 makes WinINet measure the null-terminated header string. An empty json
    // sends no body, which is how GET requests go out.
    if (!HttpSendRequestW(request.value, headers, static_cast<DWORD>(-1L), const_cast<char*>(json.data()),
                          static_cast<DWORD>(json.size())))
        return answer;
    DWORD status = 0, size = sizeof status;
    // If the query fails, status stays 0, which callers read as no answer.
    HttpQueryInfoW(request.value, HTTP_QUERY_STATUS_CODE | HTTP_QUERY_FLAG_NUMBER, &status, &size, nullptr);
    char piece[65536];
    DWORD read = 0;
    while (InternetReadFile(request.value, piece, sizeof piece, &read) && read > 0) answer.body.append(piece, read);
    answer.status = status;
    return answer;
}

bool ResetServer() { return ServerControl(L"POST", "/_control/reset").status == 200; }

bool ServeFile(const std::string& path, const Bytes& content) {
    // The content may be binary, so it travels as Base64 inside a JSON string.
    std::string json = "{\"path\": \"" + path + "\", \"content_b64\": \"" + Base64(content) + "\"}";
    return ServerControl(L"POST", "/_control/file", json).status == 200;
}

bool SetFault(const std::string& path, const std::string& fault, const std::string& options) {
    std::string json = "{\"path\": \"" + path + "\", \"fault\": \"" + fault + "\"";
    // Options are spliced in as extra members. For example, path "/a", fault "F" and options
    // "\"rate\": 1" give {"path": "/a", "fault": "F", "rate": 1}.
    if (!options.empty()) json += ", " + options;
    json += "}";
    return ServerControl(L"POST", "/_control/fault", json).status == 200;
}

std::string ServerLog(const std::string& path) {
    return ServerControl(L"GET", "/_control/log?path=" + path).body;
}

Bytes RandomBytes(size_t length, unsigned seed) {
    // mt19937 output is fixed by the standard, so the same seed gives the same bytes on every run.
    // Each byte takes the top 8 bits of one 32-bit draw.
    std::mt19937 generator(seed);
    Bytes bytes(length);
    for (auto& byte : bytes) byte = static_cast<unsigned char>(generator() >> 24);
    return bytes;
}

ScratchFolder::ScratchFolder() {
    static int made = 0;
    char temporary[MAX_PATH];
    GetTempPathA(MAX_PATH, temporary);
    path = std::string(temporary) + "fontiva-download-" + std::to_string(GetCurrentProcessId()) + "-" +
           std::to_string(++made) + "\\";
    CreateDirectoryA(path.c_str(), nullptr);
}

ScratchFolder::~ScratchFolder() {
    WIN32_FIND_DATAA found;
    // Only plain files are deleted. RemoveDirectoryA succeeds only once the folder is empty.
    HANDLE search = FindFirstFileA((path + "*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) DeleteFileA((path + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path.c_str());
}

bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

bool ReadWholeFile(const std::string& path, Bytes& bytes) {
    bytes.clear();
    // Sharing write lets the file be read while another handle, such as a running download, still
    // has it open for writing.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    unsigned char piece[65536];
    DWORD read = 0;
    bool ok = true;
    // The loop ends with ok true at end of file (read 0) and with ok false on a read failure,
    // which is then returned.
    while ((ok = ReadFile(file, piece, sizeof piece, &read, nullptr) != FALSE) && read > 0)
        bytes.insert(bytes.end(), piece, piece + read);
    CloseHandle(file);
    return ok;
}

unsigned short UnusedPort() {
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    SOCKET probe = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    // The zero-initialised port asks the system to choose a free one, and getsockname reads back
    // which port it chose. The result is 0 if bind or getsockname fails.
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    int length = sizeof address;
    unsigned short port = 0;
    if (bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    closesocket(probe);
    return port;
}
