/*
 * Checks the conversion of single values between XML text and numbers, flags, ids, enumerations
 * and strings. Tables of texts are parsed into a variable that starts at a sentinel, which shows
 * both the result and that a failed parse leaves the variable alone. The formatting tests then fix
 * the exact text written, and the last test joins the two directions.
 */
#include "data/binding/scalar_binding.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

template <class T>
struct ParseCase {
    const char* text;
    bool parsed;
    T expected;  // what the value holds afterwards; it starts at the sentinel
};

// The value is reset to the sentinel for each row, so in a row that must fail the expected value
// is the sentinel itself.
template <class T>
void ExpectParses(const ParseCase<T>* cases, size_t count, T sentinel) {
    for (size_t i = 0; i < count; ++i) {
        SCOPED_TRACE(cases[i].text);
        T value = sentinel;
        EXPECT_EQ(ParseScalar(cases[i].text, &value), cases[i].parsed);
        EXPECT_EQ(value, cases[i].expected);
    }
}

TEST(ScalarBinding, ParsesInt) {
    // Leading blanks and one sign are accepted, and reading stops at the first character that does
    // not fit: "12abc" gives 12, "1.9" gives 1 and "0x1A" gives 0. No digits or a number out of
    // range is a failure, not a clamped value.
    const ParseCase<int> cases[] = {
        {"42", true, 42},
        {"  -7", true, -7},
        {"+5", true, 5},
        {"12abc", true, 12},
        {"0x1A", true, 0},
        {"", false, 99},
        {"abc", false, 99},
        {"-", false, 99},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 99},
        {"99999999999999999999999", false, 99},
        {"+-3", false, 99},
        {"1.9", true, 1},
    };
    ExpectParses(cases, std::size(cases), 99);
}

TEST(ScalarBinding, ParsesUnsignedWithNegationModuloWidth) {
    // The digits must fit 32 bits before the sign is applied modulo 2^32: -1 becomes 4294967295
    // and -4294967295 becomes 1, while 4294967296 fails.
    const ParseCase<unsigned> cases[] = {
        {"-1", true, 4294967295u}, {"4294967295", true, 4294967295u},
        {"4294967296", false, 7u}, {"-4294967295", true, 1u},
        {"12 13", true, 12u},      {"x", false, 7u},
    };
    ExpectParses(cases, std::size(cases), 7u);
}

TEST(ScalarBinding, ParsesShorts) {
    // Out of range fails instead of wrapping: 70000 would otherwise turn up as 4464.
    const ParseCase<short> shorts[] = {
        {"32767", true, 32767}, {"-32768", true, -32768}, {"70000", false, 5}, {"-32769", false, 5}};
    ExpectParses(shorts, std::size(shorts), short(5));
    // The unsigned rule again at 16 bits: -65535 becomes 65536 - 65535 = 1.
    const ParseCase<unsigned short> unsignedShorts[] = {
        {"65535", true, 65535}, {"-1", true, 65535}, {"65536", false, 5}, {"-65535", true, 1}};
    ExpectParses(unsignedShorts, std::size(unsignedShorts), static_cast<unsigned short>(5));
}

TEST(ScalarBinding, ParsesFlagsOnlyFromZeroAndOne) {
    // Two tables with opposite starting values are needed: a failure that wrote false would go
    // unseen when starting from false.
    const ParseCase<bool> fromFalse[] = {{"1", true, true},
                                         {"true", false, false},
                                         {"yes", false, false},
                                         {"2", false, false},
                                         {"", false, false}};
    ExpectParses(fromFalse, std::size(fromFalse), false);
    const ParseCase<bool> fromTrue[] = {{"0", true, false}, {"-1", false, true}};
    ExpectParses(fromTrue, std::size(fromTrue), true);
}

TEST(ScalarBinding, ParsesIdsAsHexadecimal) {
    // The prefix is optional and either case is read. Nine digits need more than 32 bits and fail;
    // "0x" alone yields its zero, and a blank ends the number.
    const ParseCase<XmlId> cases[] = {
        {"1f2a", true, XmlId(0x1F2A)},
        {"0x1F2A", true, XmlId(0x1F2A)},
        {"0X1f2a", true, XmlId(0x1F2A)},
        {"00001f2a", true, XmlId(0x1F2A)},
        {"FFFFFFFF", true, XmlId(0xFFFFFFFF)},
        {"100000000", false, XmlId(3)},
        {"0x", true, XmlId(0)},
        {"zz", false, XmlId(3)},
        {"  ab cd", true, XmlId(0xAB)},
    };
    ExpectParses(cases, std::size(cases), XmlId(3));
}

TEST(ScalarBinding, ParsesFloats) {
    // Decimal notation is the accepted form: "0x10" stops after the zero, the words for infinity
    // and not-a-number are refused, and 1e50 fails because it exceeds the range of float.
    const ParseCase<float> cases[] = {
        {"2.5", true, 2.5f},      {"-1e3", true, -1000.0f}, {"+.5", true, 0.5f},
        {"3.25xyz", true, 3.25f}, {"0x10", true, 0.0f},     {"1e50", false, 9.0f},
        {"", false, 9.0f},        {"e5", false, 9.0f},      {" \t\n7", true, 7.0f},
        {"inf", false, 9.0f},     {"-nan", false, 9.0f},    {"+infinity", false, 9.0f},
        {"-.5", true, -0.5f},
    };
    ExpectParses(cases, std::size(cases), 9.0f);
}

TEST(ScalarBinding, ParsesEnumerationsAsUnsigned) {
    b2ShapeType shape = e_circleShape;
    // The minus sign has to work here, since -1 is the text written for e_unknownShape.
    EXPECT_TRUE(ParseScalar("-1", &shape));
    EXPECT_EQ(shape, e_unknownShape);
    b2JointType joint = e_unknownJoint;
    EXPECT_TRUE(ParseScalar("3", &joint));
    EXPECT_EQ(joint, e_distanceJoint);
    b2LimitState limit = e_atUpperLimit;
    EXPECT_FALSE(ParseScalar("four", &limit));
    EXPECT_EQ(limit, e_atUpperLimit);
}

TEST(ScalarBinding, TextTakesTheWholeText) {
    std::string text = "old";
    EXPECT_TRUE(ParseScalar("two words 12", &text));
    EXPECT_EQ(text, "two words 12");
    // For a string even empty text is a successful parse, unlike for the numbers above.
    EXPECT_TRUE(ParseScalar("", &text));
    EXPECT_EQ(text, "");
}

TEST(ScalarBinding, FormatsFloatsWithSixSignificantDigits) {
    // Trailing zeros are dropped and the exponent form starts beyond six digits or below 0.0001,
    // as with printf's %g. Negative zero keeps its sign.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.1f, "0.1"},         {2.5f, "2.5"},
        {100.0f, "100"},       {1234567.0f, "1.23457e+06"},
        {0.0001f, "0.0001"},   {0.00001f, "1e-05"},
        {-0.0f, "-0"},         {0.0f, "0"},
        {123456.0f, "123456"}, {-3.14159265f, "-3.14159"},
        {1e30f, "1e+30"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatScalar(c.value), c.text);
    }
}

TEST(ScalarBinding, FormatsIntegersFlagsIdsAndEnumerations) {
    EXPECT_EQ(FormatScalar(-2147483647 - 1), "-2147483648");
    EXPECT_EQ(FormatScalar(4294967295u), "4294967295");
    EXPECT_EQ(FormatScalar(short(-5)), "-5");
    EXPECT_EQ(FormatScalar(static_cast<unsigned short>(65535)), "65535");
    EXPECT_EQ(FormatScalar(true), "1");
    EXPECT_EQ(FormatScalar(false), "0");
    // Ids are padded to eight upper-case digits, although parsing also takes shorter and
    // lower-case ones.
    EXPECT_EQ(FormatScalar(XmlId(0x1F2A)), "00001F2A");
    EXPECT_EQ(FormatScalar(XmlBodyId(0xDEADBEEF)), "DEADBEEF");
    EXPECT_EQ(FormatScalar(e_unknownShape), "-1");
    EXPECT_EQ(FormatScalar(e_gearJoint), "6");
}

TEST(ScalarBinding, FormattedFloatsReadBackToSixDigitsWithTheirSign) {
    for (const float value : {0.1f, -0.0f, 1234567.0f, 3.0e-7f, 65535.5f}) {
        SCOPED_TRACE(value);
        float back = 1.0f;
        ASSERT_TRUE(ParseScalar(FormatScalar(value).c_str(), &back));
        // -0.0 equals 0.0 in a comparison, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        // Six digits lose a little: 1234567 is written as 1.23457e+06 and returns as 1234570, off
        // by 3 where about 12 is allowed. For zero the tolerance is zero too.
        EXPECT_NEAR(back, value, std::fabs(value) * 1e-5f);
    }
}

}  // namespace
