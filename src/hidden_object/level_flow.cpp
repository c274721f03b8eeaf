// The controller's frame of play: the level flow's play and won states and the cross-fade between
// two games.
#include <algorithm>

#include "core/globals.h"
#include "core/media/animation_manager.h"
#include "core/media/approach.h"
#include "core/media/particle_manager.h"
#include "core/media/sound_manager.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "game/world_object_manager.h"
#include "hidden_object/find_object.h"
#include "hidden_object/globals.h"
#include "hidden_object/hiding_objects_game.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"

namespace {

constexpr float kSlowCrossFadeSpeed = 470.0f;
constexpr float kInstantCrossFadeSpeed = 80000.0f;

void PlaySound(const char* name) {
    g_soundManager.PlaySoundByName(name, false, 100, 0);
}

// Null is accepted, because either side of the cross-fade may have no game.
void UpdateGame(CBaseGame* game, float dt, float alpha) {
    if (game != nullptr) {
        game->Update(dt);
        game->SetAlpha(alpha);
    }
}

}  // namespace

// Moves emitters, objects and panels in every flow state, then lets the state pick one handler. A
// handler that changes m_flowState takes effect with the next frame, since the switch has already
// chosen.
void CHidingObjectsGame::Update(float dt) {
    g_musicDelay -= dt;
    g_particleManager.Update(dt, g_scaleEmitter);
    for (const int emitter : {m_menuEmitter, m_hintReadyEmitter, m_hintNotReadyEmitter}) {
        g_particleManager.Update(dt, emitter);
    }
    g_worldObjectManager.UpdateObjects(dt);
    m_fader.Update(dt);
    g_animationManager.Update(g_lostArrowAnimation, dt);
    g_particleManager.Update(dt, g_falseClickEmitter);
    UpdateHudPanels(dt);
    RenderSubGameWindow();
    switch (m_flowState) {
        case kFlowPlay:
        case kFlowResumed:
            UpdatePlay(dt);
            break;
        case kFlowWon:
            UpdateWon(dt);
            break;
        case kFlowSubGameClosing:
            UpdateSubGameClosing(dt);
            break;
        default:
            break;
    }
    // Stored last, so code that reads it earlier in the frame still sees the previous frame's
    // button.
    m_mouseWasDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
}

// Moves g_gameFadeAlpha towards 255; the outgoing game gets the remainder, so at 200 it is set to
// 55. With `updateCurrent` false the alpha still moves and a finished fade is still cleaned up,
// but neither game is updated.
void CHidingObjectsGame::UpdateCrossFade(float dt, bool updateCurrent) {
    const float speed =
        g_gameParams.alpha_translate && !g_instantCrossFade ? kSlowCrossFadeSpeed : kInstantCrossFadeSpeed;
    // The approach runs first in the condition, so the alpha also moves without an outgoing game.
    // The instant fade is used up once an outgoing game has been released.
    if (!ApproachValue(&g_gameFadeAlpha, 255.0f, speed) && g_fadingGame != nullptr) {
        g_instantCrossFade = false;
        // Both pointers may name the same game, which must be deleted once.
        if (g_previousGame != g_fadingGame) {
            DeleteGame(g_previousGame);
        }
        g_previousGame = nullptr;
        DeleteGame(g_fadingGame);
        g_fadingGame = nullptr;
    }
    // While a sub-game window is open the scene under it waits.
    if (updateCurrent) {
        UpdateGame(g_currentGame, dt, g_gameFadeAlpha);
        UpdateGame(g_fadingGame, dt, 255.0f - g_gameFadeAlpha);
    }
}

void CHidingObjectsGame::UpdatePlay(float dt) {
    if (g_globalGame != nullptr) {
        g_globalGame->Update(dt);
        g_globalGame->UpdateEffects(dt);
    }
    if (g_currentGame != nullptr) {
        g_currentGame->UpdateEffects(dt);
    }
    // The window's clicks come first: their result decides whether the scene beneath is updated
    // this frame.
    const bool windowOpen = UpdateSubGameClicks();
    UpdateCrossFade(dt, !windowOpen);
    UpdateChildGames(dt);
    // In this mode neither the outcome checks nor the hint charge run.
    if (g_transitionMode == 5) {
        return;
    }
    if (g_currentGame == nullptr) {
        m_flowState = kFlowIdle;
        return;
    }
    // A completed game is not won until its flying objects are gone.
    if (g_currentGame->IsJustCompleted() && g_currentGame->m_flyingObjects.empty()) {
        WinGame();
    } else if (g_currentGame->IsInputLocked()) {
        m_flowState = kFlowLost;
        PlaySound("game_results");
    } else {
        CheckFinishedChildGames();
    }
    // Capped at the charge time: with 60 to reach, 59.9 plus 0.2 gives 60.
    g_hintTimer = std::min(g_hintTimer + dt, g_gameParams.hint_charge_time);
}

void CHidingObjectsGame::WinGame() {
    const TGame* record = g_currentGame->m_owner;
    PlaySound("level_end");
    // A positive wait in the game's own record wins; zero, a negative value or a missing record
    // falls back to the general parameter.
    m_endWaitTimer = record != nullptr && record->time_wait_end > 0.0f ? record->time_wait_end
                                                                       : g_gameParams.wait_time_for_game_end;
    m_flowState = kFlowWon;
    // The state has already left play, so the next frame goes to UpdateWon and the score is not
    // added again for this win.
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.score += g_scoreKeeper.score;
    }
}

void CHidingObjectsGame::UpdateWon(float dt) {
    UpdateCrossFade(dt, true);
    if (g_currentGame != nullptr && !g_currentGame->m_flyingObjects.empty()) {
        g_currentGame->UpdateEffects(dt);
    }
    m_endWaitTimer -= dt;
    const TGame* record = g_currentGame != nullptr ? g_currentGame->m_owner : nullptr;
    // A record that names a game to return to ends the wait on the first frame, whatever the timer
    // holds.
    if (m_endWaitTimer > 0.0f && (record == nullptr || record->return_to_game_n == -1)) {
        return;
    }
    // Set before ContinueStages, so that a state chosen by the next stage is not overwritten with
    // idle.
    m_flowState = kFlowIdle;
    m_firstStage = false;
    m_gameEndPending = true;
    PlaySound("game_end");
    PlaySound("game_results");
    ContinueStages();
}
