// Whole-file reads from the local maker server: content only from a 200
// answer with the whole body, caches bypassed, and the server bases taken
// from the environment.
#include <gtest/gtest.h>

#include "TestServer.h"
#include "app/platform/HttpClient.h"

namespace {

// Every fixture test serves, faults and reads this one path, and the ResetServer call in SetUp
// clears whatever an earlier test left on it.
const std::string DataPath = "/LOL/Typeface/data.txt";

class HttpGetFileTest : public testing::Test {
protected:
    void SetUp() override {
        // Without a server base the test stops here with a message naming the script the suite
        // must be run through, instead of failing later on a bad address.
        ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
        ASSERT_TRUE(ResetServer());
        address = TestServerBase() + DataPath;
    }
    std::string address;
};

TEST_F(HttpGetFileTest, ReadsTheWholeFile) {
    // Sizes around the client's smallest asked read, and larger ones that
    // it reads in growing pieces up to its largest.
    for (size_t size : {size_t(0), size_t(1), size_t(16384), size_t(16385), size_t(700000),
                        size_t(3 << 20) + 7}) {
        // The size doubles as the seed, so each size gets its own content; the largest case, (3 <<
        // 20) + 7, is 3145735 bytes.
        Bytes served = RandomBytes(size, static_cast<unsigned>(size));
        ASSERT_TRUE(ServeFile(DataPath, served));
        // Starting with one stray byte, 42, shows that a read replaces the vector rather than
        // appending; for size 0 the result must be empty, not {42}.
        std::vector<unsigned char> bytes{42};
        EXPECT_TRUE(HttpGetFile(address, bytes)) << size;
        EXPECT_TRUE(bytes == served) << size;
    }
}

// name becomes the test's suffix, while fault and options go to SetFault as they stand.
struct BadAnswer {
    const char* name;
    const char* fault;
    const char* options;
};

class HttpGetFileFaultTest : public HttpGetFileTest, public testing::WithParamInterface<BadAnswer> {};

// An error page or a broken body is never content.
TEST_P(HttpGetFileFaultTest, FailsWithNoBytes) {
    ASSERT_TRUE(ServeFile(DataPath, RandomBytes(50000, 1)));
    ASSERT_TRUE(SetFault(DataPath, GetParam().fault, GetParam().options));
    // Three leftover bytes make the empty check prove that a failed read clears the vector.
    std::vector<unsigned char> bytes{1, 2, 3};
    EXPECT_FALSE(HttpGetFile(address, bytes));
    EXPECT_TRUE(bytes.empty());
}

// The generator names each case after its name field, for example
// Faults/HttpGetFileFaultTest.FailsWithNoBytes/NotFound.
INSTANTIATE_TEST_SUITE_P(Faults, HttpGetFileFaultTest,
                         testing::Values(BadAnswer{"NotFound", "404", ""}, BadAnswer{"ServerError", "500", ""},
                                         BadAnswer{"Forbidden", "403", ""}, BadAnswer{"Reset", "reset", ""},
                                         BadAnswer{"Drop", "drop", ""}, BadAnswer{"Short", "short", ""},
                                         // Silent past the deadline (15 s).
                                         BadAnswer{"Stall", "stall", "\"hold\": 40"}),
                         [](const testing::TestParamInfo<BadAnswer>& info) { return std::string(info.param.name); });

// A read ends within its limits whatever the server does: too large, too
// slow, endless, or never answering.
struct LimitCase {
    const char* name;
    size_t size;  // of the served file; the limit is 4096 bytes
    const char* fault;
    const char* options;
};

class HttpGetFileLimitTest : public HttpGetFileTest, public testing::WithParamInterface<LimitCase> {};

TEST_P(HttpGetFileLimitTest, FailsWithinTheDeadline) {
    ASSERT_TRUE(ServeFile(DataPath, RandomBytes(GetParam().size, 2)));
    // An empty fault means no fault is set, so the TooLarge case fails only because its 5000
    // served bytes exceed maxBytes of 4096.
    if (*GetParam().fault) ASSERT_TRUE(SetFault(DataPath, GetParam().fault, GetParam().options));
    WholeFileLimits limits;
    limits.maxBytes = 4096;
    // The deadline is 2000 ms. OneByteASecond would need about 100 s for its 100 bytes, and Silent
    // holds for 30 s, so both must be cut off by the deadline, not by the body's end.
    limits.deadlineMilliseconds = 2000;
    std::vector<unsigned char> bytes{1};
    ULONGLONG start = GetTickCount64();
    // Each case must fail, leave the vector empty and return well inside the 10000 ms bound
    // checked below.
    EXPECT_FALSE(HttpGetFile(address, bytes, limits));
    EXPECT_TRUE(bytes.empty());
    // Generous: the point is that it ends, not how fast.
    EXPECT_LT(GetTickCount64() - start, 10000u);
}

INSTANTIATE_TEST_SUITE_P(Limits, HttpGetFileLimitTest,
                         testing::Values(LimitCase{"TooLarge", 5000, "", ""},
                                         LimitCase{"TooLargeWithoutLength", 5000, "nolength", "\"bytes\": 5000"},
                                         LimitCase{"OneByteASecond", 100, "trickle", "\"rate\": 1"},
                                         LimitCase{"Endless", 100, "endless", "\"rate\": 100"},
                                         LimitCase{"Silent", 100, "silent", "\"hold\": 30"}),
                         [](const testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Nothing is served at 9.TTF, so the server has no content to give and the read must fail with no
// bytes.
TEST_F(HttpGetFileTest, PathTheServerDoesNotHaveFails) {
    std::vector<unsigned char> bytes;
    EXPECT_FALSE(HttpGetFile(TestServerBase() + "/LOL/Typeface/9.TTF", bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST_F(HttpGetFileTest, TrickledFileArrivesWhole) {
    Bytes served = RandomBytes(60000, 5);
    ASSERT_TRUE(ServeFile(DataPath, served));
    // A slowed delivery that stays within the default limits must still arrive byte for byte.
    ASSERT_TRUE(SetFault(DataPath, "trickle", "\"rate\": 100000"));
    std::vector<unsigned char> bytes;
    EXPECT_TRUE(HttpGetFile(address, bytes));
    EXPECT_TRUE(bytes == served);
}

// A changed file shows at the next read, and every request asks caches on
// the way to fetch it anew.
TEST_F(HttpGetFileTest, BypassesCaches) {
    // Equal sizes with different seeds mean that only the content can show whether the second read
    // got a cached copy of the first.
    Bytes first = RandomBytes(2000, 1), second = RandomBytes(2000, 2);
    std::vector<unsigned char> bytes;
    ASSERT_TRUE(ServeFile(DataPath, first));
    ASSERT_TRUE(HttpGetFile(address, bytes));
    EXPECT_TRUE(bytes == first);
    ASSERT_TRUE(ServeFile(DataPath, second));
    ASSERT_TRUE(HttpGetFile(address, bytes));
    EXPECT_TRUE(bytes == second);

    std::string log = ServerLog(DataPath);
    EXPECT_NE(std::string::npos, log.find("\"no_cache\": true")) << log;
    EXPECT_EQ(std::string::npos, log.find("\"no_cache\": false")) << log;
    EXPECT_NE(std::string::npos, log.find("\"pragma\": \"no-cache\"")) << log;
    EXPECT_NE(std::string::npos, log.find("\"cache-control\": \"no-cache\"")) << log;
    EXPECT_EQ(std::string::npos, log.find("if-modified-since")) << log;
}

// This test needs no server fixture: the port is one UnusedPort found free, and 0 from it means no
// port was found.
TEST(HttpGetFile, UnreachablePortFails) {
    unsigned short port = UnusedPort();
    ASSERT_NE(0, port);
    std::vector<unsigned char> bytes{1};
    DWORD start = GetTickCount();
    EXPECT_FALSE(HttpGetFile("http://127.0.0.1:" + std::to_string(port) + "/LOL/Typeface/data.txt", bytes));
    EXPECT_TRUE(bytes.empty());
    // The time taken is only printed; no bound is asserted on it.
    std::printf("unreachable port answered in %lu ms\n", GetTickCount() - start);
}

TEST(HttpGetFile, AddressesThatAreNotHttpFail) {
    // These cover an empty string, no scheme, file and ftp schemes, and an http scheme with no
    // host.
    for (const char* address : {"", "127.0.0.1/LOL/Typeface/data.txt", "file:///C:/windows/win.ini",
                                "ftp://127.0.0.1/data.txt", "http://"}) {
        std::vector<unsigned char> bytes{1};
        EXPECT_FALSE(HttpGetFile(address, bytes)) << address;
        EXPECT_TRUE(bytes.empty()) << address;
    }
}

struct ServerVariable {
    // A null value unsets the variable, because SetEnvironmentVariableA removes it when given
    // nullptr.
    const char* value;     // nullptr: unset
    const char* expected;  // nullptr: the built-in default
};

class ServerBaseTest : public testing::TestWithParam<ServerVariable> {
protected:
    // Both variables are unset again so that a parameter cannot leak into later tests.
    void TearDown() override {
        SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", nullptr);
        SetEnvironmentVariableA("FONTIVA_WEB_SERVER", nullptr);
    }
};

TEST_P(ServerBaseTest, ComesFromTheEnvironmentWithoutATrailingSlash) {
    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", nullptr);
    SetEnvironmentVariableA("FONTIVA_WEB_SERVER", nullptr);
    // The defaults are read with both variables unset and serve as the expectation wherever
    // expected is null.
    std::string defaultDownload = DownloadServer(), defaultWeb = WebServer();
    EXPECT_EQ(0u, defaultDownload.rfind("http://", 0)) << defaultDownload;
    EXPECT_NE('/', defaultDownload.back());
    EXPECT_NE('/', defaultWeb.back());

    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", GetParam().value);
    EXPECT_EQ(GetParam().expected ? GetParam().expected : defaultDownload, DownloadServer());
    EXPECT_EQ(defaultWeb, WebServer());
    SetEnvironmentVariableA("FONTIVA_DOWNLOAD_SERVER", nullptr);
    SetEnvironmentVariableA("FONTIVA_WEB_SERVER", GetParam().value);
    EXPECT_EQ(GetParam().expected ? GetParam().expected : defaultWeb, WebServer());
    EXPECT_EQ(defaultDownload, DownloadServer());
}

INSTANTIATE_TEST_SUITE_P(Variables, ServerBaseTest,
                         testing::Values(ServerVariable{nullptr, nullptr},
                                         ServerVariable{"http://127.0.0.1:9000", "http://127.0.0.1:9000"},
                                         ServerVariable{"http://127.0.0.1:9000/", "http://127.0.0.1:9000"},
                                         ServerVariable{"http://fonts.example/base/", "http://fonts.example/base"}));

}  // namespace
