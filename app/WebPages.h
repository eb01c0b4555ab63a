// The maker's forum pages the program opens in the user's browser, on the
// web server of WebServer().
#pragma once

#include <string>

// "反馈问题": the thread where users report download problems.
std::string FeedbackPageAddress();
// The forum's list of shared fonts, opened by a click on the preview.
std::string ForumListAddress();
// The feedback page the update file names (its third field); the program's
// own FeedbackPageAddress while no update file with that field was read
// (the server could not be reached, or sent fewer fields).
std::string UpdateFeedbackAddress();

// Whether an address may be opened as a web address: after its trailing
// white space, http:// or https:// (any case) with something after the
// scheme, at most 2048 bytes, no control character, space or quote.
bool IsWebAddress(const std::string& address);

// Opens a web address with the shell's "open" verb; anything else is
// refused (false), because the shell would run a local program it is
// given. Trailing white space is cut off first. True when the shell
// accepted the address.
bool OpenWebPage(const std::string& address);
