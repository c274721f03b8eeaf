/*
 * Checks the sliding hint panel: how a description file sets its text, view time and layout, and
 * how the panel moves from off screen to its place and back. Each test writes a description built
 * by Desc into the in-memory files, loads it with LoadDesc and, where movement matters, calls Show
 * and runs frames until GetSlideState changes. Two global game parameters, set in SetUp, enter the
 * expected times and positions, so the numbers in the tables depend on them.
 */
#include <string>

#include "data/records/globals.h"
#include "dialogs/hint_object_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "story_fixture.h"

namespace {

// Without a translation table a key is its own text: this one is 40 characters long.
const std::string kFortyChars(40, 'A');

// An empty list of keys still gives the enclosing element, while one empty key gives an empty
// action inside it. The layout tests rely on that difference.
std::string KeyList(const std::string& tag, const std::vector<std::string>& keys) {
    std::string list = "<" + tag + ">";
    for (const std::string& key : keys) {
        list += "<action>" + key + "</action>";
    }
    return list + "</" + tag + ">";
}

// A panel that slides from 200 above the screen to the top at 333 units per second.
std::string Desc(const std::string& sprite, const std::vector<std::string>& keys,
                 const std::string& secondKeys = "") {
    return "<Desc><Resources>t.res</Resources><Dialog><Sprite_Back>" + sprite +
           "</Sprite_Back><first_position><x>0</x><y>-200</y></first_position>"
           "<view_position><x>0</x><y>0</y></view_position><interpolate_coeff>1</interpolate_coeff>"
           "<time_view>2</time_view><text_position><x>10</x><y>30</y></text_position>"
           "<width_text>100.7</width_text><height_text>20</height_text>" +
           KeyList("list_text", keys) + secondKeys + "</Dialog></Desc>";
}

class HintObjectTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        // At 0.1 seconds a character, 40 characters are shown for 4 seconds; the delta of 5 is
        // added to the first text's y of 30.
        g_gameParams.dialog_timeByText_coeff = 0.1f;
        g_gameParams.object_dialog_y_delta = 5.0f;
        LoadDialogs(
            DialogCtrl("CHintObjectDialog", "hint_obj_dialog",
                       R"(<ctrl><type>BackGround</type><name>MainBackGround</name><id>1</id></ctrl>)" +
                           TextCtrl("text_desc", 2) + TextCtrl("text_desc_second", 3)));
        panel = Find<CHintObjectDialog>("hint_obj_dialog");
        ASSERT_NE(panel, nullptr);
    }
    void TearDown() override {
        // The parameters are global, so they go back to their defaults for the tests that follow.
        g_gameParams = {};
        StoryTest::TearDown();
    }
    [[nodiscard]] CText* FirstText() const { return dynamic_cast<CText*>(panel->FindChild("text_desc")); }
    CHintObjectDialog* panel = nullptr;
};

// The text length replaces the file's time_view of 2 seconds: 40 characters give 4.0 and two give
// 0.2. With no keys there is no text to measure, and the 2 seconds from the file stay.
TEST_F(HintObjectTest, TheViewTimeComesFromTheTextLength) {
    const struct {
        std::vector<std::string> keys;
        float seconds;
    } cases[] = {{{kFortyChars}, 4.0f}, {{}, 2.0f}, {{"AB"}, 0.2f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        Files()["desc.xml"] = Desc("red", c.keys);
        ASSERT_TRUE(panel->LoadDesc("desc.xml"));
        EXPECT_FLOAT_EQ(panel->GetDesc().Dialog.time_view, c.seconds);
    }
    // The last case of the table is still loaded here, hence "AB". Its width of 100.7 is cut to
    // 100, not rounded up.
    EXPECT_EQ(FirstText()->text, L"AB");
    EXPECT_EQ(FirstText()->frame_rect.w, 100) << "the box in whole units";
}

TEST_F(HintObjectTest, ThePanelSlidesInStaysItsTimeSlidesOutAndCloses) {
    Files()["desc.xml"] = Desc("red", {kFortyChars});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    panel->Show();
    EXPECT_EQ(panel->pos.y, -200.0f) << "a closed panel starts off the screen";
    EXPECT_EQ(panel->GetSlideState(), CHintObjectDialog::kSlidingIn);
    // The way of 200 units at 333 per second takes about 0.6 seconds, expected here as ten frames,
    // give or take one.
    const int slideIn = FramesUntil([&] { return panel->GetSlideState() == CHintObjectDialog::kOnScreen; });
    EXPECT_NEAR(slideIn, 10, 1);
    EXPECT_EQ(panel->pos.y, 0.0f);
    const int onScreen =
        FramesUntil([&] { return panel->GetSlideState() == CHintObjectDialog::kSlidingOut; });
    EXPECT_NEAR(onScreen, 4 * kFramesPerSecond, 1);
    // The OK event must not come when the view time ends, but only after the panel has slid out.
    EXPECT_TRUE(fired.empty());
    FramesUntil([&] { return !fired.empty(); }, 20);
    EXPECT_EQ(fired, (Fired{{"hint_obj_dialog", kGuiDialogOk}}));
    EXPECT_EQ(panel->GetSlideState(), CHintObjectDialog::kIdle);
    // Closing puts the panel back at its first position, ready for another Show.
    EXPECT_EQ(panel->pos.y, -200.0f);
}

// A second LoadDesc on an open panel restarts the slide-in state but does not throw the panel back
// to -200: it stays at y 0 with the new text.
TEST_F(HintObjectTest, LoadingWhileOpenKeepsThePlaceAndSlidesInAgain) {
    Files()["desc.xml"] = Desc("red", {"AB"});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    panel->Show();
    FramesUntil([&] { return panel->GetSlideState() == CHintObjectDialog::kOnScreen; });
    Files()["blue.xml"] = Desc("blue", {"BA"});
    ASSERT_TRUE(panel->LoadDesc("blue.xml"));
    EXPECT_EQ(panel->GetSlideState(), CHintObjectDialog::kSlidingIn);
    EXPECT_EQ(panel->pos.y, 0.0f);
    EXPECT_EQ(FirstText()->text, L"BA");
}

// The shift depends on the second list: 8 when the list is absent, 19 when it holds a single empty
// key and 0 when it has text. For the absent list that makes 30 + 5 + 8 = 43.
TEST_F(HintObjectTest, TheFirstTextMovesForTheShapeOfTheSecond) {
    const struct {
        std::string second;
        float y;  // 30 + the game's y delta 5 + the shift
    } cases[] = {
        {"", 43.0f}, {KeyList("list_text_second", {""}), 54.0f}, {KeyList("list_text_second", {"B"}), 35.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.second);
        Files()["desc.xml"] = Desc("red", {"A"}, c.second);
        ASSERT_TRUE(panel->LoadDesc("desc.xml"));
        EXPECT_FLOAT_EQ(FirstText()->pos.y, c.y);
    }
}

// The box is 100 wide; "A" is 4 and a space 2, so a word of ten is 40 and two fit a line.
// Only a text laid out on exactly two lines moves up.
TEST_F(HintObjectTest, TheFirstTextWrapsInItsBoxAndMovesUpOnlyOnTwoLines) {
    const std::string word(10, 'A');
    const std::wstring wide(10, L'A');
    // Two words take 40 + 2 + 40 = 82 and fit one line; a third would need 124 and wraps. Three
    // words make two lines and move up by 7, from 35 to 28, while five words make three lines and
    // stay at 35.
    const struct {
        int words;
        std::wstring laidOut;
        float y;  // 30 + the game's y delta 5 + the shift
    } cases[] = {{2, wide + L" " + wide, 35.0f},
                 {3, wide + L" " + wide + L"\n" + wide, 28.0f},
                 {5, wide + L" " + wide + L"\n" + wide + L" " + wide + L"\n" + wide, 35.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.words);
        std::string key = word;
        for (int i = 1; i < c.words; ++i) {
            key += " " + word;
        }
        // The second list has text because that shape adds no shift of its own, so a change in y
        // comes from the line count alone.
        Files()["desc.xml"] = Desc("red", {key}, KeyList("list_text_second", {"B"}));
        ASSERT_TRUE(panel->LoadDesc("desc.xml"));
        EXPECT_EQ(FirstText()->text, c.laidOut);
        EXPECT_FLOAT_EQ(FirstText()->pos.y, c.y);
    }
}

// The panel lies over the play without taking the mouse from it.
TEST_F(HintObjectTest, TheGuiManagerNeverFindsTheMouseOverThePanel) {
    Files()["desc.xml"] = Desc("red", {"AB"});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    panel->Show();
    FramesUntil([&] { return panel->GetSlideState() == CHintObjectDialog::kOnScreen; });
    // Starts as null, so the second check also shows that the search reported no control.
    CBaseGui* found = nullptr;
    EXPECT_FALSE(g_guiManager.HitTest(hgeVector(20.0f, 40.0f), 3, -1, &found));
    EXPECT_EQ(found, nullptr);
}

// Both a wrong root element and an absent file make LoadDesc return false, and the text and
// background of the earlier load must survive both failures.
TEST_F(HintObjectTest, AnUnreadableFileLeavesThePanelAsItWas) {
    Files()["desc.xml"] = Desc("red", {"AB"});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    Files()["other_root.xml"] = "<Hint/>";
    EXPECT_FALSE(panel->LoadDesc("other_root.xml"));
    EXPECT_FALSE(panel->LoadDesc("nowhere.xml"));
    EXPECT_EQ(FirstText()->text, L"AB");
    EXPECT_NE(panel->FindChild("MainBackGround")->CurrentSprite(), nullptr);
}

// The old resources are freed by the second load: the background must not keep their sprite.
TEST_F(HintObjectTest, AMissingBackgroundClearsTheOldOneBeforeItsResourcesGo) {
    Files()["desc.xml"] = Desc("red", {"AB"});
    Files()["missing.xml"] = Desc("no_such_sprite", {"AB"});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    panel->Show();
    LayerFrames(2);
    // An unknown sprite name does not fail the load; it only leaves the background without a
    // picture. The frames run afterwards would touch a stale sprite if one were kept.
    ASSERT_TRUE(panel->LoadDesc("missing.xml"));
    EXPECT_EQ(panel->FindChild("MainBackGround")->CurrentSprite(), nullptr);
    LayerFrames(2);
}

// A click while the panel slides in skips its time on screen.
class HintObjectClickTest : public HintObjectTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return "1 move 500 500\n4 click 500 500\n"; }
};

// The click falls in the first five frames, within a slide of about ten. Forty characters would
// hold the panel on screen for 4 seconds, so only the click can have it sliding out this early.
TEST_F(HintObjectClickTest, AClickDuringTheSlideInSlidesOutAtOnce) {
    Files()["desc.xml"] = Desc("red", {kFortyChars});
    ASSERT_TRUE(panel->LoadDesc("desc.xml"));
    panel->Show();
    LayerFrames(5);
    EXPECT_EQ(panel->GetSlideState(), CHintObjectDialog::kSlidingOut);
}

}  // namespace
