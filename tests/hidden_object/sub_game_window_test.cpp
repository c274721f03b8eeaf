// The sub-game window on the sample harbour: a child game of the test's own class opens over
// the quay, fades in, closes on request with its state stored, and a finished child gives its
// results to the profile once and moves the chest that opened it on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "dialogs/dialog_classes.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/controller_hooks.h"
#include "game/flight.h"
#include "game/game_base_hooks.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "location_fixture.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "services/camera.h"
#include "services/media/game_hooks.h"
#include "services/media/sprite_drawing.h"
#include "services/render_targets.h"

namespace {

constexpr int kChildType = 73;
constexpr int kMatch3Type = 14;
// A game number the sample does not use.
constexpr int kChildGame = 990;
constexpr const char* kStoredState = "<Serialize><moves>3</moves></Serialize>";

// A child game the test drives: it is solved when told, keeps a state text and counts its
// instances.
class WindowGame : public CFindObject {
public:
    WindowGame() { ++alive; }
    ~WindowGame() override { --alive; }
    bool Init() override {
        ++inits;
        if (!objectsFrom.empty()) {
            WorldField* field = g_worldObjectManager.AddField(TWorldField{0, {0, 0, 1024, 768}, {}}, this);
            linked = g_worldObjectManager.CreateObject(objectsFrom.c_str(), 0, field, -1, 0);
            unlinked = g_worldObjectManager.CreateObject(objectsFrom.c_str(), 0, field, -1, 0);
            linked->SetPosition(kObjectsAt.x, kObjectsAt.y);
            unlinked->hide_object_mutex = -1;
        }
        return true;
    }
    void Update(float /*dt*/) override { ++updates; }
    [[nodiscard]] bool IsMiniGame() override { return mini; }
    [[nodiscard]] bool IsCompleted() override { return solved; }
    [[nodiscard]] bool IsJustCompleted() override { return solved; }
    bool LoadSceneFromGame(TGame* /*record*/) override { return true; }
    bool Activate(TLocationState* record, bool /*flag*/) override {
        restoredFrom = record != nullptr ? record->stateText1 : std::string();
        return !restoredFrom.empty();
    }
    bool StoreState(TLocationState* record) override {
        record->stateText1 = kStoredState;
        return true;
    }
    void OnRestartSplash() override { ++heard; }
    void RotateField(bool /*left*/) override { ++heard; }
    void CheckSolution() override { ++heard; }
    bool ShowHint() override {
        ++heard;
        return false;
    }
    [[nodiscard]] bool CanInteract() override { return interactive; }

    static inline int alive = 0;
    static inline int inits = 0;
    static inline int updates = 0;
    static inline bool solved = false;
    // A mini-game shows its play frame in the window.
    static inline bool mini = false;
    static inline std::string restoredFrom;
    // False while the game is busy with a move of its own.
    static inline bool interactive = true;
    // The HUD's calls meant for the game played.
    static inline int heard = 0;
    // A description its Init makes two objects of in a field of its own, one no other object
    // hides (link id -1); none when empty.
    static inline std::string objectsFrom;
    static inline CWorldObject* linked = nullptr;
    static inline CWorldObject* unlinked = nullptr;
    static constexpr hgeVector kObjectsAt{300.0f, 300.0f};
};

class SubGameWindowTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        // The HUD file names the dialogs' classes (the tutorial's bubble among them), which the
        // program registers at start-up.
        RegisterDialogClasses();
        LoadHudLayer();
        LoadWithHooks();
        ASSERT_TRUE(game.IsLoaded());
        UseProfile(true);
        WindowGame::alive = 0;
        WindowGame::inits = 0;
        WindowGame::solved = false;
        WindowGame::mini = false;
        WindowGame::restoredFrom.clear();
        WindowGame::interactive = true;
        WindowGame::heard = 0;
        WindowGame::objectsFrom.clear();
        RegisterGameClass(kChildType, MakeGame<WindowGame>);
        std::vector<TGame>& games = g_location.Location.front().Games;
        TGame child = games.front();
        child.n = kChildGame;
        child.game_type = kChildType;
        child.subgames.clear();
        child.activated_objects = {{"anchor", 1, -1}};
        child.iterated_objects = {{"lantern", 1, -1}};
        games.push_back(child);
        TGame& quay = games.front();
        TSubGameDesc opener;
        opener.clk_object = "chest";
        opener.game = kChildGame;
        opener.mini_window = true;
        opener.sub_game_block.window_pos = {200.0f, 100.0f};
        quay.subgames = {opener};
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        ASSERT_NE(g_currentGame, nullptr);
        g_currentGame->SetCompletedFlag(0);
        game.m_flowState = CHidingObjectsGame::kFlowPlay;
    }
    void TearDown() override {
        UseProfile(false);
        ControllerTest::TearDown();
        RegisterGameClass(kChildType, nullptr);
        g_controllerHooks = savedController_;
        g_progressHooks = savedProgress_;
        g_playHooks = savedPlay_;
        g_gameHooks = savedGame_;
        g_subGameWindowAlpha = 0.0f;
    }

    static TGame& ChildRecord() { return g_location.Location.front().Games.back(); }
    static const TSubGameDesc& Opener() { return g_currentGameRecord->subgames.front(); }
    static CWorldObject* Chest() {
        std::vector<CWorldObject*> found;
        g_worldObjectManager.FindObjectsByType("chest", found, g_currentGame);
        return found.empty() ? nullptr : found.front();
    }
    static TProfileProgress& Progress() { return g_profileManager.GetCurrentProfile()->progress; }

    void Open() { game.OpenSubGame(kChildGame, &Opener(), 0); }
    // Frames of the window's drawing and fades.
    void Render(int frames) {
        Frames(frames, [this](float) { game.RenderSubGameWindow(); });
    }
    void Closing(int frames) {
        Frames(frames, [this](float dt) {
            game.UpdateSubGameClosing(dt);
            game.RenderSubGameWindow();
        });
    }

private:
    ControllerHooks savedController_ = g_controllerHooks;
    ProgressHooks savedProgress_ = g_progressHooks;
    PlayHooks savedPlay_ = g_playHooks;
    GameHooks savedGame_ = g_gameHooks;
};

TEST_F(SubGameWindowTest, AChildOpensOverTheSceneFadesInAndClosesWithItsStateStored) {
    Open();
    CBaseGame* child = ChildRecord().liveGame;
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(WindowGame::inits, 1);
    EXPECT_EQ(child->m_owner, &ChildRecord());
    EXPECT_EQ(child->m_windowPos, hgeVector(200.0f, 100.0f));
    EXPECT_EQ(g_currentGameRecord->childGames.at(kChildGame), &ChildRecord());
    EXPECT_TRUE(CHidingObjectsGame::HasOpenSubGame());
    EXPECT_EQ(g_currentGame->m_owner->liveGame, g_currentGame) << "the scene stays the current game";

    Render(40);
    EXPECT_EQ(g_subGameWindowAlpha, 255.0f);

    game.RequestWindowClose();
    Render(40);
    EXPECT_EQ(g_subGameWindowAlpha, 0.0f);
    EXPECT_FALSE(game.m_closeRequested);
    EXPECT_EQ(ChildRecord().liveGame, nullptr);
    EXPECT_EQ(WindowGame::alive, 0);
    EXPECT_EQ(Progress().locationStates.at(0).gameStateTexts.at(kChildGame), kStoredState);

    // The next open makes the child again from the stored state.
    Open();
    EXPECT_EQ(WindowGame::restoredFrom, kStoredState);
}

// Opening releases the objects of the child that no other object hides, not the scene's; each
// store draws the child's objects once into the window's picture, at the scale it stores.
TEST_F(SubGameWindowTest, OpeningReleasesTheChildsUnlinkedObjectsAndAStoreDrawsItsObjects) {
    ASSERT_NE(Chest(), nullptr);
    Chest()->hide_object_mutex = -1;
    WindowGame::objectsFrom = Chest()->GetDescriptor()->name;
    Open();
    EXPECT_TRUE(g_worldObjectManager.IsRegisteredObject(WindowGame::linked));
    EXPECT_FALSE(g_worldObjectManager.IsRegisteredObject(WindowGame::unlinked));
    EXPECT_NE(Chest(), nullptr) << "the scene's objects stay";

    AddSampleFile("Data/Scripts/System/RenderTargets/RTList.xml");
    LoadRenderTargets();
    game.m_miniGameTarget = g_renderTargets.Find("MiniGameTexture1");
    ASSERT_NE(game.m_miniGameTarget, nullptr);
    // Drawn in a shrunk window, and by no game since.
    WindowGame::linked->scale = 0.5f;
    WindowGame::linked->drawnByGame = nullptr;
    game.StoreSubGameStates(-1);
    EXPECT_EQ(WindowGame::linked->drawnByGame, ChildRecord().liveGame);
    EXPECT_EQ(WindowGame::linked->scale, 1.0f) << "drawn at the scale its state is taken at";
    Chest()->hide_object_mutex = 0;
    game.m_miniGameTarget = nullptr;
    ReleaseRenderTargets();
}

// The HUD pass restarts the skip movie on its first pass with the window on its play frame,
// not on the later ones; once the window has closed the next one restarts it again.
TEST_F(SubGameWindowTest, TheSkipMovieRestartsOncePerWindowOpenedOnItsPlayFrame) {
    WindowGame::mini = true;
    g_skipMovieRestart = false;
    game.DrawHud();
    EXPECT_TRUE(g_skipMovieRestart) << "no window is open";
    Open();
    Render(40);
    ASSERT_NE(game.FindPlayingChildGame(), nullptr);
    game.DrawHud();
    EXPECT_FALSE(g_skipMovieRestart) << "restarted";
    game.DrawHud();
    EXPECT_FALSE(g_skipMovieRestart);
    game.RequestWindowClose();
    Render(40);
    game.DrawHud();
    EXPECT_TRUE(g_skipMovieRestart);
}

// The tutorial of the opened game hears of it at once: its step waiting for that game shows
// with the window, and the signal is spent.
TEST_F(SubGameWindowTest, TheTutorialSeesTheOpenedGameAtOnce) {
    Files()["t/open_hints.xml"] =
        "<hint_behavior><Blocks size=\"1\"><Block><steps><step><type_action>ET_START_GAME</type_action>"
        "<close_type>ET_CHOICE_BTNS</close_type><param1>" +
        std::to_string(kChildGame) + "</param1><param2></param2></step></steps></Block></Blocks></hint_behavior>";
    Files()["t/open_hints.res"] = "";
    ChildRecord().hint_path_name = "t/open_hints.xml";
    ChildRecord().hint_path_res = "t/open_hints.res";
    g_profileManager.GetCurrentProfile()->settings.assistFlag5 = 1;
    Open();
    EXPECT_TRUE(g_hintBehavior.Blocks().Blocks.at(0).steps.at(0).is_open);
    EXPECT_EQ(g_hintStartedGame, -1);
}

// A tutorial step that waits for the hint button, shown while the charge of a used hint still
// runs (its movies over): the running hint engine asks the controller, which fills the charge
// on its next frame, so the button is usable at once.
TEST_F(SubGameWindowTest, ATutorialStepWaitingForTheHintButtonChargesItAtOnce) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    profile->settings.assistFlag5 = 1;
    profile->progress.tutorialEnabled = 1;
    const float chargeTime = g_gameParams.hint_charge_time;
    g_gameParams.hint_charge_time = 100.0f;
    CHidingObjectsGame::OnHintButton(game.m_hintButton, &game);
    Frames(2, [this](float dt) { game.Update(dt); });
    ASSERT_FALSE(game.IsHintCharged());
    ASSERT_FALSE(game.m_hintButton->enable);
    Files()["t/click_hint.xml"] =
        "<hint_behavior><Blocks size=\"1\"><Block><steps size=\"1\"><step><type_action>ET_CLICK_HINT</type_action>"
        "<close_type>ET_CHOICE_BTNS</close_type></step></steps></Block></Blocks></hint_behavior>";
    Files()["t/click_hint.res"] = "";
    g_hintHintClicked = false;
    ASSERT_TRUE(g_hintBehavior.Load("t/click_hint.xml", "t/click_hint.res", nullptr));
    Frames(2, [this](float dt) {
        g_hintBehavior.Update(dt);
        game.Update(dt);
    });
    EXPECT_TRUE(game.IsHintCharged());
    EXPECT_TRUE(game.m_hintButton->enable);
    EXPECT_FALSE(g_hintRechargeRequested) << "taken by the frame";
    g_hintBehavior.Clear();
    g_gameParams.hint_charge_time = chargeTime;
}

// A window opened after the scene's tutorial has ended and left: solved, by request, or
// closed at once as the map's jump to another game does. The window's script (none) never
// writes its step over the scene's, and once the window is gone after a solve or a request the
// scene's tutorial runs again, still ended.
TEST_F(SubGameWindowTest, AWindowLeftKeepsTheScenesTutorialWhereItWas) {
    constexpr int kTutorialDone = 2;
    const std::string step =
        "<step><type_action>ET_TIME</type_action><close_type>FIND_OBJ</close_type><param1>1</param1></step>";
    Files()["t/quay_hints.xml"] = "<hint_behavior><Blocks size=\"1\"><Block><steps size=\"2\">" + step +
                                  step + "</steps></Block></Blocks></hint_behavior>";
    Files()["t/quay_hints.res"] = "";
    g_currentGameRecord->hint_path_name = "t/quay_hints.xml";
    g_currentGameRecord->hint_path_res = "t/quay_hints.res";
    g_profileManager.GetCurrentProfile()->settings.assistFlag5 = 1;
    const auto frames = [this](int count) {
        Frames(count, [this](float dt) {
            g_hintBehavior.Update(dt);
            if (game.m_flowState == CHidingObjectsGame::kFlowSubGameClosing) {
                game.UpdateSubGameClosing(dt);
            }
            game.RenderSubGameWindow();
        });
    };
    const struct {
        const char* name;
        std::function<void()> leave;
        bool scriptBack;
    } cases[] = {
        {"solved",
         [this] {
             WindowGame::solved = true;
             game.CheckFinishedChildGames();
         },
         true},
        {"left by request", [this] { game.RequestWindowClose(); }, true},
        {"closed at once", [this] { game.CloseSubGame(); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_currentGame->m_hintStep = kTutorialDone;
        Open();
        frames(40);
        c.leave();
        frames(60);
        ASSERT_EQ(ChildRecord().liveGame, nullptr);
        ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
        EXPECT_EQ(g_currentGame->m_hintStep, kTutorialDone);
        if (c.scriptBack) {
            ASSERT_EQ(g_hintBehavior.Blocks().Blocks.size(), 1u) << "the scene's script runs again";
            EXPECT_EQ(g_hintBehavior.Blocks().Blocks.front().current_step, kTutorialDone);
        }
        WindowGame::solved = false;
    }
}

TEST_F(SubGameWindowTest, OpeningALiveChildAgainReleasesItFirst) {
    Open();
    const int made = WindowGame::inits;
    Open();
    EXPECT_EQ(WindowGame::alive, 1);
    EXPECT_NE(ChildRecord().liveGame, nullptr);
    // Made anew (its address may be the released one's: the allocator reuses it).
    EXPECT_EQ(WindowGame::inits, made + 1);
    EXPECT_EQ(WindowGame::restoredFrom, kStoredState) << "the released child's state was kept";
}

TEST_F(SubGameWindowTest, AFinishedChildGivesItsResultsOnceAndMovesTheChestOn) {
    // Two records name the chest for the same game: it still moves on once.
    g_currentGame->m_subGames.push_back(g_currentGame->m_subGames.front());
    CWorldObject* chest = Chest();
    ASSERT_NE(chest, nullptr);
    Open();
    Render(40);
    WindowGame::solved = true;
    game.CheckFinishedChildGames();
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowSubGameClosing);
    EXPECT_TRUE(game.m_subGameFinished);
    EXPECT_TRUE(Progress().activatedObjects[1].contains("anchor"));
    EXPECT_EQ(Progress().iteratedObjects[1]["lantern"].first, 1);
    EXPECT_EQ(chest->stateIndex, 1);
    EXPECT_FALSE(chest->IsEnabled());

    // Settling and closing again give nothing more.
    game.CloseSubGame();
    game.SettleSubGames(false);
    // The room may have taken the record meanwhile; it is never given twice.
    EXPECT_LE(Progress().iteratedObjects[1]["lantern"].first, 1);
    EXPECT_EQ(chest->stateIndex, 1);

    // The window fades out and the child goes; play goes on. The child plays on meanwhile.
    WindowGame::updates = 0;
    Closing(60);
    EXPECT_GT(WindowGame::updates, 1) << "the finished child plays on while its window closes";
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
    EXPECT_EQ(ChildRecord().liveGame, nullptr);
    EXPECT_EQ(WindowGame::alive, 0);
    EXPECT_FALSE(game.m_subGameFinished);
    EXPECT_EQ(Progress().locationStates.at(0).gameStateTexts.at(kChildGame), "")
        << "a finished child starts afresh";
}

// A finished child's window waits its record's mini_game_wait_time before it closes, except
// while the story's conversation is shown over it: the conversation covers the solved board,
// and the window closes as soon as it has faded out.
TEST_F(SubGameWindowTest, AConversationOverAFinishedChildCutsItsWait) {
    CBaseGui* conversation = g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs");
    ASSERT_NE(conversation, nullptr);
    ChildRecord().mini_game_wait_time = 100.0f;
    for (const bool talking : {false, true}) {
        SCOPED_TRACE(talking ? "a conversation is shown" : "no conversation");
        Open();
        Render(40);
        WindowGame::solved = true;
        game.CheckFinishedChildGames();
        ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowSubGameClosing);
        conversation->visible = talking;
        Closing(60);
        EXPECT_EQ(game.m_flowState,
                  talking ? CHidingObjectsGame::kFlowPlay : CHidingObjectsGame::kFlowSubGameClosing);
        conversation->visible = false;
        g_subGameWaitTimer = 0.0f;
        Closing(60);
        ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
        WindowGame::solved = false;
    }
}

// The skip button, or the developers' skip key F5, settles the child like a solved one; the
// log tells which it was. The key's skip is seen by the next frame's check.
TEST_F(SubGameWindowTest, TheLogTellsASolvedChildFromASkippedOne) {
    enum class Ending { kSolved, kButton, kKey };
    const struct {
        const char* name;
        Ending ending;
        const char* logged;
    } cases[] = {
        {"solved", Ending::kSolved, "Sub-game window: game 990 is finished"},
        {"skipped", Ending::kButton, "Sub-game window: game 990 is skipped"},
        {"skipped by the key", Ending::kKey, "Sub-game window: game 990 is skipped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        Render(40);
        WindowGame::solved = c.ending == Ending::kSolved;
        if (c.ending == Ending::kButton) {
            game.SkipSubGame();
        }
        g_debugFlags.f5 = c.ending == Ending::kKey;
        const int checks = c.ending == Ending::kKey ? 2 : 1;
        const auto log = LogOf([&] {
            for (int i = 0; i < checks; ++i) {
                game.CheckFinishedChildGames();
            }
        });
        EXPECT_FALSE(g_debugFlags.f5) << "taken";
        EXPECT_EQ(CountLines(log, c.logged), 1);
        EXPECT_EQ(CountLines(log, "Sub-game window: game 990 is"), 1);
        EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowSubGameClosing);
        Closing(60);
        ASSERT_EQ(game.m_flowState, CHidingObjectsGame::kFlowPlay);
        WindowGame::solved = false;
    }
}

// The scene stays the current game while the board plays in the window: the restart offer's
// answer, the turn buttons and the check button reach the board.
TEST_F(SubGameWindowTest, TheHudsGameButtonsReachTheGameInTheWindow) {
    const struct {
        const char* control;
        int event;
    } cases[] = {
        {"restart_splash", kGuiDialogCancel},
        {"left_rotate_btn", kGuiClick},
        {"right_rotate_btn", kGuiClick},
        {"template_btn", kGuiClick},
    };
    for (const auto& c : cases) {
        if (g_guiManager.FindGui(kHiddenObjectLayer, c.control) == nullptr) {
            g_guiManager.layers[kHiddenObjectLayer].Add(std::make_unique<CBaseGui>())->SetName(c.control);
        }
    }
    game.SubscribeHudHandlers();
    Open();
    ASSERT_NE(ChildRecord().liveGame, nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const int before = WindowGame::heard;
        g_guiManager.FindGui(kHiddenObjectLayer, c.control)->FireGuiEvent(c.event);
        EXPECT_EQ(WindowGame::heard, before + 1);
    }
}

// A board in the window shows its mode buttons with the window (a board on the screen fades
// them out as a window opens over it), and the window's close takes them along.
TEST_F(SubGameWindowTest, ABoardInTheWindowShowsItsModeButtonsWithTheWindowAndTakesThemAlong) {
    const std::vector<std::string> buttons = {"classic_btn", "group_btn", "gun_btn", "spend_btn", "stretch_btn"};
    Open();
    ChildRecord().game_type = kMatch3Type;
    game.ShowMatch3ModeButtons(true);
    Render(60);
    ASSERT_EQ(g_subGameWindowAlpha, 255.0f);
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        CBaseGui* button = g_guiManager.FindGui(kHiddenObjectLayer, name.c_str());
        ASSERT_NE(button, nullptr) << "the hidden-object screen has the button";
        EXPECT_EQ(button->alpha, 255);
        EXPECT_TRUE(button->visible);
    }
    game.CloseSubGame();
    for (const std::string& name : buttons) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(g_guiManager.FindGui(kHiddenObjectLayer, name.c_str())->visible);
    }
}

// A window opened through an opener that another game of the location names (this game's
// records do not) is still the window's game: the hint asks it, not the scene behind it.
TEST_F(SubGameWindowTest, TheHintAsksTheWindowsGameWhicheverGameNamedItsOpener) {
    Open();
    ASSERT_NE(ChildRecord().liveGame, nullptr);
    g_currentGameRecord->subgames.clear();
    const int before = WindowGame::heard;
    CHidingObjectsGame::OnHintButton(nullptr, &game);
    EXPECT_EQ(WindowGame::heard, before + 1);
}

TEST_F(SubGameWindowTest, WaitingObjectsAreForwardedUpToTheirLastState) {
    THidingObjectDesc* chest = g_worldObjectManager.FindObjectDescByType("chest");
    ASSERT_NE(chest, nullptr);
    ASSERT_EQ(chest->states.size(), 2u);
    for (TStateHidingObjDesc& state : chest->states) {
        state.mode = "WaitTime";
        state.mode_number = kModeWaitTime;
    }
    // The last state waits as well: the forwarding ends there instead of looping.
    game.FastForwardWaitingObjects(g_currentGame, true);
    EXPECT_EQ(Chest()->stateIndex, 1);
    EXPECT_FALSE(g_forcingWaitStates);
}

// A flight moves only while it is drawn: the overlay draws the flights of the game in the
// window as well, with the camera at the origin, and gives the scene its scroll back.
TEST_F(SubGameWindowTest, AFlightOfTheGameInTheWindowLandsAsTheOverlayDrawsIt) {
    Open();
    Render(40);
    CBaseGame* child = ChildRecord().liveGame;
    ASSERT_NE(child, nullptr);
    hgeSprite icon(nullptr, 0, 0, 48, 48);
    FlightRequest request;
    request.start = hgeVector(300.0f, 200.0f);
    request.sprite = &icon;
    MoveToInventory("pearl", child, request);
    ASSERT_EQ(child->m_flyingObjects.size(), 1u);
    const CameraAtOrigin restoredAfterTheTest;
    g_camera.offsetX = 120.0f;
    Frames(400, [this, child](float dt) {
        if (!child->m_flyingObjects.empty()) {
            game.UpdateChildGames(dt);
            g_hge->Gfx_BeginScene();
            game.RenderOverlay();
            g_hge->Gfx_EndScene();
        }
    });
    EXPECT_TRUE(child->m_flyingObjects.empty()) << "the flight has landed";
    EXPECT_EQ(g_camera.offsetX, 120.0f);
}

// Clicks outside the window: only a new press closes it, never while something else is in
// front or while the child is modal.
class ClickOutsideTest : public SubGameWindowTest {
protected:
    // Below the skip button, which a window without a block of its own places at the corner.
    [[nodiscard]] std::string InputScript() const override { return "1 move 20 60\n1 down LBUTTON\n"; }
};

TEST_F(ClickOutsideTest, OnlyANewPressWithNothingInFrontClosesTheWindow) {
    CXDialog getObject;
    getObject.SetName("Get_Object");
    struct Case {
        const char* name;
        bool wasDown;
        bool notepad;
        bool modal;
        bool getObjectOnTop;
        bool busy;
        bool closes;
    };
    const Case cases[] = {
        {"a new press", false, false, false, false, false, true},
        {"a held button", true, false, false, false, false, false},
        {"the notepad in front", false, true, false, false, false, false},
        {"a modal child", false, false, true, false, false, false},
        {"Get_Object on top", false, false, false, true, false, false},
        {"a child busy with its move", false, false, false, false, true, false},
    };
    Open();
    Frames(3, [](float) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.m_closeRequested = false;
        game.m_mouseWasDown = c.wasDown;
        game.m_notepadOpen = c.notepad;
        ChildRecord().liveGame->m_modal = c.modal;
        WindowGame::interactive = !c.busy;
        if (c.getObjectOnTop) {
            g_modalDialogs.push_back(&getObject);
        }
        game.HandleClickOutsideWindow(ChildRecord().liveGame);
        if (c.getObjectOnTop) {
            g_modalDialogs.pop_back();
        }
        EXPECT_EQ(game.m_closeRequested, c.closes);
    }
}

// A board's mode buttons stand beside the window: a press on one deals the board again and
// leaves the window open.
TEST_F(ClickOutsideTest, APressOnABoardsModeButtonKeepsTheWindowOpen) {
    Open();
    Frames(3, [](float) {});
    CBaseGui* gun = g_guiManager.FindGui(kHiddenObjectLayer, "gun_btn");
    ASSERT_NE(gun, nullptr);
    gun->pos = hgeVector(0.0f, 44.0f);
    game.ShowMatch3ModeButtons(true);
    game.m_closeRequested = false;
    game.m_mouseWasDown = false;
    game.HandleClickOutsideWindow(ChildRecord().liveGame);
    EXPECT_FALSE(game.m_closeRequested);
}

// A child without a picture of its window (no frame, canvas or icon), like a match-3 board,
// takes a press over what it drew this frame; a picture, where there is one, decides alone.
TEST_F(ClickOutsideTest, AWindowWithoutAPictureIsAsLargeAsWhatItsGameDrew) {
    hgeSprite frame(nullptr, 0, 0, 16, 16);
    struct Case {
        const char* name;
        DrawnArea drawn;
        bool framed;
        bool closes;
    };
    const Case cases[] = {
        {"over what was drawn", {false, 10, 10, 100, 100}, false, false},
        {"beside what was drawn", {false, 40, 40, 100, 100}, false, true},
        {"nothing drawn", {false, 2000, 2000, 0, 0}, false, true},
        {"over what was drawn, beside the frame", {false, 10, 10, 100, 100}, true, true},
    };
    Open();
    Frames(3, [](float) {});
    CBaseGame* child = ChildRecord().liveGame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.m_closeRequested = false;
        game.m_mouseWasDown = false;
        game.m_windowArea = c.drawn;
        child->m_windowBackSprite = c.framed ? &frame : nullptr;
        game.HandleClickOutsideWindow(child);
        EXPECT_EQ(game.m_closeRequested, c.closes);
    }
    child->m_windowBackSprite = nullptr;
}

}  // namespace
