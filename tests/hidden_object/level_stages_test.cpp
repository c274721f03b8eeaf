// The stage list of a game: its "game_behavior" names read as stage numbers, the map stage
// skipped before the game, free play, and the story dropped for a game entered again.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include <filesystem>

#include "data/records/location_desc.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "scenes/scene_manager.h"

namespace {

using Stages = std::vector<int>;

class LevelStages : public ::testing::Test {
protected:
    void TearDown() override {
        g_freePlay = false;
        g_transitionMode = kTransitionNone;
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
        delete g_currentGame;
        g_currentGame = nullptr;
        ResetProfileStore();
    }

    Stages Build(const std::vector<std::string>& behavior) {
        TGame record;
        record.game_behavior = behavior;
        game.BuildGameStages(&record);
        return game.m_stages;
    }

    CHidingObjectsGame game;
};

TEST_F(LevelStages, TheTableNamesTheSevenStagesInOrder) {
    EXPECT_EQ(GameStageNames,
              (std::vector<std::string>{"dialog_before", "comics", "comics_global", "global_map", "game",
                                        "dialog_after", "dialog_after_global"}));
}

TEST_F(LevelStages, NamesBecomeStageNumbersInTheirOrder) {
    struct Case {
        std::vector<std::string> behavior;
        bool skipMap;
        Stages stages;
    };
    const Case cases[] = {
        {{"dialog_before", "global_map", "game", "dialog_after"}, false, {0, 3, 4, 5}},
        {{"dialog_before", "global_map", "game", "dialog_after"}, true, {0, 4, 5}},
        // Only the map before the game is skipped.
        {{"global_map", "game", "global_map"}, true, {4, 3}},
        {{"dialog_before", "game", "dialog_after"}, false, {0, 4, 5}},
        // Exact names only; unknown ones add nothing, repeated ones repeat.
        {{"Game", "game ", " game", "dialog"}, false, {}},
        {{"comics", "comics", "comics_global", "dialog_after_global"}, false, {1, 1, 2, 6}},
        {{}, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.behavior) + (c.skipMap ? " skipping the map" : ""));
        game.m_skipMapStage = c.skipMap;
        EXPECT_EQ(Build(c.behavior), c.stages);
    }
}

TEST_F(LevelStages, ANewListReplacesTheOldAndNoRecordLeavesItEmpty) {
    game.m_stages = {5, 5};
    EXPECT_EQ(Build({"game"}), Stages{4});
    game.BuildGameStages(nullptr);
    EXPECT_TRUE(game.m_stages.empty());
}

TEST_F(LevelStages, FreePlayRunsOnlyTheGame) {
    g_freePlay = true;
    EXPECT_EQ(Build({"dialog_before", "global_map", "comics", "dialog_after"}), Stages{4});
    game.BuildGameStages(nullptr);
    EXPECT_EQ(game.m_stages, Stages{4});
}

TEST_F(LevelStages, AGameEnteredAgainSkipsTheStoryBeforeIt) {
    struct Case {
        Stages before;
        Stages after;
    };
    const Case cases[] = {
        {{0, 1, 2, 3, 5, 4, 5, 6}, {2, 3, 4, 5, 6}},
        {{4, 0, 1, 5}, {4, 0, 1, 5}},
        // Without a game every story stage goes.
        {{0, 1, 2, 3, 5, 6}, {2, 3, 6}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.before));
        game.m_stages = c.before;
        game.DropStoryStagesBeforeGame();
        EXPECT_EQ(game.m_stages, c.after);
    }
}

TEST_F(LevelStages, TheNextLocationIsAskedForThroughTheFlow) {
    game.StartNextLocation();
    EXPECT_EQ(g_transitionMode, kTransitionNextLocation);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowNextLocation);
}

TEST_F(LevelStages, ACompletedGameGoesToTheEndDialogsUnlessALevelEndRuns) {
    struct Case {
        const char* name;
        bool withGame;
        bool justCompleted;
        bool forced;
        int flow;
        int flowAfter;
        bool forcedAfter;
    };
    const Case cases[] = {
        // After a return to a missing map no game is left: nothing to ask, nothing ends.
        {"no game", false, false, false, CHidingObjectsGame::kFlowPlay, CHidingObjectsGame::kFlowPlay, false},
        {"no game, forced", false, false, true, CHidingObjectsGame::kFlowPlay,
         CHidingObjectsGame::kFlowEndDialogs, false},
        {"game not completed", true, false, false, CHidingObjectsGame::kFlowPlay,
         CHidingObjectsGame::kFlowPlay, false},
        {"game just completed", true, true, false, CHidingObjectsGame::kFlowPlay,
         CHidingObjectsGame::kFlowEndDialogs, false},
        {"completed while a level end runs", true, true, true, CHidingObjectsGame::kFlowResumed,
         CHidingObjectsGame::kFlowResumed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        delete g_currentGame;
        g_currentGame = c.withGame ? new CFindObject() : nullptr;
        if (g_currentGame != nullptr) {
            g_currentGame->SetCompletedFlag(c.justCompleted);
        }
        game.m_forcedComplete = c.forced;
        game.m_flowState = c.flow;
        game.FinishStages();
        EXPECT_EQ(game.m_flowState, c.flowAfter);
        EXPECT_EQ(game.m_forcedComplete, c.forcedAfter);
    }
}

TEST_F(LevelStages, TheFinishedGameIsWrittenAndTheMenuFollows) {
    const std::wstring name = L"LevelStagesFinished";
    if (const auto folder = PlayerFolder(name)) {
        std::filesystem::remove_all(*folder);
    }
    g_profileManager.GetOrAddProfile(name).name = name;
    g_profileManager.currentName = name;
    game.FinishGameAndLeave();
    EXPECT_EQ(g_transitionMode, kTransitionGameCompleted);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
    CProfile reader;
    reader.name = name;
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.gameFinished, 1);
    if (const auto folder = PlayerFolder(name)) {
        std::filesystem::remove_all(*folder);
    }
}

TEST_F(LevelStages, WithoutAProfileTheMenuStillFollows) {
    game.FinishGameAndLeave();
    EXPECT_EQ(g_transitionMode, kTransitionGameCompleted);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
}

}  // namespace

namespace {

TGame GameNumbered(int n, bool subGame) {
    TGame game;
    game.n = n;
    game.sub_game = subGame;
    return game;
}

TSubLocation SubLocationOf(int n, std::vector<TGame> games) {
    TSubLocation sub;
    sub.n = n;
    sub.Games = std::move(games);
    return sub;
}

// The walk over the location's games: by their places, past sub-games, on to the next
// sub-location after the last game, and to -1 after the last sub-location. A game whose
// number is not its place (the sample quay's rooms) ends its sub-location.
TEST(AdvanceToNextGame, WalksTheGamesByPlaceAndTheSubLocationsInOrder) {
    const TLocation saved = g_location;
    g_location.Location = {
        SubLocationOf(0, {GameNumbered(0, false), GameNumbered(1, true), GameNumbered(2, false)}),
        SubLocationOf(1, {GameNumbered(0, false)}),
        SubLocationOf(2, {GameNumbered(5, false), GameNumbered(6, false)}),
    };
    struct Case {
        int subLocation, game;
        int nextSubLocation, nextGame;
    };
    const Case cases[] = {
        {-1, 7, 0, 7},  // no sub-location yet: the first one, the game untouched
        {0, 0, 0, 2},   // the sub-game between is passed over
        {0, 2, 1, 0},   // the last game leads to the next sub-location's first
        {1, 0, 2, 0},   // a single game: the same number, another sub-location
        {2, 5, -1, 0},  // numbered off its place: the last sub-location ends
        {9, 0, -1, 0},  // no such sub-location
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.subLocation) + "/" + std::to_string(c.game));
        g_currentSubLocationNumber = c.subLocation;
        g_currentGameNumber = c.game;
        CHidingObjectsGame::AdvanceToNextGame();
        EXPECT_EQ(g_currentSubLocationNumber, c.nextSubLocation);
        EXPECT_EQ(g_currentGameNumber, c.nextGame);
    }
    g_location.Location.clear();
    g_currentSubLocationNumber = 4;
    CHidingObjectsGame::AdvanceToNextGame();
    EXPECT_EQ(g_currentSubLocationNumber, 4) << "a location without sub-locations walks nowhere";
    g_location = saved;
    g_currentSubLocationNumber = -1;
    g_currentGameNumber = -1;
}

}  // namespace
