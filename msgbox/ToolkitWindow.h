// CreateToolkitWindow: the top-level window of a message box, of the
// "Zq_DirectUI" class by default. The caller attaches a HostWindow to the
// result, which from then on draws the whole window. (A popup menu makes
// its borderless tool window itself, PopupMenu.cpp.)
#pragma once

#include <optional>
#include <string>

#include "toolkit/base/Gdip.h"

// A new window, or 0. Without a width the window is 380 x 250 (whatever
// height says); without x or y it is centred on the work area. title is
// ANSI in the system code page. The window is not shown unless show is
// non-zero.
HWND CreateToolkitWindow(HWND owner, const std::string& title = std::string(),
                         std::optional<int> x = std::nullopt, std::optional<int> y = std::nullopt,
                         std::optional<int> width = std::nullopt, int height = 250,
                         std::optional<std::wstring> className = std::nullopt,
                         std::optional<DWORD> style = std::nullopt, DWORD exStyle = 0,
                         int show = 0);

// The work area of the primary screen.
RECT WorkArea();
