/*
 * Checks which level groups the mini-game dialog opens and what a click on a group button starts.
 * The fixture generates one button and one caption per group, loads the dialog hidden in the menu
 * layer and resets the global scene state around each test. A test fills g_levelList, shows the
 * dialog so that it works out its groups, and then reads the controls or fires clicks at them. A
 * start is seen in g_sceneManager and the g_physicsGroup globals.
 */
#include <string>

#include "dialogs/mini_game_dialog.h"
#include "gui/gui_manager.h"
#include "gui/text.h"
#include "purchase_fixture.h"
#include "scenes/globals.h"
#include "scenes/physics_level_list.h"
#include "scenes/scene_manager.h"
#include "physics_levels.h"

namespace {

// Group 2, for example, gets button G2 with id 32 and caption GT2 with id 42, both at y 40. The
// buttons have two sprites so that the open and the locked picture differ, and the captions start
// as "A" so that a cleared one can be told from one left alone.
std::string GroupControls() {
    std::string ctrls;
    for (int group = 1; group <= CMiniGameDialog::kGroups; ++group) {
        const std::string n = std::to_string(group);
        ctrls += "<ctrl><type>Button</type><name>G" + n + "</name><id>" + std::to_string(30 + group) +
                 "</id><pos x=\"0\" y=\"" + std::to_string(20 * group) +
                 "\"/><width>16</width><height>16</height><sprites><spt>red</spt></sprites>"
                 "<sprites><spt>blue</spt></sprites></ctrl>"
                 "<ctrl><type>Text</type><name>GT" + n + "</name><id>" + std::to_string(40 + group) +
                 "</id><pos x=\"20\" y=\"" + std::to_string(20 * group) +
                 "\"/><width>100</width><height>16</height><default_text>A</default_text></ctrl>";
    }
    // A control whose name only starts like a group button.
    return ctrls + R"(<ctrl><type>Button</type><name>G12</name><id>50</id><pos x="0" y="200"/>
        <width>16</width><height>16</height><sprites><spt>red</spt></sprites></ctrl>)";
}

class MiniGameTest : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        UseMainFont();
        Files()["games.xml"] = GuiFile(GroupControls());
        // Starts from a known idle state, so that a requested scene shows up as a change.
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
    }
    void TearDown() override {
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        g_physicsGroup = -1;
        // This points into g_levelList.levels, so it is dropped before the list is cleared.
        g_physicsGroupStartLevel = nullptr;
        g_levelList.levels.clear();
        PurchaseTest::TearDown();
    }

    CMiniGameDialog* LoadGames() {
        EXPECT_TRUE(LoadMenuLayer(GuiFile(R"(
            <ctrl><class_name>CMiniGameDialog</class_name><type>Dialog</type><name>mini_games_dialog</name>
              <id>21</id><visible>0</visible><enable>0</enable><width>200</width><height>240</height>
              <pos x="0" y="0"/><ext_path>games.xml</ext_path></ctrl>)")));
        return dynamic_cast<CMiniGameDialog*>(g_guiManager.FindGui(1, "mini_games_dialog"));
    }

    static void Click(CMiniGameDialog& games, const std::string& name) {
        // Fires the event straight at the control, without pointer input. The name must exist,
        // since the result of FindChild is not checked.
        games.FindChild(name.c_str())->FireGuiEvent(kGuiClick);
    }
};

// Nothing keeps a saved level: a player reaches every group the list holds, each at its
// first flagged level; without a player every group stays locked.
TEST_F(MiniGameTest, WithoutASavedPhysicsLevelEveryGroupOpensAtItsFirstLevel) {
    // The third number is the group. The level starting with 0 leaves group 3 locked; group 2 has
    // two levels starting with 1 and reads "Cogs (1/2)", group 5 has one and reads "Planks (1/1)".
    g_levelList.levels.push_back(PhysicsLevel(0, 1, 3, "free", "Free"));
    g_levelList.levels.push_back(PhysicsLevel(1, 1, 2, "first", "Cogs"));
    g_levelList.levels.push_back(PhysicsLevel(1, 2, 2, "second", "Cogs 2"));
    g_levelList.levels.push_back(PhysicsLevel(1, 1, 5, "later", "Planks"));
    CMiniGameDialog* games = LoadGames();
    ASSERT_NE(games, nullptr);
    // Indexed by group number, with entry 0 unused; an empty caption marks a group that stays
    // locked.
    const std::wstring captions[] = {L"", L"", L"Cogs (1/2)", L"", L"", L"Planks (1/1)", L""};
    // The pass without a profile has to come first, because the added one stays for the rest of
    // the test.
    for (const bool withProfile : {false, true}) {
        SCOPED_TRACE(withProfile ? "a profile without a saved level" : "no profile");
        if (withProfile) {
            AddProfile(L"Anna");
        }
        // Closing and showing again makes the dialog work out its groups anew for the changed
        // profile.
        games->Close(0);
        LayerFrames(1);
        games->Show();
        for (int group = 1; group <= CMiniGameDialog::kGroups; ++group) {
            SCOPED_TRACE(group);
            const bool open = withProfile && !captions[group].empty();
            const CBaseGui* button = games->FindChild(("G" + std::to_string(group)).c_str());
            EXPECT_EQ(games->HasGroup(group), open);
            EXPECT_EQ(button->enable, open);
            EXPECT_EQ(button->cur_anim, open ? 0 : 1);
            EXPECT_EQ(dynamic_cast<CText*>(games->FindChild(("GT" + std::to_string(group)).c_str()))->text,
                      open ? captions[group] : L"");
        }
        Click(*games, "G1");
        EXPECT_EQ(g_sceneManager.state, CSceneManager::kRunning) << "a group without levels is not started";
    }
    Click(*games, "G5");
    // The fourth level in the list is the first of group 5, so the start goes by group and not by
    // position in the list.
    EXPECT_EQ(g_physicsGroupStartLevel, &g_levelList.levels[3]);
}

TEST_F(MiniGameTest, OnlyTheExactGroupButtonNamesStartTheirGroup) {
    g_levelList.levels.push_back(PhysicsLevel(1, 4, 1, "cogs_4", "Cogs"));
    CMiniGameDialog* games = LoadGames();
    games->Show();
    // No profile was added, so showing leaves the groups locked; the level is put in by hand to
    // give G1 something to start.
    games->groups[1] = &g_levelList.levels[0];
    // Clicked before G1, while the state is still kRunning, so a start caused by the longer name
    // would be seen.
    Click(*games, "G12");
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRunning);
    Click(*games, "G1");
    EXPECT_EQ(g_sceneManager.requestedKind, 2);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
    EXPECT_EQ(g_physicsGroup, 1);
    EXPECT_EQ(g_physicsGroupStartLevel, &g_levelList.levels[0]);
}

}  // namespace
