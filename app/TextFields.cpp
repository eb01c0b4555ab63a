/*
 * Splits the server's small text files into fields, checks that a field looks like plain text, and
 * fetches such a file under a size cap and a deadline.
 */
#include "app/TextFields.h"

#include <windows.h>

#include "app/platform/HttpClient.h"

namespace {

// The update file and the catalogue are a few hundred bytes.
constexpr size_t MaxServerTextFile = 64 * 1024;
constexpr DWORD ServerTextDeadline = 15000;

}  // namespace

// With maxFields 2, "a[b[c" gives "a" and "b"; "a[b[" with no limit gives "a", "b" and an empty
// field.
std::vector<std::string> SplitFields(const std::string& text, size_t maxFields) {
    std::vector<std::string> fields;
    if (text.empty()) return fields;
    size_t start = 0;
    while (fields.size() < maxFields) {
        size_t separator = text.find('[', start);
        // When no "[" is left, npos - start takes the rest of the text.
        fields.push_back(text.substr(start, separator - start));
        if (separator == std::string::npos) break;
        start = separator + 1;
    }
    return fields;
}

bool IsPlainField(const std::string& field) {
    if (field.size() > MaxFieldBytes) return false;
    for (char c : field) {
        auto byte = static_cast<unsigned char>(c);
        // DEL and every control byte other than CR and LF reject the field.
        if (byte == '<' || byte == 0x7F || (byte < 0x20 && byte != '\r' && byte != '\n')) return false;
    }
    // MB_ERR_INVALID_CHARS makes the conversion return 0 for bytes invalid in the ANSI code page;
    // an empty field passes without the call.
    return field.empty() || MultiByteToWideChar(CP_ACP, MB_ERR_INVALID_CHARS, field.data(),
                                                static_cast<int>(field.size()), nullptr, 0) > 0;
}

bool ReadServerTextFile(const char* path, std::string& text) {
    std::vector<unsigned char> bytes;
    WholeFileLimits limits;
    limits.maxBytes = MaxServerTextFile;
    limits.deadlineMilliseconds = ServerTextDeadline;
    if (!HttpGetFile(DownloadServer() + path, bytes, limits)) return false;
    text.assign(bytes.begin(), bytes.end());
    return true;
}
