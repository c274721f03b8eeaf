// Switching games on the sample harbour: the player buttons and the fade that carries the
// switch, a requested sub-location and a door asking for one, a sub-game played as the location's game going
// back to its return game, the fade back to the menu, the road from the quay to the pier, and the neighbours'
// sprites taken ahead one game per frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/global_map_locations.h"
#include "dialogs/global_map_rules.h"
#include "dialogs/globals.h"
#include "game/game_base_hooks.h"
#include "game/sprite_cache.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "location_fixture.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"

namespace {

class GameSwitchTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        LoadWithHooks();
        ASSERT_TRUE(game.IsLoaded());
        game.SubscribeGameSwitch();
    }
    void TearDown() override {
        UseProfile(false);
        ControllerTest::TearDown();
        g_gameParams = savedParams_;
        g_sceneManager.requestedKind = 0;
        g_sceneManager.state = CSceneManager::kRunning;
    }

    void Play(int frames) {
        Frames(frames, [this](float dt) { game.Update(dt); });
    }

    // A second quay game under another number.
    static TGame& AddQuayGame(int n) {
        TGame& copy =
            g_location.Location.front().Games.emplace_back(g_location.Location.front().Games.front());
        copy.n = n;
        copy.liveGame = nullptr;
        return copy;
    }

    static TGame* Game(int subLocation, int n) {
        const TSubLocation* sub = g_location.FindSubLocation(subLocation);
        return sub != nullptr ? FindGameDesc(const_cast<TSubLocation*>(sub)->Games, n) : nullptr;
    }

private:
    TGameParams savedParams_ = g_gameParams;
};

constexpr uint32_t kForgottenSprite = 0x5EED;

// The second player's button switches to that player's game behind a fade to black; the
// button of the player already playing does nothing.
TEST_F(GameSwitchTest, ThePlayerButtonSwitchesToThatPlayersGameBehindTheFade) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    AddQuayGame(5);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    profile->progress.player2Game = 5;
    CHidingObjectsGame::OnPlayer1Button(nullptr, &game);
    EXPECT_EQ(game.m_pendingGame, -1) << "player 1 plays already";

    CHidingObjectsGame::OnPlayer2Button(nullptr, &game);
    EXPECT_EQ(profile->progress.currentPlayer, 1);
    EXPECT_EQ(game.m_pendingGame, 5);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowSwitchGame);

    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    game.BeginGameSwitch(false);
    EXPECT_EQ(g_transitionMode, kTransitionSwitchAfterFade);
    EXPECT_EQ(g_currentGameNumber, 1) << "the switch waits for black";
    Play(40);
    EXPECT_EQ(g_currentGameNumber, 5);
    EXPECT_EQ(g_currentGameRecord, Game(0, 5));
    EXPECT_EQ(game.m_pendingGame, -1);
    EXPECT_TRUE(profile->progress.locationStates.at(0).gameStateTexts.contains(1)) << "the quay was stored";
}

// A switch to the game being played, or to one the sub-location lacks, keeps the game.
TEST_F(GameSwitchTest, ASwitchToNoOtherGameKeepsTheGame) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CFindObject* quay = g_currentGame;
    for (const int pending : {1, 999}) {
        SCOPED_TRACE(pending);
        game.m_pendingGame = pending;
        game.BeginGameSwitchNow();
        EXPECT_EQ(g_currentGame, quay);
        EXPECT_EQ(game.m_pendingGame, -1);
    }
}

TEST_F(GameSwitchTest, ARequestedSubLocationStartsWithTheGameStoredForIt) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    TLocationState pier;
    pier.subLocationNumber = 1;
    pier.storedNumber = 30;
    g_profileManager.GetCurrentProfile()->progress.locationStates[1] = pier;
    game.m_pendingSubLocation = 1;
    game.EnterPendingSubLocation();
    EXPECT_EQ(g_currentSubLocationNumber, 1);
    EXPECT_EQ(g_currentGameNumber, 30);
}

// A door's request for another sub-location is followed on the next frame while the map's
// rules keep that sub-location open, and dropped while they keep it closed.
TEST_F(GameSwitchTest, ADoorEntersItsSubLocationOnlyWhileTheMapKeepsItOpen) {
    UseProfile(true);
    TLocationState pier;
    pier.subLocationNumber = 1;
    pier.storedNumber = 30;
    for (const bool open : {false, true}) {
        SCOPED_TRACE(open);
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        g_mapRules.clear();
        if (!open) {
            g_mapRules[1][kRuleSubLocationDone] = {{"0", ""}};
        }
        g_profileManager.GetCurrentProfile()->progress.locationStates[1] = pier;
        game.m_flowState = CHidingObjectsGame::kFlowPlay;
        g_currentGame->m_pendingSubLocation = 1;
        Play(2);
        EXPECT_EQ(g_currentSubLocationNumber, open ? 1 : 0);
        EXPECT_EQ(g_currentGameNumber, open ? 30 : 1);
        EXPECT_EQ(game.m_pendingSubLocation, -1);
        EXPECT_NE(game.m_flowState, CHidingObjectsGame::kFlowEnterSubLocation);
    }
    g_mapRules.clear();
}

// A sub-game played full screen goes back to the game it returns to, at once.
TEST_F(GameSwitchTest, AFinishedSubGameGoesBackToItsReturnGame) {
    UseProfile(true);
    TGame& words = g_location.Location.front().Games.emplace_back(*Game(0, 2));
    words.n = 14;
    words.sub_game = true;
    words.return_to_game_n = 1;
    words.liveGame = nullptr;
    ASSERT_TRUE(game.StartGame(0, 14, false, false, true, false));
    game.m_pendingGame = -1;
    game.BeginGameSwitchNow();
    ASSERT_NE(g_currentGameRecord, nullptr);
    EXPECT_EQ(g_currentGameRecord->n, 1);
    EXPECT_EQ(g_transitionMode, kTransitionNone);
    EXPECT_FALSE(g_switchingGame);
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.locationStates.at(0).isSubGame, 0);
}

// A sub-game with a scene of its own keeps its state under its own number: finished, it hands
// the quay it returns to the quay's own stored scene, not the sub-game's.
TEST_F(GameSwitchTest, AFinishedSubGameWithASceneOfItsOwnLeavesItsReturnGameItsOwnScene) {
    UseProfile(true);
    TGame& boathouse = g_location.Location.front().Games.emplace_back(*Game(0, 2));
    boathouse.n = 14;
    boathouse.sub_game = true;
    boathouse.return_to_game_n = 1;
    boathouse.liveGame = nullptr;
    const auto texts = [] {
        return g_profileManager.GetCurrentProfile()->progress.locationStates.at(0).gameStateTexts;
    };
    const auto holdsTheQuaysChest = [](const std::string& scene) {
        return scene.find("<name>chest</name>") != std::string::npos;
    };
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    ASSERT_TRUE(texts().contains(1)) << "the quay is stored as it starts";
    ASSERT_TRUE(holdsTheQuaysChest(texts().at(1)));
    ASSERT_TRUE(game.StartGame(0, 14, false, false, true, false));
    game.FinishGame();
    EXPECT_EQ(g_currentGameNumber, 1);
    EXPECT_TRUE(holdsTheQuaysChest(texts().at(1)));
    ASSERT_TRUE(texts().contains(14));
    EXPECT_FALSE(holdsTheQuaysChest(texts().at(14)));
}

// A game entered anew takes its player's play time back from the location's store, which
// every start writes.
TEST_F(GameSwitchTest, AFreshStartTakesThePlayersTimeFromTheLocationsStore) {
    UseProfile(true);
    TPlayerBlockDesc& block = g_location.Players_Desc_Blocks.front();
    block.game_time = 7;
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    EXPECT_EQ(g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).header2, 7);
    block.game_time = 99;
    ASSERT_TRUE(game.StartGame(0, 1, true, false, true, false));
    EXPECT_EQ(block.game_time, 7);
}

// "button_menu": the screen goes black, then the main menu is asked for.
TEST_F(GameSwitchTest, BackToTheMenuAsksForTheMenuOnceTheScreenIsBlack) {
    game.OnBackToMenu();
    EXPECT_EQ(g_screenFadeAlpha, 255.0f);
    EXPECT_EQ(g_sceneManager.requestedKind, 0);
    Play(80);
    EXPECT_EQ(g_sceneManager.requestedKind, 1);
}

// A map entry pressed closes the map as a cancel, which opens the game's menu before any game
// has started: "Resume" runs the map stage again instead of leaving a black screen. Without a
// map dialog the stage enters the stored game as if the map had been confirmed.
TEST_F(GameSwitchTest, ResumingTheMenuBeforeAnyGameRunsTheMapStageAgain) {
    // Without the map dialog, whatever dialog classes the program has registered.
    if (CBaseGui* map = g_guiManager.FindGui(kHiddenObjectLayer, "global_map_dialog")) {
        map->SetName("sample_global_map_dialog");
    }
    ASSERT_EQ(g_currentGame, nullptr);
    game.ResumeFromMenu();
    ASSERT_NE(g_currentGame, nullptr);
    const CBaseGame* playing = g_currentGame;
    game.ResumeFromMenu();
    EXPECT_EQ(g_currentGame, playing) << "during play the game goes on";
}

// The fade back to the map: once the screen is black the game is left and the map stage runs;
// this screen has no map dialog, so the stage goes straight on to the game's.
TEST_F(GameSwitchTest, TheFadeBackToTheMapLeavesTheGameOnceTheScreenIsBlack) {
    // Without the map dialog, whatever dialog classes the program has registered.
    if (CBaseGui* map = g_guiManager.FindGui(kHiddenObjectLayer, "global_map_dialog")) {
        map->SetName("sample_global_map_dialog");
    }
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    // A mark only the game being left carries: the next game may take its address again.
    constexpr int kMark = -4711;
    g_currentGame->m_money = kMark;
    g_transitionMode = kTransitionReturnToMap;
    game.m_fader.Start(false, false, false);
    EXPECT_EQ(g_currentGame->m_money, kMark) << "the game stays until black";
    Play(80);
    EXPECT_EQ(g_transitionMode, kTransitionNone);
    ASSERT_NE(g_currentGame, nullptr);
    EXPECT_NE(g_currentGame->m_money, kMark);
    EXPECT_EQ(game.m_currentStage, kStageGame);
}

// In free play the map stage opens the chooser of the levels reached, filled from the
// location list's global map; without the chooser the stored game starts as before.
TEST_F(GameSwitchTest, InFreePlayTheMapStageOpensTheChooserOfTheLevelsReached) {
    // The sample's screen has its chooser; this test brings its own after a screen without.
    CGuiLayer* layer = g_guiManager.Layer(kHiddenObjectLayer);
    const CBaseGui* sample = g_guiManager.FindGui(kHiddenObjectLayer, "global_map_dialog_locations");
    std::erase_if(layer->controls, [&](const std::unique_ptr<CBaseGui>& control) { return control.get() == sample; });
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    g_freePlay = true;
    game.ReturnToMap();
    EXPECT_EQ(g_currentGameNumber, 1) << "no chooser: the game starts again";

    auto made = std::make_unique<CGlobalMapLocations>();
    made->SetName("global_map_dialog_locations");
    made->visible = false;
    made->enable = false;
    CGlobalMapLocations* chooser = made.get();
    layer->Add(std::move(made));
    game.ReturnToMap();
    g_freePlay = false;
    EXPECT_TRUE(chooser->visible);
    EXPECT_EQ(g_currentGame, nullptr) << "the player chooses first";
    std::erase(g_modalDialogs, static_cast<CXDialog*>(chooser));
}

// A fast teleport's zoom: the quay's picture waits at its own size while the zoom amount
// climbs toward it (it never shrinks below the screen), then grows to 1.6 times about the
// clicked point; the camera stays; once the zoom has arrived the teleport's game follows.
TEST_F(GameSwitchTest, AFastTeleportZoomsTowardTheClickedPointThenSwitches) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CFindObject* quay = g_currentGame;
    const hgeVector click(200.0f, 420.0f);
    quay->m_scaleCentre = click;
    game.m_pendingGame = 2;
    game.m_teleportZoom = 100.0f;
    game.m_flowState = CHidingObjectsGame::kFlowTeleportZoom;
    int frames = 0;
    int held = 0;
    float smallest = quay->m_scale;
    while (game.m_flowState == CHidingObjectsGame::kFlowTeleportZoom && frames < 300) {
        Play(1);
        ++frames;
        smallest = std::min(smallest, quay->m_scale);
        held += quay->m_scale == 1.0f ? 1 : 0;
    }
    EXPECT_GT(held, 1) << "the picture waits while the amount climbs to its size";
    EXPECT_GT(frames, held + 1) << "then it grows over frames";
    EXPECT_FLOAT_EQ(smallest, 1.0f);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowSwitchGame);
    EXPECT_FLOAT_EQ(quay->m_scale, 1.6f);
    EXPECT_EQ(quay->m_scaleCentre, click);
    EXPECT_FLOAT_EQ(g_camera.offsetX, 0.0f);
    EXPECT_FLOAT_EQ(g_camera.offsetY, 0.0f);
    // The switch runs behind the fade to black.
    Play(1);
    EXPECT_EQ(g_transitionMode, kTransitionSwitchAfterFade);
    for (int frame = 0; frame < 12 && g_currentGameNumber == 1; ++frame) {
        Play(1);
    }
    EXPECT_EQ(g_currentGameNumber, 2);
}

// The quay done, the pier's first game starts; it shows the global map before its play, and
// the map's OK enters the pier's stored game. Each pier game leads to the next.
TEST_F(GameSwitchTest, TheQuayDoneLeadsThroughTheMapToThePiersGames) {
    game.Shutdown();
    RegisterDialogClasses();
    LoadHudLayer();
    Load();
    UseProfile(true);
    game.SubscribeGameSwitch();
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    ASSERT_EQ(g_currentSubLocationNumber, 0);
    game.FinishGame();
    EXPECT_EQ(g_currentSubLocationNumber, 1);
    EXPECT_EQ(g_currentGameNumber, 30);
    EXPECT_EQ(game.m_currentStage, kStageGlobalMap) << "the map shows before the pier's play";
    CProfile* profile = g_profileManager.GetCurrentProfile();
    EXPECT_EQ(profile->progress.locationStates.at(0).enteredFlag2, 1) << "the quay is completed";

    game.OnMapClosed();
    EXPECT_EQ(g_currentSubLocationNumber, 1);
    EXPECT_EQ(g_currentGameNumber, 30);
    EXPECT_TRUE(game.IsPlaying());
    for (const int next : {20, 21}) {
        game.FinishGame();
        EXPECT_EQ(g_currentGameNumber, next);
    }
}

// Without the global map the map's OK enters the level last started; with none recorded (-1)
// no sub-location is started and the stages go on.
TEST_F(GameSwitchTest, AMapOkWithNoLevelRecordedGoesOnWithTheStages) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    g_gameParams.global_map = false;
    g_profileManager.GetCurrentProfile()->progress.currentLevel = -1;
    game.m_stages = {kStageDialogAfterGlobal};
    game.OnMapClosed();
    EXPECT_EQ(g_currentSubLocationNumber, 0);
    EXPECT_EQ(g_currentGameNumber, 1);
    EXPECT_TRUE(game.m_revealOnNextMap) << "the next stage ran";
    EXPECT_TRUE(game.m_stages.empty());
}

// Starting the quay takes none of its neighbours' sprites at once: each frame takes one
// neighbour's (here the chest's inside and the mini-games), and the quay's own frame goes on
// meanwhile. Leaving gives every reference back.
TEST_F(GameSwitchTest, TheNeighboursAreTakenOneGamePerFrameAndGivenBack) {
    const auto cachedBefore = g_spriteCache.sprites;
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    const auto waiting = game.m_preloadGameNumbers;
    EXPECT_TRUE(waiting.contains(10)) << "the chest opens its inside";
    EXPECT_TRUE(waiting.contains(13)) << "the logbook opens the word search";
    EXPECT_FALSE(waiting.contains(1));
    EXPECT_TRUE(game.m_sceneCache.empty()) << "nothing is read while the game starts";
    // The controller's frame takes the first; each further step takes one more.
    Play(1);
    EXPECT_EQ(game.m_preloadGameNumbers.size(), waiting.size() - 1);
    int steps = 1;
    while (!game.m_preloadGameNumbers.empty() && steps < 20) {
        game.PreloadNeighbourGames(false);
        ++steps;
    }
    EXPECT_EQ(steps, static_cast<int>(waiting.size()));
    // Only rooms are read: the mini-games' files are their own descriptions.
    EXPECT_TRUE(game.m_sceneCache.contains(10));
    EXPECT_FALSE(game.m_sceneCache.contains(13));

    // In the boathouse the quay's list of neighbours goes; its own follows.
    ASSERT_TRUE(game.StartGame(0, 2, false, false, true, false));
    EXPECT_FALSE(game.m_preloadGameNumbers.contains(2));
    for (const auto& [key, entry] : game.m_preloadedSprites) {
        EXPECT_NE(entry.game, 2);
    }
    game.DropPreload();
    EXPECT_TRUE(game.m_preloadedSprites.empty());
    EXPECT_TRUE(game.m_preloadGameNumbers.empty());
    game.Shutdown();
    for (const auto& [key, entry] : g_spriteCache.sprites) {
        const auto before = cachedBefore.find(key);
        EXPECT_TRUE(before != cachedBefore.end() && before->second.refs == entry.refs) << std::hex << key;
    }
}

// A sub-game neighbour is made ahead from its type, but only for a player who has played in
// the sub-location; the game is kept while it holds what it loaded, until the next start.
TEST_F(GameSwitchTest, ASubGameNeighbourIsMadeAheadAndKeptUntilTheNextStart) {
    static std::vector<int> madeAhead;
    madeAhead.clear();
    const int wordSearchType = Game(0, 13)->game_type;
    RegisterGameClass(wordSearchType, MakeGame<CFindObject>);
    RegisterGamePreloader([](CBaseGame*, TGame* record) {
        madeAhead.push_back(record->n);
        return true;
    });
    for (const bool played : {false, true}) {
        SCOPED_TRACE(played);
        UseProfile(played);
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        game.PreloadNeighbourGames(true);
        EXPECT_EQ(std::ranges::count(madeAhead, 13), played ? 1 : 0) << "the logbook's word search";
        EXPECT_EQ(game.m_preloadedGames.size(), madeAhead.size());
        ASSERT_TRUE(game.StartGame(0, 2, false, false, true, false));
        EXPECT_TRUE(game.m_preloadedGames.empty());
        madeAhead.clear();
    }
    RegisterGamePreloader(nullptr);
    RegisterGameClass(wordSearchType, nullptr);
}

// Leaving the location frees every sprite still cached, also a reference that was never given
// back: the pictures came from the location's resources, which go with it.
TEST_F(GameSwitchTest, LeavingTheLocationFreesEverySpriteStillCached) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    {
        // A sprite without picture, held twice and never given back.
        std::lock_guard lock(g_spriteCacheLock);
        g_spriteCache.sprites[kForgottenSprite] = {new hgeSprite(nullptr, 0.0f, 0.0f, 1.0f, 1.0f), 2};
    }
    game.Shutdown();
    EXPECT_TRUE(g_spriteCache.sprites.empty());
}

}  // namespace
