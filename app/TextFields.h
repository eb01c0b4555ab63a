// The server's small text files (the catalogue, the update file) are runs
// of ANSI text whose fields are separated by "["; line breaks belong to the
// fields.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The fields of text, at most maxFields of them (the rest is ignored); an
// empty text has no fields. Every "[" separates: one at the very start
// gives an empty first field, one at the very end an empty last field.
std::vector<std::string> SplitFields(const std::string& text, size_t maxFields = SIZE_MAX);

// How long a field of the server's files may be, in bytes.
constexpr size_t MaxFieldBytes = 32;

// Whether a field is plain text as the server's files hold it: at most
// MaxFieldBytes, no "<" (a web page), no control character other than the
// line breaks CR and LF, and readable in the system's ANSI code page.
// Anything else means the server sent something other than its file (an
// error or portal page, binary garbage).
bool IsPlainField(const std::string& field);

// Reads one of the server's small text files (a path under the download
// server, e.g. "/LOL/Typeface/data.txt"): at most 64 KB, within 15 s of
// the request. False when it cannot be read so.
bool ReadServerTextFile(const char* path, std::string& text);
