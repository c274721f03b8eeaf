/*
 * Checks that earned achievements, once saved, come back through the achievements dialog and that
 * pointing at an icon brings up the tool tip. The fixture makes a player in a folder of its own,
 * two achievements with overlapping icons and a dialog that holds a tool tip. A test calls Earn
 * first, then Show, and then PointAt, which moves the mouse and runs a frame before the tool tip
 * is looked at. Much of the state is global, so TearDown puts it back for the tests that follow.
 */
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/achievements_dialog.h"
#include "gui/text.h"
#include "gui/tool_tip.h"
#include "scenes/achievement_list.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "story_fixture.h"
#include "test_folder.h"

namespace {

namespace fs = std::filesystem;

// With y and radius fixed, x alone decides which icons the pointer is on: alpha at 40 reaches from
// 30 to 50 and beta at 45 from 35 to 55.
TAchievement Achievement(const char* name, float x, const wchar_t* title) {
    TAchievement record;
    record.name = name;
    record.x = x;
    record.y = 40.0f;
    record.radius = 10.0f;
    record.textA = title;
    return record;
}

// The player's progress is written to a folder of the test and read back by Show.
class AchievementsTest : public StoryTest {
protected:
    void SetUp() override {
        StoryTest::SetUp();
        folder_ = FreshTestFolder("kelmora_story_");
        // Set before CreateProfile, so that the player's file goes to the test's folder and not to
        // the user's own data folder.
        setenv("XDG_DATA_HOME", folder_.c_str(), 1);
        g_gameParams.game_name = "Kelmora";
        // The tool tip keeps itself within the logical screen.
        g_screenWidth = 1024;
        g_screenHeight = 768;
        ASSERT_NE(g_profileManager.CreateProfile(L"Anna", "Novice"), nullptr);
        g_profileManager.SelectProfile(L"Anna");
        resources_ = std::make_unique<hgeResourceManager>("t.res");
        // Beta stands before alpha here, so a dialog that merely kept the list's order would fail
        // the test of name order.
        g_achievementList.records = {Achievement("beta", 45.0f, L"Beta"),
                                     Achievement("alpha", 40.0f, L"Alpha")};
        for (TAchievement& record : g_achievementList.records) {
            record.sprite = resources_->GetSprite("red");
        }
        Files()["tip.xml"] = GuiFile(TextCtrl("title_text", 1));
        LoadDialogs(DialogCtrl(
            "CAchievementsDialog", "achievements_dialog",
            R"(<ctrl><class_name>CToolTip</class_name><type>Dialog</type><name>tool_tip</name><id>1</id>
                                  <visible>0</visible><enable>0</enable><ext_path>tip.xml</ext_path></ctrl>)"));
        dialog = Find<CAchievementsDialog>("achievements_dialog");
        ASSERT_NE(dialog, nullptr);
        toolTip = dynamic_cast<CToolTip*>(dialog->FindChild("tool_tip"));
        ASSERT_NE(toolTip, nullptr);
    }
    void TearDown() override {
        // The records hold sprites got from resources_, so they are released first; resources_
        // lives on until the fixture is destroyed, after TearDown.
        g_achievementList.Release();
        g_profileManager.profiles.clear();
        g_profileManager.profileFiles.clear();
        g_profileManager.currentName.clear();
        g_profileManager.cachedProfile = nullptr;
        // The cached path names a folder about to be removed, and the next test has to look up its
        // own.
        g_appDataFolderCache.clear();
        g_gameParams = {};
        g_screenWidth = screenWidth_;
        g_screenHeight = screenHeight_;
        StoryTest::TearDown();
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(folder_);
    }
    // Saved to the player's file and dropped from memory, so only Show's reading brings them.
    void Earn(const StringSet& names) {
        CProfile* profile = g_profileManager.GetCurrentProfile();
        profile->progress.achievements = names;
        // A failed ASSERT returns from Earn alone: the names then stay in memory and the test goes
        // on, already marked as failed.
        ASSERT_TRUE(profile->SaveProgress());
        profile->progress.achievements.clear();
    }
    void PointAt(float x, float y) {
        hge_->Input_SetMousePos(x, y);
        LayerFrames(1);
    }

    CAchievementsDialog* dialog = nullptr;
    CToolTip* toolTip = nullptr;

private:
    fs::path folder_;
    // Read as the fixture is constructed, before SetUp puts 1024 by 768 in their place.
    int screenWidth_ = g_screenWidth;
    int screenHeight_ = g_screenHeight;
    std::unique_ptr<hgeResourceManager> resources_;
};

TEST_F(AchievementsTest, EarnedKnownAchievementsAreShownInNameOrder) {
    Earn({"beta", "unknown", "alpha"});
    dialog->Show();
    ASSERT_EQ(dialog->GetShown().size(), 2u) << "a name the list does not know is left out";
    EXPECT_EQ(dialog->GetShown()[0]->name, "alpha");
    EXPECT_EQ(dialog->GetShown()[1]->name, "beta");
}

TEST_F(AchievementsTest, PointingAtOverlappingIconsShowsTheFirstByName) {
    Earn({"alpha", "beta"});
    dialog->Show();
    // The pointer is 4 from alpha and 1 from beta, so the name decides and not the distance.
    PointAt(44.0f, 40.0f);
    ASSERT_TRUE(toolTip->visible);
    ASSERT_NE(toolTip->title_text, nullptr);
    EXPECT_EQ(toolTip->title_text->text, L"Alpha");
    EXPECT_EQ(toolTip->pos.x, 84.0f) << "40 right of the pointer";
    // Now 14 from alpha and 9 from beta, with a radius of 10.
    PointAt(54.0f, 40.0f);
    EXPECT_EQ(toolTip->title_text->text, L"Beta") << "only beta within its radius";
    PointAt(200.0f, 200.0f);
    EXPECT_FALSE(toolTip->visible);
}

TEST_F(AchievementsTest, WithoutAchievementsTheDialogIsEmptyAndShowsNoToolTip) {
    Earn({});
    dialog->Show();
    EXPECT_TRUE(dialog->GetShown().empty());
    // The very centre of alpha, which would bring up the tool tip had it been earned.
    PointAt(40.0f, 40.0f);
    EXPECT_FALSE(toolTip->visible);
}

}  // namespace
