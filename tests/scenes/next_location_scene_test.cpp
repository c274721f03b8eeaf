/*
 * Checks what moving on to the next location keeps of a player's progress and what the scene in
 * between does. The first test calls ResetForNextLocation directly on a filled record. The others
 * set the scene on the scene manager, run one frame and look at the request it leaves there, while
 * hooks installed by the fixture count calls and supply the next location's name.
 */
#include "scenes/next_location_scene.h"

#include "menu_scene_fixture.h"
#include "progress_sample.h"
#include "scenes/menu_hooks.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

namespace {

constexpr int kNextLocation = 5;

// What lasts the whole game survives; everything else is a new record's, so the players'
// games are -1 and the tutorial is on again.
TEST(ResetForNextLocationTest, KeepsExactlyWhatLastsTheWholeGame) {
    const TProfileProgress full = FullProgress();
    // The expected record starts from the defaults and takes over the kept fields one by one, so a
    // field lost or kept by mistake makes the two differ.
    TProfileProgress expected;
    expected.lockButtonChecked = full.lockButtonChecked;
    expected.freePlayUnlocked = full.freePlayUnlocked;
    expected.helpPagesSeen = full.helpPagesSeen;
    expected.notePadState = full.notePadState;
    expected.globalObjectsFound = full.globalObjectsFound;
    expected.achievements = full.achievements;
    expected.helpPagesInitialized = full.helpPagesInitialized;
    expected.keptFlag2 = full.keptFlag2;
    expected.score = full.score;
    TProfileProgress reset = full;
    reset.ResetForNextLocation();
    EXPECT_EQ(reset, expected);
    EXPECT_EQ(reset.player1Game, -1);
    EXPECT_EQ(reset.tutorialEnabled, 1);
    EXPECT_TRUE(reset.notePadEntries.empty());
}

class NextLocationSceneTest : public MenuSceneTest {
protected:
    // The counters are static so that the hooks' lambdas can reach them without capturing the
    // fixture; they outlast a test, so SetUp sets them to zero.
    static inline int objectsCleared = 0;
    static inline int locationsForgotten = 0;

    void SetUp() override {
        MenuSceneTest::SetUp();
        objectsCleared = locationsForgotten = 0;
        g_menuHooks.clearWorldObjects = [] { ++objectsCleared; };
        g_menuHooks.forgetFinishedLocation = [] { ++locationsForgotten; };
        g_menuHooks.nextLocationName = [] { return std::string("Old_Mill"); };
    }

};

// The reset progress is written at once; the next location is asked for on the first update
// and made two updates later.
TEST_F(NextLocationSceneTest, WritesTheResetProgressAndAsksForTheLocation) {
    CProfile& player = AddPlayer(L"Anna");
    player.progress = FullProgress();
    const int32_t score = player.progress.score;
    ASSERT_NE(g_sceneManager.SetScene(kNextLocation, true), nullptr);
    EXPECT_EQ(objectsCleared, 1);
    EXPECT_EQ(locationsForgotten, 0);
    EXPECT_TRUE(player.progress.locationStates.empty());
    EXPECT_EQ(player.progress.score, score);
    // Memory is emptied first, so the score and level name checked after LoadProgress can have
    // come only from the file.
    player.progress = {};
    ASSERT_TRUE(player.LoadProgress());
    EXPECT_TRUE(player.progress.locationStates.empty()) << "the file holds the reset progress";
    EXPECT_EQ(player.progress.score, score);
    EXPECT_EQ(player.progress.currentLevelName, "Old_Mill") << "a later run still finds the next location";
    SceneFrames(1);
    EXPECT_EQ(locationsForgotten, 1);
    EXPECT_EQ(g_sceneManager.requestedKind, 4);
    EXPECT_EQ(g_sceneManager.state, CSceneManager::kRequested);
}

TEST_F(NextLocationSceneTest, WithoutAPlayerNothingIsResetOrWritten) {
    // No player was added, yet the scene is still made and still asks for the location.
    ASSERT_NE(g_sceneManager.SetScene(kNextLocation, true), nullptr);
    SceneFrames(1);
    EXPECT_EQ(g_sceneManager.requestedKind, 4);
    EXPECT_TRUE(g_profileManager.profiles.empty());
}

}  // namespace
