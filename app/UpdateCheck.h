// The update check of every start: reads the update file from the download
// server on a thread of its own while the splash window holds the main
// window, and then, on the main thread, either lets the program go on
// (current version: the siblings Rapid.exe and Herald.dll, from the
// program's own folder, are run), sends the user to the download page and
// ends the program (new version), or goes on offline (no update file could
// be read, or what came is not one). Once the user has closed the main
// window, the check starts and shows nothing more.
//
// The update file is ANSI text of fields separated by "[": the latest
// version, the program's download page, the feedback page.
#pragma once

#include <string>
#include <vector>

// The version of this build, compared byte for byte with field 1.
constexpr const char* ProgramVersion = "v1.0";

// Whether the fields of an answer are an update file (the rule stands
// beside the code); anything else takes the offline path.
bool IsUpdateFile(const std::vector<std::string>& fields);

// Starts the check's thread; it ends by closing the splash window (or by
// ending the program).
void StartUpdateCheck();

// Whether the check has closed the splash window already (a check that
// finishes before the splash window exists closes it by this flag).
bool SplashClosed();
