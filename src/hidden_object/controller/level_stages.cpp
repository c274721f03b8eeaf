#include "hidden_object/controller/hiding_objects_game.h"

#include <algorithm>

#include "data/records/location_desc.h"
#include "dialogs/dialogs_dialog.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"

const std::vector<std::string> GameStageNames = {
    "dialog_before", "comics", "comics_global", "global_map", "game", "dialog_after", "dialog_after_global"};

namespace {


// Exact names only: "Game" or "game " name no stage.
int StageNumber(const std::string& name) {
    const auto found = std::find(GameStageNames.begin(), GameStageNames.end(), name);
    return found == GameStageNames.end() ? -1 : static_cast<int>(found - GameStageNames.begin());
}

bool IsStoryStage(int stage) {
    return stage == kStageDialogBefore || stage == kStageComics || stage == kStageDialogAfter;
}

}  // namespace

void CHidingObjectsGame::BuildGameStages(const TGame* record) {
    m_stages.clear();
    if (g_freePlay) {
        m_stages.push_back(kStageGame);
        return;
    }
    if (record == nullptr) {
        return;
    }
    bool gameSeen = false;
    for (const std::string& name : record->game_behavior) {
        const int stage = StageNumber(name);
        if (stage < 0 || (stage == kStageGlobalMap && m_skipMapStage && !gameSeen)) {
            continue;
        }
        gameSeen = gameSeen || stage == kStageGame;
        m_stages.push_back(stage);
    }
}

void CHidingObjectsGame::DropStoryStagesBeforeGame() {
    const auto game = std::find(m_stages.begin(), m_stages.end(), static_cast<int>(kStageGame));
    m_stages.erase(std::remove_if(m_stages.begin(), game, IsStoryStage), game);
}

void CHidingObjectsGame::FinishStages() {
    // After a return to a map that is missing no game is left to ask.
    const bool completed = g_currentGame != nullptr && g_currentGame->IsJustCompleted();
    if ((completed || m_forcedComplete) && m_flowState != kFlowResumed) {
        m_flowState = kFlowEndDialogs;
        m_forcedComplete = false;
    }
}

// Mend: a game whose "game_behavior" lists "dialog_after" has told that conversation as a
// stage before its end dialogs; shown here again, it would be told twice. A record without
// a conversation shows none (an empty one would only stand in the way of the level end).
void CHidingObjectsGame::ShowDialogAfter(const TGame* record) {
    if (g_currentSubLocation == nullptr) {
        return;
    }
    if (record == nullptr) {
        record = FindGameDesc(g_currentSubLocation->Games, g_currentGameNumber);
    }
    auto* conversation = dynamic_cast<CDialogsDialog*>(HudControl("dialog_dialogs"));
    if (record == nullptr || conversation == nullptr || record->dialog_after.empty() ||
        std::ranges::find(record->game_behavior, GameStageNames[kStageDialogAfter]) != record->game_behavior.end()) {
        return;
    }
    conversation->SetConversationFile(record->dialog_after);
    // Told after the game, not faded in from black like a conversation shown again.
    conversation->startFromBlack = false;
    conversation->Show();
}

void CHidingObjectsGame::FinishGameAndLeave() {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.gameFinished = 1;
        static_cast<void>(profile->SerializeProgress(true));
    }
    g_transitionMode = kTransitionGameCompleted;
    g_sceneManager.SetScene(kMainMenuScene, false);
}

void CHidingObjectsGame::StartNextLocation() {
    g_transitionMode = kTransitionNextLocation;
    m_flowState = kFlowNextLocation;
}
