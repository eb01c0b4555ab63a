/*
 * Checks for web addresses and hands them to the shell to open.
 */
#include "app/platform/Shell.h"

#include <windows.h>
#include <shellapi.h>

bool IsWebAddress(const std::string& text) {
    auto startsWith = [&text](const char* prefix) {
        size_t length = strlen(prefix);
        return text.size() > length && _strnicmp(text.c_str(), prefix, length) == 0;
    };
    return startsWith("http://") || startsWith("https://");
}

bool OpenWebAddress(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, "", SW_SHOWNORMAL));
    // ShellExecuteA reports success with a value above 32.
    return result > 32;
}
