/*
 * Checks number and time formatting, lower-casing and the random integer helpers against fixed
 * tables and, for the random range, by repeated draws.
 */
#include "core/engine/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormat, ThousandsTwoDigitsAndTimes) {
    const struct {
        int n;
        const wchar_t* thousands;
        // Two is a minimum width that counts the sign: 7 becomes 07, -5 stays as it is and longer
        // numbers are not cut.
        const wchar_t* twoDigits;
    } numbers[] = {{0, L"0", L"00"},
                   {7, L"7", L"07"},
                   {42, L"42", L"42"},
                   {999, L"999", L"999"},
                   {1000, L"1,000", L"1000"},
                   {1234567, L"1,234,567", L"1234567"},
                   {-1000, L"-1,000", L"-1000"},
                   {-5, L"-5", L"-5"}};
    for (const auto& c : numbers) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(FormatThousands(c.n), c.thousands);
        EXPECT_EQ(FormatTwoDigits(c.n), c.twoDigits);
    }
    const struct {
        int seconds;
        const wchar_t* time;
        // Minutes and seconds with the hours dropped: 3725 s is 1 h 2 min 5 s, giving 02:05, and
        // exactly 100 hours give 00:00.
        const wchar_t* shortTime;
    } times[] = {{0, L"00:00:00", L"00:00"},
                 {59, L"00:00:59", L"00:59"},
                 {3661, L"01:01:01", L"01:01"},
                 {3725, L"01:02:05", L"02:05"},
                 {360000, L"100:00:00", L"00:00"}};
    for (const auto& c : times) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(FormatTime(c.seconds), c.time);
        EXPECT_EQ(FormatTimeShort(c.seconds), c.shortTime);
    }
}

TEST(NumberFormat, LowerCaseIsPerCharacter) {
    EXPECT_EQ(ToLowerWide(L"Kelmora HARBOUR 42"), L"kelmora harbour 42");
    EXPECT_EQ(ToLowerWide(L""), L"");
}

TEST(NumberFormat, EmptyRangesGiveTheirStart) {
    // An end equal to or below the start leaves nothing to draw from, and the start comes back.
    const struct { int a, b; } cases[] = {{5, 5}, {7, 3}, {-2, -9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.a);
        EXPECT_EQ(RandomIntCrt(c.a, c.b, false), c.a);
        EXPECT_EQ(RandomIntCrt(c.a, c.b, true), c.a);
        EXPECT_EQ(RandomIntEngine(c.a, c.b), c.a);
    }
}

TEST(NumberFormat, CrtRandomStaysInRangeAndReachesBothEnds) {
    bool sawLow = false, sawHigh = false;
    // Both ends belong to the range: 3 to 6 is four values, so missing one in 2000 even draws is
    // practically impossible.
    for (int i = 0; i < 2000; ++i) {
        const int r = RandomIntCrt(3, 6, i == 0);
        ASSERT_GE(r, 3);
        ASSERT_LE(r, 6);
        sawLow = sawLow || r == 3;
        sawHigh = sawHigh || r == 6;
    }
    EXPECT_TRUE(sawLow);
    EXPECT_TRUE(sawHigh);
}

}  // namespace
