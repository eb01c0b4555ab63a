/*
 * Decides whether an address may be handed on. TrimmedAddress cuts trailing white space, and the
 * scheme and character tests both run on that trimmed text; OpenableLinkTarget then returns the
 * trimmed text, "mailto:" followed by it, or an empty string.
 */
#include "toolkit/base/WebAddress.h"

#include <cstring>

namespace {

bool StartsWithNoCase(const std::string& text, const char* prefix) {
    const size_t length = strlen(prefix);
    if (text.size() < length) return false;
    for (size_t i = 0; i < length; ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool HasPlainCharacters(const std::string& text) {
    if (text.empty() || text.size() > MaxWebAddress) return false;
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F || byte == ' ' || byte == '"' || byte == '\'') return false;
    }
    return true;
}

}  // namespace

std::string TrimmedAddress(const std::string& address) {
    size_t end = address.size();
    while (end > 0 && strchr(" \t\r\n\v\f", address[end - 1]) && address[end - 1] != '\0') --end;
    return address.substr(0, end);
}

bool IsOpenableWebAddress(const std::string& address) {
    const std::string trimmed = TrimmedAddress(address);
    const size_t scheme = StartsWithNoCase(trimmed, "http://")    ? 7
                          : StartsWithNoCase(trimmed, "https://") ? 8
                                                                  : 0;
    return scheme != 0 && trimmed.size() > scheme && HasPlainCharacters(trimmed);
}

std::string OpenableLinkTarget(const std::string& address, bool isWebAddress) {
    const std::string trimmed = TrimmedAddress(address);
    if (isWebAddress) return IsOpenableWebAddress(trimmed) ? trimmed : std::string();
    return HasPlainCharacters(trimmed) ? "mailto:" + trimmed : std::string();
}
