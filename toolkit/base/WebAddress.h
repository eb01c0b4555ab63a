// Which addresses may be handed to the shell. An address that a link or
// the program opens may come from a server, and the shell runs whatever
// local program, document or command line it is given; only plain web
// addresses pass. The rule, after trailing white space (a server file that
// ends with a line break leaves one on its last field) is cut off:
//
//   scheme       http:// or https:// (any case), with something after it
//   length       at most 2048 bytes
//   characters   no control character (below 0x20, 0x7F), no space, no
//                quote (" or '); bytes of the ANSI code page above 0x7F pass
//
// Link labels that open a "mailto:" address built from their own text hold
// that text to the same length and character rule.
#pragma once

#include <string>

constexpr size_t MaxWebAddress = 2048;

// address without its trailing white space.
std::string TrimmedAddress(const std::string& address);

// Whether the address, trimmed, may be opened as a web address.
bool IsOpenableWebAddress(const std::string& address);

// What a link hands to the shell for its address: the trimmed web address,
// or "mailto:" followed by the trimmed address when isWebAddress is false;
// empty when the address may not be opened.
std::string OpenableLinkTarget(const std::string& address, bool isWebAddress);
