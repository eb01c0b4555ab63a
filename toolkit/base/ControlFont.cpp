#include "toolkit/base/ControlFont.h"

#include "toolkit/base/Toolkit.h"

GpFont* PickControlFont(const std::optional<std::string>& family, std::optional<int> size,
                        std::optional<int> style, OwnedFont& owner) {
    owner.reset();
    if (!family && !size && !style) return defaultFont;
    std::string name = family ? *family : FontFamilyName(defaultFont);
    owner.reset(CreateFontByName(name, static_cast<float>(size.value_or(DefaultControlFontSize)),
                                 style.value_or(FontStyleRegular)));
    // A font that cannot be made at all leaves the control on the default.
    return owner ? owner.get() : defaultFont;
}
