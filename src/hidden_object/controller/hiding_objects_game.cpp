#include "hidden_object/controller/hiding_objects_game.h"

#include <string>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "dialogs/hint_behavior.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/music_choice.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "services/media/animation_manager.h"
#include "services/media/particle_manager.h"
#include "services/media/scene_background.h"
#include "services/media/theora_object.h"

void DeleteGame(CBaseGame* game) {
    if (game == nullptr) {
        return;
    }
    g_worldObjectManager.UnregisterGame(game);
    if (game->m_owner != nullptr && game->m_owner->liveGame == game) {
        game->m_owner->liveGame = nullptr;
    }
    delete game;
}

void DeleteFadingGame() {
    if (g_previousGame == g_fadingGame) {
        g_previousGame = nullptr;
    }
    DeleteGame(g_fadingGame);
    g_fadingGame = nullptr;
}

void CHidingObjectsGame::ReleaseGames() {
    DeleteGame(g_globalGame);
    g_globalGame = nullptr;
    for (hgeResourceManager* resources : {g_locationResources, g_worldObjectManager.resources}) {
        if (resources != nullptr) {
            resources->PurgeSprites();
        }
    }
    g_worldObjectManager.DestroyAllObjects();
    DeleteGame(g_currentGame);
    g_currentGame = nullptr;
    // The games the last switch left behind go too: kept, they would outlive their location.
    DeleteFadingGame();
    DeleteGame(g_previousGame);
    g_previousGame = nullptr;
    DeleteChildGames();
    m_closingSubGame = nullptr;
    g_currentGameRecord = nullptr;
    g_lastStartedGame = nullptr;
    g_currentSubLocation = nullptr;
    g_currentSubLocationNumber = -1;
    g_currentGameNumber = -1;
    globalGameTried_ = false;
    m_stages.clear();
    m_currentStage = -1;
    m_flowState = kFlowIdle;
}

// The play left in the middle of a game is kept: the open children and the current game go
// into the profile, whose progress is written, so the next run continues from them.
void CHidingObjectsGame::StoreGamesOnLeaving(CProfile* profile) {
    StoreSubGameStates(-1);
    if (m_currentStage != kStageGlobalMap && g_currentGame != nullptr) {
        StoreCurrentGame(false);
    }
    // Also written when no game could be stored.
    static_cast<void>(profile->SaveProgress());
}

void CHidingObjectsGame::Shutdown() {
    CloseSubGame();
    for (CTheoraObject* movie : {&m_hintChargeMovie, &g_hoVideo, &m_hintChargeMovie2}) {
        movie->Stop(false);
    }
    ForgetPlayingTrack();
    DropPreload();
    g_shuttingDown = true;
    // A load stopped half-way has not read the progress: writing it would lose saved play. The
    // physics level's progress is reset all the same.
    if (CProfile* profile = g_profileManager.GetCurrentProfile(); profile != nullptr && loaded_) {
        profile->progress.currentLocation = g_currentLocationIndex;
        FinishCompletedGame(profile);
        StoreGamesOnLeaving(profile);
    } else {
        g_progressHooks.resetPhysicsLevelProgress();
    }
    // The flights' items are in the store already; their pictures go with their objects.
    for (CBaseGame* game : LiveChildGames()) {
        game->ClearFlyingObjects();
    }
    if (g_currentGame != nullptr) {
        g_currentGame->ClearFlyingObjects();
    }
    g_eventDispatcher.RemoveSubscriber(this);
    // The background's picture comes from the location's resources, deleted below.
    g_sceneBackground.SetSprite(nullptr);
    g_sceneBackground.ClearObjects();
    // The location's animations go with their last reference.
    g_freeAnimationsOnRelease = true;
    ReleaseGames();
    delete g_locationResources;
    g_locationResources = nullptr;
    g_worldObjectManager.Clear();
    ReleaseCachedSprites();
    ReleaseCircles();
    ClearWind();
    ReleaseHandles();
    g_freeAnimationsOnRelease = false;
    g_shuttingDown = false;
    g_hintBehavior.Clear();
    m_mapResources.reset();
    g_rightMenu = nullptr;
    g_inventoryButton = nullptr;
    g_inventoryButton2 = nullptr;
    g_inventoryBack = nullptr;
    g_inventoryPanel.control = nullptr;
    g_conversationDialog = nullptr;
    g_objectConversationDialog = nullptr;
    // The render callback's fade is free again on the next screen.
    g_hoScreenState = 0;
    loaded_ = false;
    progressStarted_ = false;
    profile_ = nullptr;
}

// A game left completed (the player quit while it waited for its end) is finished now, so
// the next run goes on with what follows it.
void CHidingObjectsGame::FinishCompletedGame(CProfile* profile) {
    if (g_currentGame == nullptr || !g_currentGame->IsCompleted()) {
        g_progressHooks.resetPhysicsLevelProgress();
        return;
    }
    if (TLocationState* state = profile->progress.FindLocationState(g_currentSubLocationNumber)) {
        state->enteredFlag = 0;
    }
    // The game that follows keeps the time the finished one had left.
    const int remaining = g_currentGame->GetRemainingTime();
    FinishGame();
    if (g_currentGame != nullptr) {
        g_currentGame->SetRemainingTime(remaining);
    }
}

void CHidingObjectsGame::RecordMapVisit() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    profile->progress.mapVisitKeys.insert(g_location.TechName + std::to_string(g_currentLocationIndex));
    static_cast<void>(profile->SaveProgress());
}

void CHidingObjectsGame::ReleaseHandles() {
    g_animationManager.Release(g_lostArrowAnimation, false);
    for (int* emitter : {&g_scaleEmitter, &g_falseClickEmitter, &m_notebookEmitter, &m_menuEmitter,
                         &m_hintReadyEmitter, &m_hintNotReadyEmitter}) {
        if (*emitter != -1) {
            g_particleManager.ReleaseEmitter(*emitter);
        }
    }
}
