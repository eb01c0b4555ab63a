// The download facility against the local maker server: the events a
// transfer delivers and on which thread, the byte counts, every way a
// transfer can fail, and releasing tasks at awkward moments.
#include <gtest/gtest.h>

#include <windows.h>

#include <tlhelp32.h>

#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/Globals.h"
#include "TestServer.h"
#include "app/platform/Downloader.h"
#include "app/platform/HttpClient.h"
#include "support/TestWindow.h"

namespace {

const std::string FontPath = "/LOL/Typeface/3.TTF";

struct Delivered {
    int code;
    int a3;
    DWORD thread;
    int64_t doneAtDelivery;
};

std::vector<Delivered> events;
DownloadTask watched = 0;         // the task whose counts the callback reads
int releaseAtCode = 0;            // the callback releases watched at this code

int RecordEvent(int code, int a2, int a3, int a4, int a5) {
    events.push_back({code, a3, GetCurrentThreadId(), DownloadBytesDone(watched)});
    if (code == releaseAtCode) ReleaseDownloadTask(watched);
    return 0;
}

bool Ended() {
    for (const auto& event : events)
        if (event.code == DownloadFinished || event.code == DownloadFailed) return true;
    return false;
}

std::vector<int> Codes() {
    std::vector<int> codes;
    for (const auto& event : events) codes.push_back(event.code);
    return codes;
}

// How long a transfer against the local server may take at the most.
constexpr DWORD TransferLimit = 60000;

class DownloadTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(TestServerBase().empty()) << "run through tools/local_server.py";
        ASSERT_TRUE(ResetServer());
        events.clear();
        watched = 0;
        releaseAtCode = 0;
        content = RandomBytes(300 * 1024 + 17, 3);
        ASSERT_TRUE(ServeFile(FontPath, content));
        localFile = folder.Path() + "3.tmp.tmp";
        settings.flags = 4096;
        settings.sourceAddress = TestServerBase() + FontPath;
        settings.localFile = localFile;
        settings.callback = RecordEvent;
    }
    void TearDown() override {
        ReleaseDownloadTask(watched);
        PumpMessages();
    }

    // Adds the task, pumps until it ends and a little longer, so that an
    // event delivered twice would show.
    void RunToEnd() {
        watched = AddDownloadTask(settings);
        ASSERT_NE(0u, watched);
        ASSERT_TRUE(PumpUntil(Ended, TransferLimit)) << "no end event";
        PumpFor(300);
    }

    ScratchFolder folder;
    Bytes content;
    std::string localFile;
    DownloadSettings settings;
};

TEST_F(DownloadTest, DeliversStartWithTheSizeThenFinishedOnTheAddingThread) {
    RunToEnd();
    ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    EXPECT_EQ(static_cast<int>(content.size()), events[0].a3);
    EXPECT_EQ(0, events[0].doneAtDelivery) << "code 3 comes before any progress";
    EXPECT_EQ(static_cast<int64_t>(content.size()), events[1].doneAtDelivery);
    for (const auto& event : events) EXPECT_EQ(GetCurrentThreadId(), event.thread);
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content) << "the local file differs from the served one";
    // Complete and closed at code 4: the application renames it there.
    std::string renamed = folder.Path() + "3.tmp";
    EXPECT_TRUE(MoveFileA(localFile.c_str(), renamed.c_str()));
}

TEST_F(DownloadTest, EmptyFileFinishesWithSizeZero) {
    ASSERT_TRUE(ServeFile(FontPath, Bytes()));
    RunToEnd();
    ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    EXPECT_EQ(0, events[0].a3);
    Bytes written{1};
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written.empty());
}

// A trickled body, fast or slow: counts grow while it arrives (the
// progress window shows them every second), the counts since the last
// query add up to the total, and the file still comes out whole.
struct Trickle {
    const char* name;
    int bytesPerSecond;
};

class TrickleTest : public DownloadTest, public testing::WithParamInterface<Trickle> {};

TEST_P(TrickleTest, CountsBytesAsTheyArriveAndResetsTheCountSinceLastQuery) {
    ASSERT_TRUE(SetFault(FontPath, "trickle",
                         "\"rate\": " + std::to_string(GetParam().bytesPerSecond)));
    watched = AddDownloadTask(settings);
    EXPECT_EQ(0, DownloadBytesDone(watched));
    EXPECT_EQ(0, DownloadBytesSinceLastQuery(watched));
    ASSERT_TRUE(PumpUntil([] { return !events.empty(); }, TransferLimit));
    EXPECT_EQ(DownloadStarted, events[0].code);

    int64_t sum = 0, last = 0;
    std::set<int64_t> partial;
    while (!Ended()) {
        PumpFor(250);
        int64_t done = DownloadBytesDone(watched);
        EXPECT_GE(done, last);
        EXPECT_LE(done, static_cast<int64_t>(content.size()));
        last = done;
        if (done > 0 && done < static_cast<int64_t>(content.size())) partial.insert(done);
        sum += DownloadBytesSinceLastQuery(watched);
    }
    ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    sum += DownloadBytesSinceLastQuery(watched);
    EXPECT_EQ(static_cast<int64_t>(content.size()), sum);
    EXPECT_EQ(0, DownloadBytesSinceLastQuery(watched)) << "each query resets the count";
    EXPECT_EQ(static_cast<int64_t>(content.size()), DownloadBytesDone(watched));
    // A quarter of a second apart, the count is a different one each time
    // while bytes flow: it never waits for a large piece to fill.
    const size_t samples = content.size() * 1000 / GetParam().bytesPerSecond / 250;
    EXPECT_GE(partial.size(), samples / 2) << "progress is counted as it arrives, not at the end";
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content);
}

INSTANTIATE_TEST_SUITE_P(Rates, TrickleTest,
                         testing::Values(Trickle{"Fast", 200000}, Trickle{"Slow", 40000}),
                         [](const testing::TestParamInfo<Trickle>& info) {
                             return std::string(info.param.name);
                         });

struct ServerFault {
    const char* name;
    const char* fault;
    const char* options;
    bool startsFirst;  // the answer's head arrives: code 3 comes before 9
};

class DownloadFaultTest : public DownloadTest, public testing::WithParamInterface<ServerFault> {};

TEST_P(DownloadFaultTest, EndsInOneFailureAndLeavesNoFile) {
    const ServerFault& fault = GetParam();
    ASSERT_TRUE(SetFault(FontPath, fault.fault, fault.options));
    settings.stallMilliseconds = 1500;
    RunToEnd();
    std::vector<int> expected{DownloadFailed};
    if (fault.startsFirst) expected.insert(expected.begin(), DownloadStarted);
    EXPECT_EQ(expected, Codes());
    EXPECT_FALSE(FileExists(localFile)) << "the partial file is deleted";
    for (const auto& event : events) EXPECT_EQ(GetCurrentThreadId(), event.thread);
}

INSTANTIATE_TEST_SUITE_P(
    Faults, DownloadFaultTest,
    testing::Values(ServerFault{"NotFound", "404", "", false}, ServerFault{"ServerError", "500", "", false},
                    ServerFault{"Reset", "reset", "", false}, ServerFault{"Drop", "drop", "", true},
                    ServerFault{"Short", "short", "", true},
                    ServerFault{"Stall", "stall", "\"hold\": 30", true},
                    ServerFault{"StallBeforeAnyByte", "stall", "\"bytes\": 0, \"hold\": 30", true},
                    // Headers that never come.
                    ServerFault{"Silent", "silent", "\"hold\": 30", false},
                    // No length and no end: it stops at 64 MB.
                    ServerFault{"EndlessBody", "endless", "", true},
                    ServerFault{"AnnouncedOver64MB", "short", "\"extra\": 70000000", false}),
    [](const testing::TestParamInfo<ServerFault>& info) { return std::string(info.param.name); });

TEST_F(DownloadTest, AnnouncesTheLengthTheServerClaimsWhenTheBodyIsShort) {
    ASSERT_TRUE(SetFault(FontPath, "short", "\"extra\": 1000"));
    RunToEnd();
    ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFailed}), Codes());
    EXPECT_EQ(static_cast<int>(content.size()) + 1000, events[0].a3);
}

TEST_F(DownloadTest, MissingFolderFails) {
    settings.localFile = folder.Path() + "no such folder\\3.tmp.tmp";
    RunToEnd();
    EXPECT_EQ((std::vector<int>{DownloadFailed}), Codes());
}

TEST_F(DownloadTest, FileLockedByAnotherHandleFailsAndIsLeftAlone) {
    HANDLE locked = CreateFileA(localFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, locked);
    DWORD written = 0;
    WriteFile(locked, "mine", 4, &written, nullptr);
    RunToEnd();
    CloseHandle(locked);
    EXPECT_EQ((std::vector<int>{DownloadFailed}), Codes());
    Bytes kept;
    ASSERT_TRUE(ReadWholeFile(localFile, kept));
    EXPECT_EQ(std::string("mine"), std::string(kept.begin(), kept.end()));
}

TEST_F(DownloadTest, AddressThatIsNotHttpFails) {
    settings.sourceAddress = "file:///C:/windows/win.ini";
    RunToEnd();
    EXPECT_EQ((std::vector<int>{DownloadFailed}), Codes());
    EXPECT_FALSE(FileExists(localFile));
}

// The application keeps one record and adds each download to it, without
// releasing the task before.
TEST_F(DownloadTest, SecondTaskOnTheSameRecordAfterAFailureSucceeds) {
    DownloadState record;
    record.settings = settings;
    ASSERT_TRUE(SetFault(FontPath, "404", "\"count\": 1"));
    record.task = watched = AddDownloadTask(record.settings);
    ASSERT_TRUE(PumpUntil(Ended, TransferLimit));
    EXPECT_EQ((std::vector<int>{DownloadFailed}), Codes());

    events.clear();
    DeleteFileA(localFile.c_str());
    record.task = watched = AddDownloadTask(record.settings);
    ASSERT_TRUE(PumpUntil(Ended, TransferLimit));
    PumpFor(300);
    EXPECT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content);
    watched = 0;  // the record releases its task
}

TEST_F(DownloadTest, SecondTaskAfterASuccessSucceeds) {
    RunToEnd();
    Bytes other = RandomBytes(40000, 9);
    ASSERT_TRUE(ServeFile(FontPath, other));
    events.clear();
    RunToEnd();
    EXPECT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == other);
}

// One transfer at a time: a task added while another runs replaces it.
TEST_F(DownloadTest, AddingATaskWhileOneRunsReplacesIt) {
    ASSERT_TRUE(SetFault(FontPath, "trickle", "\"rate\": 40000, \"count\": 1"));
    DownloadTask first = watched = AddDownloadTask(settings);
    ASSERT_TRUE(PumpUntil([first] { return DownloadBytesDone(first) > 0; }, TransferLimit));
    events.clear();
    DownloadTask second = watched = AddDownloadTask(settings);
    EXPECT_NE(first, second);
    EXPECT_EQ(0, DownloadBytesDone(first)) << "the first task is released";
    ASSERT_TRUE(PumpUntil(Ended, TransferLimit));
    PumpFor(300);
    EXPECT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content);
}

struct RunningRelease {
    const char* name;
    const char* fault;
    const char* options;
    // Whether the server sees the hang-up soon (a read blocked on a silent
    // connection ends when its handle is closed, or at the latest at the
    // receive timeout, the stall limit).
    bool serverSeesTheHangUp;
};

class ReleaseRunningTest : public DownloadTest, public testing::WithParamInterface<RunningRelease> {};

// Released while bytes flow, or while the connection is silent: no event
// comes any more and the partial file goes away.
TEST_P(ReleaseRunningTest, StopsTheTransferAndDeletesThePartialFile) {
    ASSERT_TRUE(SetFault(FontPath, GetParam().fault, GetParam().options));
    settings.stallMilliseconds = 3000;
    watched = AddDownloadTask(settings);
    ASSERT_TRUE(PumpUntil([] { return DownloadBytesDone(watched) > 0; }, TransferLimit));
    ASSERT_TRUE(FileExists(localFile));
    ReleaseDownloadTask(watched);
    EXPECT_EQ(0, DownloadBytesDone(watched));
    ASSERT_TRUE(PumpUntil([this] { return !FileExists(localFile); }, 20000));
    PumpFor(500);
    EXPECT_EQ((std::vector<int>{DownloadStarted}), Codes());
    if (GetParam().serverSeesTheHangUp) {
        ASSERT_TRUE(PumpUntil([] { return ServerLog(FontPath).find("\"finished\": true") != std::string::npos; },
                              20000));
        EXPECT_NE(std::string::npos, ServerLog(FontPath).find("\"complete\": false"));
    }
}

INSTANTIATE_TEST_SUITE_P(Release, ReleaseRunningTest,
                         testing::Values(RunningRelease{"WhileBytesFlow", "trickle", "\"rate\": 20000", true},
                                         RunningRelease{"WhileTheServerIsSilent", "stall", "\"hold\": 30", true}),
                         [](const testing::TestParamInfo<RunningRelease>& info) {
                             return std::string(info.param.name);
                         });

// A slow line that keeps sending never fails, however long the whole
// transfer takes against the stall limit, and its counts move with it.
TEST_F(DownloadTest, ASlowLineThatKeepsSendingFinishes) {
    content = RandomBytes(3000, 8);
    ASSERT_TRUE(ServeFile(FontPath, content));
    ASSERT_TRUE(SetFault(FontPath, "trickle", "\"rate\": 1000"));
    settings.stallMilliseconds = 1000;
    watched = AddDownloadTask(settings);
    std::set<int64_t> counts;
    ASSERT_TRUE(PumpUntil([&counts] {
        counts.insert(DownloadBytesDone(watched));
        return Ended();
    }, TransferLimit));
    EXPECT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    EXPECT_GE(counts.size(), 5u) << "the count follows the line";
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content);
}

// A line that is fast for megabytes and then slows to a trickle: by then
// the reader asks for much more per read than the slow rest brings within
// the stall limit, and the read in flight, waiting for that rest, is not
// taken for silence.
TEST_F(DownloadTest, ALineThatSlowsDownSharplyStillFinishes) {
    content = RandomBytes(4 * 1024 * 1024 + 5, 12);
    ASSERT_TRUE(ServeFile(FontPath, content));
    // The last 30000 bytes at 15000 a second: twice the stall limit.
    const size_t fast = content.size() - 30000;
    ASSERT_TRUE(SetFault(FontPath, "trickle", "\"rate\": 15000, \"bytes\": " + std::to_string(fast)));
    settings.stallMilliseconds = 1000;
    RunToEnd();
    EXPECT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    EXPECT_EQ(static_cast<int64_t>(content.size()), events.back().doneAtDelivery);
    Bytes written;
    ASSERT_TRUE(ReadWholeFile(localFile, written));
    EXPECT_TRUE(written == content);
}

size_t ThreadCount() {
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return 0;
    size_t count = 0;
    THREADENTRY32 entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

DWORD HandleCount() {
    DWORD count = 0;
    GetProcessHandleCount(GetCurrentProcess(), &count);
    return count;
}

// Stalled transfers leave nothing behind: no reader thread waiting on a
// dead connection, no handle.
TEST_F(DownloadTest, TwentyStalledTransfersLeaveThreadsAndHandlesAsTheyWere) {
    ASSERT_TRUE(SetFault(FontPath, "stall", "\"hold\": 60"));
    settings.stallMilliseconds = 500;
    RunToEnd();  // the first one loads what WinINet keeps for the process
    PumpFor(1000);
    const size_t threads = ThreadCount();
    const DWORD handles = HandleCount();
    ASSERT_GT(threads, 0u);
    for (int i = 0; i < 20; ++i) {
        events.clear();
        RunToEnd();
        ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFailed}), Codes()) << i;
    }
    EXPECT_TRUE(PumpUntil([&] { return ThreadCount() <= threads && HandleCount() <= handles; }, 10000))
        << ThreadCount() << " threads (" << threads << " before), " << HandleCount() << " handles ("
        << handles << " before)";
}

TEST_F(DownloadTest, ReleaseAcceptsZeroAndUnknownHandlesAndTwice) {
    ReleaseDownloadTask(0);
    ReleaseDownloadTask(987654);
    EXPECT_EQ(0, DownloadBytesDone(0));
    EXPECT_EQ(0, DownloadBytesSinceLastQuery(987654));
    RunToEnd();
    ReleaseDownloadTask(watched);
    ReleaseDownloadTask(watched);
    EXPECT_EQ(0, DownloadBytesDone(watched));
    DownloadState neverUsed;  // releases task 0 on destruction
}

class ReleaseInCallbackTest : public DownloadTest, public testing::WithParamInterface<int> {};

// The handler may end the task from inside its own callback.
TEST_P(ReleaseInCallbackTest, NeitherDeadlocksNorDeliversMore) {
    releaseAtCode = GetParam();
    if (releaseAtCode == DownloadStarted) {
        ASSERT_TRUE(SetFault(FontPath, "trickle", "\"rate\": 100000"));
    }
    watched = AddDownloadTask(settings);
    ASSERT_TRUE(PumpUntil([] { return !events.empty() && events.back().code == releaseAtCode; },
                          TransferLimit));
    PumpFor(800);
    std::vector<int> expected{DownloadStarted};
    if (releaseAtCode == DownloadFinished) expected.push_back(DownloadFinished);
    EXPECT_EQ(expected, Codes());
    EXPECT_EQ(releaseAtCode == DownloadFinished, FileExists(localFile));
}

INSTANTIATE_TEST_SUITE_P(Codes, ReleaseInCallbackTest, testing::Values(DownloadStarted, DownloadFinished));

// Events come to the thread that added the task, whichever it is.
TEST_F(DownloadTest, EventsArriveOnTheThreadThatAddedTheTask) {
    DWORD adder = 0;
    std::thread thread([&] {
        adder = GetCurrentThreadId();
        watched = AddDownloadTask(settings);
        PumpUntil(Ended, TransferLimit);
        ReleaseDownloadTask(watched);
        watched = 0;
    });
    thread.join();
    ASSERT_EQ((std::vector<int>{DownloadStarted, DownloadFinished}), Codes());
    for (const auto& event : events) {
        EXPECT_EQ(adder, event.thread);
        EXPECT_NE(GetCurrentThreadId(), event.thread);
    }
}

TEST_F(DownloadTest, RequestsBypassCaches) {
    RunToEnd();
    std::string log = ServerLog(FontPath);
    EXPECT_NE(std::string::npos, log.find("\"no_cache\": true")) << log;
    EXPECT_NE(std::string::npos, log.find("\"pragma\": \"no-cache\"")) << log;
}

}  // namespace
