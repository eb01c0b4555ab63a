// The update check of every start: reads the update file from the download
// server on a thread of its own while the splash window waits, and then,
// on the main thread, either lets the program go on (current version) or
// sends the user to the download page and ends the program.
//
// The update file is ANSI text of fields separated by "[": the latest
// version, the program's download page, the feedback page.
#pragma once

#include <string>
#include <vector>

// The version of this build, compared byte for byte with field 1.
constexpr const char* ProgramVersion = "v1.0";

// Starts the check's thread; it ends by closing the splash window (or by
// ending the program).
void StartUpdateCheck();

// Whether the check has closed the splash window already (a check that
// finishes before the splash window exists closes it by this flag).
bool SplashClosed();
