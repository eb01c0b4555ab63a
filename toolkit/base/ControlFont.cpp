/*
 * Keeps a control's font as either the shared default font or a font this object created and owns,
 * and font_ always points at the current one. Every change first releases any owned font.
 */
#include "toolkit/base/ControlFont.h"

#include "toolkit/base/Toolkit.h"

void ControlFont::Pick(const std::optional<std::string>& family, std::optional<int> size,
                       std::optional<int> style) {
    UseDefault();
    // With no family, size or style given, the control keeps the default font.
    if (!family && !size && !style) return;
    std::string name = family ? *family : FontFamilyName(defaultFont);
    Adopt(CreateFontByName(name, static_cast<float>(size.value_or(DefaultControlFontSize)),
                           style.value_or(FontStyleRegular)));
}

void ControlFont::Adopt(GpFont* font) {
    if (!font || font == defaultFont) {
        UseDefault();
        return;
    }
    // Resetting to the same pointer would delete the font still in use.
    if (font == owned_.get()) return;
    owned_.reset(font);
    font_ = font;
}

bool ControlFont::Rebuild(const std::string& family, float size, int style) {
    OwnedFont made = CreateFontByName(family, size, style);
    // If creation fails, the current font stays unchanged.
    if (!made) return false;
    Adopt(std::move(made));
    return true;
}

void ControlFont::UseDefault() {
    owned_.reset();
    font_ = defaultFont;
}

void ControlFont::Clear() {
    owned_.reset();
    font_ = nullptr;
}
