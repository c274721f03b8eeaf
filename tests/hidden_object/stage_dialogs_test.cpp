// Moving through the stages when their dialogs close, on the sample hidden-object screen (it
// has the conversation and comics dialogs, no help dialog): the fade in and the next stage,
// the end of the list handed to the level flow, the final comics leading to the menu.
#include <gtest/gtest.h>

#include "data/records/location_desc.h"
#include "dialogs/dialog_classes.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"
#include "location_fixture.h"
#include "scenes/scene_manager.h"
#include "services/media/black_blender.h"

namespace {

// One phrase; the screen's conversation dialog shows it until closed.
constexpr char kConversation[] = R"(<Talk><Dialogs><Dialog><Conversations><Conversation>
    <speech>AB</speech><type>0</type><time>1</time></Conversation></Conversations></Dialog></Dialogs></Talk>)";

// Lets the tests drive the stage list by firing dialog events, without loading a location. A test
// fills the list, starts or sets a stage, closes a dialog and checks which stage, flow state or
// scene request follows.
class StageDialogs : public ControllerTest {
protected:
    // The screen read with the dialogs' own classes, as the program registers them.
    void SetUp() override {
        // Skips the direct base's set-up on purpose of order: that one reads the layer at once,
        // but the dialog classes must be registered before the layer creates its controls.
        LocationTest::SetUp();
        RegisterDialogClasses();
        LoadHudLayer();
        Files()["Data/Dialogs/talk.xml"] = kConversation;
        // Both stages use the same conversation file, so either one opens the same dialog.
        record_.dialog_before = "Data/Dialogs/talk.xml";
        record_.dialog_after = "Data/Dialogs/talk.xml";
        g_lastStartedGame = &record_;
        // Comes after the layer is read, since the dialogs to subscribe to must exist by then.
        game.SubscribeStageDialogs();
        conversation_ = g_guiManager.FindGui(kHiddenObjectLayer, "dialog_dialogs");
        comics_ = g_guiManager.FindGui(kHiddenObjectLayer, "comics_dialog");
        ASSERT_NE(conversation_, nullptr);
        ASSERT_NE(comics_, nullptr);
    }
    void TearDown() override {
        // The record is a member of this fixture, so the global pointer to it is cleared before
        // the fixture goes away. The other globals are put back because the base teardown does not
        // touch them.
        g_lastStartedGame = nullptr;
        g_comicsOutsideStages = false;
        g_findInputBlocked = true;
        g_transitionMode = kTransitionNone;
        ControllerTest::TearDown();
    }

    TGame record_;
    CBaseGui* conversation_ = nullptr;
    CBaseGui* comics_ = nullptr;
};

TEST_F(StageDialogs, AClosedConversationFadesInAndRunsTheNextStage) {
    // Continuing takes the first entry off the list and makes it current. Closing the dialog does
    // so again, which leaves the second stage current and the list empty.
    game.m_stages = {kStageDialogBefore, kStageDialogAfter};
    game.ContinueStages();
    EXPECT_EQ(game.m_currentStage, kStageDialogBefore);
    EXPECT_TRUE(conversation_->visible);
    conversation_->FireGuiEvent(kGuiDialogOk);
    EXPECT_EQ(game.m_fader.GetState(), CBlackBlender::kFromBlack);
    EXPECT_EQ(game.m_currentStage, kStageDialogAfter);
    EXPECT_TRUE(game.m_stages.empty());
}

TEST_F(StageDialogs, TheEndOfTheListHandsACompletedGameToTheEndDialogs) {
    g_currentGame = new CFindObject();
    // The completed flag is what sends the flow to the end dialogs once no stage is left.
    g_currentGame->SetCompletedFlag(1);
    game.m_flowState = CHidingObjectsGame::kFlowPlay;
    game.m_stages = {kStageDialogAfter};
    game.ContinueStages();
    // Closed with Cancel here and with OK in the test above; both must move the stages on.
    conversation_->FireGuiEvent(kGuiDialogCancel);
    EXPECT_EQ(game.m_flowState, CHidingObjectsGame::kFlowEndDialogs);
    EXPECT_EQ(game.m_currentStage, kStageDialogAfter) << "the last stage run stays the current one";
}

TEST_F(StageDialogs, ClosedComicsContinueLeaveOrWait) {
    struct Case {
        const char* name;
        int flow;
        bool outsideStages;
        int stageAfter;
        bool toMenu;
    };
    // Every case starts in the comics stage with one stage waiting. Stage comics move on to it;
    // comics shown outside the stages leave everything as it was; final comics keep the stage but
    // request scene 1 and set the game-completed transition.
    const Case cases[] = {
        {"stage comics", CHidingObjectsGame::kFlowPlay, false, kStageDialogBefore, false},
        {"comics the map showed", CHidingObjectsGame::kFlowPlay, true, kStageComics, false},
        {"final comics", CHidingObjectsGame::kFlowFinalComics, false, kStageComics, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.m_flowState = c.flow;
        game.m_currentStage = kStageComics;
        game.m_stages = {kStageDialogBefore};
        g_comicsOutsideStages = c.outsideStages;
        // Cleared for each case, so that a request seen below belongs to the dialog just closed.
        g_sceneManager.requestedKind = 0;
        comics_->FireGuiEvent(kGuiDialogOk);
        EXPECT_EQ(game.m_currentStage, c.stageAfter);
        EXPECT_EQ(g_sceneManager.requestedKind == 1, c.toMenu);
        EXPECT_EQ(g_transitionMode == kTransitionGameCompleted, c.toMenu);
        // The transition set by one case must not be read as the result of the next.
        g_transitionMode = kTransitionNone;
    }
    g_sceneManager.requestedKind = 0;
    g_sceneManager.state = CSceneManager::kRunning;
}

TEST_F(StageDialogs, TheClosedHelpResumesPlayOrTheStagesAfterTheGlobalOnes) {
    struct Case {
        const char* name;
        int stage;
        int flow;
        int flowAfter;
        int stageAfter;
        bool inputBlocked;
    };
    // During the game stage, closing the help unblocks input and turns an idle flow into play,
    // while a resumed flow stays resumed. After the global dialog it runs the waiting stage
    // instead, and the flow stays idle with input still blocked.
    const Case cases[] = {
        {"in play", kStageGame, CHidingObjectsGame::kFlowIdle, CHidingObjectsGame::kFlowPlay, kStageGame,
         false},
        {"resumed play", kStageGame, CHidingObjectsGame::kFlowResumed, CHidingObjectsGame::kFlowResumed,
         kStageGame, false},
        {"after the global dialog", kStageDialogAfterGlobal, CHidingObjectsGame::kFlowIdle,
         CHidingObjectsGame::kFlowIdle, kStageDialogBefore, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts blocked in every case, so a false afterwards shows that closing the help lifted
        // the block.
        g_findInputBlocked = true;
        game.m_currentStage = c.stage;
        game.m_flowState = c.flow;
        game.m_stages = {kStageDialogBefore};
        // The handler is called directly because this screen has no help dialog to fire the event.
        // It gets the controller through its second argument, and the control may be null.
        CHidingObjectsGame::OnHelpClosed(nullptr, &game);
        EXPECT_EQ(game.m_flowState, c.flowAfter);
        EXPECT_EQ(game.m_currentStage, c.stageAfter);
        EXPECT_EQ(g_findInputBlocked, c.inputBlocked);
    }
}

}  // namespace
