/*
 * Exercises the font generator without an engine: parsing code ranges, building a sheet of glyph
 * rectangles and writing the sheet's text description. Building needs the DejaVu file at the fixed
 * path below; the description test fills a sheet by hand instead.
 */
#include "fontgen/font_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

TEST(FontGenerator, ParseRanges) {
    const struct {
        const char* text;
        bool ok;
        // Counts ranges, not characters: a lone code such as 401 is one range, so the second text
        // gives 3.
        size_t count;
    } cases[] = {{"20-7E", true, 1},  {"20-7E,401,410-44F", true, 3},
                 {"", false, 0},      {"7E-20", false, 0},
                 {"20-", false, 0},   {"zz", false, 0},
                 {"20,,21", false, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<fontgen::CodeRange> ranges;
        EXPECT_EQ(fontgen::ParseRanges(c.text, &ranges), c.ok);
        if (c.ok) {
            EXPECT_EQ(ranges.size(), c.count);
        }
    }
}

bool HasCode(const fontgen::FontSheet& sheet, char16_t code) {
    return std::any_of(sheet.glyphs.begin(), sheet.glyphs.end(),
                       [&](const auto& g) { return g.code == code; });
}

TEST(FontGenerator, KeepsDrawableBasicPlaneCodesOnly) {
    fontgen::Settings settings{
        kDejaVu, 12, {{0x0A, 0x0A}, {0x41, 0x41}, {0x410, 0x411}, {0x1F600, 0x1F600}}, 64};
    fontgen::FontSheet sheet;
    std::string error;
    ASSERT_TRUE(fontgen::BuildFontSheet(settings, &sheet, &error)) << error;
    // The line feed is dropped as undrawable and 0x1F600 as above 0xFFFF, leaving "A" and two
    // Cyrillic letters. HasCode takes a char16_t and cannot ask for 0x1F600, so this count is what
    // proves it absent.
    EXPECT_EQ(sheet.glyphs.size(), 3u);
    EXPECT_TRUE(HasCode(sheet, u'A'));
    EXPECT_TRUE(HasCode(sheet, u'\u0411'));
    EXPECT_FALSE(HasCode(sheet, u'\n'));
    EXPECT_EQ(sheet.rgba.size(), static_cast<size_t>(sheet.width) * sheet.height * 4);
    for (const auto& g : sheet.glyphs) {
        EXPECT_LE(g.x + g.width, sheet.width);
        EXPECT_LE(g.y + g.height, sheet.height);
    }
}

TEST(FontGenerator, DescriptionQuotesUtf8Characters) {
    fontgen::FontSheet sheet;
    sheet.glyphs = {{u'"', 1, 2, 3, 4, 5, -6}, {u'\u0410', 0, 0, 1, 1, 0, 0}};
    // The quote character stands unescaped between its quotes, and U+0410 becomes the two UTF-8
    // bytes D0 90.
    EXPECT_EQ(fontgen::FontDescription(sheet, "f.png"),
              "[HGEFONT]\n\nBitmap=f.png\n\nChar=\"\"\",1,2,3,4,5,-6\nChar=\"\xD0\x90\",0,0,1,1,0,0\n");
}

TEST(FontGenerator, MissingFontFails) {
    fontgen::Settings settings{"/nonexistent.ttf", 12, {{0x41, 0x41}}, 64};
    fontgen::FontSheet sheet;
    std::string error;
    EXPECT_FALSE(fontgen::BuildFontSheet(settings, &sheet, &error));
    EXPECT_NE(error.find("/nonexistent.ttf"), std::string::npos);
}

}  // namespace
