/*
 * Rolls a list of two credits through its window and checks their positions, their fading, the
 * restart from below and the video clip beside them. The script file holds the window, the speed
 * and the entries; a second file gives the dialog its token and text controls, which are moved
 * from entry to entry as these are laid out. The files have to be in place before LoadCredits, and
 * Show sets the roll to its start. The tests then run frames of 1/16 s, or set scroll directly to
 * reach a position at once.
 */
#include <string>

#include "dialogs/credits.h"
#include "gui/gui_manager.h"
#include "gui/rich_text.h"
#include "purchase_fixture.h"
#include "scenes/globals.h"

namespace {

// A window from y 100, 300 high; 30 units a second; role and name 20 apart, entries 40
// more; the alpha changes by 4080 a second, so a frame of 1/16 s fades an entry whole.
std::string CreditsFile(const std::string& firstName) {
    // The name goes into the XML as it stands. An @ in it parts it into lines, so
    // "Anna@Boris@Vera" is one entry with a name of three lines.
    return R"(<Credits><rect><left>100</left><top>100</top><right>200</right><bottom>300</bottom></rect>
        <params><int_value>30</int_value><float_value>20</float_value><float_value2>40</float_value2>
        <float_value3>4080</float_value3></params><pair_string_array size="2">
        <value><string_value>Code</string_value><string_value2>)" +
           firstName + R"(</string_value2></value>
        <value><string_value>Art</string_value><string_value2>Vera</string_value2></value>
        </pair_string_array></Credits>)";
}

class CreditsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        // Two different files share a name: this one holds the credits themselves, and the one
        // after it the controls named by the dialog's ext_path.
        Files()["Data/Scripts/Game/credits.xml"] = CreditsFile("Anna");
        Files()["credits.xml"] = GuiFile(R"(
            <ctrl><type>Text</type><name>token</name><id>20</id><pos x="0" y="0"/><width>100</width><height>10</height>
                <font_name>fnt</font_name><manual_render>1</manual_render></ctrl>
            <ctrl><type>RichText</type><name>text</name><id>21</id><pos x="0" y="0"/><width>100</width><height>40</height>
                <font_name>fnt</font_name><manual_render>1</manual_render></ctrl>)");
    }

    CCredits* LoadCredits() {
        // A function that returns a value cannot use ASSERT, so a failed load is only noted here,
        // and the pointer returned may be null.
        EXPECT_TRUE(LoadMenuLayer(GuiFile(R"(
            <ctrl><class_name>CCredits</class_name><type>Dialog</type><name>credits_dialog</name><id>22</id><visible>0</visible>
              <enable>0</enable><width>1024</width><height>768</height><pos x="0" y="0"/>
              <ext_path>credits.xml</ext_path><video1>Data/Video/none.ogv</video1><video1_x>600</video1_x>
              <video1_y>100</video1_y></ctrl>)")));
        return dynamic_cast<CCredits*>(g_guiManager.FindGui(1, "credits_dialog"));
    }
};

TEST_F(CreditsTest, TheRollMovesAtItsSpeedWhateverTheFrames) {
    CCredits* credits = LoadCredits();
    ASSERT_NE(credits, nullptr);
    ASSERT_EQ(credits->credits.pair_string_array.size(), 2u);
    EXPECT_EQ(credits->credits.pair_string_array[1].wstring_value2, L"Vera");
    credits->Show();
    EXPECT_EQ(credits->scroll, 310.0f) << "10 below the window";
    EXPECT_EQ(credits->video_pos.x, 600.0f);
    LayerFrames(16);
    // An entry's y is the window's top plus scroll, plus 60 for each one-line entry before it. At
    // 280 the first is at 380 and the second at 440, and the window ends at 400.
    EXPECT_NEAR(credits->scroll, 280.0f, 0.01f) << "30 units in one second";
    EXPECT_TRUE(credits->credits.pair_string_array[0].bool_value) << "at 380, inside the window";
    EXPECT_FALSE(credits->credits.pair_string_array[1].bool_value) << "at 440, still below it";
    LayerFrames(32);
    // Two seconds more take off 60, which brings the second entry to 380 and so into the window.
    EXPECT_NEAR(credits->scroll, 220.0f, 0.01f);
    EXPECT_TRUE(credits->credits.pair_string_array[1].bool_value);
    EXPECT_EQ(credits->credits.pair_string_array[0].float_value, 255.0f);
    EXPECT_TRUE(credits->shown_something);
}

TEST_F(CreditsTest, ANameOfThreeLinesMovesTheNextEntryDownByTwoLines) {
    Files()["Data/Scripts/Game/credits.xml"] = CreditsFile("Anna@Boris@Vera");
    CCredits* credits = LoadCredits();
    credits->Show();
    // The roll is set to the window's top, and the entries are made whole by hand, so that both
    // are laid out in the single frame that follows.
    credits->scroll = 0.0f;
    for (TUniVec& entry : credits->credits.pair_string_array) {
        entry.float_value = 255.0f;
        entry.bool_value = true;
    }
    // With a speed of 0 the frame leaves scroll at 0, and the positions below come out exact.
    credits->credits.params.int_value = 0;
    LayerFrames(1);
    const float lines = credits->text->GetFontHeight();
    EXPECT_EQ(credits->text->layout_lines.size(), 1u) << "the last name laid out is Vera";
    // The controls stand where the last entry left them: the window's top at 100, then 20 and 40
    // for the first entry, then its two extra lines. The name lies 20 below the role.
    EXPECT_FLOAT_EQ(credits->token->pos.y, 100.0f + 60.0f + 2.0f * lines);
    EXPECT_FLOAT_EQ(credits->text->pos.y, 100.0f + 60.0f + 2.0f * lines + 20.0f);
}

TEST_F(CreditsTest, WhenTheRollHasPassedItStartsAgainFromBelow) {
    CCredits* credits = LoadCredits();
    credits->Show();
    LayerFrames(48);
    ASSERT_TRUE(credits->shown_something);
    credits->scroll = -1000.0f;  // every entry above the window
    // One frame takes the alpha from 255 to 0, but the roll starts again only in the frame after,
    // when nothing is left to be seen.
    LayerFrames(1);
    EXPECT_TRUE(credits->shown_something) << "the entries fade out above the window first";
    LayerFrames(1);
    EXPECT_FALSE(credits->shown_something);
    // The restart is lower than the first start: 300 + 40 here, against 300 + 10 in Show.
    EXPECT_EQ(credits->scroll, 340.0f) << "40 below the window";
    for (const TUniVec& entry : credits->credits.pair_string_array) {
        EXPECT_EQ(entry.float_value, 0.0f);
    }
}

TEST_F(CreditsTest, ClosingStopsTheClipAndShowingAgainStartsOver) {
    CCredits* credits = LoadCredits();
    g_showCreditsOnMenu = true;
    credits->Show();
    ASSERT_NE(credits->video, nullptr);
    LayerFrames(20);
    credits->Close(0);
    // The flag falls within Close itself, while the clip is looked at two frames later.
    EXPECT_FALSE(g_showCreditsOnMenu) << "the menu no longer opens the credits by itself";
    LayerFrames(2);
    EXPECT_EQ(credits->video, nullptr);
    credits->Show();
    EXPECT_NE(credits->video, nullptr);
    // Twenty frames had moved the roll up by 37.5, to 272.5, so 310 shows that it was set back.
    EXPECT_EQ(credits->scroll, 310.0f);
    EXPECT_FALSE(credits->shown_something);
}

}  // namespace
