// Switching games within a location: the player buttons, a game's request for another game
// or sub-location, the free-play chooser, and the fade that carries the switch.
#include <string>
#include <utility>

#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/global_map_locations.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_gui.h"
#include "scenes/scene_manager.h"
#include "services/camera.h"

namespace {

constexpr float kSwitchFadeSpeed = 600.0f;

TLocationState* SubLocationState(CProfile* profile, int subLocation) {
    if (profile == nullptr) {
        return nullptr;
    }
    auto& states = profile->progress.locationStates;
    const auto found = states.find(subLocation);
    return found == states.end() ? nullptr : &found->second;
}

hgeVector CameraPosition() {
    return {g_camera.offsetX, g_camera.offsetY};
}

void SetCameraPosition(const hgeVector& at) {
    g_camera.offsetX = at.x;
    g_camera.offsetY = at.y;
}

}  // namespace

void CHidingObjectsGame::SelectPlayer(int player) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (g_currentGame == nullptr || profile == nullptr || profile->progress.currentPlayer == player) {
        return;
    }
    TProfileProgress& progress = profile->progress;
    progress.currentPlayer = player;
    m_pendingGame = player == 0 ? progress.player1Game : player == 1 ? progress.player2Game : -1;
    m_flowState = kFlowSwitchGame;
}

void CHidingObjectsGame::OnPlayer1Button(void*, void* controller) {
    Controller(controller).SelectPlayer(0);
}

void CHidingObjectsGame::OnPlayer2Button(void*, void* controller) {
    Controller(controller).SelectPlayer(1);
}

void CHidingObjectsGame::EnterPendingSubLocation() {
    StoreCurrentGame(false);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    const TLocationState* state = SubLocationState(profile, m_pendingSubLocation);
    const int game = state != nullptr && state->storedNumber != -1 ? state->storedNumber : 0;
    StartGame(m_pendingSubLocation, game, false, false, false, false);
}

// The chooser closes itself after a choice; a location that cannot be read keeps the one
// being played.
void CHidingObjectsGame::OnLocationChosen() {
    auto* chooser = dynamic_cast<CGlobalMapLocations*>(HudControl("global_map_dialog_locations"));
    if (chooser == nullptr || chooser->GetChosenName().empty() || !LoadLocationFiles(chooser->GetChosenName())) {
        return;
    }
    // A location read here takes its marked games ahead as the first one read did.
    if (g_switches.cheatMegaFast) {
        PreloadAllLocationGames(g_location);
    }
    m_skipMapStage = true;
    StartGame(chooser->GetChosenSubLocation(), chooser->GetChosenStartGame(), false, false, false, false);
}

void CHidingObjectsGame::OnLocationsClosed(void*, void* controller) {
    Controller(controller).OnLocationChosen();
}

void CHidingObjectsGame::BeginGameSwitch(bool immediate) {
    if (immediate || g_gameParams.alpha_translate) {
        g_transitionMode = kTransitionSwitchNow;
        SwitchToPendingGame();
        return;
    }
    g_transitionMode = kTransitionSwitchAfterFade;
    m_fader.Start(false, false, false, kSwitchFadeSpeed);
}

void CHidingObjectsGame::BeginGameSwitchNow() {
    BeginGameSwitch(true);
}

void CHidingObjectsGame::SwitchToPendingGame() {
    const bool byDoor = std::exchange(m_switchByDoor, false);
    if (g_currentGame == nullptr) {
        g_switchingGame = false;
        return;
    }
    DeleteFadingGame();
    // Nothing is drawn here: this is no drawing pass, and the engine would drop it.
    g_currentGame->SetAlpha(1.0f);
    // A game left after a door's zoom may be met again (kept or made ahead) at its own size.
    UndoTeleportZoom();
    TGame* record = g_currentGameRecord;
    if (record != nullptr && record->sub_game && !g_switchingGame && !byDoor) {
        ReturnFromSubGame(*record);
        return;
    }
    if (m_pendingGame == g_currentGameNumber || g_currentSubLocation == nullptr ||
        FindGameDesc(g_currentSubLocation->Games, m_pendingGame) == nullptr) {
        m_pendingGame = -1;
        return;
    }
    StoreCurrentGame(false);
    const float alpha = g_currentGame->m_alpha;
    g_restartingGame = true;
    const int game = m_pendingGame;
    m_pendingGame = -1;
    StartGame(g_currentSubLocationNumber, game, false, false, false, false);
    g_restartingGame = false;
    // A find game takes the view the switch leaves from; a mini-game keeps the view its
    // start set (a board's start origin).
    if (g_currentGame == nullptr || !g_currentGame->IsMiniGame()) {
        const hgeVector camera = CameraPosition();
        SetCameraPosition(m_switchCamera);
        m_switchCamera = camera;
    }
    if (g_currentGame != nullptr) {
        g_currentGame->SetAlpha(alpha);
    }
}

// A sub-game played as the location's game goes back to the game it returns to (else to the
// game asked for), which learns that the sub-game finished.
void CHidingObjectsGame::ReturnFromSubGame(const TGame& record) {
    if (TLocationState* state = SubLocationState(g_profileManager.GetCurrentProfile(), g_currentSubLocationNumber)) {
        state->isSubGame = 0;
    }
    StoreCurrentGame(false);
    if (record.return_to_game_n != -1) {
        m_pendingGame = record.return_to_game_n;
    }
    if (m_pendingGame == -1) {
        return;
    }
    const bool withoutFade = g_transitionMode != kTransitionSwitchAfterFade;
    const std::string finished = std::to_string(record.n);
    g_switchingGame = true;
    StartGame(g_currentSubLocationNumber, m_pendingGame, true, false, false, true);
    g_switchingGame = false;
    if (withoutFade && g_currentGame != nullptr) {
        g_currentGame->OnChildGameFinished(finished);
    }
    if (g_transitionMode == kTransitionSwitchNow) {
        g_transitionMode = kTransitionNone;
    }
    m_pendingGame = -1;
}

void CHidingObjectsGame::OnFadeEvent() {
    switch (g_transitionMode) {
        case kTransitionMainMenu:
            g_sceneManager.SetScene(kMainMenuScene, false);
            break;
        case kTransitionReturnToMap:
            ReturnToMap();
            g_transitionMode = kTransitionNone;
            break;
        case kTransitionSwitchAfterFade:
            SwitchToPendingGame();
            m_fader.Start(true, true, true);
            break;
        default:
            break;
    }
}

void CHidingObjectsGame::OnFaderBlack(void*, void* controller) {
    Controller(controller).OnFadeEvent();
}

void CHidingObjectsGame::SubscribeGameSwitch() {
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, &m_fader, this, OnFaderBlack);
    SubscribeControl(HudChild("ButtonPlayer1"), kGuiClick, OnPlayer1Button, this);
    SubscribeControl(HudChild("ButtonPlayer2"), kGuiClick, OnPlayer2Button, this);
    if (CBaseGui* chooser = HudControl("global_map_dialog_locations")) {
        g_eventDispatcher.Subscribe(0, kGuiDialogCancel, chooser, this, OnLocationsClosed);
    }
}
