/*
 * Loads bitmap fonts from small text files and checks glyph lookup, text measurement and drawing.
 * Set-up picks the Windows-1251 code page and writes the glyph image; Load then writes a
 * description beside it and builds the font. Widths and probe positions for kFontFile follow from
 * its glyph advances: pre, block width and post add up to 6 for "a" and 4 for "b".
 */
#include "core/engine/font.h"

#include <string>

#include "core/text.h"
#include "engine_fixture.h"
#include "fontgen/font_sheet.h"
#include "stderr_capture.h"

namespace {

using probe_colours::kBg;
using probe_colours::kBlue;
using probe_colours::kGreen;
using probe_colours::kRed;

// Glyph blocks 8 high: "a" red 4 wide (pre 1, post 1), "b" green 2 wide (post 2),
// U+0410 blue 4 wide, declared by its Windows-1251 code C0.
constexpr const char* kFontFile =
    "\xEF\xBB\xBF[HGEFONT]\r\n"
    "\r\n"
    "Bitmap = glyphs.png\n"
    "Char=\"a\",0,0,4,8,1,1\n"
    "Char = 62 , 4 , 0 , 2 , 8 , 0 , 2\n"
    "Char=C0,6,0,4,8,0,0\n"
    "Comment lines are ignored\n";

// Matches the rectangles in kFontFile: columns 0 to 3, 4 to 5, and from 6 on.
uint32_t GlyphColours(int x, int) {
    return x < 4 ? kRed : x < 6 ? kGreen : kBlue;
}

class FontTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_TRUE(SetAnsiCodePage("CP1251"));
        WritePng("glyphs.png", 16, 8, GlyphColours);
    }
    std::unique_ptr<hgeFont> Load(const std::string& text) {
        return std::make_unique<hgeFont>(WriteFile("font.fnt", text).c_str());
    }
};

TEST_F(FontTest, ReadsQuotedAndCodePageGlyphs) {
    auto font = Load(kFontFile);
    ASSERT_NE(font->GetSprite(L'a'), nullptr);
    ASSERT_NE(font->GetSprite(L'b'), nullptr);
    ASSERT_NE(font->GetSprite(L'\u0410'), nullptr);
    EXPECT_EQ(font->GetSprite(L'c'), nullptr);
    EXPECT_EQ(font->GetSprite(L'\x1F600'), nullptr);
    EXPECT_EQ(font->GetHeight(), 8);
    EXPECT_EQ(font->GetPreWidth(L'a'), 1);
    EXPECT_EQ(font->GetPostWidth(L'b'), 2);
}

// Bare codes are hexadecimal, in upper or lower case, and go through the code page: C0 is U+0410
// under CP1251 but U+00C0 under CP1252. 61 and a quoted "a" name the same glyph.
TEST_F(FontTest, HexCodesAndQuotesShareSlots) {
    const struct {
        const char* codePage;
        const char* line;
        wchar_t code;
    } cases[] = {{"CP1252", "Char=61,0,0,4,8,0,0", L'a'},
                 {"CP1251", "Char=\"a\",0,0,4,8,0,0", L'a'},
                 {"CP1251", "Char=c0,0,0,4,8,0,0", L'\u0410'},
                 {"CP1252", "Char=C0,0,0,4,8,0,0", L'\u00C0'}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        ASSERT_TRUE(SetAnsiCodePage(c.codePage));
        auto font = Load(std::string("[HGEFONT]\nBitmap=glyphs.png\n") + c.line + "\n");
        EXPECT_NE(font->GetSprite(c.code), nullptr);
    }
}

// Multiline measuring takes the widest line, otherwise it ends at the first line feed: "a\nab"
// gives 10 or 6. A character without a glyph adds nothing, so "axb" is as wide as "ab", and
// "a\rab" on a single line is 6 + 6 + 4 = 16.
TEST_F(FontTest, Widths) {
    auto font = Load(kFontFile);
    const struct {
        const wchar_t* text;
        bool multiline;
        float width;
    } cases[] = {{L"ab", false, 10},         {L"a\nab", false, 6}, {L"a\nab", true, 10},
                 {L"a\r\n\r\nab", true, 10}, {L"axb", false, 10},  {L"", true, 0},
                 // A carriage return alone parts lines too; a single line stops only at a line feed.
                 {L"ab\ra", true, 10},      {L"a\rab", false, 16}, {L"a\rab", true, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.multiline << " " << c.width);
        EXPECT_EQ(font->GetStringWidth(c.text, c.multiline), c.width);
    }
    EXPECT_EQ(font->GetStringWidth(nullptr), 0);
    font->SetScale(2);
    font->SetTracking(1);
    // Tracking is added after each glyph, the last included, and is scaled too: ((6 + 1) + (4 +
    // 1)) * 2 = 24.
    EXPECT_EQ(font->GetStringWidth(L"ab", false), 24);
}

TEST_F(FontTest, Alignment) {
    auto font = Load(kFontFile);
    font->SetTracking(1);  // "a" is 7 wide
    const struct {
        const char* name;
        int align;
        const wchar_t* text;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"left", HGETEXT_LEFT, L"ab", {{10, 12, kBg}, {11, 12, kRed}, {14, 12, kRed}, {18, 12, kGreen}}},
        // Each line of right-aligned text ends at x (40): "ab" is 12 wide, "a" 7.
        {"right",
         HGETEXT_RIGHT,
         L"ab\na",
         {{29, 12, kRed}, {35, 12, kGreen}, {34, 20, kRed}, {37, 20, kRed}, {38, 20, kBg}}},
        // Half of 7 is taken to 4: "a" starts at 36 and its block at 37.
        {"centre", HGETEXT_CENTER, L"a", {{36, 12, kBg}, {37, 12, kRed}, {40, 12, kRed}, {41, 12, kBg}}},
    };
    // Lines are 8 apart, the font's height, so a probe at y 20 is inside the second line, which
    // starts at 18.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float x = c.align == HGETEXT_LEFT ? 10.0f : 40.0f;
        Draw([&] { EXPECT_EQ(font->Render(x, 10, c.align, c.text), 0); });
        ExpectProbes(c.probes);
    }
}

TEST_F(FontTest, ClippedText) {
    auto font = Load(kFontFile);
    Draw([&] {
        // The clip keeps columns 0 to 19; advances of 6 start the glyphs at 10, 16 and 22.
        hge_->Gfx_SetClipping(0, 0, 20, kSize);
        font->Render(10, 10, HGETEXT_LEFT, L"aaa");
        hge_->Gfx_SetClipping();
    });
    // The second "a" spans 17 to 20: cut at the clip's right edge, the third is gone.
    ExpectProbes({{11, 12, kRed}, {19, 12, kRed}, {20, 12, kBg}, {23, 12, kBg}});
}

TEST_F(FontTest, CaretStopsAfterItsGlyph) {
    auto font = Load(kFontFile);
    // The caret is a zero-based character index. The first three glyphs end at 16, 20 and 26, so
    // index 2 leaves outX at 26.
    const int caret = 2, alpha = 0x80;
    float outX = 0, outY = 0;
    int result = -1;
    Draw([&] { result = font->Render(10, 10, HGETEXT_LEFT, L"abab", &caret, &alpha, &outX, &outY); });
    EXPECT_EQ(result, 2);
    EXPECT_EQ(outX, 26);
    EXPECT_EQ(outY, 10);
    // The third glyph is white with the caret's alpha; the fourth is not drawn.
    ExpectProbes({{11, 12, kRed}, {16, 12, kGreen}, {22, 12, 0xFF800000}, {26, 12, kBg}, {27, 12, kBg}});
    // White and the caret's alpha are meant for one glyph only; the sprite must get its colour
    // back, or later text would keep them.
    EXPECT_EQ(font->GetSprite(L'a')->GetColor(), 0xFFFFFFFFu);
}

TEST_F(FontTest, CaretAtALineFeedDrawsEverything) {
    auto font = Load(kFontFile);
    const int caret = 1;
    float outX = 0, outY = 0;
    int result = -1;
    Draw([&] { result = font->Render(10, 10, HGETEXT_LEFT, L"a\nb", &caret, nullptr, &outX, &outY); });
    EXPECT_EQ(result, 0);
    // A line feed has no glyph to stop after, so the position reported is the end of "a", 10 + 6,
    // on the first line, and "b" is still drawn below.
    EXPECT_EQ(outX, 16);
    EXPECT_EQ(outY, 10);
    ExpectProbes({{11, 12, kRed}, {10, 20, kGreen}});
}

TEST_F(FontTest, ColourZAndBlendReachEveryGlyph) {
    auto font = Load(kFontFile);
    font->SetBlendMode(BLEND_COLORADD | BLEND_ALPHABLEND);
    font->SetZ(0.25f);
    font->SetColor(0x80FFFFFF);
    const hgeSprite* cyrillic = font->GetSprite(L'\u0410');
    EXPECT_EQ(cyrillic->GetBlendMode(), BLEND_COLORADD | BLEND_ALPHABLEND);
    EXPECT_EQ(cyrillic->GetZ(), 0.25f);
    EXPECT_EQ(cyrillic->GetColor(3), 0x80FFFFFFu);
}

// Each file must give a font without glyphs, which measures 0 and draws nothing. The third has a
// usable image, but its glyph lines lack numbers, a code or a closing quote, or have a code that
// is not hexadecimal.
TEST_F(FontTest, BadFilesGiveEmptyFonts) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"no tag", "[FONT]\nBitmap=glyphs.png\nChar=\"a\",0,0,4,8,0,0\n"},
        {"missing texture", "[HGEFONT]\nBitmap=nothing.png\nChar=\"a\",0,0,4,8,0,0\n"},
        {"short glyph lines",
         "[HGEFONT]\nBitmap=glyphs.png\nChar=\"a\",0,0\nChar=\nChar=\"\nChar=zz,1,1,1,1,1,1\n"},
        {"empty", ""},
        {"binary", std::string("\xFF\xFE\x00\x01[HGEFONT", 12)},
    };
    // The binary text states its length of 12 because its embedded zero byte would otherwise end
    // it after two bytes.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto font = Load(c.text);
        EXPECT_EQ(font->GetSprite(L'a'), nullptr);
        EXPECT_EQ(font->GetStringWidth(L"aaa"), 0);
        Draw([&] { EXPECT_EQ(font->Render(10, 10, HGETEXT_LEFT, L"aaa"), 0); });
        ExpectProbes({{11, 12, kBg}});
    }
}

TEST_F(FontTest, AMissingFileGivesAnEmptyFontSilently) {
    StderrCapture stderrCapture;
    hgeFont missing((Folder() + "/absent.fnt").c_str());
    EXPECT_EQ(stderrCapture.Take(), "");
    EXPECT_EQ(missing.GetStringWidth(L"a"), 0);
}

TEST_F(FontTest, GeneratedCyrillicFont) {
    fontgen::Settings settings{
        "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 14, {{0x20, 0x7E}, {0x410, 0x44F}}, 128};
    std::string error;
    ASSERT_TRUE(fontgen::WriteFontFiles(settings, Folder() + "/dejavu.fnt", &error)) << error;
    fontgen::FontSheet sheet;
    // A sheet built from the same settings supplies the advances that the font loaded from disk
    // must reproduce.
    ASSERT_TRUE(fontgen::BuildFontSheet(settings, &sheet, &error));
    hgeFont font((Folder() + "/dejavu.fnt").c_str());
    float expected = 0;
    for (const auto& g : sheet.glyphs) {
        if (g.code == u'\u0416' || g.code == u'\u044F') {
            expected += static_cast<float>(g.pre + g.width + g.post);
        }
    }
    EXPECT_EQ(font.GetStringWidth(L"\u0416\u044F"), expected);
    Draw([&] { font.Render(10, 10, HGETEXT_LEFT, L"\u0416"); });
    // The exact shape depends on the rasteriser, so it is enough that more than 20 of the 400
    // pixels in the window are lit.
    int lit = 0;
    for (int y = 10; y < 30; ++y) {
        for (int x = 10; x < 30; ++x) {
            lit += Pixel(x, y) != kBg ? 1 : 0;
        }
    }
    EXPECT_GT(lit, 20);
}

}  // namespace
