/*
 * Takes stages off the front of a queue one at a time and lets the closing of a conversation,
 * comics or help layer move play on. The static handlers receive the controller as an untyped
 * pointer, which SubscribeStageDialogs supplies.
 */
#include "hidden_object/hiding_objects_game.h"

#include "gui/base_gui.h"
#include "hidden_object/globals.h"
#include "scenes/scene_gui.h"

namespace {

// Valid because SubscribeStageDialogs registers `this` of exactly this type.
CHidingObjectsGame& Controller(void* controller) {
    return *static_cast<CHidingObjectsGame*>(controller);
}

}  // namespace

void CHidingObjectsGame::ContinueStages() {
    if (m_stages.empty()) {
        FinishStages();
        return;
    }
    m_currentStage = m_stages.front();
    // Removed before it runs, so a stage that continues the queue from within RunStage reaches the
    // next entry and not itself.
    m_stages.erase(m_stages.begin());
    RunStage(m_currentStage);
}

void CHidingObjectsGame::FadeAndContinueStages() {
    m_fader.Start(true, false, true);
    ContinueStages();
}

void CHidingObjectsGame::ResumeAfterHelp() {
    if (m_currentStage == kStageDialogAfterGlobal) {
        ContinueStages();
        return;
    }
    g_findInputBlocked = false;
    // A resumed game keeps its own state; from any other state the flow goes to play.
    if (m_flowState != kFlowResumed) {
        m_flowState = kFlowPlay;
    }
}

void CHidingObjectsGame::SubscribeStageDialogs() {
    const LayerHandler handlers[] = {
        {"dialog_dialogs", kGuiDialogOk, OnConversationClosed},
        {"dialog_dialogs", kGuiDialogCancel, OnConversationClosed},
        {"comics_dialog", kGuiDialogOk, OnComicsClosed},
        {"comics_dialog", kGuiDialogCancel, OnComicsClosed},
        {"help_dialog", kGuiDialogOk, OnHelpClosed},
        {"help_dialog", kGuiDialogCancel, OnHelpClosed},
    };
    SubscribeLayerHandlers(kHiddenObjectLayer, handlers, this);
}

void CHidingObjectsGame::OnConversationClosed(void*, void* controller) {
    Controller(controller).FadeAndContinueStages();
}

void CHidingObjectsGame::OnComicsClosed(void*, void* controller) {
    CHidingObjectsGame& game = Controller(controller);
    // Final comics leave the game and never touch the stage queue.
    if (game.m_flowState == kFlowFinalComics) {
        game.FinishGameAndLeave();
    } else if (!g_comicsOutsideStages) {
        game.FadeAndContinueStages();
    }
}

void CHidingObjectsGame::OnHelpClosed(void*, void* controller) {
    Controller(controller).ResumeAfterHelp();
}
