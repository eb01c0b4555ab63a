// ControlFont: the one font holder of every control that has a font of its
// own choosing (TextControl and Button, Label and LinkLabel, GroupBox).
//
// It holds either the shared defaultFont, borrowed and never deleted, or a
// font the control made or was handed, which it owns; the two can never be
// confused, because only the owned one sits in the owner. It reads as the
// font in use (a GpFont*, 0 once the control is destroyed).
#pragma once

#include <optional>
#include <string>

#include "toolkit/base/GdipHandles.h"

constexpr int DefaultControlFontSize = 12;

class ControlFont {
public:
    ControlFont() = default;
    ControlFont(const ControlFont&) = delete;
    ControlFont& operator=(const ControlFont&) = delete;

    GpFont* get() const { return font_; }
    operator GpFont*() const { return font_; }
    bool IsOwned() const { return owned_ != nullptr; }

    // The font a control starts with: without family, size and style the
    // borrowed defaultFont; otherwise a font of that family (default:
    // defaultFont's), size in pixels (12) and style (0), owned. A font that
    // cannot be made leaves the control on the default.
    void Pick(const std::optional<std::string>& family, std::optional<int> size,
              std::optional<int> style);
    // A font handed over: owned unless it is defaultFont; 0 stands for
    // defaultFont. Handing in the font already held changes nothing.
    void Adopt(GpFont* font);
    void Adopt(OwnedFont font) { Adopt(font.release()); }
    // Replaces the font by one of another family, size and style, made
    // before the old one goes; false, with the font kept, when it cannot be
    // made.
    bool Rebuild(const std::string& family, float size, int style);
    // Deletes an owned font and borrows defaultFont again.
    void UseDefault();
    // Deletes an owned font and holds none (a destroyed control).
    void Clear();

private:
    GpFont* font_ = nullptr;  // owned_'s, or the shared defaultFont
    OwnedFont owned_;
};
