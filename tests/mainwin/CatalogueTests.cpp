// The catalogue file as the main window reads it: fields split at every
// "[", shown verbatim after "字体大小：", and "字体大小： N/A M" kept for an
// entry the file has no field for (unreachable, error answer, empty, short).
#include <gtest/gtest.h>

#include <vector>

#include "MainWindowSupport.h"
#include "app/Catalogue.h"
#include "app/Globals.h"
#include "app/MainWindow.h"
#include "app/TextFields.h"
#include "app/platform/MainThread.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Shown for any entry without a readable field; it already carries the label prefix.
const std::wstring Unknown = L"字体大小： N/A M";

TEST(SplitCatalogue, EverySeparatorSplitsAndTheNinthFieldOnIsDropped) {
    struct Case {
        const char* text;
        std::vector<std::string> fields;
    };
    // Nothing is trimmed. Empty text gives no field, while "[" gives two empty ones. Only the
    // first eight fields are kept: "1[…[8[" has a ninth, empty field, and it is dropped too.
    const Case cases[] = {
        {"", {}},
        {"1 M", {"1 M"}},
        {"1 M[2 M", {"1 M", "2 M"}},
        {"[1 M[2 M", {"", "1 M", "2 M"}},
        {"1 M[2 M[", {"1 M", "2 M", ""}},
        {"[", {"", ""}},
        {" a \r\n[\tb", {" a \r\n", "\tb"}},
        {"1[2[3[4[5[6[7[8[9[10", {"1", "2", "3", "4", "5", "6", "7", "8"}},
        {"1[2[3[4[5[6[7[8[", {"1", "2", "3", "4", "5", "6", "7", "8"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.fields, SplitCatalogue(c.text)) << c.text;
}

// What the server's small files may hold in a field, and what is not one.
TEST(PlainField, ShortTextWithLineBreaksOnly) {
    struct Case {
        std::string field;
        bool plain;
    };
    // At most 32 bytes, and CR and LF are the only control bytes allowed. Tab, ESC, DEL, NUL and
    // '<' each make a field not plain, while GBK multibyte text passes.
    const Case cases[] = {
        {"", true},
        {"v1.0", true},
        {"v1.0\r\n", true},
        {" 10.5 M \r\n", true},
        {Gbk(L"约 3 兆"), true},
        {std::string(32, 'a'), true},
        {std::string(33, 'a'), false},
        {"<html>", false},
        {"1 M<", false},
        {std::string("1\0M", 3), false},
        {"1\tM", false},
        {"1\x1bM", false},
        {"1\x7fM", false},
        {"\x81", false},  // a lead byte without its trail byte is no GBK text
    };
    for (const Case& c : cases) EXPECT_EQ(c.plain, IsPlainField(c.field)) << c.field;
}

struct ServedCase {
    const char* name;
    const wchar_t* content;  // nullptr: not served (404)
    const char* fault;       // a server fault on the catalogue, or nullptr
    // Entry n's expected label is at index n - 1.
    std::vector<std::wstring> shown;  // size label of entries 1..8
    const char* options = "";  // of the fault
};

class CatalogueTest : public testing::TestWithParam<ServedCase> {
protected:
    void SetUp() override {
        // ResetServer clears files and faults left on the local test server by an earlier case.
        ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
        ASSERT_TRUE(ResetServer());
    }
    void TearDown() override { CloseMainWindow(); }
};

std::vector<std::wstring> Shown(std::vector<std::wstring> sizes) {
    // The prefix has no trailing space, so a field's own spaces show verbatim.
    for (std::wstring& size : sizes) size = size == Unknown ? size : L"字体大小：" + size;
    return sizes;
}

TEST_P(CatalogueTest, EachEntryShowsItsFieldOrTheUnknownSize) {
    const ServedCase& c = GetParam();
    if (c.content) {
        std::string bytes = Gbk(c.content);
        ASSERT_TRUE(ServeFile(CataloguePath, Bytes(bytes.begin(), bytes.end())));
    }
    if (c.fault) {
        ASSERT_TRUE(SetFault(CataloguePath, c.fault, c.options));
    }
    OpenMainWindow();
    ASSERT_NE(nullptr, MainWindow.Window());
    // Before any click, the label already shows entry 1.
    EXPECT_EQ(c.shown[0], SizeText());
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        // Buttons are indexed 1..8. Clicking button n selects font n and shows its field.
        OnControlClick(MainWindow.Window(), (*FontButtons)[n].GetHandle(), 0, 0, KindButton);
        EXPECT_EQ(c.shown[n - 1], SizeText());
        EXPECT_EQ(n, SelectedFont);
    }
}

const std::vector<std::wstring> AllUnknown(8, Unknown);

INSTANTIATE_TEST_SUITE_P(
    Served, CatalogueTest,
    testing::Values(
        ServedCase{"Complete", L" 10.5 M [2 M\r\n[\r\n3 M[4 M[5 M[6 M[7 M[8 M  ", nullptr,
                   Shown({L" 10.5 M ", L"2 M\r\n", L"\r\n3 M", L"4 M", L"5 M", L"6 M", L"7 M",
                          L"8 M  "})},
        ServedCase{"Short", L"1 M[2 M[3 M", nullptr,
                   Shown({L"1 M", L"2 M", L"3 M", Unknown, Unknown, Unknown, Unknown, Unknown})},
        ServedCase{"LeadingSeparator", L"[1 M[2 M[3 M[4 M[5 M[6 M[7 M[8 M", nullptr,
                   Shown({L"", L"1 M", L"2 M", L"3 M", L"4 M", L"5 M", L"6 M", L"7 M"})},
        ServedCase{"TrailingSeparator", L"1 M[2 M[3 M[4 M[5 M[6 M[7 M[", nullptr,
                   Shown({L"1 M", L"2 M", L"3 M", L"4 M", L"5 M", L"6 M", L"7 M", L""})},
        ServedCase{"Chinese", L"约 3 兆[二", nullptr,
                   Shown({L"约 3 兆", L"二", Unknown, Unknown, Unknown, Unknown, Unknown, Unknown})},
        ServedCase{"Empty", L"", nullptr, AllUnknown},
        ServedCase{"Missing", nullptr, nullptr, AllUnknown},
        ServedCase{"ServerError", L"1 M[2 M", "500", AllUnknown},
        ServedCase{"ConnectionReset", L"1 M[2 M", "reset", AllUnknown},
        ServedCase{"CutShort", L"1 M[2 M[3 M[4 M[5 M[6 M[7 M[8 M", "drop", AllUnknown},
        // What is not the catalogue counts as unreadable.
        ServedCase{"WebPage", L"<html><body>1 M[2 M</body></html>", nullptr, AllUnknown},
        ServedCase{"ControlCharacters", L"1 M[2\x01M[3 M", nullptr, AllUnknown},
        ServedCase{"LongField", L"1 M[2 M[3 M 3 M 3 M 3 M 3 M 3 M 3 M 3 M 3 M", nullptr, AllUnknown},
        ServedCase{"RedirectToAPage", L"1 M[2 M", "redirect", AllUnknown},
        ServedCase{"EndlessBody", L"1 M[2 M", "endless", AllUnknown},
        ServedCase{"NoLengthComplete", L"1 M[2 M", "nolength",
                   Shown({L"1 M", L"2 M", Unknown, Unknown, Unknown, Unknown, Unknown, Unknown}),
                   "\"bytes\": 100000"}),
    [](const testing::TestParamInfo<ServedCase>& info) { return std::string(info.param.name); });

TEST(CatalogueServer, UnreachableServerLeavesEverySizeUnknown) {
    ConstructGlobals();
    // UnusedPort gives a port with no listener, so the catalogue request can only fail.
    std::string dead = "http://127.0.0.1:" + std::to_string(UnusedPort());
    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", dead.c_str());
    // Built by hand so that OpenMainWindow does not point it back.
    MainWindow.SetOnCreated(OnMainCreated);
    StartMainThreadCalls();
    MainWindow.Load();
    ASSERT_TRUE(PumpUntil([] { return !CataloguePending(); }, 20000));
    EXPECT_EQ(Unknown, SizeText());
    // A failed request leaves no sizes, and clicking a later entry still shows the unknown size.
    EXPECT_TRUE(FontSizes.empty());
    OnControlClick(MainWindow.Window(), (*FontButtons)[8].GetHandle(), 0, 0, KindButton);
    EXPECT_EQ(Unknown, SizeText());
    CloseMainWindow();
}

}  // namespace

namespace {

// The window is built while the server still withholds its answer; the
// sizes follow when it comes.
TEST(CatalogueServer, TheWindowIsBuiltBeforeTheAnswerAndTheSizesFollow) {
    ASSERT_TRUE(ResetServer());
    std::string bytes = Gbk(L"1 M[2 M");
    ASSERT_TRUE(ServeFile(CataloguePath, Bytes(bytes.begin(), bytes.end())));
    // The trickle fault delays the answer, so Load returns while the request is still pending.
    ASSERT_TRUE(SetFault(CataloguePath, "trickle", "\"duration\": 3"));
    ConstructGlobals();
    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", TestServerBase().c_str());
    MainWindow.SetOnCreated(OnMainCreated);
    StartMainThreadCalls();
    MainWindow.Load();
    EXPECT_TRUE(CataloguePending());
    EXPECT_EQ(L"字体大小： 读取中", SizeText());
    // A click while the request is pending keeps the reading text, but the selection is
    // remembered: once the answer comes, entry 2 shows "2 M".
    OnControlClick(MainWindow.Window(), (*FontButtons)[2].GetHandle(), 0, 0, KindButton);
    EXPECT_EQ(L"字体大小： 读取中", SizeText());
    ASSERT_TRUE(PumpUntil([] { return !CataloguePending(); }, 20000));
    EXPECT_EQ(L"字体大小：2 M", SizeText());
    CloseMainWindow();
}

}  // namespace
