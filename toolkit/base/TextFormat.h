// TextFormat: the maker of a GDI+ string format. Text controls build the
// format they keep in a TextFormat (Create, then alignment, trimming and
// hot-key prefix) and take it out with Take: from then on the control's
// own owner holds it. A format not taken is deleted with its TextFormat.
#pragma once

#include <optional>

#include "toolkit/base/GdipHandles.h"

class TextFormat {
public:
    // A new format with the given StringFormatFlags and language, replacing
    // the one held. True when GDI+ made one.
    bool Create(INT flags, LANGID language);

    StringAlignment Alignment(std::optional<StringAlignment> value = std::nullopt);
    StringTrimming Trimming(std::optional<StringTrimming> value = std::nullopt);
    INT HotkeyPrefix(std::optional<INT> value = std::nullopt);
    INT Flags(std::optional<INT> value = std::nullopt);
    GpStringFormat* Handle() const { return format_.get(); }
    // Hands the format over; the TextFormat is empty afterwards.
    OwnedStringFormat Take() { return std::move(format_); }

private:
    OwnedStringFormat format_;
};
