#include "toolkit/controls/ControlHost.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

#include "toolkit/base/Primitives.h"

namespace {

// A program has a handful of host windows, on one or a few threads.
std::mutex tiesLock;
std::vector<std::pair<HWND, ControlHost*>> ties;

}  // namespace

ControlHost* ControlHostOf(HWND window) {
    if (!window) return nullptr;
    std::lock_guard<std::mutex> hold(tiesLock);
    for (const auto& tie : ties)
        if (tie.first == window) return tie.second;
    return nullptr;
}

void TieHost(HWND window, ControlHost* host) {
    SetPropW(window, HostProperty, host);
    std::lock_guard<std::mutex> hold(tiesLock);
    for (auto& tie : ties) {
        if (tie.first == window) {
            tie.second = host;
            return;
        }
    }
    ties.emplace_back(window, host);
}

void UntieHost(HWND window) {
    RemovePropW(window, HostProperty);
    std::lock_guard<std::mutex> hold(tiesLock);
    ties.erase(std::remove_if(ties.begin(), ties.end(),
                              [window](const auto& tie) { return tie.first == window; }),
               ties.end());
}

void ForgetHost(const ControlHost* host) {
    std::lock_guard<std::mutex> hold(tiesLock);
    ties.erase(std::remove_if(ties.begin(), ties.end(),
                              [host](const auto& tie) { return tie.second == host; }),
               ties.end());
}

bool IsBackdropDark(HWND hostWindow, const RectF& rect) {
    const ControlHost* host = ControlHostOf(hostWindow);
    return host && IsSkinDark(host->SkinImage(), host->BackColor(), rect);
}
