// LinkLabel: defaults, hover look, visited colour, and what reaches the
// shell. The shell is the real one: for the time of a test, this executable
// is the prefix's handler of the address schemes used, and it leaves one
// file per address it was asked to open.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string>
#include <vector>

#include "labels/LabelTestSupport.h"
#include "toolkit/base/WebAddress.h"
#include "toolkit/controls/LinkLabel.h"
#include "toolkit/base/Toolkit.h"

namespace {

// Alpha byte full and colour bits zero, so opaque black; tests whose colours do not matter pass it
// as the normal colour.
constexpr ARGB Opaque = 0xFF000000;
// SetUp points this variable at the log folder, and LogOpenedAddress reads it back to know where
// to write; without it the handler returns 2 and logs nothing.
const wchar_t* const LogVariable = L"FONTIVA_LINK_LOG";
// SetUp registers this executable for each of these schemes. ftp and fontivatest are included so
// that AnyOtherAddressOpensNothing would see a log file if a refused address ever reached the
// shell.
const wchar_t* const HandledSchemes[] = {L"http", L"https", L"mailto", L"ftp", L"fontivatest"};

// The handler: "<exe> --child open-logger <address>" writes the address
// into a new file of the folder named by FONTIVA_LINK_LOG.
int LogOpenedAddress() {
    std::wstring command = GetCommandLineW();
    const std::wstring marker = L"open-logger";
    size_t at = command.find(marker);
    std::wstring address = at == std::wstring::npos ? L"" : command.substr(at + marker.size());
    while (!address.empty() && (address[0] == L' ' || address[0] == L'"')) address.erase(0, 1);
    while (!address.empty() && (address.back() == L' ' || address.back() == L'"'))
        address.pop_back();
    wchar_t folder[MAX_PATH] = {};
    // Each failing step returns its own code (2 no variable, 3 no file name, 4 file not opened),
    // so a failed run shows where it stopped.
    if (!GetEnvironmentVariableW(LogVariable, folder, MAX_PATH)) return 2;
    wchar_t file[MAX_PATH] = {};
    // With 0 as the unique number, GetTempFileNameW creates a new empty file with a fresh name.
    // Each opened address therefore gets its own file, and two handlers running at once never
    // overwrite each other.
    if (!GetTempFileNameW(folder, L"url", 0, file)) return 3;
    // CREATE_ALWAYS reopens the empty file just created. Share mode 0 keeps Opened from reading it
    // half-written; Opened skips files it cannot open.
    HANDLE out = CreateFileW(file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 4;
    // Written as the narrow bytes WideToAnsi yields for CP_UTF8, so Opened can compare them
    // directly with std::string expectations.
    std::string bytes = WideToAnsi(address, CP_UTF8);
    DWORD written = 0;
    WriteFile(out, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(out);
    return 0;
}

// Runs during static initialisation, so the mode is registered before any test or child dispatch
// happens.
[[maybe_unused]] const bool loggerRegistered = [] {
    RegisterChildMode("open-logger", &LogOpenedAddress);
    return true;
}();

// The default value of a key under HKEY_CLASSES_ROOT; nullopt when the key
// or value is missing.
std::optional<std::wstring> ClassValue(const std::wstring& path) {
    // size is in bytes, as RegGetValueW expects. A missing key, a missing value, a non-REG_SZ
    // value or a value too large for the buffer all end in nullopt.
    wchar_t buffer[1024] = {};
    DWORD size = sizeof(buffer);
    if (RegGetValueW(HKEY_CLASSES_ROOT, path.c_str(), nullptr, RRF_RT_REG_SZ, nullptr, buffer,
                     &size) != ERROR_SUCCESS)
        return std::nullopt;
    return std::wstring(buffer);
}

bool ClassKeyExists(const std::wstring& path) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// RegCreateKeyExW also creates missing keys. A null name writes the key's default value. The size
// counts the terminating null. Any failure is silently ignored.
void SetClassValue(const std::wstring& path, const std::wstring& value,
                   const wchar_t* name = nullptr) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                        nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(key);
}

class LinkLabelTest : public testing::Test {
protected:
    TestWindow window{320, 200, WS_POPUP, LabelHost()};
    std::wstring logFolder;

    void SetUp() override {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        logFolder = std::wstring(temp) + L"fontiva-link-log";
        // CreateDirectoryW fails harmlessly when an earlier run left the folder. Its stale files
        // are deleted so that Opened sees only this test's addresses.
        CreateDirectoryW(logFolder.c_str(), nullptr);
        for (const std::wstring& file : LoggedFiles()) DeleteFileW(file.c_str());
        SetEnvironmentVariableW(LogVariable, logFolder.c_str());

        wchar_t self[MAX_PATH] = {};
        GetModuleFileNameW(nullptr, self, MAX_PATH);
        // The path and %1 are quoted so spaces survive; the shell puts the address in place of %1.
        const std::wstring command =
            L"\"" + std::wstring(self) + L"\" --child open-logger \"%1\"";
        for (const wchar_t* scheme : HandledSchemes) {
            const std::wstring root = scheme;
            // The old command and whether the scheme existed are read before anything is written;
            // TearDown needs exactly this state to restore it.
            Saved saved{root, ClassValue(root + CommandKey), ClassKeyExists(root)};
            savedHandlers.push_back(saved);
            if (!saved.existed) {
                // A new scheme gets a description and an empty "URL Protocol" value, which the
                // shell requires before it treats the key as a URL scheme.
                SetClassValue(root, L"URL:test");
                SetClassValue(root, L"", L"URL Protocol");
            }
            SetClassValue(root + CommandKey, command);
        }
    }
    // The prefix's own handlers come back, and the test's scheme goes.
    void TearDown() override {
        for (const Saved& saved : savedHandlers) {
            // Three cases. A scheme the test created is deleted whole. An existing one with a
            // command gets that command back. An existing one without a command loses only the
            // shell\open subtree the test added.
            if (!saved.existed)
                RegDeleteTreeW(HKEY_CLASSES_ROOT, saved.scheme.c_str());
            else if (saved.command)
                SetClassValue(saved.scheme + CommandKey, *saved.command);
            else
                RegDeleteTreeW(HKEY_CLASSES_ROOT, (saved.scheme + L"\\shell\\open").c_str());
        }
        // The files go first, because RemoveDirectoryW removes only empty folders.
        for (const std::wstring& file : LoggedFiles()) DeleteFileW(file.c_str());
        RemoveDirectoryW(logFolder.c_str());
    }

    // One entry per scheme in HandledSchemes, recorded in SetUp.
    struct Saved {
        std::wstring scheme;
        std::optional<std::wstring> command;
        bool existed;
    };
    std::vector<Saved> savedHandlers;
    const std::wstring CommandKey = L"\\shell\\open\\command";

    std::vector<std::wstring> LoggedFiles() const {
        std::vector<std::wstring> files;
        WIN32_FIND_DATAW found{};
        // A missing folder makes FindFirstFileW fail and yields an empty list. "." and ".." are
        // skipped by the directory test.
        HANDLE search = FindFirstFileW((logFolder + L"\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return files;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                files.push_back(logFolder + L"\\" + found.cFileName);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        return files;
    }
    // The addresses the handler was asked to open, once each file is written.
    std::vector<std::string> Opened() const {
        std::vector<std::string> addresses;
        for (const std::wstring& file : LoggedFiles()) {
            // Opening fails while the handler still holds the file with share mode 0; such a file
            // is skipped and picked up on a later poll.
            HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, 0, nullptr);
            if (in == INVALID_HANDLE_VALUE) continue;
            char buffer[1024] = {};
            DWORD read = 0;
            // At most 1023 bytes are read. The string is built from the byte count, not from the
            // terminator.
            ReadFile(in, buffer, sizeof(buffer) - 1, &read, nullptr);
            CloseHandle(in);
            // A file created by GetTempFileNameW but not yet written reads 0 bytes and is left
            // out, so PumpUntil keeps waiting until a real address is written.
            if (read) addresses.emplace_back(buffer, read);
        }
        return addresses;
    }

    // Messages are pumped so the label handles the click before the test checks its state.
    void Click(const Control& control) {
        ClickMiddleOf(window.window, control);
        PumpMessages();
    }
    void MoveAway() {
        // (310,190) is inside the 320x200 window but outside every link (x 10..160, y 10..40), so
        // the link sees the cursor leave and drops its hover look.
        SendMessageW(window.window, WM_MOUSEMOVE, 0, MAKELPARAM(310, 190));
        PumpMessages();
    }
};

TEST_F(LinkLabelTest, CreatedLinkTakesTheLinkDefaults) {
    LinkLabel link;
    LabelOptions options = Coloured(0xFF123456);
    options.wrap = true;
    options.alignment = StringAlignmentCenter;
    options.trimming = StringTrimmingEllipsisWord;
    // wrap, alignment and trimming are set in options, yet the checks below show Create ignores
    // them for a link. Only the colour is kept.
    link.Create(window.parent(), 10, 10, 150, 24, "link", options);
    EXPECT_EQ(KindLinkLabel, link.kind);
    EXPECT_EQ(1, link.focusable);
    EXPECT_EQ(0xFF123456u, link.NormalColor());
    EXPECT_EQ(0xD2800000u, link.VisitedColor());
    EXPECT_EQ(0xD20060C0u, link.HoverColor());
    EXPECT_EQ(1, link.IsWebAddress());
    EXPECT_EQ("", link.Url());
    EXPECT_EQ(0, link.WordWrap());
    EXPECT_EQ(1, link.VerticalAlign());
    EXPECT_EQ(StringAlignmentNear, link.Alignment());
    EXPECT_EQ(StringTrimmingNone, link.Trimming());
    EXPECT_EQ(StringFormatFlagsNoWrap, link.FormatFlags());
    // 2 reads back as 0: here only 1 counts as a web address.
    link.IsWebAddress(2);
    EXPECT_EQ(0, link.IsWebAddress());
}

// The link's defaults are set while it is created, and the paint that ends
// the creation draws them all: one paint, not one per default. Set later,
// each still paints.
TEST_F(LinkLabelTest, ALinkIsPaintedOnceWhenCreated) {
    class CountingLink : public LinkLabel {
    public:
        // Counts calls to OnBeforeDrawText as paints.
        void OnBeforeDrawText(RectF&) override { ++paints; }
        int paints = 0;
    };
    CountingLink link;
    link.Create(window.parent(), 10, 10, 150, 24, "link", Coloured(Opaque));
    EXPECT_EQ(1, link.paints);
    link.VerticalAlign(0);
    link.WordWrap(1);
    // One paint from creation plus one each from the two setters: 1 + 2 = 3.
    EXPECT_EQ(3, link.paints);
}

TEST_F(LinkLabelTest, HoverUnderlinesAndColoursTheLink) {
    LinkLabel link;
    LabelOptions options = Coloured(Opaque);
    options.fontSize = 16;
    link.Create(window.parent(), 10, 10, 150, 30, "underline", options);
    link.HoverColor(0xFF0000FF);
    const Ink plain = InkOf(link);
    // The cursor is still over the link after the click, so the hover colour and underline are
    // still shown.
    Click(link);  // empty address: visited, nothing opened, still hover look
    EXPECT_EQ(1, link.visited);
    EXPECT_EQ(FontStyleUnderline, link.FontStyle());  // underlined, not bolder
    EXPECT_EQ(0xFF0000FFu, link.textColor);
    // The ink may grow by at most one pixel, so the hover style does not widen the text.
    EXPECT_LE(InkOf(link).right, plain.right + 1);
    int blue = 0;
    // More than 10 strongly blue opaque pixels show that the hover colour is actually drawn, not
    // just stored.
    for (ARGB p : SurfacePixels(link)) blue += AlphaOf(p) > 200 && BlueOf(p) > 200 && RedOf(p) < 40;
    EXPECT_GT(blue, 10);

    MoveAway();
    EXPECT_EQ(FontStyleRegular, link.FontStyle());
    EXPECT_EQ(link.visitedColor, link.textColor);  // visited shows from the leave on
    EXPECT_TRUE(Opened().empty());
}

TEST_F(LinkLabelTest, ColourSettersFollowTheVisitedState) {
    LinkLabel link;
    link.Create(window.parent(), 10, 10, 150, 30, "colours", Coloured(Opaque));
    link.VisitedColor(0xFF00FF00);
    // Before a visit, setting the visited colour leaves the drawn colour alone. The normal colour
    // applies at once, and after a visit and a leave a new visited colour applies at once.
    EXPECT_EQ(Opaque, link.textColor);  // not visited yet
    link.NormalColor(0xFF444444);
    EXPECT_EQ(0xFF444444u, link.textColor);
    Click(link);
    MoveAway();
    EXPECT_EQ(0xFF00FF00u, link.textColor);
    link.VisitedColor(0xFF00AA00);
    EXPECT_EQ(0xFF00AA00u, link.textColor);
}

TEST_F(LinkLabelTest, WebAndMailAddressesReachTheShell) {
    struct Case {
        const char* url;
        int web;
        const char* opened;
    };
    const Case cases[] = {
        {"http://127.0.0.1/forum.php?mod=viewthread&tid=127", 1,
         "http://127.0.0.1/forum.php?mod=viewthread&tid=127"},
        {"HTTPS://example.com/", 1, "HTTPS://example.com/"},
        {"someone@example.com", 0, "mailto:someone@example.com"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        // Logs from the previous case are cleared so Opened holds only this case's address.
        for (const std::wstring& file : LoggedFiles()) DeleteFileW(file.c_str());
        LinkLabel link;
        link.Create(window.parent(), 10, 10, 150, 30, "open", Coloured(Opaque));
        link.Url(c.url);
        link.IsWebAddress(c.web);
        Click(link);
        EXPECT_EQ(1, link.visited);
        EXPECT_EQ(link.visitedColor, link.textColor);
        // The shell starts the handler in another process, so the test pumps messages until a
        // written log appears.
        ASSERT_TRUE(PumpUntil([&] { return !Opened().empty(); }, 20000));
        EXPECT_EQ(std::vector<std::string>{c.opened}, Opened());
    }
}

TEST_F(LinkLabelTest, AnyOtherAddressOpensNothing) {
    // Registered non-web schemes, local paths, a leading space, and a mailto: given as a web
    // address are all refused. Each still marks the link visited.
    const char* refused[] = {"ftp://127.0.0.1/file", "fontivatest:run", "C:\\windows\\notepad.exe",
                             "file:///C:/windows/notepad.exe", " http://leading.space/",
                             "mailto:someone@example.com"};
    for (const char* url : refused) {
        LinkLabel link;
        link.Create(window.parent(), 10, 10, 150, 30, "refused", Coloured(Opaque));
        link.Url(url);
        Click(link);
        EXPECT_EQ(1, link.visited) << url;
        EXPECT_EQ(link.visitedColor, link.textColor) << url;
    }
    // A web address opened after them arrives alone: none of them reached
    // the handler, which runs for ftp and fontivatest as well.
    LinkLabel web;
    web.Create(window.parent(), 10, 10, 150, 30, "web", Coloured(Opaque));
    web.Url("http://127.0.0.1/after");
    Click(web);
    ASSERT_TRUE(PumpUntil([&] { return !Opened().empty(); }, 20000));
    // Waiting a little longer gives a late handler for a refused address time to write before the
    // count is checked.
    PumpFor(500);
    EXPECT_EQ(std::vector<std::string>{"http://127.0.0.1/after"}, Opened());
}

TEST_F(LinkLabelTest, HandlerOpensARegisteredNonWebSchemeWhenAskedDirectly) {
    // The observation itself works for the refused schemes: the shell does
    // hand them to the handler when anybody asks.
    ShellExecuteA(nullptr, "open", "fontivatest:direct", nullptr, "", SW_SHOWNORMAL);
    ASSERT_TRUE(PumpUntil([&] { return !Opened().empty(); }, 20000));
    EXPECT_EQ(std::vector<std::string>{"fontivatest:direct"}, Opened());
}

TEST_F(LinkLabelTest, DestroyClearsVisitedAndAddress) {
    LinkLabel link;
    link.Create(window.parent(), 10, 10, 150, 30, "gone", Coloured(Opaque));
    // visited is set and an address stored before Destroy, so the checks show Destroy resets both.
    Click(link);
    link.Url("http://127.0.0.1/");
    link.Destroy();
    EXPECT_EQ(0, link.visited);
    EXPECT_EQ("", link.url);
}

TEST(LinkTarget, OnlyWebAndBuiltMailAddressesAreOpenable) {
    struct Case {
        const char* target;
        bool builtMailto;
        bool openable;
    };
    // A mailto: target is openable only when the link built it. The scheme match ignores case, and
    // "http:/a" fails because it lacks the "//".
    const Case cases[] = {
        {"http://a", false, true},        {"https://a", false, true},
        {"HtTp://a", false, true},        {"http:/a", false, false},
        {"httpx://a", false, false},      {"mailto:a@b", false, false},
        {"mailto:a@b", true, true},       {"javascript:alert(1)", false, false},
        {"", false, false},               {"cmd.exe", false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.openable, IsOpenableLinkTarget(c.target, c.builtMailto)) << c.target;
}

// What a link hands to the shell: its address without trailing white space,
// and nothing for an address with a control character, space or quote, or
// longer than 2048 bytes.
TEST(LinkTarget, TrimmedAndCheckedBeforeTheShell) {
    struct Case {
        std::string url;
        bool web;
        std::string target;
    };
    const Case cases[] = {
        {"http://a/b\r\n", true, "http://a/b"},   {"http://a/b", true, "http://a/b"},
        {"http://a/b c", true, ""},                {"http://a/\"b", true, ""},
        {"http://a/\tb", true, ""},                {"cmd.exe", true, ""},
        {"a@b\r\n", false, "mailto:a@b"},          {"a@b c", false, ""},
        {"http://a/" + std::string(2040, 'x'), true, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(c.target, OpenableLinkTarget(c.url, c.web)) << c.url;
}

}  // namespace
