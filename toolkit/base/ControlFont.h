// The font a text-bearing control (Label, GroupBox) starts with. Without a
// family, size or style it borrows the shared defaultFont; otherwise it
// makes a font of that family (default: defaultFont's), size in pixels
// (12) and style (0), which the control owns.
#pragma once

#include <optional>
#include <string>

#include "toolkit/base/GdipHandles.h"

constexpr int DefaultControlFontSize = 12;

// Puts a made font into owner (and empties owner when the default is
// borrowed); returns the font to draw with, defaultFont or owner's.
GpFont* PickControlFont(const std::optional<std::string>& family, std::optional<int> size,
                        std::optional<int> style, OwnedFont& owner);
