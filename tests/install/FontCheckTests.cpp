// The font check on real fonts from the system and on the answers a server
// or a broken disk may hand over instead: each judge on its own, then both.
#include <gtest/gtest.h>

#include <string>

#include <windows.h>

#include "app/platform/FontCheck.h"
#include "install/TestFiles.h"

namespace {

// Fonts of the Linux side, reached through Wine's drive Z:.
const wchar_t* const TrueTypeFont = L"Z:\\usr\\share\\fonts\\truetype\\dejavu\\DejaVuSans.ttf";
// A TrueType collection, which starts with 'ttcf', and an OpenType font with CFF outlines, which
// starts with 'OTTO'. Either may be missing on a machine, and the tests skip rather than fail when
// it is.
const wchar_t* const CollectionFont = L"Z:\\usr\\share\\fonts\\truetype\\wqy\\wqy-zenhei.ttc";
const wchar_t* const OpenTypeFont = L"Z:\\usr\\share\\fonts\\opentype\\urw-base35\\C059-Roman.otf";

// Writes big-endian, most significant byte first, so 0x00010000 at offset 0 gives the bytes 00 01
// 00 00. operator[] does not grow the string, so at + 4 must not pass its size.
void PutU32(std::string& bytes, size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(value >> (24 - 8 * i));
}

// Big-endian 16-bit write, the counterpart of PutU32.
void PutU16(std::string& bytes, size_t at, uint16_t value) {
    bytes[at] = static_cast<char>(value >> 8);
    bytes[at + 1] = static_cast<char>(value);
}

// Offset of the table record with this tag in a single font; 0 if none.
size_t RecordOf(const std::string& font, const char* tag) {
    // The table count is the big-endian 16-bit value at bytes 4–5. Records follow the 12-byte
    // header at 16 bytes each, tag first, so record i starts at 12 + 16·i; the third record starts
    // at 44.
    unsigned tables = (static_cast<unsigned char>(font[4]) << 8) | static_cast<unsigned char>(font[5]);
    for (unsigned i = 0; i < tables; ++i) {
        size_t record = 12 + 16 * i;
        if (font.compare(record, 4, tag) == 0) return record;
    }
    // Offset 0 is the header and never a record, so 0 can mean 'not found'.
    return 0;
}

// Big-endian read of four bytes, the inverse of PutU32.
uint32_t U32At(const std::string& bytes, size_t at) {
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Looks like a font to the structure judge: one 'head' table with its
// magic, nothing else a loader needs.
std::string HeadOnlySfnt() {
    // 12 header bytes, one 16-byte record and a 54-byte 'head' table. The table starts at 28, just
    // after the record, and ends exactly at the string's end (28 + 54 = 82).
    std::string bytes(12 + 16 + 54, '\0');
    // The 0x00010000 version marks TrueType outlines, and the table count at offset 4 is 1.
    PutU32(bytes, 0, 0x00010000);
    PutU16(bytes, 4, 1);
    bytes.replace(12, 4, "head");
    // In a table record, the offset sits 8 bytes in and the length 12 bytes in.
    PutU32(bytes, 12 + 8, 28);
    PutU32(bytes, 12 + 12, 54);
    // The 'head' magic number lies 12 bytes into the table, at 28 + 12 = 40. Every other field
    // stays zero.
    PutU32(bytes, 28 + 12, 0x5F0F3CF5);
    return bytes;
}

// A real TrueType font must pass the structure judge, the platform loader, IsFont and the path
// form IsFontFile. GTEST_SKIP ends the test body, so a missing collection also skips the OpenType
// check.
TEST(FontCheck, RealFontsPassBothJudges) {
    std::string ttf = ReadTestFile(TrueTypeFont);
    ASSERT_FALSE(ttf.empty());
    EXPECT_TRUE(HasFontStructure(ttf));
    EXPECT_TRUE(PlatformLoadsFont(ttf));
    EXPECT_TRUE(IsFont(ttf));
    EXPECT_TRUE(IsFontFile(TrueTypeFont));

    std::string ttc = ReadTestFile(CollectionFont);
    if (ttc.empty()) GTEST_SKIP() << "no TrueType collection on this machine";
    // Confirms the file really is a collection, so that a different file at that path fails the
    // test instead of testing the wrong thing.
    ASSERT_EQ(ttc.compare(0, 4, "ttcf"), 0);
    EXPECT_TRUE(IsFont(ttc));

    std::string otf = ReadTestFile(OpenTypeFont);
    if (otf.empty()) GTEST_SKIP() << "no CFF OpenType font on this machine";
    ASSERT_EQ(otf.compare(0, 4, "OTTO"), 0);
    EXPECT_TRUE(IsFont(otf));
}

TEST(FontCheck, AnswersThatAreNotFontsFailTheStructure) {
    std::string ttf = ReadTestFile(TrueTypeFont);
    ASSERT_FALSE(ttf.empty());

    std::string badMagic = ttf;
    // The 'head' record's offset field, at record + 8, gives where the table starts; the magic at
    // 12 bytes into that table is overwritten.
    PutU32(badMagic, U32At(ttf, RecordOf(ttf, "head") + 8) + 12, 0x12345678);
    std::string noTables = ttf;
    PutU16(noTables, 4, 0);
    std::string tooManyTables = ttf;
    // The header now claims 5000 table records, far more than the directory holds.
    PutU16(tooManyTables, 4, 5000);
    std::string tableOutside = ttf;
    // Sets the 'glyf' length, the record's field at +12, to the whole file size. Since the table
    // starts past the header, its offset plus length runs past the end.
    PutU32(tableOutside, RecordOf(ttf, "glyf") + 12, static_cast<uint32_t>(ttf.size()));
    std::string ttc = ReadTestFile(CollectionFont);
    // Without a collection on the machine, the case is just the 4-byte tag, too short for a
    // collection header. With one, offset 12 holds the first member's offset. Pointing it 8 bytes
    // before the end leaves no room for a 12-byte offset table.
    std::string brokenMember = ttc.empty() ? std::string("ttcf") : ttc;
    if (!ttc.empty()) PutU32(brokenMember, 12, static_cast<uint32_t>(ttc.size() - 8));

    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"html page", "<!DOCTYPE html><html><head><title>404</title></head><body>Not found</body></html>"},
        {"cut half-way", ttf.substr(0, ttf.size() / 2)},
        {"header only", ttf.substr(0, 12)},
        {"random bytes", std::string("\x8f\x13\xe2\x07\x55\xaa\x01\xfe\x42\x42\x00\x10", 12) +
                             std::string(4000, '\x5a')},
        {"head magic wrong", badMagic},
        {"no tables", noTables},
        {"table count beyond sense", tooManyTables},
        {"a table past the end", tableOutside},
        {"collection member outside", brokenMember},
    };
    // The structure judge alone and the combined IsFont must each reject every case; the name
    // labels any failure.
    for (const auto& c : cases) {
        EXPECT_FALSE(HasFontStructure(c.bytes)) << c.name;
        EXPECT_FALSE(IsFont(c.bytes)) << c.name;
    }
}

// The shell passes the structure judge but not the loader, and IsFont fails with it, so IsFont
// needs both judges.
TEST(FontCheck, TheLoaderRefusesAnEmptyShell) {
    std::string shell = HeadOnlySfnt();
    EXPECT_TRUE(HasFontStructure(shell));
    EXPECT_FALSE(PlatformLoadsFont(shell));
    EXPECT_FALSE(IsFont(shell));
}

TEST(FontCheck, AFileThatCannotBeReadIsNoFont) {
    // A missing path gives false rather than an error.
    EXPECT_FALSE(IsFontFile(L"Z:\\no\\such\\folder\\font.ttf"));
}

}  // namespace
