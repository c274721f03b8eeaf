/*
 * Checks a text control: where its text is drawn, which font and alpha it uses, how it decodes its
 * bytes, and how its typewriter effect runs. Tests load one control named "t" from layout keys,
 * change it through its setters, and mostly judge the result by probing pixels just inside and
 * just outside the expected glyphs. The wide text and the narrow one are separate fields, and a
 * test has to set the one it means. Letters are 4 wide and 8 high in the main font.
 */
#include <string>

#include "core/text.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "gui_fixture.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBg = EngineTest::kBackground;

class TextTest : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        UseMainFont();
    }
    // A text control of 100 by 20 at (10, 10) in the splash layer.
    CText* LoadText(const std::string& keys) {
        EXPECT_TRUE(LoadSplash(GuiFile(R"(<ctrl><type>Text</type><name>t</name><pos x="10" y="10"/>
            <width>100</width><height>20</height>)" + keys + "</ctrl>")));
        return dynamic_cast<CText*>(g_guiManager.FindGui(3, "t"));
    }
    void DrawLayer() {
        Draw([] { g_guiManager.RenderLayer(); });
    }
};

TEST_F(TextTest, AlignmentMarginsAndScale) {
    const struct {
        const char* keys;
        float scale;
        // "AB" is 8 wide. Centred in 100 it starts at 10 + 46 = 56; with shift_left 20 it is
        // centred in the remaining 80, at 30 + 36 = 66.
        int first, last;  // the columns of "AB"
    } cases[] = {
        {"<align>0</align>", 1.0f, 10, 17},
        {"<align>1</align>", 1.0f, 102, 109},
        {"<align>2</align>", 1.0f, 56, 63},
        {"<align>2</align><shift_left>20</shift_left>", 1.0f, 66, 73},
        {"<align>0</align><text_dx>5</text_dx>", 1.0f, 15, 22},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        CText* text = LoadText(std::string("<font_name>fnt</font_name><default_text>AB</default_text>") + c.keys);
        ASSERT_NE(text, nullptr);
        // The colour's alpha byte is 0, yet the text shows, since that byte is not used for
        // drawing.
        text->SetColor(0x00FF0000);
        DrawLayer();
        ExpectProbes({{c.first - 1, 12, kBg}, {c.first, 12, kRed}, {c.last, 12, kRed}, {c.last + 1, 12, kBg}});
    }
}

TEST_F(TextTest, TheControlsAlphaDecidesTheTextsAlpha) {
    CText* text = LoadText("<font_name>fnt</font_name><default_text>A</default_text>");
    text->SetColor(0x10FF0000);
    text->SetAlpha(128);
    DrawLayer();
    // An alpha of 128 gives half red, 0x80; the colour's own 0x10 plays no part.
    ExpectProbes({{11, 12, 0xFF800000}});
}

TEST_F(TextTest, LinesStartLowerByTheFontHeightAndDeltaH) {
    CText* text = LoadText("<font_name>fnt</font_name><default_text>A\nA</default_text><delta_h>2</delta_h>");
    text->SetColor(0xFFFF0000);
    text->SetText(L"A\nB");
    Draw([&] { text->DrawLine(L"A", 2); });
    ExpectProbes({{11, 29, kBg}, {11, 30, kRed}, {11, 37, kRed}, {11, 38, kBg}});  // 10 + 2 x (8 + 2)
    DrawLayer();
    // Drawn whole, the lines follow each other by the font height of 8 alone, rows 10 to 17 and 18
    // to 25; delta_h counts in DrawLine.
    ExpectProbes({{11, 10, kRed}, {11, 17, kRed}, {11, 18, kRed}, {11, 25, kRed}, {11, 26, kBg}});
}

TEST_F(TextTest, WithoutItsFontTheControlReadsNoFurtherKeyAndDrawsNoText) {
    CText* text = LoadText("<font_name>none</font_name><default_text>A</default_text><align>2</align>");
    // Keys take effect in their order, so the align after the failed font is never reached and the
    // default stays.
    EXPECT_EQ(text->align, CText::kLeft);
    EXPECT_TRUE(text->text.empty());
    DrawLayer();
    ExpectProbes({{11, 12, kBg}});
}

TEST_F(TextTest, FontsAndNarrowText) {
    CText* text = LoadText("<font_name>fnt</font_name><default_text>\xD0\x96</default_text>");
    // The two bytes are one UTF-8 character, hence one wide character here and one byte in the
    // narrow text.
    EXPECT_EQ(text->text, L"\u0416");
    EXPECT_EQ(text->text_a, "\xC6") << "the ANSI code page's Cyrillic";
    text->SetTextA("AB");
    EXPECT_EQ(text->text, L"\u0416") << "the narrow text is not drawn";
    text->UsePrimaryFont(false);
    EXPECT_EQ(text->GetFont(), text->font) << "no second font";
    text->SetFontByName("none");
    // A name without a font still leaves the control with one to draw with.
    EXPECT_NE(text->GetFont(), nullptr);
}

// Broken input never crashes and never cuts a character in two.
TEST_F(TextTest, LongInvalidAndGlyphlessTexts) {
    CText* text = LoadText("<font_name>fnt</font_name>");
    // The last byte is the first half of a two-byte character, far beyond the limit.
    text->SetProperty("default_text", std::string(10000, 'A') + "\xD0");
    ASSERT_TRUE(text->Load());
    EXPECT_EQ(text->text.size(), kTextLimit);
    text->SetProperty("default_text", "A\xFF\xD0\x96\xE2\x98");
    ASSERT_TRUE(text->Load());
    // The stray byte FF becomes U+FFFD and the next character survives. Only three characters are
    // compared, so the result for the unfinished sequence at the end is left open.
    EXPECT_EQ(text->text.substr(0, 3), std::wstring(L"A\uFFFD\u0416"));
    text->SetText(L"A\u2603\U0001F600B");
    text->SetColor(0xFFFF0000);
    DrawLayer();
    // A covers columns 10 to 13, so red at 15 means that B follows it directly.
    ExpectProbes({{11, 12, kRed}, {15, 12, kRed}});  // glyphless characters take no room
}

TEST_F(TextTest, TheTypewriterRevealsANarrowTextCharacterByCharacter) {
    // Each character fades in over two frames (255 at 2040 a second), after a delay of 2.
    CText* text = LoadText(
        "<font_name>fnt</font_name><default_text>AAA</default_text><effect_on>1</effect_on>"
        "<coeff_fx>204</coeff_fx><start_fx_time>0.125</start_fx_time>");
    text->SetColor(0xFFFF0000);
    text->SetTextA("AAA");
    ASSERT_TRUE(text->typing);
    std::vector<int> counts;
    // The bound of 9 ends the loop even if typing never stops.
    for (int frame = 0; frame < 9 && text->typing; ++frame) {
        LayerFrames(1);
        counts.push_back(text->lines[0].count);
    }
    // Frames last 1/16 s: the delay of 0.125 s takes two, then a character is added every second
    // frame, and the third one ends the typing in frame 7.
    EXPECT_EQ(counts, (std::vector<int>{0, 0, 1, 1, 2, 2, 3}));
    EXPECT_FALSE(text->typing);
    DrawLayer();
    // Three letters of 4 fill columns 10 to 21.
    ExpectProbes({{11, 12, kRed}, {19, 12, kRed}, {22, 12, kBg}});
}

TEST_F(TextTest, ShowingRestartsTheTypewriter) {
    CText* text = LoadText("<font_name>fnt</font_name><default_text>A</default_text><effect_on>1</effect_on>"
                           "<start_fx_time>0.5</start_fx_time>");
    // The delay of 0.5 s takes 8 frames, which leaves 2 for the single letter.
    LayerFrames(10);
    ASSERT_FALSE(text->typing);
    text->SetVisible(false);
    text->SetVisible(true);
    EXPECT_TRUE(text->typing);
    EXPECT_EQ(text->fx_delay, 0.5f);
    DrawLayer();
    ExpectProbes({{11, 12, kBg}});  // nothing is written during the delay
}

}  // namespace
