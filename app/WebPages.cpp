#include "app/WebPages.h"

#include <cstring>

#include <windows.h>
#include <shellapi.h>

#include "app/platform/HttpClient.h"

std::string FeedbackPageAddress() {
    return WebServer() + "/forum.php?mod=viewthread&tid=127&extra=page%3D1";
}

std::string ForumListAddress() { return WebServer() + "/forum.php?mod=forumdisplay&fid=52&page=1"; }

bool IsWebAddress(const std::string& address) {
    for (const char* scheme : {"http://", "https://"}) {
        size_t length = std::strlen(scheme);
        if (address.size() > length && _strnicmp(address.c_str(), scheme, length) == 0)
            return true;
    }
    return false;
}

bool OpenWebPage(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", address.c_str(), nullptr, "", SW_SHOWNORMAL));
    return result > 32;
}
