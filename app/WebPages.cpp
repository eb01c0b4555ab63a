/*
 * Builds the forum addresses on WebServer() and opens web addresses in the browser. OpenWebPage
 * lets an address reach the shell only after IsWebAddress accepts it. UpdateFeedbackAddress
 * prefers the update file's page over the built-in one.
 */
#include "app/WebPages.h"

#include <windows.h>
#include <shellapi.h>

#include "app/Globals.h"
#include "app/platform/HttpClient.h"
#include "toolkit/base/WebAddress.h"

std::string FeedbackPageAddress() {
    return WebServer() + "/forum.php?mod=viewthread&tid=127&extra=page%3D1";
}

std::string ForumListAddress() { return WebServer() + "/forum.php?mod=forumdisplay&fid=52&page=1"; }

std::string UpdateFeedbackAddress() {
    constexpr size_t FeedbackField = 3;
    // Needs at least three fields; fewer, or none read at all, falls back to the built-in page.
    return UpdateFields.size() >= FeedbackField ? TextAt(UpdateFields, FeedbackField)
                                                : FeedbackPageAddress();
}

bool IsWebAddress(const std::string& address) { return IsOpenableWebAddress(address); }

bool OpenWebPage(const std::string& address) {
    if (!IsWebAddress(address)) return false;
    auto result = reinterpret_cast<INT_PTR>(
        ShellExecuteA(nullptr, "open", TrimmedAddress(address).c_str(), nullptr, "", SW_SHOWNORMAL));
    // ShellExecuteA signals success with a value above 32; 32 and below are error codes.
    return result > 32;
}
