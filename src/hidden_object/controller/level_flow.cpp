// The controller's frame of play: the level flow's play, won and end states, the cross-fade
// between two games, and the operations that end a game.
#include <algorithm>

#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/global_map_rules.h"
#include "dialogs/globals.h"
#include "dialogs/level_end_dialog.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/button.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "scenes/scene_manager.h"
#include "scenes/score_keeper.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/scene_background.h"
#include "services/media/scene_scroller.h"
#include "services/media/theora_object.h"

namespace {

constexpr float kSlowCrossFadeSpeed = 470.0f;
constexpr float kInstantCrossFadeSpeed = 80000.0f;
constexpr float kNextLocationFadeSpeed = 500.0f;
constexpr int kNextLocationScene = 5;
constexpr float kTeleportEmitterSeconds = 0.5f;
constexpr float kTeleportZoomStart = 100.0f;
constexpr float kTeleportZoomEnd = 1600.0f;
constexpr float kTeleportZoomSpeed = 700.0f;
// The game's picture scale follows the zoom in thousandths.
constexpr float kThousandths = 1000.0f;
constexpr float kTeleportScaleSpeed = 1300.0f;
// A sub-game keeps a second record under its sub-location's number plus this.
constexpr int kSubGameStateKeyOffset = 10000;
constexpr float kSplashRunOutSpeed = 1000.0f;
constexpr int kMapButtonGivenAlpha = 255;
constexpr int kMapButtonDimAlpha = 128;
// The player's key that the laboratory has been shown after a laboratory game.
constexpr char kLaboratoryShownKey[] = "lab_tutorial_shown";

bool IsShown(const char* name) {
    const CBaseGui* control = HudControl(name);
    return control != nullptr && control->visible;
}

bool IsModalDialogOpen() {
    return !g_modalDialogs.empty();
}

TLocationState* CurrentLocationState(CProfile* profile) {
    if (profile == nullptr) {
        return nullptr;
    }
    const auto found = profile->progress.locationStates.find(g_currentSubLocationNumber);
    return found == profile->progress.locationStates.end() ? nullptr : &found->second;
}

// A finished game that led on to another marks the progress (its game-started flag, kept in
// the progress file).
void MarkGameStarted(CProfile* profile) {
    if (profile != nullptr) {
        profile->progress.endLevelFlag = 1;
    }
}

void UpdateGame(CBaseGame* game, float dt, float alpha) {
    if (game != nullptr) {
        game->Update(dt);
        game->SetAlpha(alpha);
    }
}

// A finished sub-game's stored state goes; the other games of its sub-location, the game it
// returns to and the boards of its mini windows among them, keep theirs.
void DropFinishedGameTexts(CProfile& profile, const TGame& record) {
    const int32_t key =
        g_currentSubLocation != nullptr ? CProfile::StateTextKey(*g_currentSubLocation, record) : record.n;
    for (const int subLocation :
         {g_currentSubLocationNumber, g_currentSubLocationNumber + kSubGameStateKeyOffset}) {
        if (TLocationState* state = profile.progress.FindLocationState(subLocation)) {
            state->gameStateTexts.erase(key);
        }
    }
}

}  // namespace

// A game is finished for a door when the game the door stands in saw it finish in its window, or
// when it was won as the location's game: its sub-location's record keeps it, in this run and
// in the saved progress. A game with `Location` never ends, so it stays open. Offered again,
// a won game ended at once or showed its won board: the sunken deck down the cellar's ladder
// came back with one move left.
bool IsFinishedGame(int game, const TGame* from) {
    if (from != nullptr && from->numberSet.contains(game)) {
        return true;
    }
    const TGame* record = GameOfCurrentSubLocation(game);
    const TLocationState* state = CurrentLocationState(g_profileManager.GetCurrentProfile());
    return record != nullptr && !record->Location && state != nullptr && state->numberSet.contains(game);
}

bool IsFinishedGame(int game) {
    return IsFinishedGame(game, g_lastStartedGame);
}

void CHidingObjectsGame::Update(float dt) {
    g_musicDelay -= dt;
    TakeDebugRequests();
    m_childScale = 1.0f;
    KeepMapButton();
    KeepLockButton();
    const bool movieWasPlaying = UpdateScreenVideos(dt);
    g_particleManager.Update(dt, g_scaleEmitter);
    UpdateNotebookEmitter(dt);
    for (const int emitter : {m_menuEmitter, m_hintReadyEmitter, m_hintNotReadyEmitter}) {
        g_particleManager.Update(dt, emitter);
    }
    g_locationScrolls = true;  // for this frame: the teleport's zoom holds the view still
    g_worldObjectManager.UpdateObjects(dt);
    m_fader.Update(dt);
    TakeHintRecharge();
    g_animationManager.Update(g_lostArrowAnimation, dt);
    g_particleManager.Update(dt, g_falseClickEmitter);
    UpdateHudPanels(dt);
    UpdateStripUnderTutorialCard(dt);
    FollowMapFade();
    KeepLaboratoryButton();
    // Mend: "ButtonHint" is left to the GUI layer. Updated here too it would run at double
    // speed, and under a modal dialog (which holds the layer still) a charged, ready button
    // would take the click meant for the dialog.
    PreloadNeighbourGames(false);
    m_teleportDelay -= dt;
    // The HUD draws only the part of the window's target that the children drew into.
    g_drawnArea = DrawnArea{true, 2000.0f, 2000.0f, 0.0f, 0.0f};
    RenderSubGameWindow();
    g_drawnArea.tracking = false;
    m_windowArea = g_drawnArea;
    ShowThreadState();
    UpdateModelessPanels(dt);
    TakeDebugMenuRequest();
    TakeDebugQuakeRequest();
    UpdateMapReveal();
    ShowFrameDescription(FirstLiveChildGame());
    // Before the flow: a charged hint in play shows its button ready again under the dialog.
    if (m_hintButton != nullptr && IsModalDialogOpen()) {
        m_hintButton->SetEnabled(false);
    }
    const bool childOnPlay = HasChildOnPlayFrame();
    const float openTarget =
        childOnPlay || m_miniWindowOpen > g_subGameWindowAlpha ? g_gameParams.mini_window_coeff_open : 0.0f;
    ApproachValue(&m_miniWindowOpen, openTarget, g_gameParams.mini_window_coeff_open);
    UpdateFlowState(dt, movieWasPlaying);
    for (CBaseGame* child : LiveChildGames()) {
        child->m_scale = m_childScale;
    }
    // Read by the next frame's click-outside rule.
    const auto* notepad = dynamic_cast<const CXDialog*>(HudControl("notepad_dialog"));
    m_notepadOpen = notepad != nullptr && notepad->state != CXDialog::kClosed;
    m_mouseWasDown = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // The render callback holds its fade while the screen fades to the menu (1) or out of
    // the completed game (3): the screen's state follows the transition's purpose.
    g_hoScreenState = g_transitionMode;
}

void CHidingObjectsGame::UpdateFlowState(float dt, bool movieWasPlaying) {
    switch (m_flowState) {
        case kFlowIdle:
            CrossFadeUnderStages();
            break;
        case kFlowPlay:
        case kFlowResumed:
            if (UpdatePlay(dt)) {
                UpdateHintCharge(dt, movieWasPlaying);
            }
            break;
        case kFlowWon:
            UpdateWon(dt);
            break;
        case kFlowEndDialogs:
            UpdateEndDialogs(dt);
            break;
        case kFlowNextLocation:
            UpdateNextLocation();
            break;
        case kFlowSubGameClosing:
            UpdateSubGameClosing(dt);
            break;
        case kFlowSwitchGame:
            SwitchToPendingGameState();
            break;
        case kFlowEnterSubLocation:
            EnterPendingSubLocationState();
            break;
        case kFlowTeleportZoom:
            UpdateTeleportZoom(dt);
            break;
        default:
            break;
    }
}

// The location map is the player's once a found map has been given: until then its button
// shows dim and takes no press. A hidden button is not enabled behind the screen's back.
void CHidingObjectsGame::KeepMapButton() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || m_gameMapButton == nullptr) {
        return;
    }
    const bool given = profile->progress.gameMapEnabled != 0;
    m_gameMapButton->SetAlpha(given ? kMapButtonGivenAlpha : kMapButtonDimAlpha);
    if (!given) {
        m_gameMapButton->SetEnabled(false);
    } else if (m_gameMapButton->visible) {
        m_gameMapButton->SetEnabled(true);
    }
}

// The progress keeps the lock button's state; the button shows only with the drawer's button.
void CHidingObjectsGame::KeepLockButton() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || m_lockButton == nullptr) {
        return;
    }
    profile->progress.lockButtonChecked = m_lockButton->IsChecked() ? 1 : 0;
    if (g_inventoryButton2 != nullptr) {
        m_lockButton->SetVisible(g_inventoryButton2->visible);
    }
}

// The screen's video (the skip movie) and the hint-charge movies; the result: the charge
// movie was playing at the start of the frame. The skip movie's end sounds like a charge.
bool CHidingObjectsGame::UpdateScreenVideos(float dt) {
    const bool screenVideoWasPlaying = g_hoVideo.IsPlaying();
    g_hoVideo.Update(dt);
    if (screenVideoWasPlaying && !g_hoVideo.IsPlaying()) {
        PlayHudSound("hint_charge");
    }
    const bool movieWasPlaying = m_hintChargeMovie.IsPlaying();
    m_hintChargeMovie2.Update(dt);
    if (!m_hintChargeMovie2.IsPlaying()) {
        m_hintChargeMovie.Update(dt);
    }
    return movieWasPlaying;
}

// The map revealed after a story stage: the current location's splash runs out at 1000 per
// second, and the visit is recorded once it has while the map is shown.
void CHidingObjectsGame::UpdateMapReveal() {
    if (!m_mapRevealPending) {
        return;
    }
    auto& blocks = g_location.Players_Desc_Blocks;
    const auto block = std::ranges::find_if(
        blocks, [](const TPlayerBlockDesc& b) { return b.player_index == g_currentLocationIndex; });
    if (block != blocks.end() && ApproachValue(&block->splash_time, 0.0f, kSplashRunOutSpeed)) {
        return;
    }
    m_mapRevealPending = false;
    if (IsShown("global_map_dialog")) {
        RecordMapVisit();
    }
}

// The hint engine made the hint usable at once: the charge is full and its emitters show it.
void CHidingObjectsGame::TakeHintRecharge() {
    if (!g_hintRechargeRequested) {
        return;
    }
    g_hintRechargeRequested = false;
    g_hintTimer = g_gameParams.hint_charge_time;
    g_particleManager.Start(m_hintReadyEmitter);
    g_particleManager.Stop(m_hintNotReadyEmitter, false);
}

void CHidingObjectsGame::UpdateCrossFade(float dt, bool updateCurrent) {
    AdvanceCrossFade();
    // While a sub-game window is open the scene under it waits.
    if (updateCurrent) {
        UpdateGame(g_currentGame, dt, g_gameFadeAlpha);
        // A released outgoing game has no objects left: only its picture fades.
        if (g_fadingGame != nullptr && g_fadingGame == g_previousGame) {
            g_fadingGame->SetAlpha(255.0f - g_gameFadeAlpha);
        } else {
            UpdateGame(g_fadingGame, dt, 255.0f - g_gameFadeAlpha);
        }
    }
}

void CHidingObjectsGame::AdvanceCrossFade() {
    const float speed =
        g_gameParams.alpha_translate && !g_instantCrossFade ? kSlowCrossFadeSpeed : kInstantCrossFadeSpeed;
    if (!ApproachValue(&g_gameFadeAlpha, 255.0f, speed) && g_fadingGame != nullptr) {
        g_instantCrossFade = false;
        if (g_previousGame != g_fadingGame) {
            DeleteGame(g_previousGame);
        }
        g_previousGame = nullptr;
        DeleteGame(g_fadingGame);
        g_fadingGame = nullptr;
    }
}

// The stages before play (the opening conversation, the help) show over the new game: the
// cross-fade from the game left runs under them, else the picture of the game left stays on
// the screen until play. The games themselves wait for play.
void CHidingObjectsGame::CrossFadeUnderStages() {
    AdvanceCrossFade();
    if (g_currentGame != nullptr) {
        g_currentGame->SetAlpha(g_gameFadeAlpha);
    }
    if (g_fadingGame != nullptr) {
        g_fadingGame->SetAlpha(255.0f - g_gameFadeAlpha);
    }
}

bool CHidingObjectsGame::UpdatePlay(float dt) {
    if (g_globalGame != nullptr) {
        g_globalGame->Update(dt);
        g_globalGame->UpdateEffects(dt);
    }
    DebugChargeHint();
    RaiseFirstHiddenAccept();
    // Play steps the scroller as the frame callback does: a location's edge scroll moves
    // twice a frame.
    g_sceneScroller.Update();
    if (g_currentGame != nullptr) {
        g_currentGame->UpdateEffects(dt);
    }
    const bool windowOpen = UpdateSubGameClicks();
    KeepHintButtonWithCharge();
    UpdateCrossFade(dt, !windowOpen);
    UpdateChildGames(dt);
    // Behind a switch's fade nothing more of the frame runs.
    if (g_transitionMode == kTransitionSwitchAfterFade) {
        return false;
    }
    DebugSolveBoard();
    const bool debugSolved = DebugSolveKey();
    if (g_currentGame != nullptr && (debugSolved || g_currentGame->IsCompleted())) {
        ApplyChildGameResults(g_currentGame);
    }
    if (g_currentGame == nullptr) {
        m_flowState = kFlowIdle;
        return false;
    }
    if (debugSolved) {
        // The solved game ends on its own frame once it sees the flag; its children are
        // still looked at, as in a frame that took none of the game's own ends.
        m_forcedComplete = true;
        CheckFinishedChildGames();
        return true;
    }
    FollowGameRequests(*g_currentGame);
    for (CBaseGame* child : LiveChildGames()) {
        if (auto* find = dynamic_cast<CFindObject*>(child)) {
            FollowGameRequests(*find);
        }
    }
    if (m_flowState == kFlowNextLocation) {
        return true;
    }
    // Mend: the children are checked only in a frame that took none of the game's own ends or
    // requests; a child finishing in the same frame would put the flow into its closing state
    // and the won game, the sub-location or the teleport would be lost.
    if (g_currentGame->IsJustCompleted() && g_currentGame->m_flyingObjects.empty()) {
        WinGame();
    } else if (g_currentGame->IsInputLocked()) {
        m_flowState = kFlowLost;
        PlayHudSound("game_results");
    } else if (g_currentGame->m_pendingSubLocation != -1) {
        m_pendingSubLocation = g_currentGame->m_pendingSubLocation;
        g_currentGame->m_pendingSubLocation = -1;
        m_flowState = kFlowEnterSubLocation;
    } else if (g_currentGame->m_pendingSubGame >= 0) {
        FollowTeleport();
    } else {
        CheckFinishedChildGames();
    }
    return true;
}

// What a find game's state actions asked of the controller: the next location, a quake of
// the asked strength, the sub-game window's close, the notepad button's effect.
void CHidingObjectsGame::FollowGameRequests(CFindObject& game) {
    if (game.m_nextLocationRequested) {
        game.m_nextLocationRequested = false;
        StartNextLocation();
    }
    if (game.m_shakeSeconds > 0.0f) {
        StartEarthquake(game.m_shakeSeconds);
        game.m_shakeSeconds = 0.0f;
    }
    if (game.m_closeMiniWindowRequested) {
        game.m_closeMiniWindowRequested = false;
        if (HasOpenSubGame()) {
            RequestWindowClose();
        }
    }
    if (game.m_notepadEffectRequested) {
        game.m_notepadEffectRequested = false;
        StartNotebookEmitter();
    }
}

bool CHidingObjectsGame::IsWonSubGameWaiting() const {
    const TGame* record = g_currentGame != nullptr ? g_currentGame->m_owner : nullptr;
    return record != nullptr && record->sub_game && m_flowState == kFlowWon && !IsModalDialogOpen();
}

bool CHidingObjectsGame::IsBetweenGames() const {
    return m_flowState != kFlowPlay && m_flowState != kFlowResumed;
}

// The hint button follows its charge: ready once the charge is full (usable as the player's
// assist option allows), and not before. A game taken back with the charge it was left with
// would otherwise keep the ready button of the game left and give a hint on a short charge.
void CHidingObjectsGame::KeepHintButtonWithCharge() {
    if (m_hintButton == nullptr) {
        return;
    }
    if (!m_hintButton->enable && IsHintCharged()) {
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        m_hintButton->SetEnabled(profile != nullptr && profile->settings.assistFlag4 != 0);
    } else if (m_hintButton->enable && !IsHintCharged()) {
        m_hintButton->SetEnabled(false);
    }
}

bool CHidingObjectsGame::IsHintCharged() const {
    return g_hintTimer >= g_gameParams.hint_charge_time;
}

// The charge runs up to hint_charge_time; once it is full and its movie has ended the button
// comes back, usable when the player's assist option allows.
void CHidingObjectsGame::UpdateHintCharge(float dt, bool movieWasPlaying) {
    g_hintTimer += dt;
    const bool blocked = g_currentGame == nullptr || g_currentGame->IsMiniGame() || HasChildOnPlayFrame();
    if (IsHintCharged() && !blocked && !m_hintChargeMovie.IsPlaying() && m_hintButton != nullptr) {
        if (movieWasPlaying) {
            m_hintButton->video.Restart();
            m_hintButton->video.Update(kMovieStep);
            PlayHudSound("hint_charge");
        }
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        m_hintButton->SetEnabled(profile != nullptr && profile->settings.assistFlag4 != 0);
        m_hintButton->SetVisible(true);
    }
    g_hintTimer = std::min(g_hintTimer, g_gameParams.hint_charge_time);
    if (g_switches.fastHint) {
        g_hintTimer = g_gameParams.hint_charge_time;
    }
}

void CHidingObjectsGame::WinGame() {
    const TGame* record = g_currentGame->m_owner;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    // A sub-game played as the location's game is finished in its sub-location's record, and
    // the record remembers that a sub-game was won there. The game record has no copy flag of
    // its own: a sub-game played as the scene is the copy that the finished set is kept for.
    if (TLocationState* state = CurrentLocationState(profile);
        state != nullptr && record != nullptr && record->sub_game) {
        state->numberSet.insert(record->n);
        state->isSubGame = 1;
    }
    PlayHudSound("level_end");
    m_endWaitTimer = record != nullptr && record->time_wait_end > 0.0f ? record->time_wait_end
                                                                       : g_gameParams.wait_time_for_game_end;
    m_flowState = kFlowWon;
    g_levelEndFlag = true;
    // The level's points count here once; the level end that follows adds nothing.
    AddPlayerScore(g_scoreKeeper.score);
    ShowReceivedObject(g_currentGameRecord, true, false);
}

// The level end's answers: continue, unless the game forbids it; no replay, no bonus here.
void CHidingObjectsGame::PrepareExitSplash() const {
    auto* splash = dynamic_cast<CXDialog*>(HudControl("exit_splash"));
    if (splash == nullptr) {
        return;
    }
    const TGame* record = g_currentGameRecord;
    if (CBaseGui* ok = splash->FindChild("button_ok")) {
        ok->SetVisible(true);
        ok->SetEnabled(record == nullptr || !record->no_active_continue);
    }
    for (const char* name : {"button_replay", "button_bonus"}) {
        ShowControl(splash->FindChild(name), false);
    }
}

void CHidingObjectsGame::UpdateWon(float dt) {
    PrepareExitSplash();
    UpdateCrossFade(dt, true);
    if (g_currentGame != nullptr && !g_currentGame->m_flyingObjects.empty()) {
        g_currentGame->UpdateEffects(dt);
    }
    for (CBaseGame* child : LiveChildGames()) {
        child->Update(dt);
        child->UpdateEffects(dt);
    }
    m_endWaitTimer -= dt;
    const TGame* record = g_currentGame != nullptr ? g_currentGame->m_owner : nullptr;
    if (m_endWaitTimer > 0.0f && (record == nullptr || record->return_to_game_n == -1)) {
        return;
    }
    if (g_currentGame != nullptr && g_currentGame->HasSearchList() && !g_gameParams.inventory_always_on_top) {
        ShowSearchList(true, false);
    }
    m_flowState = kFlowIdle;
    g_hintLevelAccepted = true;
    m_firstStage = false;
    m_gameEndPending = true;
    PlayHudSound("game_end");
    PlayHudSound("game_results");
    ContinueStages();
}

// The end dialogs: "Get_Object" and the after-game conversation, then the level result.
void CHidingObjectsGame::UpdateEndDialogs(float dt) {
    if (g_currentGameRecord != nullptr) {
        if (TLocationState* state = CurrentLocationState(g_profileManager.GetCurrentProfile())) {
            state->numberSet.insert(g_currentGameRecord->n);
        }
    }
    CBaseGui* conversation = HudControl("dialog_dialogs");
    if (!m_endDialogsShown && conversation != nullptr && !conversation->visible) {
        ShowDialogAfter(nullptr);
        m_endDialogsShown = true;
    }
    const bool flying = g_currentGame != nullptr && !g_currentGame->m_flyingObjects.empty();
    // The flights' trails and the game's emitters run on with the frame: stepped by no time,
    // a gift taken here flew in without its trail.
    if (flying) {
        g_currentGame->UpdateEffects(dt);
    }
    if (!IsModalDialogOpen() && !flying && (!IsShown("Get_Object") || m_endDialogsShown)) {
        m_endDialogsShown = false;
        ShowLevelResult();
    }
}

void CHidingObjectsGame::ShowLevelResult() {
    auto* splash = dynamic_cast<CXDialog*>(HudControl("exit_splash"));
    if (g_gameParams.no_end_dialog || g_currentGame == nullptr || !g_currentGame->BackgroundOnTop() ||
        splash == nullptr) {
        EndLevel(true);
        return;
    }
    if (auto* result = dynamic_cast<CLevelEndDialog*>(splash)) {
        result->score = g_scoreKeeper.score;
        result->time = g_currentGame->GetPlayTime();
    }
    splash->Show();
}

void CHidingObjectsGame::EndLevel(bool withResult) {
    if (m_replaying) {
        return;
    }
    // Answered: play goes on, whether in this game or the next.
    g_levelEndFlag = false;
    PlayHudSound("end_level_dlg_activate");
    // Ended either way, the level's physics progress goes and the laboratory is offered once.
    g_progressHooks.resetPhysicsLevelProgress();
    OfferLaboratoryOnce();
    if (withResult) {
        if (MayFinishGame() || g_gameParams.global_map) {
            FinishGame();
        } else {
            m_flowState = kFlowResumed;
            g_finishingGame = true;
            StoreCurrentGame(false);
            g_finishingGame = false;
        }
        return;
    }
    m_skipMapStage = true;
    const int translate = g_currentGameRecord != nullptr ? g_currentGameRecord->sub_game_translate : -1;
    if (g_currentSubLocation != nullptr && translate != -1 &&
        FindGameDesc(g_currentSubLocation->Games, translate) != nullptr) {
        StoreCurrentGame(false);
        g_restartingGame = true;
        g_worldObjectManager.DestroyAllObjects();
        StartGame(g_currentSubLocationNumber, translate, true, false, false, false);
        g_restartingGame = false;
    }
    m_flowState = kFlowPlay;
}

// The first game played in the laboratory that the player ends shows the laboratory.
void CHidingObjectsGame::OfferLaboratoryOnce() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile != nullptr && g_currentGameRecord != nullptr && g_currentGameRecord->in_lab &&
        profile->progress.extraKeys.insert(kLaboratoryShownKey).second) {
        ShowLaboratory();
    }
}

void CHidingObjectsGame::ReplayGame() {
    g_scoreKeeper.score = 0;
    if (auto* splash = dynamic_cast<CXDialog*>(HudControl("exit_splash"))) {
        m_replaying = true;
        splash->Close(0);
        m_replaying = false;
    }
    StartGame(g_currentSubLocationNumber, g_currentGameNumber, false, true, false, false);
}

void CHidingObjectsGame::SkipGame() {
    if (g_gameParams.global_map || g_freePlay || MayFinishGame()) {
        FinishGame();
    }
}

void CHidingObjectsGame::FinishGame() {
    if (g_freePlay) {
        ReturnToMap();
        return;
    }
    g_locationStateReady = false;
    g_finishingGame = true;
    g_worldObjectManager.DestroyUnlinkedObjects(nullptr);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    TGame* record = g_currentGameRecord;
    if (record != nullptr && record->sub_game && profile != nullptr) {
        DropFinishedGameTexts(*profile, *record);
    }
    const int following = record == nullptr                ? -1
                          : record->return_to_game_n != -1 ? record->return_to_game_n
                          : record->next_game > 0          ? record->next_game
                                                           : -1;
    if (following != -1) {
        StoreCurrentGame(false);
        StartGame(g_currentSubLocationNumber, following, false, false, false, false);
        MarkGameStarted(profile);
    } else if (record != nullptr && record->sub_game) {
        // The switch back stores the finished sub-game itself; the game it leads to is stored
        // as it is now.
        BeginGameSwitchNow();
        StoreCurrentGame(false);
        LeaveCurrentGame();
    } else {
        MoveToNextGame(profile);
    }
    g_locationStateReady = true;
    g_finishingGame = false;
}

// The finished game is stored and the walk over the location's games decides: the next game
// of the sub-location starts, or the sub-location is done.
void CHidingObjectsGame::MoveToNextGame(CProfile* profile) {
    if (TLocationState* state = CurrentLocationState(profile)) {
        state->enteredFlag = 0;
    }
    CountStoredObjects();
    RecordLinkedGameNames(g_currentGameRecord);
    StoreCurrentGame(true);
    const int subLocation = g_currentSubLocationNumber;
    const int finished = g_currentGameNumber;
    AdvanceToNextGame();
    if (g_currentSubLocationNumber == subLocation && g_currentGameNumber != finished) {
        StartFollowingGame(profile, subLocation, g_currentGameNumber);
        StoreCurrentGame(true);
        LeaveCurrentGame();
        return;
    }
    g_currentSubLocationNumber = subLocation;
    g_currentGameNumber = finished;
    LeaveSubLocation(profile);
}

// The last game of the sub-location is done: the sub-location counts as completed and
// visited (its map entry shows it finished) and its state is stored; the next sub-location of
// the location starts (its games may show the map first), or the map follows after the last one.
// Not the walk's wrap from the last sub-location back to the first: that started a finished
// place's first game again, and the location's end (the map, the next location) never came.
void CHidingObjectsGame::LeaveSubLocation(CProfile* profile) {
    if (g_currentSubLocation != nullptr) {
        g_currentSubLocation->enteredFlag = 1;
        g_currentSubLocation->enteredFlag2 = 1;
    }
    m_stages.clear();
    if (profile != nullptr) {
        profile->progress.GetItemStore(g_currentLocationIndex).header1 = -1;
    }
    StoreCurrentGame(true);
    if (TLocationState* state = CurrentLocationState(profile)) {
        state->enteredFlag = 1;
        state->enteredFlag2 = 1;
        static_cast<void>(profile->SaveProgress());
    }
    if (const TSubLocation* next = NextOpenSubLocation(profile)) {
        // Not stored at once: the game waits behind the map, whose entry would then take it
        // back as a restored game and skip its opening conversation.
        StartFollowingGame(profile, next->n, next->Games.front().n);
        LeaveCurrentGame();
        return;
    }
    // A screen without the global map has no other place to offer: the finished game stays
    // shown rather than being entered again from the start.
    if (HudControl("global_map_dialog") == nullptr && !g_freePlay) {
        m_flowState = kFlowIdle;
        return;
    }
    ReturnToMap();
}

// The game that follows a finished one starts afresh and marks the progress. The location's
// files are not read again first: the finished game is still drawn (fading out) from the
// location's resources and the controller holds pointers into its records, both of which a new
// read would delete under them.
void CHidingObjectsGame::StartFollowingGame(CProfile* profile, int subLocation, int gameNumber) {
    if (profile != nullptr) {
        profile->progress.currentLevel = subLocation;
    }
    StartGame(subLocation, gameNumber, true, false, false, false);
    MarkGameStarted(profile);
}

void CHidingObjectsGame::LeaveCurrentGame() {
    if (g_currentGame != nullptr) {
        g_currentGame->OnLeave();
    }
}

// The sub-location after the current one in the location's list that has games and is not
// completed yet; null at the end of the list.
const TSubLocation* CHidingObjectsGame::NextOpenSubLocation(CProfile* profile) const {
    const auto& subLocations = g_location.Location;
    const auto current = std::ranges::find_if(
        subLocations, [](const TSubLocation& sub) { return sub.n == g_currentSubLocationNumber; });
    if (current == subLocations.end()) {
        return nullptr;
    }
    for (auto next = current + 1; next != subLocations.end(); ++next) {
        const TLocationState* state =
            profile != nullptr ? profile->progress.FindLocationState(next->n) : nullptr;
        if (!next->Games.empty() && (state == nullptr || state->enteredFlag2 == 0)) {
            return &*next;
        }
    }
    return nullptr;
}

// The fade to the next location of the list; after the last one the final comics, else the
// game is completed and the main menu shows the credits.
void CHidingObjectsGame::UpdateNextLocation() {
    g_particleManager.Stop(m_notebookEmitter, false);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    const std::string next = profile != nullptr
                                 ? g_locationList.GetNextLevelName(profile->progress.currentLevelName)
                                 : std::string();
    if (!next.empty() && m_fader.GetAlpha() < 255.0f) {
        if (m_fader.GetState() == CBlackBlender::kIdle) {
            m_fader.Start(false, true, true, kNextLocationFadeSpeed);
        }
        return;
    }
    g_requestedLocationName = next;
    g_sceneBackground.SetSprite(nullptr);
    if (!next.empty()) {
        g_transitionMode = kTransitionNone;
        g_sceneManager.SetScene(kNextLocationScene, false);
        m_flowState = kFlowIdle;
        return;
    }
    const TPlayerBlockDesc* block = FindLocationById(g_location.Players_Desc_Blocks, g_currentLocationIndex);
    auto* comics = dynamic_cast<CComicsDialog*>(HudControl("comics_dialog"));
    if (block != nullptr && !block->comics_end.empty()) {
        m_flowState = kFlowFinalComics;
        // Mend: any game started in this run will do, not only the progress's game-started
        // flag: a road to the end that no finished game led on (the office's gate) stopped
        // here with no comics and nothing left to press.
        if (comics != nullptr && g_lastStartedGame != nullptr) {
            comics->SetPages(block->comics_end, g_locationResources);
            comics->Show();
        }
        return;
    }
    m_flowState = kFlowIdle;
    g_showCreditsOnMenu = true;
    FinishGameAndLeave();
}

// A state left in the game asked for another game of the sub-location: a fast teleport
// zooms toward the clicked point first, any other switches on the next frame.
void CHidingObjectsGame::FollowTeleport() {
    const int game = g_currentGame->m_pendingSubGame;
    g_currentGame->m_pendingSubGame = -1;
    // A won game is not offered again: its door does not even zoom toward it.
    if (IsFinishedGame(game)) {
        g_currentGame->m_fastTeleport = false;
        g_hge->System_Log("Level flow: game %d is finished in sub-location %d", game, g_currentSubLocationNumber);
        return;
    }
    m_pendingGame = game;
    m_skipTargetCapture = true;
    if (g_currentGame->m_fastTeleport) {
        m_flowState = kFlowTeleportZoom;
        g_particleManager.Start(g_scaleEmitter);
        m_teleportDelay = kTeleportEmitterSeconds;
        m_teleportZoom = kTeleportZoomStart;
        // The picture grows about the clicked point, which stays under the pointer.
        GetMousePos(&g_currentGame->m_scaleCentre.x, &g_currentGame->m_scaleCentre.y);
    } else {
        m_flowState = kFlowSwitchGame;
    }
    g_currentGame->m_fastTeleport = false;
}

// The game goes on while its picture and objects grow together about the clicked point; once
// the zoom has arrived the switch follows. The zoom amount starts below the picture's own
// size: the picture waits at its size until the amount passes it (shrinking it would bare the
// screen's edges), then grows to 1.6 times it. The camera stays: the picture is not drawn
// through it, so moving it would slide the objects off their places in the picture.
void CHidingObjectsGame::UpdateTeleportZoom(float dt) {
    if (g_currentGame == nullptr) {
        m_flowState = kFlowSwitchGame;
        return;
    }
    g_currentGame->Update(dt);
    g_currentGame->UpdateEffects(dt);
    g_locationScrolls = false;
    const bool zooming = ApproachValue(&m_teleportZoom, kTeleportZoomEnd, kTeleportZoomSpeed);
    float thousandths = g_currentGame->m_scale * kThousandths;
    const bool scaling =
        ApproachValue(&thousandths, std::max(m_teleportZoom, kThousandths), kTeleportScaleSpeed);
    g_currentGame->m_scale = thousandths / kThousandths;
    if (!zooming && !scaling) {
        m_flowState = kFlowSwitchGame;
    }
}

// A game that stays after a teleport's zoom is drawn at its own size again.
void CHidingObjectsGame::UndoTeleportZoom() {
    if (g_currentGame != nullptr) {
        g_currentGame->m_scale = 1.0f;
        g_currentGame->m_scaleCentre = kPictureScaleCentre;
    }
}

// A game that is none of the sub-location's is dropped: starting it would leave no game. Nor
// is a sub-game the game last started has seen finished entered again. Any other switch runs
// behind the fade to black (or at once with the cross-fade between games). Mend: a switch is
// not dropped for a target outside the last started game's set of game numbers, which only the
// finished sub-games fill: that test dropped every switch.
void CHidingObjectsGame::SwitchToPendingGameState() {
    m_flowState = kFlowPlay;
    const int game = m_pendingGame;
    const bool finished = IsFinishedGame(game);
    if (finished || g_currentSubLocation == nullptr || FindGameDesc(g_currentSubLocation->Games, game) == nullptr) {
        m_pendingGame = -1;
        g_hge->System_Log(finished ? "Level flow: game %d is finished in sub-location %d"
                                   : "Level flow: game %d is not a game of sub-location %d",
                          game, g_currentSubLocationNumber);
        UndoTeleportZoom();
        return;
    }
    // A sub-game's scene lives only in the store: without this, what was taken there would
    // lie there again on the way back. So does the scene of a room the target returns to
    // once it is won (the boathouse to the quay): its finds and its tutorial's step go on.
    const TGame* target = GameOfCurrentSubLocation(game);
    if (g_currentGameRecord != nullptr &&
        (g_currentGameRecord->sub_game || (target != nullptr && target->return_to_game_n == g_currentGameRecord->n))) {
        StoreCurrentGame(false);
    }
    SaveProgressBeforeStart();
    // The new game takes the view the switch leaves from (the scroller keeps it in its scene).
    m_switchCamera = hgeVector(g_camera.offsetX, g_camera.offsetY);
    m_switchByDoor = true;
    BeginGameSwitch(false);
}

// A start reads the progress file again: what the player was given since it was last written
// (the map, say) is written first, or the switch would take it back.
void CHidingObjectsGame::SaveProgressBeforeStart() {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        static_cast<void>(profile->SaveProgress());
    }
}

// A door asked for another sub-location: it is entered only while the map's rules keep it open.
void CHidingObjectsGame::EnterPendingSubLocationState() {
    m_flowState = kFlowPlay;
    bool visible = false;
    if (g_profileManager.GetCurrentProfile() != nullptr &&
        IsSubLocationComplete(m_pendingSubLocation, g_location, &visible) && g_lastStartedGame != nullptr) {
        EnterPendingSubLocation();
        PlayHudSound("subgame_click");
    }
    m_pendingSubLocation = -1;
}
