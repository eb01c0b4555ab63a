// The main window as the tests build it: the real MainWindow form loaded
// with its real created handler and StatusTimer (the first-activation
// handler is left out: it may open the game-folder dialog), with the
// catalogue served by the local maker server. Plus the small tools the
// tests need: registry values they change and put back, local copies in
// the work folder, and real X input through xdotool.
#pragma once

#include "support/TestWindow.h"

#include <functional>
#include <optional>
#include <string>

#include <windows.h>

#include "TestServer.h"

// The catalogue text served while the window is built (GBK bytes).
constexpr const char* CataloguePath = "/LOL/Typeface/data.txt";

// Constructs the globals and loads MainWindow, its first preview prepared
// as the program prepares it; firstPicture runs right after the load, when
// the window shows its first picture and no posted message has been
// handled since. Close releases them again.
void OpenMainWindow(const std::function<void()>& firstPicture = nullptr);
void CloseMainWindow();

// Text in GBK, as the server holds it.
std::string Gbk(const std::wstring& text);

// The status and size labels' current texts.
std::wstring StatusText();
std::wstring SizeText();

// Creates or removes the local copy of entry n in the work folder.
void CreateLocalCopy(int n);
void RemoveLocalCopy(int n);

// Runs a Linux command line (e.g. "/usr/bin/xdotool click 1") and waits
// for it while this thread's messages are pumped; its exit code.
DWORD RunUnixCommand(const std::wstring& commandLine);

// The InstallPath value in the 32-bit view, put back by the destructor.
class SavedInstallPath {
public:
    SavedInstallPath();
    ~SavedInstallPath();
    static void Set(const std::wstring& value);
    static void Remove();

private:
    std::optional<std::wstring> saved;
};
