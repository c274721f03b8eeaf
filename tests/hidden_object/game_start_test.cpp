// Starting the games of the sample harbour on the controller: the way from the map to the
// first game, the choice of the game, the cross-fade from the outgoing game (none between a
// game and its own view), the failures that leave no current game, and the frame of play up
// to a won game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "data/records/notepad_desc.h"
#include "data/records/world_object_desc.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/globals.h"
#include "dialogs/hint_hooks.h"
#include "dialogs/map_dialog.h"
#include "game/controller_hooks.h"
#include "game/game_base_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/controller/music_choice.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/task_list.h"
#include "location_fixture.h"
#include "os/module.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "scenes/score_keeper.h"
#include "services/media/game_hooks.h"
#include "services/media/music.h"
#include "services/media/scene_background.h"
#include "services/media/theora_object.h"
#include "services/media/wind_effect.h"
#include "video/clip_files.h"
#include "video/interface/video_theora_manager.h"

namespace {

class GameStartTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        LoadWithHooks();
        ASSERT_TRUE(game.IsLoaded());
    }
    void TearDown() override {
        UseProfile(false);
        ControllerTest::TearDown();
        g_controllerHooks = savedController_;
        g_hintHooks = savedHint_;
        g_progressHooks = savedProgress_;
        g_playHooks = savedPlay_;
        g_gameHooks = savedGame_;
        g_gameParams = savedParams_;
    }

    // A second game of sub-location 0: a copy of game 1 under another number and scene text.
    static TGame& AddGame(int n, const std::string& path) {
        TGame copy = g_location.Location.front().Games.front();
        copy.n = n;
        copy.path = path;
        copy.liveGame = nullptr;
        return g_location.Location.front().Games.emplace_back(copy);
    }

    static int ObjectsOf(const CBaseGame* owner) {
        int count = 0;
        for (const auto& [id, field] : g_worldObjectManager.fields) {
            count += field.owner == owner ? static_cast<int>(field.objects.size()) : 0;
        }
        return count;
    }

    // Frames of the engine's loop, each a controller frame.
    void Play(int frames) {
        Frames(frames, [this](float dt) { game.Update(dt); });
    }

    // The quay stays open once its list is done: its walkway leads to the walkway's end (game
    // 9), which has nothing to find and whose end ends the quay's sub-location. From the quay
    // entered on the map, the walkway's switch starts game 9 (here at once, as the fade to
    // black does at its end).
    void TakeTheWalkway() {
        ASSERT_EQ(g_currentGameNumber, 1);
        ASSERT_TRUE(game.StartGame(0, kWalkwaysEnd, false, false, true, false));
        ASSERT_EQ(g_currentGameNumber, kWalkwaysEnd);
        ASSERT_NE(g_currentGame, nullptr);
    }
    static TGame& WalkwaysEnd() {
        std::vector<TGame>& games = g_location.Location.front().Games;
        return *std::find_if(games.begin(), games.end(), [](const TGame& g) { return g.n == kWalkwaysEnd; });
    }
    static constexpr int kWalkwaysEnd = 9;

private:
    ControllerHooks savedController_ = g_controllerHooks;
    HintHooks savedHint_ = g_hintHooks;
    ProgressHooks savedProgress_ = g_progressHooks;
    PlayHooks savedPlay_ = g_playHooks;
    GameHooks savedGame_ = g_gameHooks;
    TGameParams savedParams_ = g_gameParams;
};

TEST_F(GameStartTest, TheMapStageEntersTheFirstSubLocationAndPlaysItsStartGame) {
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    ASSERT_NE(g_currentGameRecord, nullptr);
    EXPECT_EQ(g_currentGameRecord->n, 1);
    EXPECT_EQ(g_currentGame->m_owner, g_currentGameRecord);
    EXPECT_EQ(g_currentGameRecord->liveGame, g_currentGame);
    EXPECT_EQ(g_lastStartedGame, g_currentGameRecord);
    EXPECT_EQ(g_currentSubLocationNumber, 0);
    EXPECT_EQ(g_currentGameNumber, 1);
    ASSERT_NE(g_currentSubLocation, nullptr);
    EXPECT_EQ(g_currentSubLocation->n, 0);
    // Its only stage, "game", has run: the game is played.
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_TRUE(game.m_stages.empty());
    // The scene file's six objects belong to it; the quay is its background.
    EXPECT_EQ(ObjectsOf(g_currentGame), 6);
    EXPECT_EQ(g_currentGame->m_backgroundSprites.size(), 1u);
    // The first game fades in over nothing.
    EXPECT_EQ(g_fadingGame, nullptr);
    EXPECT_EQ(g_gameFadeAlpha, 0.0f);
}

TEST_F(GameStartTest, WithAProfileTheFirstEntryInitialisesThePlayersAndStoresTheSubLocation) {
    UseProfile(true);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    profile->progress.player1Game = -1;
    profile->progress.currentPlayer = 1;
    ASSERT_TRUE(game.StartGame(0, -1, false, false, false, false));
    EXPECT_EQ(g_currentGameRecord->n, 1);
    EXPECT_EQ(profile->progress.player1Game, 1) << "player block 0's start game";
    EXPECT_EQ(profile->progress.player2Game, -1) << "the location has no block for player 1";
    EXPECT_EQ(profile->progress.currentPlayer, 0);
    EXPECT_EQ(profile->progress.currentLevel, 0);
    EXPECT_EQ(profile->progress.GetItemStore(g_currentLocationIndex).header1, 0);
    // The start wrote the sub-location's state into the progress file.
    CProfile reader = *profile;
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_TRUE(reader.progress.locationStates.contains(0));
}

// The help book's first pages open once per player, the map keeps the room it showed, and a
// location left without a completed game resets the physics mode's level progress.
TEST_F(GameStartTest, TheFirstStartOpensTheHelpPagesOnceAndKeepsTheMapsRoom) {
    UseProfile(true);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    g_gameParams.pages_notebook_first = {2, 5, 2};
    g_mapRoomIndex = 1;
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_EQ(profile->progress.helpPagesSeen, (std::vector<int32_t>{2, 5}));
    EXPECT_EQ(profile->progress.helpPagesInitialized, 1);
    EXPECT_EQ(profile->progress.GetItemStore(g_currentLocationIndex).trailing1, 1);

    g_gameParams.pages_notebook_first = {7};
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_EQ(profile->progress.helpPagesSeen, (std::vector<int32_t>{2, 5})) << "opened once per player";

    static int resets = 0;
    resets = 0;
    g_progressHooks.resetPhysicsLevelProgress = [] { ++resets; };
    game.Shutdown();
    EXPECT_EQ(resets, 1) << "the game left was not completed";
    g_mapRoomIndex = 0;
}

TEST_F(GameStartTest, AStartThatFindsNoGameLeavesNoCurrentGameAndSaysWhy) {
    struct Case {
        const char* name;
        int subLocation;
        int game;
        int gameType;
        const char* logged;
    };
    const Case cases[] = {
        {"no such sub-location", 7, -1, 0, "has no sub-location 7"},
        {"no such game", 0, 999, 0, "has no game 999"},
        {"a type without a class", 0, 1, 1, "type 1, which makes no game"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        g_location.Location.front().Games.front().game_type = c.gameType;
        bool started = true;
        const auto log =
            LogOf([&] { started = game.StartGame(c.subLocation, c.game, false, false, false, false); });
        EXPECT_FALSE(started);
        EXPECT_EQ(g_currentGame, nullptr);
        EXPECT_EQ(CountLines(log, c.logged), 1);
    }
}

// Storing the current game keeps the time it has left as the location's: the player's block
// takes it, and the location's store keeps it for the map's end dialog and the next start.
TEST_F(GameStartTest, StoringTheGameKeepsTheTimeItHasLeftForTheLocation) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    g_currentGame->m_elapsed = 100.0f;
    const int left = g_currentGame->GetRemainingTime();
    ASSERT_GT(left, 0);
    game.StoreCurrentGame(false);
    const TPlayerBlockDesc* block = FindLocationById(g_location.Players_Desc_Blocks, g_currentLocationIndex);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->game_time, left);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).header2, left);
}

// The quay played 700 s of its 600, stored, and entered again takes back what its stay
// counted: its play time (its speed award is judged on all of it), the location's time left,
// its attentiveness, its finds per object and, from its own record, its awards. Back from the
// walkway's end, whose start stored the last record, the play time is the one the quay's game
// record kept. Entered anew its clock starts again; a replay clears it into the location's
// total.
TEST_F(GameStartTest, ARoomEnteredAgainTakesBackWhatItsStayCounted) {
    const struct {
        const char* name;
        bool viaWalkway;
        bool fresh;
        bool replay;
        int playTime;
        float locationTotal;
    } cases[] = {{"straight back", false, false, false, 700, 0.0f},
                 {"back from the walkway's end", true, false, false, 700, 0.0f},
                 {"entered anew", false, true, false, 0, 0.0f},
                 {"replayed", false, false, true, 0, 700.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UseProfile(true);
        g_location.Location.front().Games.front().level_time = 600;
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        g_currentGame->m_playTime = 700.0f;
        g_currentGame->m_elapsed = 700.0f;
        g_currentGame->m_attentiveness = 3;
        g_currentGame->m_foundCounts = {{"rope", 1}};
        g_currentGame->m_awardedAchievements = {"quick"};
        game.StoreCurrentGame(false);
        if (c.viaWalkway) {
            TakeTheWalkway();
        }
        ASSERT_TRUE(game.StartGame(0, 1, c.fresh, c.replay, true, false));
        EXPECT_EQ(g_currentGame->GetPlayTime(), c.playTime);
        EXPECT_EQ(g_currentGame->GetRemainingTime(), 0);
        EXPECT_EQ(g_currentGame->m_attentiveness, 3);
        EXPECT_EQ(g_currentGame->m_foundCounts, (std::map<std::string, int>{{"rope", 1}}));
        EXPECT_EQ(g_currentGame->m_awardedAchievements.contains("quick"), !c.viaWalkway);
        EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.playTime, c.locationTotal);
    }
}

// A sub-location that cannot start is not kept as the level to resume: a screen whose map
// enters the stored level would try it again on every run.
TEST_F(GameStartTest, ASubLocationThatCannotStartIsNotTheLevelToResume) {
    UseProfile(true);
    TProfileProgress& progress = g_profileManager.GetCurrentProfile()->progress;
    progress.currentLevel = 0;
    static_cast<void>(LogOf([&] { EXPECT_FALSE(game.StartGame(7, -1, false, false, false, false)); }));
    EXPECT_EQ(progress.currentLevel, 0);
}

// The pier (sub-location 1) lacks the location's start game 1. Entered without a record of it
// (a save cut before its states) or with a player's stored game it lacks, it starts the first
// game it has instead of an empty room.
TEST_F(GameStartTest, ASubLocationStartsAGameItHasWhenTheChosenOneIsNotAmongItsGames) {
    UseProfile(true);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const TSubLocation* pier = FindSubLocation(1);
    ASSERT_NE(pier, nullptr);
    ASSERT_EQ(FindGameDesc(FindSubLocation(1)->Games, 1), nullptr);
    const int first = pier->Games.front().n;
    for (const bool recorded : {false, true}) {
        SCOPED_TRACE(recorded ? "a record whose player's game is 1" : "no record");
        std::filesystem::remove(*PlayerFile(profile->name, ".save"));
        profile->progress = {};
        profile->progress.player1Game = 1;
        if (recorded) {
            TLocationState& state = profile->progress.locationStates[1];
            state.subLocationNumber = 1;
            state.gameNumber = 1;
            state.storedNumber = 1;
        }
        bool started = false;
        const auto log = LogOf([&] { started = game.StartGame(1, -1, false, false, true, false); });
        EXPECT_TRUE(started);
        EXPECT_EQ(g_currentGameNumber, first);
        ASSERT_NE(g_currentGameRecord, nullptr);
        EXPECT_EQ(g_currentGameRecord->n, first);
        EXPECT_EQ(profile->progress.player1Game, first);
        EXPECT_EQ(CountLines(log, "has no game 1 to resume; it starts its game " + std::to_string(first)), 1);
    }
}

TEST_F(GameStartTest, AnotherGameCrossFadesFromTheOutgoingOneButAViewOfItDoesNot) {
    AddGame(7, "Data/Maps/Harbour/Subs/sub0/game1.xml");
    AddGame(6, "Data/Maps/Harbour/Subs/sub0/other.xml");
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CBaseGame* first = g_currentGame;

    // Game 6 has another scene: game 1 fades out while game 6 fades in.
    ASSERT_TRUE(game.StartGame(0, 6, false, false, false, false));
    EXPECT_EQ(g_fadingGame, first);
    EXPECT_EQ(g_gameFadeAlpha, 0.0f);
    Play(2);
    EXPECT_EQ(g_gameFadeAlpha, 255.0f) << "without alpha_translate the fade is instant";
    EXPECT_EQ(g_fadingGame, nullptr);

    // Game 1 again, then its view 7 (same scene, game 1 is its return game): no cross-fade.
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    auto& games = g_location.Location.front().Games;
    std::ranges::find_if(games, [](const TGame& g) { return g.n == 7; })->return_to_game_n = 1;
    ASSERT_TRUE(game.StartGame(0, 7, false, false, false, false));
    EXPECT_EQ(g_fadingGame, nullptr);
    EXPECT_EQ(g_gameFadeAlpha, 255.0f);
    EXPECT_EQ(g_handOverOldGame, nullptr);
    EXPECT_EQ(g_handOverNewGame, nullptr);
}

// Only a view of the outgoing game goes at once: a game with the same scene that is the new
// game's start, return or parent game, or whose return game is the new one. That the new
// game is the outgoing game's start game does not make it a view.
TEST_F(GameStartTest, OnlyAViewOfTheOutgoingGameSkipsTheCrossFade) {
    struct Case {
        const char* relation;
        bool newGameHolds;  // the new game's record names the outgoing one, else the reverse
        bool crossFades;
    };
    const Case cases[] = {
        {"the outgoing game is the new one's start game", true, false},
        {"the new game is the outgoing one's start game", false, true},
    };
    auto& games = g_location.Location.front().Games;
    const auto record = [&games](int n) -> TGame& { return *std::ranges::find(games, n, &TGame::n); };
    AddGame(7, "Data/Maps/Harbour/Subs/sub0/game1.xml");
    for (const Case& c : cases) {
        record(1).starting_default_game_n = c.newGameHolds ? -1 : 7;
        record(7).starting_default_game_n = c.newGameHolds ? 1 : -1;
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false)) << c.relation;
        ASSERT_TRUE(game.StartGame(0, 7, false, false, false, false)) << c.relation;
        EXPECT_EQ(g_fadingGame != nullptr, c.crossFades) << c.relation;
        Play(2);
    }
}

// A game entered afresh (nothing restored) lets the outgoing game go: its objects are released
// at once, it stays only as the picture of the cross-fade (the previous game) and is deleted
// when that ends; what was preloaded for the games it led to is dropped.
TEST_F(GameStartTest, AFreshStartReleasesTheOutgoingGameWhichGoesWithTheCrossFade) {
    AddGame(6, "Data/Maps/Harbour/Subs/sub0/other.xml");
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CBaseGame* quay = g_currentGame;
    ASSERT_EQ(ObjectsOf(quay), 6);
    game.PreloadNeighbourGames(true);
    ASSERT_FALSE(game.m_sceneCache.empty()) << "the quay's rooms were read ahead";

    ASSERT_TRUE(game.StartGame(0, 6, false, false, false, false));
    EXPECT_EQ(g_fadingGame, quay);
    EXPECT_EQ(g_previousGame, quay);
    EXPECT_EQ(ObjectsOf(quay), 0) << "the outgoing game's objects are released";
    EXPECT_TRUE(game.m_sceneCache.empty()) << "the preload of the quay's neighbours is dropped";
    EXPECT_TRUE(game.m_preloadedSprites.empty());

    // A start before the cross-fade has ended deletes the game that was fading: the previous
    // game goes with it and the new outgoing one takes its place.
    ASSERT_TRUE(game.StartGame(0, 1, false, false, false, false));
    EXPECT_NE(g_fadingGame, nullptr);
    EXPECT_EQ(g_previousGame, g_fadingGame);
    Play(2);
    EXPECT_EQ(g_fadingGame, nullptr);
    EXPECT_EQ(g_previousGame, nullptr);
    EXPECT_EQ(ObjectsOf(g_currentGame), 6);
}

// A match-3 board shows its mode buttons; the next game's start hides and disables them.
TEST_F(GameStartTest, AStartHidesTheMatch3ModeButtonsOfTheLastBoard) {
    std::vector<CBaseGui*> buttons;
    for (const char* name : {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"}) {
        CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name);
        if (button == nullptr) {
            button = g_guiManager.layers[kHiddenObjectLayer].Add(std::make_unique<CButton>());
            button->SetName(name);
        }
        buttons.push_back(button);
    }
    game.ShowMatch3ModeButtons(true);
    ASSERT_TRUE(buttons.front()->visible);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    for (const CBaseGui* button : buttons) {
        EXPECT_FALSE(button->visible) << button->GetName();
        EXPECT_FALSE(button->enable) << button->GetName();
    }
}

// A panel switch that the game left had asked for (its drawer held open a moment) is not
// carried into the next game.
TEST_F(GameStartTest, AStartForgetsThePanelSwitchTheLastGameAskedFor) {
    game.m_panelSwitchTimer = 1.0f;
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_LE(game.m_panelSwitchTimer, 0.0f);
}

// The quay's list found, the quay stays open; the pier's (reached by the walkway) found, the
// pier is won.
TEST_F(GameStartTest, AGameWhoseListIsFoundIsWonAndItsEndStagesFollowTheWait) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
    // The debug switch counts every listed object as found.
    g_debugFlags.f2 = true;
    Play(1);
    g_debugFlags.f2 = false;
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay) << "the quay stays open";
    EXPECT_FALSE(g_levelEndFlag);
    TakeTheWalkway();
    Play(3);
    ASSERT_EQ(g_currentGameNumber, 30) << "the pier follows the walkway's end";
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
    EXPECT_FALSE(g_levelEndFlag);
    g_debugFlags.f2 = true;
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowWon);
    EXPECT_TRUE(g_levelEndFlag) << "the level ends with the won game";
    EXPECT_FALSE(game.m_gameEndPending);
    // The sample waits no time at the end: the end stages run, and with none left the
    // completed game goes to its end dialogs.
    Play(1);
    g_debugFlags.f2 = false;
    EXPECT_TRUE(game.m_gameEndPending);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs);
}

// A game won in the frame in which it also asks for another sub-location is won: the request
// does not take the flow away from the win.
TEST_F(GameStartTest, AWinTakesThePrecedenceOverASubLocationAskedInTheSameFrame) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    Play(1);
    TakeTheWalkway();
    // Nothing to find: its first frame wins it.
    g_currentGame->m_pendingSubLocation = 1;
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowWon);
}

// The tutorial waits while the controller is between games: from the win until the next
// game is played.
TEST_F(GameStartTest, TheHintEngineFindsTheControllerBusyBetweenGames) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    Play(1);
    EXPECT_FALSE(g_hintHooks.controllerBusy()) << "the quay is played";
    TakeTheWalkway();
    EXPECT_FALSE(g_hintHooks.controllerBusy()) << "the walkway's end is played";
    // Nothing to find: its first frame wins it.
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowWon);
    EXPECT_TRUE(g_hintHooks.controllerBusy());
    Play(1);
    EXPECT_TRUE(g_hintHooks.controllerBusy()) << "the end dialogs";
    Play(1);
    ASSERT_EQ(g_currentSubLocationNumber, 1);
    EXPECT_FALSE(g_hintHooks.controllerBusy()) << "the pier's first game is played";
}

// The won game goes through its end dialogs to the level end: the sample's walkway's end
// ends its sub-location, which is stored completed, and the pier follows.
TEST_F(GameStartTest, AfterTheEndDialogsTheLastGameEndsItsSubLocation) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    TakeTheWalkway();
    Play(2);
    ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs);
    Play(1);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    const TLocationState& state = profile->progress.locationStates.at(0);
    EXPECT_EQ(state.enteredFlag2, 1) << "the sub-location is completed";
    EXPECT_EQ(state.enteredFlag, 1) << "and visited: its map entry is finished";
    EXPECT_TRUE(state.numberSet.contains(kWalkwaysEnd)) << "game 9 is among the finished games";
    EXPECT_FALSE(g_finishingGame);
    EXPECT_TRUE(g_locationStateReady);
    // The progress file says so too.
    CProfile reader = *profile;
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.locationStates.at(0).enteredFlag2, 1);
    // The pier follows with its first game; the screen has no global map to show before it.
    EXPECT_EQ(g_currentSubLocationNumber, 1);
    EXPECT_EQ(g_currentGameNumber, 30);
    EXPECT_TRUE(game.IsPlaying());
    EXPECT_FALSE(g_levelEndFlag) << "the next game starts a new level";
}

// The level's points reach the progress and the profile once, at the win; the level end and
// the capture that stores the finished game keep them, and so does the progress file.
TEST_F(GameStartTest, TheLevelsPointsAreCountedOnceAndKeptInTheProgressFile) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    TakeTheWalkway();
    g_scoreKeeper.score = 120;
    Play(3);
    ASSERT_EQ(g_currentSubLocationNumber, 1) << "the level ended and the pier follows";
    EXPECT_EQ(profile->progress.score, 120);
    EXPECT_EQ(profile->totalScore, 120);
    CProfile reader = *profile;
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.score, 120);
}

// The sample's lighthouse names its second game as its first's next: the first done, the
// second starts in the same sub-location; the second done, the lighthouse is completed and visited,
// and the progress file keeps it so.
TEST_F(GameStartTest, TheLighthousesSecondGameFollowsItsFirstAndThenItIsFinished) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(2, 140, true, false, true, false));
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->progress.endLevelFlag, 0) << "no game has led on to another yet";
    game.FinishGame();
    EXPECT_EQ(g_currentSubLocationNumber, 2);
    EXPECT_EQ(g_currentGameNumber, 141);
    ASSERT_NE(g_currentGameRecord, nullptr);
    EXPECT_EQ(g_currentGameRecord->n, 141);
    EXPECT_EQ(profile->progress.endLevelFlag, 1) << "the progress says a game was started";
    EXPECT_EQ(profile->progress.locationStates.at(2).enteredFlag, 0) << "not finished after the first";
    game.FinishGame();
    CProfile reader = *profile;
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    const TLocationState& state = reader.progress.locationStates.at(2);
    EXPECT_EQ(state.enteredFlag, 1);
    EXPECT_EQ(state.enteredFlag2, 1);
}

// What a state action of the find game asks is followed on the controller's next frame of
// play, and cleared: the quake starts, the notepad effect and a close with no window open do
// nothing more, and the next location's fade takes over the flow.
TEST_F(GameStartTest, TheFindGamesRequestsAreFollowedOnTheNextFrame) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    Play(1);
    g_currentGame->m_shakeSeconds = 2.0f;
    g_currentGame->m_notepadEffectRequested = true;
    g_currentGame->m_closeMiniWindowRequested = true;
    Play(1);
    EXPECT_TRUE(g_quakeActive);
    EXPECT_EQ(g_currentGame->m_shakeSeconds, 0.0f);
    EXPECT_FALSE(g_currentGame->m_notepadEffectRequested);
    EXPECT_FALSE(g_currentGame->m_closeMiniWindowRequested);
    EXPECT_FALSE(game.m_closeRequested) << "no window to close";
    g_currentGame->m_nextLocationRequested = true;
    Play(1);
    EXPECT_FALSE(g_currentGame->m_nextLocationRequested);
    EXPECT_EQ(g_transitionMode, kTransitionNextLocation);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowNextLocation);
    g_transitionMode = kTransitionNone;
    g_quakeActive = false;
}

// The finds of the last game of a sub-location join the profile's counters by type when the
// sub-location ends, and the progress file keeps them.
TEST_F(GameStartTest, TheLastGamesFindsAreCountedIntoTheProfile) {
    UseProfile(true);
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    profile->progress.counters = {{"rope", 2}, {"anchor", 1}};
    CFindObject* quay = g_currentGame;
    quay->m_foundCounts = {{"rope", 1}, {"bottle", 3}};
    game.FinishGame();
    ASSERT_EQ(g_currentSubLocationNumber, 1) << "the pier follows";
    EXPECT_EQ(profile->progress.endLevelFlag, 1) << "a game was started";
    const std::map<std::string, int32_t> counted = {{"anchor", 1}, {"bottle", 3}, {"rope", 3}};
    EXPECT_EQ(profile->progress.counters, counted);
    CProfile reader = *profile;
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.counters, counted);
}

// A game that returns to another ends as soon as it is won, and the return game starts.
TEST_F(GameStartTest, AGameWithAReturnGameEndsAtOnceAndStartsIt) {
    TGame& walkwaysEnd = WalkwaysEnd();
    walkwaysEnd.time_wait_end = 100.0f;
    walkwaysEnd.return_to_game_n = 2;
    AddGame(2, "Data/Maps/Harbour/Subs/sub0/other.xml");
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    TakeTheWalkway();
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowWon);
    Play(1);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs) << "no wait of 100 s";
    Play(1);
    EXPECT_EQ(g_currentGameNumber, 2);
    EXPECT_EQ(g_currentGameRecord->n, 2);
}

// A laboratory game ended shows the laboratory the first time, whether the player continued
// or cancelled the level result; the player's key says it was shown.
TEST_F(GameStartTest, ALaboratoryGameEndedEitherWayShowsTheLaboratoryOnce) {
    for (const bool withResult : {false, true}) {
        SCOPED_TRACE(withResult ? "continued" : "cancelled");
        UseProfile(true);
        g_location.Location.front().Games.front().in_lab = true;
        game.ReturnToMap();
        ASSERT_NE(g_currentGame, nullptr);
        CProfile* profile = g_profileManager.GetCurrentProfile();
        ASSERT_NE(profile, nullptr);
        profile->progress.extraKeys.clear();
        game.EndLevel(withResult);
        EXPECT_TRUE(profile->progress.extraKeys.contains("lab_tutorial_shown"));
        UseProfile(false);
    }
}

// The sample's hint button: a hint spends the charge, which runs up again over
// hint_charge_time; "fast_hint" keeps it full.
TEST_F(GameStartTest, AHintSpendsTheChargeWhichRunsUpAgainOrStaysFullWithFastHint) {
    UseProfile(true);
    g_gameParams.hint_charge_time = 1.0f;
    game.ReturnToMap();
    ASSERT_NE(game.m_hintButton, nullptr);
    Play(1);
    EXPECT_TRUE(game.IsHintCharged());
    EXPECT_TRUE(game.m_hintButton->enable);
    CHidingObjectsGame::OnHintButton(game.m_hintButton, &game);
    EXPECT_TRUE(g_hintHintClicked);
    EXPECT_EQ(g_hintTimer, 0.0f);
    EXPECT_FALSE(game.m_hintButton->enable);
    // Frames of 1/16 s: half the charge, then all of it.
    Play(8);
    EXPECT_FALSE(game.IsHintCharged());
    EXPECT_FALSE(game.m_hintButton->enable);
    Play(10);
    EXPECT_TRUE(game.IsHintCharged());
    EXPECT_EQ(g_hintTimer, 1.0f) << "held at the charge time";
    EXPECT_TRUE(game.m_hintButton->enable);

    g_switches.fastHint = true;
    CHidingObjectsGame::OnHintButton(game.m_hintButton, &game);
    Play(2);
    g_switches.fastHint = false;
    EXPECT_TRUE(game.IsHintCharged());
    EXPECT_TRUE(game.m_hintButton->enable);
}

// Showing the task spends the hint charge as a hint does: the button is ready again only once
// the charge has run up, not as soon as the movies end. With no task open it costs nothing.
TEST_F(GameStartTest, TheTaskShownSpendsTheHintCharge) {
    UseProfile(true);
    g_gameParams.hint_charge_time = 1.0f;
    game.ReturnToMap();
    ASSERT_NE(game.m_hintButton, nullptr);
    Play(1);
    ASSERT_TRUE(game.m_hintButton->enable);
    g_taskList = {};
    CHidingObjectsGame::OnTaskButton(nullptr, &game);
    EXPECT_TRUE(game.IsHintCharged()) << "no task to show";
    g_taskList.tasks = {{"boat", {"rope"}}};
    CHidingObjectsGame::OnTaskButton(nullptr, &game);
    EXPECT_EQ(g_hintTimer, 0.0f);
    // Frames of 1/16 s: half the charge, then all of it.
    Play(8);
    EXPECT_FALSE(game.IsHintCharged());
    EXPECT_FALSE(game.m_hintButton->enable);
    Play(10);
    EXPECT_TRUE(game.IsHintCharged());
    EXPECT_TRUE(game.m_hintButton->enable);
    g_taskList = {};
}

// A hint given, or the task shown, plays the charge movies of the difficulty the player has
// now, not of the one the location was loaded with.
TEST_F(GameStartTest, TheChargeMoviesFollowTheDifficultyChosenSinceTheLoad) {
    UseProfile(true);
    game.ReturnToMap();
    Play(1);
    g_gameParams.middle_level_hint_movie = "Data/Video/expert_hint.ogv";
    g_gameParams.middle_level_skip_movie = "Data/Video/expert_skip.ogv";
    struct Case {
        const char* button;
        void (*press)(CBaseGui*, CHidingObjectsGame*);
    };
    for (const Case& c : {Case{"hint", CHidingObjectsGame::OnHintButton}, Case{"task", CHidingObjectsGame::OnTaskButton}}) {
        SCOPED_TRACE(c.button);
        g_profileManager.GetCurrentProfile()->settings.playMode = 0;
        game.SetDifficultyMovies();
        g_profileManager.GetCurrentProfile()->settings.playMode = 1;
        g_taskList.tasks = {{"boat", {"rope"}}};
        c.press(game.m_hintButton, &game);
        EXPECT_EQ(game.m_hintMovieName, "Data/Video/expert_hint.ogv");
        EXPECT_EQ(game.m_skipMovieName, "Data/Video/expert_skip.ogv");
    }
    g_taskList = {};
}

// With nothing to hint anywhere the button shows nothing and the charge is kept.
TEST_F(GameStartTest, AHintWithNothingToPointAtKeepsItsCharge) {
    UseProfile(true);
    g_gameParams.hint_charge_time = 1.0f;
    game.ReturnToMap();
    ASSERT_NE(g_currentGame, nullptr);
    Play(1);
    for (const auto& [name, desc] : g_worldObjectManager.descByName) {
        for (TStateHidingObjDesc& state : desc->states) {
            state.no_hint = true;
        }
    }
    // A room not yet finished whose objects all stand at their last state still draws the hint
    // to its door: every room of the place is finished here, so nothing is left anywhere.
    TLocationState& finished = g_profileManager.GetCurrentProfile()->progress.locationStates[0];
    for (const TGame& room : g_currentSubLocation->Games) {
        finished.numberSet.insert(room.n);
    }
    CHidingObjectsGame::OnHintButton(game.m_hintButton, &game);
    EXPECT_TRUE(g_noHint);
    EXPECT_EQ(g_hintTimer, 1.0f);
    EXPECT_TRUE(game.m_hintButton->enable);
    EXPECT_TRUE(game.m_hintButton->visible);
}

// The sample's map names four nodes on its first page where the dialog's layout names five:
// the missing mask is left out and the map still opens. The controller answers the map's
// questions: the quay, where the player stands, is its current place; the boathouse, never
// entered, is not drawn. A pick of another place sends the game there on the next frames.
TEST_F(GameStartTest, TheMapDialogShowsWhereThePlayerStandsAndAPickJumpsToItsGame) {
    // The HUD file names the dialog's class, which the program registers at start-up.
    game.Shutdown();
    RegisterDialogClasses();
    AddSampleFile("Data/Gui/Hiding/map.xml");
    LoadHudLayer();
    Load();
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    Play(1);
    ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
    auto* map = dynamic_cast<CMapDialog*>(game.m_mapDialog);
    ASSERT_NE(map, nullptr);
    ASSERT_NE(game.m_mapResources, nullptr);
    ASSERT_EQ(game.m_notePad->pages.front().nodes.size(), 4u);
    auto* ok = dynamic_cast<CButton*>(map->FindChild("button_ok"));
    ASSERT_NE(ok, nullptr);
    // As a layout without pictures leaves it: no looks, no frame chosen.
    ok->ClearAnimations();
    ok->cur_frame = -1;
    g_hintMapOpened = false;
    game.FillMapDialog();
    EXPECT_TRUE(g_hintMapOpened);
    EXPECT_TRUE(map->visible);
    // The OK button shows the first look of the map's first page at once, even where its
    // layout gave it no picture (and so no frame), not only after the pointer was over it.
    EXPECT_EQ(ok->CurrentSprite(), game.m_mapResources->GetSprite("spt_locmap_ok"));
    ASSERT_EQ(map->map.pages.size(), 6u) << "the dialog holds its copy of the notepad";
    EXPECT_EQ(map->current_page, 1);
    EXPECT_TRUE(map->places[1].visited);
    EXPECT_FALSE(map->places[2].visited);
    map->Close(0);
    game.SubscribeGameSwitch();
    g_controllerHooks.jumpFromMap(2, 1.0f / 60.0f);
    // The jump runs behind the fade to black.
    for (int frame = 0; frame < 12 && g_currentGameNumber == 1; ++frame) {
        Play(1);
    }
    EXPECT_EQ(g_currentGameNumber, 2);
    ASSERT_NE(g_currentGameRecord, nullptr);
    EXPECT_EQ(g_currentGameRecord->n, 2);
}

// While the end dialogs wait, "MainImage" of "Get_Object" keeps its place on the dialog, frame
// after frame, rather than being moved by the dialog's position.
TEST_F(GameStartTest, TheReceivedObjectsPictureStaysPutWhileTheEndDialogsWait) {
    game.ReturnToMap();
    // This test's own dialog stands in for the sample's while it runs.
    CBaseGui* sample = g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object");
    if (sample != nullptr) {
        sample->SetName("sample_Get_Object");
    }
    CGuiLayer content;
    auto image = std::make_unique<CBaseGui>();
    image->SetName("MainImage");
    image->id = 1;
    image->pos = hgeVector(10.0f, 20.0f);
    CBaseGui* picture = content.Add(std::move(image));
    auto made = std::make_unique<CXDialog>();
    made->SetName("Get_Object");
    made->pos = hgeVector(100.0f, 50.0f);
    made->visible = true;
    made->child_layer = &content;
    CXDialog* dialog = made.get();
    g_guiManager.Layer(kHiddenObjectLayer)->Add(std::move(made));
    // A modal dialog keeps the end dialogs waiting.
    g_modalDialogs.push_back(dialog);
    game.m_flowState = CHidingObjectsGame::kFlowEndDialogs;
    Play(5);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs);
    EXPECT_EQ(picture->pos.x, 10.0f);
    EXPECT_EQ(picture->pos.y, 20.0f);
    std::erase(g_modalDialogs, dialog);
    dialog->visible = false;
    dialog->ForgetChildLayer();
    dialog->SetName("test_Get_Object");
    if (sample != nullptr) {
        sample->SetName("Get_Object");
    }
}

TEST_F(GameStartTest, TheNextTrackRepeatsASingleTrackAndAlternatesBetweenTwo) {
    TGame& quay = g_location.Location.front().Games.front();
    g_currentGameRecord = &quay;
    g_musicDelay = 0.0f;
    std::string next;
    quay.MusicArrayMandatory = {"sea"};
    ASSERT_TRUE(PickNextMusic(next));
    EXPECT_EQ(next, "sea");
    quay.MusicArrayMandatory = {"sea", "gulls"};
    for (const char* expected : {"gulls", "sea", "gulls"}) {
        ASSERT_TRUE(PickNextMusic(next));
        EXPECT_EQ(next, expected);
    }
    // While the music waits, after a cut scene stopped it, and without any list, there is no
    // next track.
    g_musicDelay = 1.0f;
    EXPECT_FALSE(PickNextMusic(next));
    g_musicDelay = 0.0f;
    g_locationMusicStopped = true;
    EXPECT_FALSE(PickNextMusic(next));
    g_locationMusicStopped = false;
    quay.MusicArrayMandatory.clear();
    g_location.MusicArray.clear();
    EXPECT_FALSE(PickNextMusic(next));
    g_currentGameRecord = nullptr;
}

// A game whose list holds the playing track keeps it; a closed location's track is not
// taken for playing in the next location, which starts it anew.
TEST_F(GameStartTest, AGameWhoseListHoldsThePlayingTrackKeepsIt) {
    // A started track makes the music wait before it may change again.
    const auto startsTrack = [this](std::vector<std::string> tracks) {
        g_location.Location.front().Games.front().MusicArrayMandatory = std::move(tracks);
        g_musicDelay = 0.0f;
        EXPECT_TRUE(game.StartGame(0, 1, false, false, true, false));
        return g_musicDelay > 0.0f;
    };
    EXPECT_TRUE(startsTrack({"gulls"}));
    EXPECT_FALSE(startsTrack({"sea", "gulls"})) << "the playing track goes on";
    EXPECT_TRUE(startsTrack({"storm"}));

    game.Shutdown();
    RegisterDialogClasses();
    LoadHudLayer();
    Load();
    EXPECT_TRUE(startsTrack({"storm"})) << "the next location starts its track anew";
}

// The lighthouse's gallery (game 141 of sub-location 2) has a help: it opens at the game's first
// start for each player and the play waits for it; the quay has none, and plays at once.
TEST_F(GameStartTest, AGamesHelpOpensAtItsFirstStartForEachPlayerAndHoldsThePlay) {
    UseProfile(true);
    CBaseGui* help = g_guiManager.FindGui(2, "help_dialog");
    ASSERT_NE(help, nullptr);
    ASSERT_TRUE(game.StartGame(0, 1, true, false, true, false));
    EXPECT_FALSE(help->visible) << "the quay has no help";
    EXPECT_TRUE(game.IsPlaying());
    ASSERT_TRUE(game.StartGame(2, 141, true, false, true, false));
    EXPECT_TRUE(help->visible) << "the gallery's help";
    EXPECT_FALSE(game.IsPlaying()) << "the play waits for the help";
    game.ResumeAfterHelp();
    EXPECT_TRUE(game.IsPlaying());
    help->SetVisible(false);
    ASSERT_TRUE(game.StartGame(2, 141, true, false, true, false));
    EXPECT_FALSE(help->visible) << "once per player";
    EXPECT_TRUE(game.IsPlaying());
}

// A game's wind replaces the last game's, a game without one has none, and leaving the
// screen takes it away from the scene background, with the background's picture, which the
// location's resources held.
TEST_F(GameStartTest, TheWindOfTheStartedGameBlowsUntilAnotherGameOrTheScreenGoes) {
    g_windDeclarations["lighthouse_leaves"] = TWindStruct{};
    ASSERT_TRUE(game.StartGame(2, 141, true, false, true, false));
    EXPECT_NE(g_sceneBackground.wind, nullptr);
    ASSERT_TRUE(game.StartGame(0, 1, true, false, true, false));
    EXPECT_EQ(g_sceneBackground.wind, nullptr);
    ASSERT_TRUE(game.StartGame(2, 141, true, false, true, false));
    ASSERT_NE(g_sceneBackground.sprite, nullptr);
    game.Shutdown();
    EXPECT_EQ(g_sceneBackground.wind, nullptr);
    EXPECT_EQ(g_sceneBackground.sprite, nullptr);
    g_windDeclarations.erase("lighthouse_leaves");
}

// The map button is dim and takes no press until the player has been given the map; a
// hidden button is not enabled behind the screen's back.
TEST_F(GameStartTest, TheMapButtonWaitsForTheGivenMap) {
    UseProfile(true);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    ASSERT_NE(game.m_gameMapButton, nullptr);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    Play(1);
    EXPECT_EQ(game.m_gameMapButton->GetAlpha(), 128);
    EXPECT_FALSE(game.m_gameMapButton->enable);
    profile->progress.gameMapEnabled = 1;
    game.m_gameMapButton->SetVisible(false);
    Play(1);
    EXPECT_EQ(game.m_gameMapButton->GetAlpha(), 255);
    EXPECT_FALSE(game.m_gameMapButton->enable) << "hidden";
    game.m_gameMapButton->SetVisible(true);
    Play(1);
    EXPECT_TRUE(game.m_gameMapButton->enable);
}

// A game taken back from its saved state has told its story: the conversation before its
// play shows at the first start only.
TEST_F(GameStartTest, ARestoredGameSkipsTheConversationBeforeItsPlay) {
    game.Shutdown();
    RegisterDialogClasses();
    LoadHudLayer();
    Load();
    UseProfile(true);
    Files()["Data/Dialogs/talk.xml"] = R"(<Talk><Dialogs><Dialog><Conversations><Conversation>
        <speech>AB</speech><type>0</type><time>1</time></Conversation></Conversations></Dialog></Dialogs></Talk>)";
    TGame& quay = g_location.Location.front().Games.front();
    quay.dialog_before = "Data/Dialogs/talk.xml";
    quay.game_behavior = {"dialog_before", "game"};
    CBaseGui* conversation = g_guiManager.FindGui(2, "dialog_dialogs");
    ASSERT_NE(conversation, nullptr);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_TRUE(conversation->visible) << "told at the first start";
    conversation->FireGuiEvent(kGuiDialogOk);
    conversation->SetVisible(false);
    game.StoreCurrentGame(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_FALSE(conversation->visible) << "not told again";
    EXPECT_TRUE(game.IsPlaying());
}

// A cut scene that stops the music starts the current game's background sounds, which a
// dialog silencing the scene had stopped.
TEST_F(GameStartTest, ACutSceneThatStopsTheMusicStartsTheScenesOwnSounds) {
    game.Shutdown();
    RegisterDialogClasses();
    LoadHudLayer();
    Load();
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    auto* cutScene = dynamic_cast<CDialogsDialog*>(g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs_obj"));
    ASSERT_NE(cutScene, nullptr);
    g_currentGame->StopBackSounds();
    cutScene->ResetConversation(1);
    cutScene->SetConversationFile("undeclared_cut_scene");
    cutScene->stopMusic = true;
    cutScene->keepMusic = true;
    cutScene->Show();
    Play(1);
    EXPECT_FALSE(g_currentGame->m_backSoundsStopped);
    cutScene->Close(0);
    Play(1);
}

// The charge that completes as its movie ends plays the hint button's own video again. The
// task shown spends the charge as a hint does, whatever the room has to point at.
TEST_F(GameStartTest, TheChargeEndingWithItsMovieRestartsTheButtonsVideo) {
    g_videoManager = os::DescribeModule<GetVideoDescriptionFunc>(os::LoadModule(KELMORA_VIDEO_MODULE), nullptr);
    ASSERT_NE(g_videoManager, nullptr);
    g_videoManager->SetDevice(g_hge->Gfx_GetDevice());
    struct Videos {
        CHidingObjectsGame& game;
        ~Videos() {
            for (CTheoraObject* video : {&game.m_hintButton->video, &game.m_hintChargeMovie, &game.m_hintChargeMovie2}) {
                video->Stop(true);
            }
            g_videoManager = nullptr;
            g_taskList = {};
        }
    } const stopped{game};
    const video_test::TempFolder folder;
    tools::TheoraClipRecipe recipe;
    recipe.width = 32;
    recipe.height = 32;
    recipe.frames = 4;
    const auto grey = [](int, int, int) { return 0x808080u; };
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    g_gameParams.easy_level_hint_movie = video_test::WriteClip(folder, "charge.ogv", recipe, grey);
    g_gameParams.hint_charge_time = 0.05f;
    CTheoraObject& buttonVideo = game.m_hintButton->video;
    ASSERT_TRUE(buttonVideo.Open(video_test::WriteClip(folder, "button.ogv", recipe, grey)));
    buttonVideo.Play();
    for (int step = 0; step < 20 && buttonVideo.IsPlaying(); ++step) {
        buttonVideo.Update(0.1f);
    }
    ASSERT_FALSE(buttonVideo.IsPlaying()) << "the button's video has ended";
    g_taskList.tasks = {{"boat", {"rope"}}};
    CHidingObjectsGame::OnTaskButton(game.m_hintButton, &game);
    ASSERT_TRUE(game.m_hintChargeMovie.IsPlaying());
    for (int frame = 0; frame < 40 && game.m_hintChargeMovie.IsPlaying(); ++frame) {
        Play(1);
    }
    EXPECT_FALSE(game.m_hintChargeMovie.IsPlaying());
    EXPECT_TRUE(buttonVideo.IsPlaying()) << "restarted as the charge completed";
}

}  // namespace
