/*
 * Checks a group of small dialogs: the level-end screen, the prompt, the chooser and the object
 * pop-up. Each test loads a single dialog named "dlg" through LoadDialog with just the controls it
 * needs, sets its fields directly and then calls Show, Update or Render. The level-end tests also
 * depend on the global level list and the pointer to the running level, which RunLevel fills and
 * TearDown clears.
 */
#include <algorithm>
#include <string>

#include "core/engine/font.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "data/records/location_desc.h"
#include "dialogs/global_object_find_dialog.h"
#include "dialogs/level_end_dialog.h"
#include "dialogs/promt_dialog.h"
#include "dialogs/sub_sub_location_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "purchase_fixture.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile.h"
#include "physics_levels.h"

namespace {

std::string TextCtrl(const std::string& name, int id, int y) {
    return "<ctrl><type>Text</type><name>" + name + "</name><id>" + std::to_string(id) + "</id><pos x=\"0\" y=\"" +
           std::to_string(y) + "\"/><width>100</width><height>8</height><font_name>fnt</font_name></ctrl>";
}

std::string ButtonCtrl(const std::string& name, int id, int x) {
    return "<ctrl><type>Button</type><name>" + name + "</name><id>" + std::to_string(id) + "</id><pos x=\"" +
           std::to_string(x) + "\" y=\"100\"/><width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>";
}

std::wstring ChildText(CXDialog* dialog, const char* name) {
    auto* text = dynamic_cast<CText*>(dialog->FindChild(name));
    return text != nullptr ? text->text : L"<none>";
}

class SmallDialogsTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
    }
    void TearDown() override {
        // The running-level pointer refers to an element of this list, so both are dropped
        // together.
        g_levelList.levels.clear();
        g_currentPhysicsLevel = nullptr;
        PurchaseTest::TearDown();
    }

    // The dialog of that class named "dlg" with the children, in the hidden-object layer.
    template <class T>
    T* LoadDialog(const char* className, const std::string& children, const char* pos = "0\" y=\"0") {
        // The file name is the same for each call, so a later load replaces the children of an
        // earlier one. The pos argument is spliced between the quotes of the x attribute, which is
        // why it carries the y attribute too: 100" y="50 becomes x="100" y="50".
        Files()["dlg.xml"] = GuiFile(children);
        EXPECT_TRUE(LoadHiddenObjectLayer(GuiFile(std::string("<ctrl><class_name>") + className +
                                                  "</class_name><type>Dialog</type><name>dlg</name><visible>0</visible>"
                                                  "<enable>0</enable><width>128</width><height>128</height><pos x=\"" +
                                                  pos + "\"/><ext_path>dlg.xml</ext_path></ctrl>")));
        return dynamic_cast<T*>(g_guiManager.FindGui(2, "dlg"));
    }

    // n ordinary levels and one group level; the running level is the i-th ordinary one.
    static void RunLevel(int n, int i) {
        // The index i must be below n, since the element at n is the group level. The pointer is
        // taken only after the last push_back, because a growing vector may move its elements and
        // leave an earlier pointer dangling.
        g_levelList.levels.clear();
        for (int level = 0; level < n; ++level) {
            g_levelList.levels.push_back(PhysicsLevel(0, level + 1, 0, "level", "Level"));
        }
        g_levelList.levels.push_back(PhysicsLevel(1, 1, 1, "group", "Group"));
        g_currentPhysicsLevel = &g_levelList.levels[static_cast<size_t>(i)];
    }
};

// The ordinary levels are split into five groups, so 50 levels give groups of ten. The expected
// counts fit 14 * place / size cut to a whole number: index 33 is the fourth of its group, and 14
// * 4 / 10 = 5.6 gives 5. With 52 levels the last one lies beyond the fifth group's ten, and the
// count stops at 14. Four levels leave a group size of 0 and no stars; the extra group level must
// not be counted, or there would be five.
TEST_F(SmallDialogsTest, LevelEndStarsCountThePlaceInTheGroupWithinTheRow) {
    auto* dialog = LoadDialog<CLevelEndDialog>("CLevelEndDialog", "");
    ASSERT_NE(dialog, nullptr);
    const struct {
        const char* name;
        int levels, running, stars;
    } cases[] = {
        {"the first level of the first group", 50, 0, 1},
        {"the tenth level of the first group", 50, 9, 14},
        {"the first level of the third group", 50, 20, 1},
        {"the tenth level of the fourth group", 50, 39, 14},
        {"the fourth level of a group", 50, 33, 5},
        {"the last level", 50, 49, 14},
        {"past the fifth group's size", 52, 51, 14},
        {"fewer than five levels: no group size", 4, 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RunLevel(c.levels, c.running);
        // An impossible value, so a call that writes nothing cannot pass by luck.
        dialog->star_count = -1;
        dialog->CountStars();
        EXPECT_EQ(dialog->star_count, c.stars);
    }
    // The last case left 0, and a call without a running level must keep it.
    g_currentPhysicsLevel = nullptr;
    dialog->CountStars();
    EXPECT_EQ(dialog->star_count, 0) << "kept without a running level";
}

// The total is score plus bonus, 1200 + 300, written with a thousands comma as 1,500. The time of
// 75.9 seconds is cut to 75 and shown as 01:15.
TEST_F(SmallDialogsTest, LevelEndShowsTheScoresWithAPlayerAndMovesItsButton) {
    auto* dialog = LoadDialog<CLevelEndDialog>(
        "CLevelEndDialog", TextCtrl("scores", 1, 0) + TextCtrl("bonus", 2, 8) + TextCtrl("game_score", 3, 16) +
                               TextCtrl("rank", 4, 24) + TextCtrl("time_btn_int", 5, 32) + ButtonCtrl("button_ok", 6, 0) +
                               ButtonCtrl("button_bonus", 7, 40));
    ASSERT_NE(dialog, nullptr);
    RunLevel(50, 9);
    dialog->score = 1200;
    dialog->bonus = 300;
    dialog->time = 75.9f;
    dialog->Show();
    EXPECT_EQ(ChildText(dialog, "game_score"), L"") << "no player: the texts stay";
    EXPECT_EQ(dialog->star_count, 14) << "the stars are counted all the same";

    AddProfile(L"Ann").rankTitle = "AB";
    // The texts are filled on Show, so the dialog is closed and shown again now that a player
    // exists.
    dialog->Close(1);
    LayerFrames(2);
    dialog->Show();
    EXPECT_EQ(ChildText(dialog, "game_score"), L"1,500");
    EXPECT_EQ(ChildText(dialog, "bonus"), L"300");
    EXPECT_EQ(ChildText(dialog, "scores"), L"1,200");
    EXPECT_EQ(ChildText(dialog, "rank"), L"AB") << "the rank is drawn";
    EXPECT_EQ(ChildText(dialog, "time_btn_int"), L"01:15");

    // The default position applies while the bonus button is visible and the bonus position once
    // it is hidden. Update with a zero step is enough to move the button, as this does not depend
    // on time.
    g_gameParams.default_continue_pos = {10.0f, 20.0f};
    g_gameParams.bonus_continue_pos = {30.0f, 40.0f};
    dialog->Update(0.0f);
    EXPECT_EQ(dialog->FindChild("button_ok")->pos, hgeVector(10.0f, 20.0f)) << "beside the bonus button";
    dialog->FindChild("button_bonus")->SetVisible(false);
    dialog->Update(0.0f);
    EXPECT_EQ(dialog->FindChild("button_ok")->pos, hgeVector(30.0f, 40.0f));
}

TEST_F(SmallDialogsTest, APromptShowsItsTextsAtItsPosition) {
    const struct {
        const char* name;
        bool withCaption;
    } cases[] = {{"caption and text", true}, {"no caption control", false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* dialog = LoadDialog<CPromtDialog>(
            "CPromtDialog", (c.withCaption ? TextCtrl("caption_text", 1, 0) : std::string()) + TextCtrl("desc_text", 2, 8));
        ASSERT_NE(dialog, nullptr);
        TPromt prompt;
        prompt.caption = "AB";
        // The last two bytes are the UTF-8 form of U+0416 and must arrive as one wide character.
        prompt.text = "BA\xD0\x96";
        prompt.position = {300.0f, 200.0f};
        dialog->SetPrompt(prompt);
        dialog->Show();
        EXPECT_EQ(ChildText(dialog, "desc_text"), L"BA\u0416");
        EXPECT_EQ(ChildText(dialog, "caption_text"), c.withCaption ? L"AB" : L"<none>");
        EXPECT_EQ(dialog->pos, hgeVector(300.0f, 200.0f));
        // A text wider than its box is broken between its words, none of them lost, also when
        // a dialog shrinking away has left the shared font and the dialog's controls tiny.
        auto* desc = dynamic_cast<CText*>(dialog->FindChild("desc_text"));
        ASSERT_TRUE(desc != nullptr && desc->GetFont() != nullptr);
        // Measured at a hundredth of its size the whole text would fit on one line, so SetPrompt
        // has to measure at full scale and then restore the 0.01 it found.
        desc->GetFont()->SetScale(0.01f);
        dialog->SetScale(0.01f);
        prompt.text = "AB BA AB BA AB BA AB BA AB BA AB BA AB BA";
        dialog->SetPrompt(prompt);
        EXPECT_FLOAT_EQ(desc->GetFont()->GetScale(), 0.01f) << "the font's scale is given back";
        desc->GetFont()->SetScale(1.0f);
        std::wstring shown = ChildText(dialog, "desc_text");
        EXPECT_NE(shown.find(L'\n'), std::wstring::npos) << "broken into lines";
        // With the breaks turned back into spaces the text must equal the input, which shows that
        // no word was lost or split.
        std::replace(shown.begin(), shown.end(), L'\n', L' ');
        EXPECT_EQ(shown, L"AB BA AB BA AB BA AB BA AB BA AB BA AB BA");
    }
}

// Its objects lie in its window: only its button takes the pointer, and its window is where
// it stands, as large as it is drawn.
TEST_F(SmallDialogsTest, TheChooserTakesThePointerOnlyOverItsButton) {
    // The window covers (100, 50) to (228, 178) and the button, at (40, 100) inside it, covers
    // (140, 150) to (156, 166). So (148, 158) is the button's middle, while (110, 60) is in the
    // window but off the button and must be left to what lies there.
    auto* chooser = LoadDialog<CSubSubLocationDialog>("CSubSubLocationDialog", ButtonCtrl("button", 1, 40),
                                                      "100\" y=\"50");
    ASSERT_NE(chooser, nullptr);
    chooser->Show();
    chooser->category = 2;
    const struct {
        const char* name;
        hgeVector point;
        bool taken;
    } cases[] = {{"the button", {148.0f, 158.0f}, true},
                 {"the window beside it", {110.0f, 60.0f}, false},
                 {"outside", {20.0f, 20.0f}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(chooser->HitTest(c.point), c.taken);
    }
    // The view's key is the category set above, and its rectangle is the dialog's own position and
    // size at scale 1.
    const SubViewRecord view = chooser->View();
    EXPECT_EQ(view.key, 2);
    EXPECT_EQ(hgeVector(view.x, view.y), hgeVector(100.0f, 50.0f));
    EXPECT_EQ(hgeVector(view.width, view.height), hgeVector(128.0f, 128.0f));
    EXPECT_EQ(view.scale, 1.0f);
}

// A category of -1 means none. Close resets it at once, without waiting for a frame.
TEST_F(SmallDialogsTest, TheChooserForgetsItsCategoryWhenClosed) {
    auto* chooser = LoadDialog<CSubSubLocationDialog>("CSubSubLocationDialog", "");
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->category, -1);
    chooser->Show();
    chooser->category = 3;
    chooser->Close(1);
    EXPECT_EQ(chooser->category, -1);
}

// An unknown name leaves the effect at -1, and both Update and Render must cope with that value.
TEST_F(SmallDialogsTest, AnUnknownEffectLeavesNoEffectAndAShowDropsOne) {
    auto* popup = LoadDialog<CGlobalObjectFindDialog>("CGlobalObjectFindDialog", "");
    ASSERT_NE(popup, nullptr);
    popup->Show();
    popup->ShowObjectEffect("no_such_effect", {4.0f, 4.0f});
    EXPECT_EQ(popup->effect, -1);
    popup->Update(0.1f);
    Draw([&] { popup->Render(); });
    EXPECT_EQ(popup->effect, -1);
}

// The pop-up's picture zooms with it: at half size it stands at half its offset from the
// corner of the box, itself centred on the dialog, not at its final place.
TEST_F(SmallDialogsTest, ThePopUpsPictureZoomsWithTheDialog) {
    auto* popup = LoadDialog<CGlobalObjectFindDialog>(
        "CGlobalObjectFindDialog",
        "<ctrl><type>BackGround</type><name>Data_Spt</name><id>5</id><pos x=\"96\" y=\"96\"/><width>16</width>"
        "<height>16</height><manual_render>1</manual_render><sprites><spt>red</spt></sprites></ctrl>");
    ASSERT_NE(popup, nullptr);
    popup->effect_active = true;
    popup->Show();
    // The value is a percentage of full size and the alpha makes the picture opaque. Both are
    // written after Show, and no Update runs before drawing, so the frame shows exactly this stage
    // of the opening.
    popup->effect_value = 50.0f;
    popup->effect_alpha = 255.0f;
    Draw([&] { popup->Render(); });
    // (128 - 64) / 2 + 96 / 2 = 80, eight pixels wide.
    EXPECT_TRUE(Near(Pixel(83, 83), 0xFFFF0000, 8)) << "inside the half-size box";
    EXPECT_FALSE(Near(Pixel(99, 99), 0xFFFF0000, 8)) << "not at its final place";
    // At full size the box starts at the dialog's corner again, so the picture covers 96 to 111
    // both ways and (103, 103) is inside it.
    popup->effect_value = 100.0f;
    Draw([&] { popup->Render(); });
    EXPECT_TRUE(Near(Pixel(103, 103), 0xFFFF0000, 8)) << "at its place once open";
}

}  // namespace
