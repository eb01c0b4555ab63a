/*
 * Decides whether bytes are a loadable font by two checks in turn. The first walks the sfnt offset
 * table, or each member of a collection, with bounds-checked big-endian reads. The second hands
 * the bytes to the system font loader and releases them again at once. Every offset arithmetic
 * runs in 64 bits, so offsets taken from the file cannot wrap around the size checks.
 */
#include "app/platform/FontCheck.h"

#include <cstdint>

#include <windows.h>

#include "app/platform/FontFiles.h"

namespace {

constexpr uint32_t TrueTypeVersion = 0x00010000;
constexpr uint32_t AppleTrueType = 0x74727565;  // "true"
constexpr uint32_t OpenTypeCff = 0x4F54544F;    // "OTTO"
constexpr uint32_t Collection = 0x74746366;     // "ttcf"
constexpr uint32_t HeadTag = 0x68656164;        // "head"
constexpr uint32_t HeadMagic = 0x5F0F3CF5;
constexpr size_t HeadMagicOffset = 12;
constexpr size_t HeadMinimumLength = 54;
constexpr size_t OffsetTableSize = 12;
constexpr size_t TableRecordSize = 16;

// Big-endian reads that never leave the bytes: false when out of range.
bool ReadU32(const std::string& bytes, uint64_t at, uint32_t& value) {
    // Computed in 64 bits, so no offset read from the file can wrap past the size test.
    if (at + 4 > bytes.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    value = (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
    return true;
}

bool ReadU16(const std::string& bytes, uint64_t at, uint16_t& value) {
    if (at + 2 > bytes.size()) return false;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
    value = static_cast<uint16_t>((p[0] << 8) | p[1]);
    return true;
}

// One font's offset table at the given offset; a collection's members
// hold offsets from the start of the whole file, like a single font.
bool IsSfntAt(const std::string& bytes, uint64_t at) {
    uint32_t version = 0;
    uint16_t tables = 0;
    if (!ReadU32(bytes, at, version) || !ReadU16(bytes, at + 4, tables)) return false;
    if (version != TrueTypeVersion && version != AppleTrueType && version != OpenTypeCff)
        return false;
    if (tables == 0 || tables > MaxFontTables) return false;
    // The whole table directory must lie inside the bytes; only then are the record reads below
    // safe to leave unchecked.
    if (at + OffsetTableSize + uint64_t(tables) * TableRecordSize > bytes.size()) return false;

    bool headFound = false;
    for (uint16_t i = 0; i < tables; ++i) {
        uint64_t record = at + OffsetTableSize + uint64_t(i) * TableRecordSize;
        uint32_t tag = 0, offset = 0, length = 0;
        ReadU32(bytes, record, tag);
        ReadU32(bytes, record + 8, offset);
        ReadU32(bytes, record + 12, length);
        // A table reaching past the end fails: offset 0xFFFFFFF0 with length 0x20 sums to
        // 0x100000010 in 64 bits, beyond any real size, where 32 bits would wrap to 0x10.
        if (uint64_t(offset) + length > bytes.size()) return false;
        if (tag == HeadTag) {
            uint32_t magic = 0;
            // The head table must be long enough and hold its magic 12 bytes in.
            if (length < HeadMinimumLength || !ReadU32(bytes, uint64_t(offset) + HeadMagicOffset, magic) ||
                magic != HeadMagic)
                return false;
            headFound = true;
        }
    }
    // A directory without a head table is rejected even when every other table fits.
    return headFound;
}

}  // namespace

bool HasFontStructure(const std::string& bytes) {
    uint32_t tag = 0;
    if (!ReadU32(bytes, 0, tag)) return false;
    if (tag != Collection) return IsSfntAt(bytes, 0);

    uint32_t count = 0;
    // The member count sits after the tag and version, at byte 8; zero members or more than the
    // limit fail.
    if (!ReadU32(bytes, 8, count) || count == 0 || count > MaxCollectionFonts) return false;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t offset = 0;
        // Member offsets are 4 bytes each from byte 12, so member 2's offset is read at byte 20;
        // one failing member fails the whole collection.
        if (!ReadU32(bytes, 12 + uint64_t(i) * 4, offset) || !IsSfntAt(bytes, offset)) return false;
    }
    return true;
}

bool PlatformLoadsFont(const std::string& bytes) {
    // The loader takes a DWORD size; empty or oversized input is refused before the cast.
    if (bytes.empty() || bytes.size() > 0x7FFFFFFF) return false;
    DWORD fonts = 0;
    // The loader only reads the bytes; the cast is for its old signature.
    HANDLE loaded = AddFontMemResourceEx(const_cast<char*>(bytes.data()),
                                         static_cast<DWORD>(bytes.size()), nullptr, &fonts);
    if (!loaded) return false;
    RemoveFontMemResourceEx(loaded);
    return fonts >= 1;
}

// The cheap structure check runs first and keeps malformed bytes away from the system loader.
bool IsFont(const std::string& bytes) { return HasFontStructure(bytes) && PlatformLoadsFont(bytes); }

bool IsFontFile(const std::wstring& path) {
    std::string bytes;
    return ReadWholeFile(path, bytes) && IsFont(bytes);
}
