// The download window's information texts: numbers in their shortest form,
// sizes, speeds and the remaining time, from the byte counts.
#include <gtest/gtest.h>

#include "app/ProgressTexts.h"

namespace {

TEST(NumberText, WritesTheShortestDecimal) {
    struct Case {
        double value;
        const char* text;
    } cases[] = {
        {2, "2"},          {1.5, "1.5"},  {1.50, "1.5"},      {0.5, "0.5"},     {0, "0"},
        {0.25, "0.25"},    {500, "500"},  {1234567, "1234567"}, {2.004, "2"},   {0.126, "0.13"},
        {1e9, "1000000000"},
    };
    for (const Case& c : cases) EXPECT_EQ(NumberText(c.value), c.text) << c.value;
}

TEST(FormatRemaining, WritesHoursMinutesAndSeconds) {
    struct Case {
        int64_t seconds;
        const wchar_t* text;
    } cases[] = {
        {3725, L"01时02分05秒"},
        {0, L"--时--分--秒"},
        {3, L"00时00分03秒"},
        {59, L"00时00分59秒"},
        {60, L"00时01分00秒"},
        {36000, L"10时00分00秒"},
        // Hours are counted modulo 60, like the minutes.
        {61 * 3600 + 1, L"01时00分01秒"},
        {-5, L"--时--分--秒"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatRemaining(c.seconds), c.text) << c.seconds;
}

TEST(ProgressTexts, FollowTheByteCountsOfATransfer) {
    // 2048000 bytes in all, 512000 done: 2MB, 0.5MB and 25%.
    EXPECT_EQ(NumberText(RoundTo2(2048000 / 1024000.0)), "2");
    EXPECT_EQ(NumberText(RoundTo2(512000 / 1024000.0)), "0.5");
    EXPECT_EQ(ProgressPosition(2048000, 512000), 25);

    // 512000 bytes in the last second, 1536000 still to come.
    double speed = RoundTo2(512000 / 1024.0);
    EXPECT_EQ(NumberText(speed), "500");
    EXPECT_EQ(FormatRemaining(RemainingSeconds(2048000, 512000, speed)), L"00时00分03秒");
}

TEST(ProgressTexts, NoBytesOrNoTotalGiveTheDashedAndZeroForms) {
    EXPECT_EQ(RemainingSeconds(2048000, 512000, 0), 0);
    EXPECT_EQ(FormatRemaining(RemainingSeconds(2048000, 512000, 0)), L"--时--分--秒");
    EXPECT_EQ(ProgressPosition(0, 512000), 0);
    // Less than a second left truncates to the dashed form too.
    EXPECT_EQ(RemainingSeconds(1000, 500, 500), 0);
    // More bytes than announced never shows a negative time.
    EXPECT_EQ(FormatRemaining(RemainingSeconds(1000, 500000000, 1)), L"--时--分--秒");
}

}  // namespace
