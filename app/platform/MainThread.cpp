/*
 * Runs work on the main thread through a hidden message-only window made by StartMainThreadCalls,
 * which must run first; until it has, both calls run work at once on the calling thread.
 * RunOnMainThread passes a pointer to the caller's function, and PostToMainThread passes a heap
 * copy whose ownership goes to the window procedure.
 */
#include "app/platform/MainThread.h"

#include <memory>

#include <windows.h>

namespace {

constexpr UINT RunWorkMessage = WM_APP + 1;
constexpr UINT RunPostedWorkMessage = WM_APP + 2;
HWND callWindow = nullptr;
DWORD mainThreadId = 0;

LRESULT CALLBACK CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunWorkMessage) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    if (message == RunPostedWorkMessage) {
        // Takes over the copy that PostToMainThread released and deletes it after the work runs.
        std::unique_ptr<std::function<void()>> work(reinterpret_cast<std::function<void()>*>(lParam));
        (*work)();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void StartMainThreadCalls() {
    if (callWindow) return;
    // The thread recorded here is the one RunOnMainThread treats as the main thread.
    mainThreadId = GetCurrentThreadId();
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = CallWindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.lpszClassName = L"FontivaMainThreadCalls";
    RegisterClassW(&windowClass);
    callWindow = CreateWindowExW(0, windowClass.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                 nullptr, windowClass.hInstance, nullptr);
}

void RunOnMainThread(const std::function<void()>& work) {
    if (!callWindow || GetCurrentThreadId() == mainThreadId) {
        work();
        return;
    }
    SendMessageW(callWindow, RunWorkMessage, 0, reinterpret_cast<LPARAM>(&work));
}

void PostToMainThread(std::function<void()> work) {
    auto posted = std::make_unique<std::function<void()>>(std::move(work));
    if (callWindow &&
        PostMessageW(callWindow, RunPostedWorkMessage, 0, reinterpret_cast<LPARAM>(posted.get()))) {
        posted.release();  // the window procedure owns it now
        return;
    }
    (*posted)();
}
