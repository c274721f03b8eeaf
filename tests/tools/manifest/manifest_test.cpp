/*
 * Gives short manifests as text to ParseManifest and compares the entries that come back: line
 * numbers, words, options and the error text of lines that cannot be used. The value parsers for
 * colours, pairs and numbers are then tried on their own with good and bad spellings, where a
 * refusal is an empty optional.
 */
#include "manifest/manifest.h"

#include <gtest/gtest.h>

namespace tools {
namespace {

TEST(ManifestTest, SplitsLinesIntoPathWordsAndOptions) {
    auto entries = ParseManifest(
        "# a comment line\n"
        "\n"
        "a/b.png 4x4 disc fg=FF0000 # trailing comment\n"
        "   \t\n"
        "c.wav click 0.1 =odd\n");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].line, 3);
    EXPECT_EQ(entries[0].path, "a/b.png");
    EXPECT_EQ(entries[0].words, (std::vector<std::string>{"4x4", "disc"}));
    EXPECT_EQ(entries[0].Option("fg"), "FF0000");
    // The second argument is what comes back when the line does not give the option.
    EXPECT_EQ(entries[0].Option("bg", "none"), "none");
    EXPECT_EQ(entries[1].line, 5);
    // A word starting with "=" has no key, so it stays a word and the tool can refuse it.
    EXPECT_EQ(entries[1].words, (std::vector<std::string>{"click", "0.1", "=odd"}));
}

// A line no tool can take as it stands keeps its words but says why, so that the tool refuses
// it by its line; a "#" within a word is no comment.
TEST(ManifestTest, NamesWhatMakesALineMalformed) {
    auto entries = ParseManifest(
        "a.png 4x4 disc text=No#1\n"
        "b.png 4x4 disc fg=FF0000 fg=00FF00\n"
        "c.png 4x4 disc text=\n"
        "a.png 4x4 disc\n"
        "../d.png 4x4 disc\n"
        "/e.png 4x4 disc\n"
        "f/../../g.png 4x4 disc\n"
        "h.png 4x4 disc #text=not_read\n");
    // A malformed line is not dropped: eight lines give eight entries.
    ASSERT_EQ(entries.size(), 8u);
    EXPECT_EQ(entries[0].Option("text"), "No#1");
    // One text for each entry in order; the empty ones belong to the two lines that are fine.
    const char* errors[] = {"",
                            "option 'fg' is given twice",
                            "option 'text' has no value",
                            "path 'a.png' is made by line 1 already",
                            "path '../d.png' leaves the output folder",
                            "path '/e.png' leaves the output folder",
                            "path 'f/../../g.png' leaves the output folder",
                            ""};
    for (size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(entries[i].line);
        EXPECT_EQ(entries[i].error, errors[i]);
    }
    EXPECT_TRUE(entries[7].options.empty());
}

TEST(ManifestTest, ParsesColours) {
    // Six digits get an opaque alpha in the lowest byte, so FF0000 becomes FF0000FF; eight are
    // taken as they stand. "-FFFFF" has the right length but a sign, so counting characters is not
    // enough to refuse it.
    const struct {
        const char* text;
        std::optional<uint32_t> value;
    } cases[] = {
        {"FF0000", 0xFF0000FF},   {"11223344", 0x11223344},  {"abcdef", 0xABCDEFFF}, {"FFF", std::nullopt},
        {"GG0000", std::nullopt}, {"FF00001", std::nullopt}, {"", std::nullopt},     {"-FFFFF", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseRgba(c.text), c.value);
    }
}

TEST(ManifestTest, ParsesPairsAndNumbersStrictly) {
    EXPECT_EQ(ParsePair("32x16", 'x'), std::make_pair(32, 16));
    EXPECT_EQ(ParsePair("3,4", ','), std::make_pair(3, 4));
    for (const char* bad : {"x5", "5x", "-1x3", "3x4x5", "3 x4", "34"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ParsePair(bad, 'x'));
    }
    // -0.25 has an exact binary form, so comparing for equality holds.
    EXPECT_EQ(ParseNumber("-0.25"), -0.25);
    EXPECT_FALSE(ParseNumber("1.5s"));
    EXPECT_FALSE(ParseInt("2.0"));
}

}  // namespace
}  // namespace tools
