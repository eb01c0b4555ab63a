// Show and hide animations of a host window.
#include "toolkit/host/HostWindow.h"

int HostWindow::Show(int, std::optional<int>) {
    if (!window) return 0;
    return ShowWindow(window, SW_SHOWNORMAL);
}
