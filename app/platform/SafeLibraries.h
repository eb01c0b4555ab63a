// Where the program may load libraries from. A portable tool is often run
// from a downloads folder, where anyone can drop a DLL beside it; the
// system libraries that are not "known DLLs" (gdiplus, wininet, dwmapi,
// comctl32) are therefore delay-loaded, and this restricts their search to
// the system folder before the first of them is used.
#pragma once

#include <string>

#include <windows.h>

// Call first thing at start-up, before any delay-loaded function runs.
void RestrictLibrarySearch();

// Loads a library by its full path so that the libraries it needs are found
// in its own folder and the system folder only, never in the current
// directory. 0 when it cannot be loaded.
HMODULE LoadLibraryBesideItself(const std::wstring& path);
