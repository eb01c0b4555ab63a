#include "app/platform/MainThread.h"

#include <windows.h>

namespace {

constexpr UINT RunWorkMessage = WM_APP + 1;
HWND callWindow = nullptr;
DWORD mainThreadId = 0;

LRESULT CALLBACK CallWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == RunWorkMessage) {
        (*reinterpret_cast<const std::function<void()>*>(lParam))();
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

}  // namespace

void StartMainThreadCalls() {
    if (callWindow) return;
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
