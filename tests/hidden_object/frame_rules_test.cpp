// The controller's frame on the sample harbour around play: the laboratory button, the strip
// under a tutorial card, the fade of a map closed with cancel, what the tutorial is told, the
// way a teleport switches games, and the game made ahead when the map enters a sub-location.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "game/controller_hooks.h"
#include "game/flight.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/task_list.h"
#include "hidden_object/hud/inventory_panel.h"
#include "location_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/particle_manager.h"

namespace {

class FrameRulesTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The HUD file names the dialogs' classes, which the program registers at start-up.
        RegisterDialogClasses();
        LoadHudLayer();
        LoadWithHooks();
        ASSERT_TRUE(game.IsLoaded());
        game.SubscribeGameSwitch();
    }
    void TearDown() override {
        UseProfile(false);
        ControllerTest::TearDown();
        g_controllerHooks = savedController_;
        g_gameParams = savedParams_;
        g_hintFirstHiddenAccept = false;
        g_hintStartedGame = -1;
    }
    void Play(int frames) {
        Frames(frames, [this](float dt) { game.Update(dt); });
    }
    static TGame* Game(int n) { return FindGameDesc(g_location.Location.front().Games, n); }
    // Declares the one-shot effect `name` with a single square emitter of the given seconds
    // and particle life, and loads the declarations.
    void DeclareEffect(const std::string& name, const std::string& seconds, const std::string& life) {
        Files()["t/" + name + "_fx.xml"] = "<magic_particles><array><particle><name>" + name + "</name><dir>t/" +
                                           name + ".ptc</dir><loop>0</loop></particle></array></magic_particles>";
        Files()["t/" + name + ".ptc"] = "magic_particles 1\nfolder t { emitter e { image square 8 duration " +
                                        seconds + " rate 100 life " + life + " " + life +
                                        " speed 0 0 size 8 8 } }";
        g_particleManager.Init();
        g_particleManager.LoadDeclarations(("t/" + name + "_fx.xml").c_str());
    }

private:
    ControllerHooks savedController_ = g_controllerHooks;
    TGameParams savedParams_ = g_gameParams;
};

// The laboratory's button takes no press while a tutorial bubble speaks, nor in a game that
// keeps the laboratory shut.
TEST_F(FrameRulesTest, TheLaboratoryButtonWaitsForTheTutorialAndAGameThatForbidsIt) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CBaseGui* button = HudChild("ButtonMap");
    CBaseGui* bubble = HudControl("hint_splash");
    ASSERT_NE(button, nullptr);
    ASSERT_NE(bubble, nullptr);
    struct Case {
        const char* label;
        bool bubbleShown;
        bool forbidden;
        bool enabled;
    };
    for (const Case c : {Case{"free", false, false, true}, Case{"a bubble speaks", true, false, false},
                         Case{"the game forbids it", false, true, false}}) {
        SCOPED_TRACE(c.label);
        bubble->visible = c.bubbleShown;
        g_currentGameRecord->disable_lab = c.forbidden;
        Play(1);
        EXPECT_EQ(button->enable, c.enabled);
    }
    bubble->visible = false;
}

// The notebook's sparkle, a short effect, plays out frame by frame, but waits while a
// conversation holds the screen.
TEST_F(FrameRulesTest, TheNotebookSparkleWaitsWhileAConversationHoldsTheScreen) {
    DeclareEffect("Notebook", "0.5", "0.2");
    CBaseGui* conversation = HudControl("dialog_dialogs");
    ASSERT_NE(conversation, nullptr);
    for (const bool talking : {true, false}) {
        SCOPED_TRACE(talking);
        conversation->visible = talking;
        game.m_notebookEmitter = g_particleManager.CreateEmitter("Notebook", nullptr, nullptr);
        ASSERT_NE(game.m_notebookEmitter, -1);
        g_particleManager.Start(game.m_notebookEmitter);
        Play(40);
        EXPECT_EQ(g_particleManager.IsPlaying(game.m_notebookEmitter), talking);
        g_particleManager.ReleaseEmitter(game.m_notebookEmitter);
    }
    conversation->visible = false;
    g_particleManager.Shutdown();
}

// A tutorial card is modal, so the HUD under it stands still; the strip still moves on: the
// hint shown on two of its items runs out.
TEST_F(FrameRulesTest, TheStripMovesOnUnderATutorialCard) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control);
    CBaseGui* card = HudControl("tutorial_hint_splash");
    ASSERT_NE(strip, nullptr);
    ASSERT_NE(card, nullptr);
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown);
        card->visible = shown;
        strip->hint_index = {0, 1};
        strip->hint_time = 0.01f;
        Play(1);
        EXPECT_EQ(strip->hint_index[0], shown ? -1 : 0);
    }
    card->visible = false;
}

// The map closed with cancel fades to black through the screen's fader, which clears again
// once the map has gone.
TEST_F(FrameRulesTest, AMapClosedWithCancelFadesTheScreenAndItClearsAgain) {
    auto* map = dynamic_cast<CGlobalMapHidingDialog*>(HudControl("global_map_dialog"));
    ASSERT_NE(map, nullptr);
    map->visible = true;
    map->closed_with_cancel = true;
    map->Start(false, true, false);
    float highest = 0.0f;
    for (int frame = 0; frame < 12; ++frame) {
        map->CBlackBlender::Update(kDt);
        Play(1);
        EXPECT_FLOAT_EQ(game.m_fader.GetAlpha(), map->CBlackBlender::GetAlpha());
        highest = std::max(highest, game.m_fader.GetAlpha());
    }
    EXPECT_GT(highest, 0.0f);
    map->visible = false;
    Play(120);
    EXPECT_FLOAT_EQ(game.m_fader.GetAlpha(), 0.0f) << "the screen shows again";
    map->closed_with_cancel = false;
}

// On the map of a later sub-location its game already waits behind the map for the OK. A place
// pressed there closes the map as a cancel and pauses: Resume brings the map back, or the
// waiting game would never start. A pause during play only closes the menu.
TEST_F(FrameRulesTest, ResumeAfterTheMapsCancelBringsTheMapBackOverAWaitingGame) {
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    CBaseGui* map = HudControl("global_map_dialog");
    ASSERT_NE(map, nullptr);
    game.ResumeFromMenu();
    EXPECT_FALSE(map->visible) << "a pause during play";
    CHidingObjectsGame::OnGlobalMapCancel(map, &game);
    game.ResumeFromMenu();
    EXPECT_TRUE(map->visible) << "the map back after its cancel";
    map->visible = false;
}

// Once per player, when the sub-location's record holds the tutorial's first step, the
// tutorial is told that the first hidden object was accepted.
TEST_F(FrameRulesTest, TheFirstHiddenAcceptIsToldOncePerPlayer) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    TProfileProgress& progress = g_profileManager.GetCurrentProfile()->progress;
    TLocationState* state = progress.FindLocationState(0);
    ASSERT_NE(state, nullptr);
    struct Case {
        int step;
        bool told;
    };
    for (const Case c : {Case{0, false}, Case{1, true}, Case{1, false}}) {
        SCOPED_TRACE(c.step);
        state->gameValue = c.step;
        g_hintFirstHiddenAccept = false;
        Play(1);
        EXPECT_EQ(g_hintFirstHiddenAccept, c.told);
    }
}

// The tutorial hears of every started game; from the map, the entered game is made ahead of
// its own start.
TEST_F(FrameRulesTest, AStartedGameIsToldToTheTutorialAndTheMapMakesItAhead) {
    static std::vector<int> madeAhead;
    madeAhead.clear();
    RegisterGamePreloader([](CBaseGame*, TGame* record) {
        madeAhead.push_back(record->n);
        return true;
    });
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 2, false, false, true, false));
    EXPECT_EQ(g_hintStartedGame, 2);
    EXPECT_EQ(std::ranges::count(madeAhead, 2), 0) << "not from the map";
    g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex).header1 = 0;
    game.OnMapClosed();
    EXPECT_EQ(g_currentGameNumber, 2) << "the sub-location's stored game";
    EXPECT_EQ(std::ranges::count(madeAhead, 2), 1);
    RegisterGamePreloader(nullptr);
}

// A door's or a player's game follows behind the fade to black; a sub-game the game has seen
// finished is not entered again, and the game that stays is drawn at its own size again
// after a door's zoom.
TEST_F(FrameRulesTest, ATeleportSwitchesBehindTheFadeUnlessItsGameIsFinished) {
    UseProfile(true);
    for (const bool finished : {true, false}) {
        SCOPED_TRACE(finished);
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        game.m_flowState = CHidingObjectsGame::kFlowPlay;
        Game(1)->numberSet.clear();
        if (finished) {
            Game(1)->numberSet.insert(2);
        }
        game.m_pendingGame = 2;
        game.m_flowState = CHidingObjectsGame::kFlowSwitchGame;
        g_currentGame->m_scale = 1.6f;
        Play(2);
        EXPECT_EQ(g_currentGameNumber, 1);
        if (finished) {
            EXPECT_FLOAT_EQ(g_currentGame->m_scale, 1.0f);
        }
        EXPECT_EQ(g_transitionMode, finished ? 0 : kTransitionSwitchAfterFade);
        for (int frame = 0; frame < 12 && g_currentGameNumber == 1; ++frame) {
            Play(1);
        }
        EXPECT_EQ(g_currentGameNumber, finished ? 1 : 2);
        EXPECT_EQ(game.m_pendingGame, -1);
    }
}


// The developer keys' requests reach the screen's frame, each taken once: F7 completes the
// first open task's first step, M fills the location map again, F8 shakes the screen.
TEST_F(FrameRulesTest, TheDeveloperKeysRequestsAreTakenOnceByTheFrame) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    g_taskList.tasks = {{"boat", {"rope", "oar"}}};
    g_hintMapOpened = false;
    g_debugFlags.f7 = g_debugFlags.m = g_debugFlags.f8 = true;
    Play(1);
    ASSERT_FALSE(g_taskList.tasks.empty());
    EXPECT_EQ(g_taskList.tasks.front().sub_actions, std::vector<std::string>{"oar"});
    EXPECT_TRUE(g_hintMapOpened) << "the map was filled again";
    EXPECT_TRUE(g_quakeActive);
    EXPECT_FALSE(g_debugFlags.f7 || g_debugFlags.m || g_debugFlags.f8);
    Play(1);
    EXPECT_EQ(g_taskList.tasks.front().sub_actions, std::vector<std::string>{"oar"}) << "taken once";
    g_taskList.tasks.clear();
    g_quakeActive = false;
    g_camera.offsetX = g_camera.offsetY = 0.0f;
}

// While a game switch waits behind its fade the rest of the play frame stands still, the hint
// charge with it.
TEST_F(FrameRulesTest, TheHintChargeStandsStillBehindTheSwitchsFade) {
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    g_gameParams.hint_charge_time = 10.0f;
    struct Case {
        int transition;
        bool charging;
    };
    for (const Case c : {Case{kTransitionSwitchAfterFade, false}, Case{0, true}}) {
        SCOPED_TRACE(c.transition);
        g_transitionMode = c.transition;
        g_hintTimer = 0.0f;
        Play(1);
        EXPECT_EQ(g_hintTimer > 0.0f, c.charging);
    }
    g_transitionMode = 0;
}

// Under a modal dialog the hint button is disabled first; in play a charged hint then makes it
// ready again in the same frame, out of play it stays disabled.
TEST_F(FrameRulesTest, UnderAModalDialogAChargedHintIsReadyOnlyInPlay) {
    UseProfile(true);
    g_profileManager.GetCurrentProfile()->settings.assistFlag4 = 1;
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    ASSERT_NE(game.m_hintButton, nullptr);
    CXDialog dialog;
    g_modalDialogs.push_back(&dialog);
    for (const int state : {CHidingObjectsGame::kFlowPlay, CHidingObjectsGame::kFlowIdle}) {
        SCOPED_TRACE(state);
        game.m_flowState = state;
        g_hintTimer = g_gameParams.hint_charge_time;
        game.m_hintButton->SetEnabled(true);
        Play(1);
        EXPECT_EQ(game.m_hintButton->enable, state == CHidingObjectsGame::kFlowPlay);
    }
    std::erase(g_modalDialogs, &dialog);
}

// The end dialogs start the won game's after-game conversation once, while the conversation
// dialog is free: not for a game without one, nor for one whose "dialog_after" stage has told
// it already.
TEST_F(FrameRulesTest, TheEndDialogsTellTheGamesAfterGameConversationOnce) {
    Files()["Data/Dialogs/after.xml"] = R"(<Talk><Dialogs><Dialog><Conversations><Conversation>
        <speech>AB</speech><type>0</type><time>1</time></Conversation></Conversations></Dialog></Dialogs></Talk>)";
    CBaseGui* conversation = HudControl("dialog_dialogs");
    ASSERT_NE(conversation, nullptr);
    struct Case {
        const char* name;
        const char* file;
        bool listedAsStage;
        bool told;
    };
    for (const Case& c : {Case{"an after-game conversation", "Data/Dialogs/after.xml", false, true},
                          Case{"told by its stage", "Data/Dialogs/after.xml", true, false},
                          Case{"none", "", false, false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        TGame* record = g_currentGameRecord;
        record->dialog_after = c.file;
        record->game_behavior = {"game"};
        if (c.listedAsStage) {
            record->game_behavior.push_back("dialog_after");
        }
        game.m_flowState = CHidingObjectsGame::kFlowEndDialogs;
        game.m_endDialogsShown = false;
        Play(1);
        EXPECT_EQ(conversation->visible, c.told);
        if (c.told) {
            EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs) << "the level end waits for it";
            std::erase(g_modalDialogs, static_cast<CXDialog*>(conversation));
            conversation->SetVisible(false);
            conversation->SetEnabled(false);
        }
        record->dialog_after.clear();
        record->game_behavior = {"game"};
    }
}

// While a gift taken in the end dialogs flies to the strip, its trail plays out with the
// frames: a short trail has ended a quarter of a second later, the flight still on its way.
TEST_F(FrameRulesTest, AFlightInTheEndDialogsPlaysItsTrailOut) {
    DeclareEffect("find_object", "0.1", "0.05");
    UseProfile(true);
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    game.m_flowState = CHidingObjectsGame::kFlowEndDialogs;
    game.m_endDialogsShown = true;
    hgeSprite picture(0, 0.0f, 0.0f, 16.0f, 16.0f);
    FlightRequest request;
    request.start = hgeVector(512.0f, 384.0f);
    request.sprite = &picture;
    MoveToInventory("rope", g_currentGame, request);
    ASSERT_EQ(g_currentGame->m_flyingObjects.size(), 1U);
    const int trail = g_currentGame->m_flyingObjects.front()->effect.GetTrail();
    ASSERT_NE(trail, -1);
    Play(4);
    ASSERT_EQ(g_currentGame->m_flyingObjects.size(), 1U) << "still on its way";
    EXPECT_FALSE(g_particleManager.IsPlaying(trail)) << "the trail has played out";
    g_currentGame->ClearFlyingObjects();
    g_particleManager.Shutdown();
}

// In play the hint button follows its charge: a button left ready while the charge is short
// of full (a game taken back with the charge it was left with, after the ready button of the
// game left) is disabled, and a disabled one becomes ready once the charge is full, as the
// player's assist option allows.
TEST_F(FrameRulesTest, InPlayTheHintButtonFollowsItsCharge) {
    UseProfile(true);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
    ASSERT_NE(game.m_hintButton, nullptr);
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    const float full = g_gameParams.hint_charge_time = 40.0f;
    struct Case {
        float charge;
        bool enabledBefore;
        uint8_t assist;
        bool enabledAfter;
    };
    for (const Case& c : {Case{full / 4.0f, true, 1, false}, Case{full, false, 1, true},
                          Case{full, false, 0, false}, Case{full / 4.0f, false, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "charge " << c.charge << ", ready before " << c.enabledBefore
                                        << ", assist " << int(c.assist));
        profile->settings.assistFlag4 = c.assist;
        g_hintTimer = c.charge;
        game.m_hintButton->SetEnabled(c.enabledBefore);
        Play(1);
        EXPECT_EQ(game.m_hintButton->enable, c.enabledAfter);
    }
}

}  // namespace
