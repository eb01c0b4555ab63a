// Toolkit start-up: the default font and its fallbacks, the window class,
// the Windows version and the shared resources.
#include <gtest/gtest.h>

#include "toolkit/base/Images.h"
#include "msgbox/EditMenu.h"
#include "toolkit/base/Toolkit.h"

namespace {

// The status of GdipGetFontSize is ignored, so a failed query returns the starting size of 0
// rather than a stale value.
float FontSize(GpFont* font) {
    REAL size = 0;
    GdipGetFontSize(font, &size);
    return size;
}

// The status is not checked, so when the query fails the result is the starting value of -1.
int FontStyleOf(GpFont* font) {
    INT style = -1;
    GdipGetFontStyle(font, &style);
    return style;
}

// The family "宋体" resolves to on this system (the test prefix serves it
// from WenQuanYi Zen Hei, which then reports its own name).
std::string SongTiFamilyName() {
    // Returns "none" when the family cannot be created; the name buffer is zero-filled so it stays
    // terminated, and the family is deleted once its name has been copied out.
    GpFontFamily* family = nullptr;
    if (GdipCreateFontFamilyFromName(L"宋体", nullptr, &family) != Ok) return "none";
    WCHAR name[LF_FACESIZE] = {};
    GdipGetFamilyName(family, name, LANG_NEUTRAL);
    GdipDeleteFontFamily(family);
    return WideToAnsi(name);
}

TEST(Toolkit, DefaultFontIsTwelvePixelSongTi) {
    // The assert stops the family comparison from running when the default font was never made.
    ASSERT_NE(nullptr, defaultFont);
    ASSERT_NE("none", SongTiFamilyName());
    EXPECT_EQ(SongTiFamilyName(), FontFamilyName(defaultFont));
    EXPECT_FLOAT_EQ(12.0f, FontSize(defaultFont));
    // The unit starts as UnitWorld, so a failed query leaves a value that differs from the
    // expected UnitPixel.
    Unit unit = UnitWorld;
    GdipGetFontUnit(defaultFont, &unit);
    EXPECT_EQ(UnitPixel, unit);
}

TEST(Toolkit, CreateFontByNameFallsBackToTheDefaultFamily) {
    // Only the family falls back: the requested 20-pixel size and bold style are kept on the new
    // font.
    const OwnedFont made = CreateFontByName("NoSuchFamilyAnywhere", 20.0f, FontStyleBold);
    GpFont* font = made.get();
    ASSERT_NE(nullptr, font);
    EXPECT_EQ(FontFamilyName(defaultFont), FontFamilyName(font));
    EXPECT_FLOAT_EQ(20.0f, FontSize(font));
    EXPECT_TRUE(FontStyleOf(font) & FontStyleBold);

    // A family that exists keeps its own name, and a null font gives an empty name rather than
    // failing.
    const OwnedFont known = CreateFontByName("DejaVu Sans", 14.0f, FontStyleItalic);
    ASSERT_NE(nullptr, known.get());
    EXPECT_EQ("DejaVu Sans", FontFamilyName(known.get()));
    EXPECT_EQ("", FontFamilyName(nullptr));
}

TEST(Toolkit, SystemFontFaceDefaultsToCaptionFontAndNeverTahoma) {
    // Called with no argument the face is the caption font's; each of the three faces must be
    // non-empty, differ from Tahoma and still be accepted by CreateFontByName.
    EXPECT_EQ(SystemFontFace(CaptionFont), SystemFontFace());
    for (int which : {MenuFont, CaptionFont, MessageFont}) {
        std::string face = SystemFontFace(which);
        EXPECT_FALSE(face.empty());
        EXPECT_NE("Tahoma", face);
        const OwnedFont probe = CreateFontByName(face, 12.0f, 0);
        EXPECT_NE(nullptr, probe.get());
    }
}

TEST(Toolkit, WindowClassAndSharedResources) {
    WNDCLASSEXW windowClass{};
    // cbSize has to be set before GetClassInfoExW fills the structure; the class is looked up in
    // the running module.
    windowClass.cbSize = sizeof(windowClass);
    ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), ToolkitWindowClass, &windowClass));
    EXPECT_EQ(static_cast<UINT>(CS_DBLCLKS), windowClass.style);
    EXPECT_EQ(arrowCursor, windowClass.hCursor);
    EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrowCursor);
    EXPECT_EQ(nullptr, classIcon);  // no icon resource 129
    // A class background given as a system colour index is stored as that index plus one.
    EXPECT_EQ(reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)),
              windowClass.hbrBackground);
    EXPECT_EQ(6, osMajorVersion);  // Wine reports Windows 7

    ASSERT_NE(nullptr, captionSprite);
    EXPECT_EQ(729u, ImageWidth(captionSprite));
    EXPECT_EQ(20u, ImageHeight(captionSprite));
}

TEST(Toolkit, EditMenuHoldsTheFiveEditingEntries) {
    const auto& items = editMenu.Items();
    ASSERT_EQ(5u, items.size());
    const struct {
        const wchar_t* text;
        int type;
        UINT_PTR command;
    } expected[] = {{L"剪切(&T)", MenuCommand, 88},
                    {L"复制(&C)", MenuCommand, 67},
                    {L"粘贴(&P)", MenuCommand, 86},
                    {L"", MenuSeparator, 0},
                    {L"全部选择(&A)", MenuCommand, 65}};
    // SCOPED_TRACE labels each failure with the index of the entry being checked.
    for (size_t i = 0; i < items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(expected[i].text, items[i].text);
        EXPECT_EQ(expected[i].type, items[i].type);
        EXPECT_EQ(expected[i].command, items[i].target);
        // Every entry, the separator included, has sendCommand set to 1.
        EXPECT_EQ(1, items[i].sendCommand);
    }
}

TEST(Toolkit, AnsiConversionUsesTheChineseCodePage) {
    // The code page is asserted first because the expected byte strings hold only under it.
    ASSERT_EQ(936u, GetACP());
    EXPECT_EQ(std::string("\xCB\xCE\xCC\xE5"), WideToAnsi(L"宋体"));
    EXPECT_EQ(L"宋体", AnsiToWide("\xCB\xCE\xCC\xE5"));
    EXPECT_EQ("", WideToAnsi(L""));
}

TEST(Images, SignatureLessPngDecodesOnlyWithTheSignaturePutBack) {
    // A 1 x 1 RGBA PNG without its first eight bytes.
    static const unsigned char png[] = {
        0x00, 0x00, 0x00, 0x0D, 0x49, 0x48, 0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00,
        0x00, 0x01, 0x08, 0x06, 0x00, 0x00, 0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00,
        0x0D, 0x49, 0x44, 0x41, 0x54, 0x78, 0x9C, 0x63, 0xF8, 0xCF, 0xC0, 0xD0, 0x00, 0x00,
        0x04, 0x81, 0x01, 0x80, 0x2C, 0x55, 0xCE, 0xB0, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45,
        0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};
    // The third argument puts the missing signature back; without it the bytes do not decode and
    // the image is null.
    const LoadedImage without = ImageFromBytes(png, sizeof(png), false);
    EXPECT_EQ(nullptr, without.get());
    LoadedImage with = ImageFromBytes(png, sizeof(png), true);
    ASSERT_NE(nullptr, with.get());
    EXPECT_EQ(1u, ImageWidth(with.get()));
    EXPECT_EQ(nullptr, with.memory());  // copy mode keeps nothing
    with.reset();
    EXPECT_EQ(nullptr, with.get());

    // The fourth argument keeps the bytes and their stream alive beside the image; reset releases
    // both, and null bytes of length 0 give no image.
    LoadedImage streamed = ImageFromBytes(png, sizeof(png), true, true);
    ASSERT_NE(nullptr, streamed.get());
    EXPECT_NE(nullptr, streamed.memory());
    EXPECT_NE(nullptr, streamed.stream());
    streamed.reset();
    EXPECT_EQ(nullptr, streamed.stream());
    EXPECT_EQ(nullptr, ImageFromBytes(nullptr, 0, false).get());
}

}  // namespace
