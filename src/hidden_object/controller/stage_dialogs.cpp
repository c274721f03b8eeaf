/*
 * Moves the controller through its queue of stages, with the closing of a dialog as the signal to
 * go on. The subscription passes the controller as untyped context, which the static handlers turn
 * back into an object before they act on it. Conversations and comics that belong to the queue
 * fade into the next stage, while help either continues the queue or hands input back to play. The
 * map's two answers do not advance the queue here.
 */
#include "hidden_object/controller/hiding_objects_game.h"

#include "dialogs/global_map_hiding_dialog.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/globals.h"
#include "scenes/scene_gui.h"

void CHidingObjectsGame::ContinueStages() {
    if (m_stages.empty()) {
        FinishStages();
        return;
    }
    // The stage leaves the queue before it runs, so a nested ContinueStages would take the next
    // one. With two queued, the third call finishes.
    m_currentStage = m_stages.front();
    m_stages.erase(m_stages.begin());
    RunStage(m_currentStage);
}

void CHidingObjectsGame::FadeAndContinueStages() {
    m_fader.Start(true, false, true);
    ContinueStages();
}

void CHidingObjectsGame::ResumeAfterHelp() {
    // Help shown as this stage continues the queue without a fade; other help returns to play, but
    // leaves kFlowResumed as it is.
    if (m_currentStage == kStageDialogAfterGlobal) {
        ContinueStages();
        return;
    }
    g_findInputBlocked = false;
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
        {"global_map_dialog", kGuiDialogOk, OnGlobalMapOk},
        {"global_map_dialog", kGuiDialogCancel, OnGlobalMapCancel},
    };
    SubscribeLayerHandlers(kHiddenObjectLayer, handlers, this);
}

void CHidingObjectsGame::OnConversationClosed(void*, void* controller) {
    Controller(controller).FadeAndContinueStages();
}

void CHidingObjectsGame::OnComicsClosed(void*, void* controller) {
    CHidingObjectsGame& game = Controller(controller);
    if (game.m_flowState == kFlowFinalComics) {
        game.FinishGameAndLeave();
    } else if (!g_comicsOutsideStages) {
        // Comics opened outside the queue must not use up a stage when they close.
        game.FadeAndContinueStages();
    }
}

void CHidingObjectsGame::OnHelpClosed(void*, void* controller) {
    Controller(controller).ResumeAfterHelp();
}

void CHidingObjectsGame::OnGlobalMapOk(void* map, void* controller) {
    if (auto* hiding = dynamic_cast<CGlobalMapHidingDialog*>(static_cast<CBaseGui*>(map))) {
        hiding->UpdateHud(false);
    }
    Controller(controller).OnMapClosed();
}

// The menu button's handler, run once: subscribed twice, a cancel without the pause menu
// played its sound twice and asked twice for the main menu. It remembers the cancel, which the
// pause menu's Resume answers with the map.
void CHidingObjectsGame::OnGlobalMapCancel(void*, void* controller) {
    CHidingObjectsGame& game = Controller(controller);
    game.m_mapCancelled = true;
    game.OpenMenu();
}
