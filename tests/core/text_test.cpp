/*
 * Checks the text helpers: printf-style formatting into shared buffers, conversion between UTF-8,
 * wide text and a Windows code page, bytewise copies and CRC-32. The formatting tests compare
 * pointers as well as text, because results live in a ring of buffers that later calls overwrite.
 * The locale test and the code page test change process-wide state and put it back at their end,
 * so their order relative to the other tests does not matter when they pass.
 */
#include "core/text.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <set>

#include "core/globals.h"

namespace {

TEST(FormatText, RingWrapsAfter256Calls) {
    char* first = FormatText("%d", 1);
    std::set<char*> buffers{first};
    // The first call and these 255 make 256 distinct addresses, so a result stays intact through
    // the next 255 calls.
    for (int i = 0; i < 255; ++i) {
        buffers.insert(FormatText("%d", i));
    }
    EXPECT_EQ(buffers.size(), 256u);
    // Call 257 comes round to the first buffer and overwrites its "1"; a caller that keeps a
    // result longer must copy it.
    EXPECT_EQ(FormatText("again"), first);
    EXPECT_STREQ(first, "again");
}

TEST(FormatText, LongOutputIsCut) {
    const std::string text(5000, 'x');
    EXPECT_EQ(std::string(FormatText("%s", text.c_str())), text.substr(0, 4095));
}

TEST(FormatTextW, RingWrapsAfter16Calls) {
    wchar_t* first = FormatTextW(L"%d", 1);
    // The wide ring is much shorter: 1 + 15 calls fill it and the 17th reuses the first buffer.
    for (int i = 0; i < 15; ++i) {
        EXPECT_NE(FormatTextW(L"%d", i), first);
    }
    EXPECT_EQ(FormatTextW(L"again"), first);
}

TEST(FormatTextW, LongOutputIsCutNotOverrun) {
    const std::wstring text(5000, L'y');
    EXPECT_EQ(std::wstring(FormatTextW(L"%ls", text.c_str())), text.substr(0, 4095));
}

TEST(FormatTextW, NumbersUseThePointWhateverTheProcessLocale) {
    g_cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
    ASSERT_NE(g_cLocale, nullptr);
    // A comma locale where installed; the C locale otherwise still shows the point.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The earlier name was copied into a string because setlocale may reuse the storage it
    // returned. An uninstalled locale makes this call return null and change nothing.
    std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
    EXPECT_STREQ(FormatTextW(L"%ls: %.2f", L"Time", 1.5), L"Time: 1.50");
    // 2.25 is exact in binary, so one decimal is a tie, and it goes to the even digit: 2.2, not
    // 2.3.
    EXPECT_STREQ(FormatText("%.1f", 2.25), "2.2");
    std::setlocale(LC_NUMERIC, previous.c_str());
    freelocale(g_cLocale);
    // Cleared after freeing, so that no later formatting call finds a dangling locale handle.
    g_cLocale = nullptr;
}

TEST(Utf8, ConvertsBothWays) {
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"", L""},
        {"Data/main.res", L"Data/main.res"},
        {"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", L"\x041F\x0440\x0438\x0432\x0435\x0442"},
        {"caf\xC3\xA9 \xE2\x82\xAC", L"caf\x00E9 \x20AC"},
        {"\xF0\x9F\x98\x80", L"\U0001F600"},
    };
    // One table serves both directions, so each pair must convert exactly there and back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::wstring wide;
        EXPECT_TRUE(ToWide(c.utf8, wide));
        EXPECT_EQ(wide, c.wide);
        std::string narrow;
        EXPECT_TRUE(ToNarrow(c.wide, narrow));
        EXPECT_EQ(narrow, c.utf8);
    }
}

TEST(Utf8, MalformedInputBecomesReplacementCharacters) {
    const struct {
        const char* utf8;
        std::wstring wide;
    } cases[] = {
        {"a\xC3", L"a\xFFFD"},            // cut short
        {"\xC0\xAF", L"\xFFFD"},          // over-long "/"
        {"\xED\xA0\x80", L"\xFFFD"},      // a surrogate
        {"\x80x", L"\xFFFDx"},            // stray continuation
        {"\xF4\x90\x80\x80", L"\xFFFD"},  // past U+10FFFF
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.utf8);
        std::wstring wide;
        // The result is not checked here, just the text: one malformed sequence gives one U+FFFD,
        // even when it is four bytes long.
        ToWide(c.utf8, wide);
        EXPECT_EQ(wide, c.wide);
    }
    std::string narrow;
    // A lone surrogate and a value past U+10FFFF have no UTF-8 form; each becomes the three bytes
    // EF BF BD.
    ToNarrow(std::wstring{static_cast<wchar_t>(0xD800), static_cast<wchar_t>(0x110000)}, narrow);
    EXPECT_EQ(narrow, "\xEF\xBF\xBD\xEF\xBF\xBD");
}

TEST(Utf8, LongTextsAreCutAtAWholeCharacter) {
    std::wstring wide;
    ToWide(std::string(5000, 'a'), wide);
    EXPECT_EQ(wide, std::wstring(4095, L'a'));

    std::string narrow;
    ToNarrow(std::wstring(3000, L'\x00E9'), narrow);  // two bytes each
    // The limit of 4095 bytes is odd and would split a character, so 2047 whole ones remain: 2047
    // * 2 = 4094.
    EXPECT_EQ(narrow.size(), 4094u);
    ToWide(narrow, wide);
    EXPECT_EQ(wide, std::wstring(2047, L'\x00E9'));
}

TEST(Ansi, CyrillicRoundTripsThroughWindows1251) {
    const std::string utf8 = "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 1";
    const std::string ansi = "\xCF\xF0\xE8\xE2\xE5\xF2 1";
    std::string out;
    EXPECT_TRUE(Utf8ToAnsi(utf8, out));
    EXPECT_EQ(out, ansi);
    EXPECT_TRUE(AnsiToUtf8(ansi, out));
    EXPECT_EQ(out, utf8);
}

TEST(Ansi, UnmappableCharactersAreReplaced) {
    std::string out;
    Utf8ToAnsi("a\xE6\x97\xA5z", out);  // a CJK character has no Windows-1251 byte
    EXPECT_EQ(out, "a?z");
    AnsiToUtf8("a\x98z", out);  // 0x98 is unassigned in Windows-1251
    EXPECT_EQ(out, "a\xEF\xBF\xBDz");
}

TEST(Ansi, CodePageIsASetting) {
    EXPECT_FALSE(SetAnsiCodePage("NO-SUCH-CODE-PAGE"));
    ASSERT_TRUE(SetAnsiCodePage("CP1252"));
    std::string out;
    Utf8ToAnsi("caf\xC3\xA9", out);
    EXPECT_EQ(out, "caf\xE9");
    // The code page is shared by the process, and the Cyrillic tests rely on 1251 without setting
    // it.
    ASSERT_TRUE(SetAnsiCodePage("CP1251"));
}

TEST(Ansi, CStringFormIsBoundedByTheCallersBuffer) {
    char buffer[8] = "unused";
    // A refused call must not touch the buffer; with size 0 there is no room even for the
    // terminator.
    EXPECT_FALSE(Utf8ToAnsiC(nullptr, buffer, 8));
    EXPECT_FALSE(Utf8ToAnsiC("abc", nullptr, 8));
    EXPECT_FALSE(Utf8ToAnsiC("abc", buffer, 0));
    EXPECT_STREQ(buffer, "unused");

    // The size includes the terminator: 4 bytes hold three of the six letters, and the cut still
    // counts as success.
    EXPECT_TRUE(Utf8ToAnsiC("\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82", buffer, 4));
    EXPECT_STREQ(buffer, "\xCF\xF0\xE8");
    EXPECT_TRUE(Utf8ToAnsiC("abc", buffer, 1));
    EXPECT_STREQ(buffer, "");
}

TEST(Copies, AreBytewise) {
    // The byte is widened with its sign to 16 bits: 0xE9 is -23, which gives 0xFFE9 and not
    // 0x00E9.
    EXPECT_EQ(WidenCopy("A\xE9"), std::wstring(L"A\xFFE9"));
    // Narrowing keeps the low byte, so 0x0439 becomes 0x39; that is also why widening and
    // narrowing restores any of the bytes below.
    EXPECT_EQ(NarrowCopy(L"A\x0439\x00E9"), "A\x39\xE9");
    EXPECT_EQ(NarrowCopy(WidenCopy("\x01\x7F\x80\xFF")), "\x01\x7F\x80\xFF");
}

TEST(Crc32, MatchesTheCheckValues) {
    const struct {
        const char* text;
        uint32_t crc;
    } cases[] = {
        {"", 0},
        {"a", 0xE8B7BE43},
        {"abc", 0x352441C2},
        {"123456789", 0xCBF43926},
        {"The quick brown fox jumps over the lazy dog", 0x414FA339},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Crc32(c.text, std::strlen(c.text)), c.crc);
    }
    // Null gives the checksum of empty input whatever the length says, while four real zero bytes
    // still give a nonzero value.
    EXPECT_EQ(Crc32(nullptr, 5), 0u);
    const unsigned char zeros[4] = {};
    EXPECT_EQ(Crc32(zeros, sizeof zeros), 0x2144DF1Cu);
}

}  // namespace
