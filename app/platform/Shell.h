// Opening addresses and starting sibling programs through the shell.
#pragma once

#include <string>

// Whether text begins with "http://" or "https://" (in any letter case).
bool IsWebAddress(const std::string& text);

// Opens a web address in the user's default browser. Any other text (an
// address from the server may be anything) opens nothing; false then.
bool OpenWebAddress(const std::string& address);
