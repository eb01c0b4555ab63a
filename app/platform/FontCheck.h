// Whether a file's bytes are a font the game can load. Two judges must
// both accept the bytes:
//   - their structure: an sfnt header (TrueType 0x00010000 or "true",
//     OpenType "OTTO", or a "ttcf" collection whose member fonts pass), a
//     table count between 1 and MaxFontTables, a table directory and every
//     table it lists lying inside the bytes, and a 'head' table carrying
//     its magic number 0x5F0F3CF5;
//   - the platform's own font loader: AddFontMemResourceEx takes the bytes
//     and reports at least one font (released again at once).
// An HTML error page, an empty or cut-off answer, or random bytes fail the
// first judge; a file that only looks like a font fails the second.
#pragma once

#include <string>

constexpr unsigned MaxFontTables = 256;
constexpr unsigned MaxCollectionFonts = 256;

// The structure judge alone.
bool HasFontStructure(const std::string& bytes);

// The loader judge alone.
bool PlatformLoadsFont(const std::string& bytes);

// Both judges.
bool IsFont(const std::string& bytes);

// Reads the whole file and judges it; false when it cannot be read.
bool IsFontFile(const std::wstring& path);
