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
