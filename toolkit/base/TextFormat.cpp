/*
 * Wraps one owned GDI+ string format. Create replaces it, and each accessor sets its property only
 * when a value is given, then reads that property back from GDI+. Without a format, every accessor
 * returns its default and changes nothing.
 */
#include "toolkit/base/TextFormat.h"

bool TextFormat::Create(INT flags, LANGID language) {
    // Dropping the old format first leaves the TextFormat empty if GDI+ fails to make a new one.
    format_.reset();
    GpStringFormat* made = nullptr;
    if (GdipCreateStringFormat(flags, language, &made) != Ok) return false;
    format_.reset(made);
    return true;
}

StringAlignment TextFormat::Alignment(std::optional<StringAlignment> value) {
    StringAlignment current = StringAlignmentNear;
    if (!format_.get()) return current;
    if (value) GdipSetStringFormatAlign(format_.get(), *value);
    // Reading the alignment back returns the value GDI+ holds, not merely the one passed in.
    GdipGetStringFormatAlign(format_.get(), &current);
    return current;
}

StringTrimming TextFormat::Trimming(std::optional<StringTrimming> value) {
    StringTrimming current = StringTrimmingNone;
    if (!format_.get()) return current;
    if (value) GdipSetStringFormatTrimming(format_.get(), *value);
    GdipGetStringFormatTrimming(format_.get(), &current);
    return current;
}

INT TextFormat::HotkeyPrefix(std::optional<INT> value) {
    INT current = HotkeyPrefixNone;
    if (!format_.get()) return current;
    if (value) GdipSetStringFormatHotkeyPrefix(format_.get(), *value);
    GdipGetStringFormatHotkeyPrefix(format_.get(), &current);
    return current;
}

INT TextFormat::Flags(std::optional<INT> value) {
    INT current = 0;
    if (!format_.get()) return current;
    if (value) GdipSetStringFormatFlags(format_.get(), *value);
    GdipGetStringFormatFlags(format_.get(), &current);
    return current;
}
