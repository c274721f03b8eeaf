// Starting the games of a location: choosing the game, keeping the outgoing one for the
// cross-fade, creating and restoring the new one with its HUD and background, and the stage
// runner that leads to it (the global map, the game stage).
#include <algorithm>
#include <string>

#include "core/globals.h"
#include "core/localization_table.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/control_text.h"
#include "dialogs/dialogs_dialog.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/global_map_levels.h"
#include "dialogs/global_map_locations.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/controller/music_choice.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"
#include "scenes/wide_text.h"
#include "services/camera.h"
#include "services/media/scene_background.h"
#include "services/media/sound_manager.h"
#include "services/media/wind_effect.h"

namespace {

constexpr float kHintTimerAtStart = 1000.0f;
constexpr int kCountingStrip = 2;

// Player block `index` of the location; -1 as its start game when it is missing (0 for the
// first player, who always has one).
int StartGameOfPlayer(size_t index) {
    const auto& blocks = g_location.Players_Desc_Blocks;
    if (index < blocks.size()) {
        return blocks[index].start_game;
    }
    return index == 0 ? 0 : -1;
}

void InitialisePlayers(TProfileProgress& progress) {
    progress.player1Game = StartGameOfPlayer(0);
    progress.player2Game = StartGameOfPlayer(1);
    progress.currentPlayer = 0;
}

int32_t& StoredGameOfPlayer(TProfileProgress& progress) {
    return progress.currentPlayer == 1 ? progress.player2Game : progress.player1Game;
}

// Mend: the game chosen for a sub-location, or the first one it has when that is not among its
// games. The players' games are the location's, and a save cut before the sub-location's state
// leaves no game of its own: such a start stopped on an empty room under the HUD.
int GameTheSubLocationHas(int subLocation, int game) {
    TSubLocation* sub = FindSubLocation(subLocation);
    if (sub == nullptr || sub->Games.empty() || FindGameDesc(sub->Games, game) != nullptr) {
        return game;
    }
    const int first = sub->Games.front().n;
    g_hge->System_Log("Location: sub-location %d of \"%s\" has no game %d to resume; it starts its game %d",
                      subLocation, g_location.TechName.c_str(), game, first);
    return first;
}

TLocationState* FindLocationState(CProfile* profile, int subLocation) {
    if (profile == nullptr) {
        return nullptr;
    }
    auto& states = profile->progress.locationStates;
    const auto found = states.find(subLocation);
    return found == states.end() ? nullptr : &found->second;
}

// The saved scene of a game: the text the profile keeps for it in its sub-location's state;
// empty when none is kept.
std::string StoredStateText(const TLocationState* state, int game) {
    if (state == nullptr) {
        return {};
    }
    const auto found = state->gameStateTexts.find(game);
    return found == state->gameStateTexts.end() ? std::string() : found->second;
}

// A game with a search list, or a sub-game, is the one its sub-location resumes with; true
// when the record changed.
bool KeepAsStoredGame(CProfile* profile, int subLocation, const TGame& record) {
    TLocationState* state = FindLocationState(profile, subLocation);
    if (state == nullptr || g_currentGame == nullptr || state->storedNumber == record.n ||
        !(g_currentGame->HasSearchList() || record.sub_game)) {
        return false;
    }
    state->storedNumber = record.n;
    return true;
}

// The game becomes the fading game of the cross-fade, or goes at once.
void SetOutgoingGame(bool immediate) {
    CFindObject* outgoing = g_currentGame;
    g_currentGame = nullptr;
    if (immediate) {
        DeleteGame(outgoing);
        if (g_fadingGame == nullptr) {
            g_gameFadeAlpha = 255.0f;
        }
        return;
    }
    if (g_fadingGame != outgoing) {
        DeleteFadingGame();
    }
    g_fadingGame = outgoing;
    g_gameFadeAlpha = 0.0f;
    if (outgoing != nullptr) {
        outgoing->StopBackSounds();
        // Captured as the screen showed it: a switch has just set the game's alpha to 1, which
        // would leave its picture out and its objects on black.
        outgoing->SetAlpha(255.0f);
        DrawGameIntoTarget(kFadingGameTarget, outgoing);
    }
}

// Moving between a game and one of its own views does not cross-fade: the outgoing game
// shares the new game's scene and is its start, return or parent game, or the new game is
// the outgoing one's return game. The outgoing view goes at once and hands its fields over
// to the new one. (The start-game relation is asked of the new game: that the new game is
// the outgoing game's start game does not make the two views of one scene.)
bool IsViewOf(const TGame& fading, const TGame& record) {
    const int n = record.n;
    return fading.path == record.path &&
           (record.starting_default_game_n == fading.n || record.return_to_game_n == fading.n ||
            fading.chield_game == n || fading.return_to_game_n == n);
}

void DropFadingView(const TGame& record) {
    if (g_fadingGame == nullptr || g_fadingGame->m_owner == nullptr ||
        !IsViewOf(*g_fadingGame->m_owner, record)) {
        return;
    }
    g_handOverOldGame = g_fadingGame;
    DeleteFadingGame();
    g_gameFadeAlpha = 255.0f;
}

// A game entered afresh takes nothing over from the game left: that game's objects go now
// (only its captured picture fades out), and it stays as the previous game until the
// cross-fade ends. Sprites are acquired synchronously, so no load is pending that would have
// to finish first.
void ReleaseFadingGame() {
    if (g_fadingGame == nullptr) {
        return;
    }
    g_worldObjectManager.UnregisterGame(g_fadingGame);
    g_previousGame = g_fadingGame;
}

void ResetScreenForGame() {
    g_transitionMode = 0;
    g_subGameWaitTimer = 0.0f;
    g_subGameWindowAlpha = 0.0f;
    g_camera.offsetX = 0.0f;
    g_camera.offsetY = 0.0f;
    for (const char* name : {"clicks_text", "clicks_text2", "template_btn"}) {
        ShowControl(HudControl(name), false);
    }
    if (CBaseListBox* list = HudSearchList()) {
        list->ClearItems();
    }
    // The last game's description would hide the list of the next one.
    SetControlText(HudChild("place_desc"), L"");
    g_hintTimer = kHintTimerAtStart;
    g_sceneBackground.SetSprite(nullptr);
    g_sceneBackground.ClearObjects();
}

void SetGameHud(CBaseGame& game, const CProfile* profile) {
    const bool miniGame = game.IsMiniGame();
    if (CBaseGui* skip = HudChild("ButtonSkip")) {
        skip->SetVisible(miniGame);
        skip->SetEnabled(miniGame && profile != nullptr && profile->settings.assistFlag4);
    }
    if (CBaseGui* hint = HudChild("ButtonHint")) {
        hint->SetVisible(!miniGame);
    }
    ShowControl(HudChild("NotepadBtn"), true);
}

// The record's parameters, background, camera limits, sub-games and texts go to the game,
// with where it is played.
void ApplyRecord(CBaseGame& game, const TGame& record) {
    game.m_gameParams = record.game_params;
    game.m_isSubGame = record.sub_game;
    game.SetIdentity(g_location.TechName, g_currentSubLocationNumber, record.n);
    GetBackgroundSprites(record, g_locationResources, &game.m_backgroundSprites);
    if (!game.m_backgroundSprites.empty()) {
        g_sceneBackground.Set(game.m_backgroundSprites.front(), 0.0f, 0.0f, nullptr);
    }
    g_camera.sceneWidth = record.back_width;
    g_camera.sceneHeight = record.back_height;
    game.m_subGames = record.subgames;
    game.m_timeLimitSeconds = record.level_time;
    game.m_description = record.game_desc_local;
    for (const char* name : {"Image", "Picture", "Cells"}) {
        if (CBaseGui* control = HudControl(name)) {
            control->SetVisible(false);
        }
    }
}

// The location's block of the player playing it; null when the location has none.
TPlayerBlockDesc* PlayingPlayerBlock() {
    auto& blocks = g_location.Players_Desc_Blocks;
    const auto block = std::ranges::find(blocks, g_currentLocationIndex, &TPlayerBlockDesc::player_index);
    return block != blocks.end() ? &*block : nullptr;
}

// A game entered anew starts its player's clock from the time the location's store kept.
void TakeStoredPlayTime(CProfile& profile) {
    if (TPlayerBlockDesc* block = PlayingPlayerBlock()) {
        block->game_time = profile.progress.GetItemStore(g_currentLocationIndex).header2;
    }
}

// The help book opens its first pages once per profile, at the first game it starts.
void OpenFirstNotebookPages(TProfileProgress& progress) {
    if (progress.helpPagesInitialized != 0) {
        return;
    }
    std::vector<int32_t>& pages = progress.helpPagesSeen;
    for (const int page : g_gameParams.pages_notebook_first) {
        if (std::ranges::find(pages, page) == pages.end()) {
            pages.push_back(page);
        }
    }
    progress.helpPagesInitialized = 1;
}

// A strip that counts (inventory_type 2) starts a restored game with the items the game
// gives at its start; what other games gave for their own kind stays.
void GiveStartItems(CProfile* profile, const TGame& record, bool restored) {
    if (profile == nullptr || !restored || g_gameParams.inventory_type != kCountingStrip) {
        return;
    }
    CInventoryItemStore& store = profile->progress.GetItemStore(g_currentLocationIndex);
    std::erase_if(store.items, [](const InventoryItem& item) { return item.value2 == 0; });
    for (const std::string& name : record.inventory_start) {
        store.AddItem(name, -1, 1, 0, CInventoryItemStore::kMainList);
    }
}

void AddItemsPerCreate(CProfile* profile) {
    if (profile == nullptr || g_gameParams.inventory_per_create.empty()) {
        return;
    }
    CInventoryItemStore& store = profile->progress.GetItemStore(g_currentLocationIndex);
    for (const std::string& name : g_gameParams.inventory_per_create) {
        store.AddItem(name, -1, 1, 0, -1);
    }
}

// A game without a hint script still drops the previous game's, so no stale hint shows; Load
// logs a script that cannot be read.
void LoadHintScript(const TGame& record) {
    static_cast<void>(g_hintBehavior.Load(record.hint_path_name, record.hint_path_res, g_currentGame));
}

// The strip shows the store of the game now played; the element it last named stays named.
void RebuildInventoryStrip() {
    auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control);
    if (strip == nullptr) {
        return;
    }
    const std::string lastName = strip->last_name;
    strip->Refresh(false);
    strip->last_name = lastName;
}

// The counters the capture kept of the game: its attentiveness and its finds per object, kept
// by game number; its play time and the achievements it awarded only in the record of the
// game stored last. Another game stored since leaves the play time that the game record kept
// when the game was left.
void TakeBackCounters(const TLocationState& saved, TGame& record, CBaseGame& game) {
    if (saved.gameNumber == record.n) {
        record.game_time = saved.gameTime;
        game.m_awardedAchievements = saved.awardedAchievements;
    }
    if (const auto attentive = saved.gameFindCounts.find(record.n); attentive != saved.gameFindCounts.end()) {
        game.m_attentiveness = attentive->second;
    }
    for (const auto& [name, entry] : saved.objectCounts) {
        if (entry.first == record.n) {
            game.m_foundCounts[name] = entry.second;
        }
    }
}

// A replay starts the game's clock again: what it had played goes to the location's total.
void ClearPlayCounter(TGame& record, TProfileProgress& progress) {
    progress.playTime += static_cast<float>(record.game_time);
    record.game_time = 0;
}

// A game taken back goes on with the time the location had left when a game was last stored.
void TakeBackTimeLeft(CProfile& profile) {
    const int left = profile.progress.GetItemStore(g_currentLocationIndex).header2;
    g_currentGame->SetRemainingTime(left);
    if (TPlayerBlockDesc* block = PlayingPlayerBlock()) {
        block->game_time = left;
    }
}

// A game drawn over its background comes back where the player left its view.
void RestoreCamera(const CProfile* profile, const TGame& record) {
    if (profile == nullptr || g_currentGame == nullptr || g_currentGame->BackgroundOnTop()) {
        return;
    }
    const TLocationState* state = profile->progress.FindLocationState(g_currentSubLocationNumber);
    if (state == nullptr) {
        return;
    }
    if (const auto stored = state->cameraPositions.find(record.n); stored != state->cameraPositions.end()) {
        g_camera.offsetX = stored->second.first;
        g_camera.offsetY = stored->second.second;
    }
}

}  // namespace

bool CHidingObjectsGame::StartGame(int subLocation, int game, bool fresh, bool replay, bool immediate,
                                   bool fromSwitch) {
    MakeGlobalGame();
    g_levelEndFlag = false;
    // The window of the outgoing game closes with its children stored; the looped sounds it
    // asked for start before its sounds are judged.
    CloseSubGame();
    g_soundManager.WaitForLoopRequests();
    // In play the location's tracks are heard, not the menu's music.
    g_soundManager.defaultMusicActive = false;
    // A match-3 board shows its mode buttons again when it starts.
    ShowMatch3ModeButtons(false);
    // A panel switch the game left asked for is not the new game's.
    m_panelSwitchTimer = 0.0f;
    const TGame* outgoingRecord = g_currentGameRecord;
    // The outgoing game's picture is drawn where its camera left it.
    m_fadingCamera = hgeVector(g_camera.offsetX, g_camera.offsetY);
    SetOutgoingGame(immediate);
    ResetScreenForGame();
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile != nullptr) {
        static_cast<void>(profile->LoadProgress());
        OpenFirstNotebookPages(profile->progress);
        if (fresh) {
            TakeStoredPlayTime(*profile);
        }
    }
    g_currentSubLocationNumber = subLocation;
    g_currentGameNumber = game;
    TSubLocation* sub = FindSubLocation(subLocation);
    bool resume = false;
    game = ChooseGame(profile, subLocation, game, &resume);
    if (game == -1 || sub == nullptr) {
        g_hge->System_Log("Location: \"%s\" has no sub-location %d to start", g_location.TechName.c_str(),
                          subLocation);
        return false;
    }
    g_scoreKeeper.score = 0;
    TGame* record = FindGameDesc(sub->Games, game);
    if (record == nullptr) {
        g_hge->System_Log("Location: sub-location %d of \"%s\" has no game %d", subLocation,
                          g_location.TechName.c_str(), game);
        return false;
    }
    g_currentGameNumber = game;
    // Mend: only a sub-location that starts becomes the level to resume. Kept for one that
    // cannot start, a screen whose map OK enters the stored level (global_map off) would try
    // it again, and stop again, on every later run.
    if (profile != nullptr) {
        profile->progress.currentLevel = subLocation;
        StoredGameOfPlayer(profile->progress) = game;
    }
    DropFadingView(*record);
    if (!CreateCurrentGame(*record)) {
        return false;
    }
    SetGameHud(*g_currentGame, profile);
    if (const TPlayerBlockDesc* block =
            FindLocationById(g_location.Players_Desc_Blocks, g_currentLocationIndex)) {
        g_currentGame->SetPrompts(block->promts);
    }
    record->liveGame = g_currentGame;
    static_cast<void>(KeepAsStoredGame(profile, subLocation, *record));
    g_currentGameRecord = record;
    const bool restored = RestoreOrLoad(profile, *record, subLocation, replay, fresh);
    ApplyRecord(*g_currentGame, *record);
    g_currentGame->Init();
    // After Init, which starts the game's own clock.
    if (restored && profile != nullptr) {
        TakeBackTimeLeft(*profile);
    }
    RemakeWind(*record);
    RebuildInventoryStrip();
    if (m_flowState != kFlowResumed) {
        m_flowState = kFlowIdle;
    }
    BuildGameStages(record);
    // A game taken back from its saved state has told its story before.
    if (restored) {
        DropStoryStagesBeforeGame();
    }
    g_lastStartedGame = record;
    g_currentSubLocation = sub;
    if (!fromSwitch && !restored && profile != nullptr && (!fresh || g_switchingGame || g_restartingGame)) {
        profile->StoreLocationState(g_location, sub, record, false, true);
    }
    if (!m_gameEndPending) {
        m_firstStage = false;
    }
    m_gameEndPending = false;
    RunNextStage();
    m_skipMapStage = false;
    if (resume) {
        m_flowState = kFlowResumed;
    }
    AddItemsPerCreate(profile);
    GiveStartItems(profile, *record, restored);
    RebuildInventoryStrip();
    RestoreCamera(profile, *record);
    FinishStart(profile, *record, subLocation, replay, restored);
    SetControlText(HudChild("level_name"), GetCurrentLevelTitle());
    RefreshSearchList(g_currentGame, false);
    // A game won before this one left the drawer arrangement, which a screen without tabs
    // never leaves again.
    ShowScenesListAgain();
    // Dropped before the new game's neighbours are listed: dropped after, the list just made
    // would go with it and a fresh start would take nothing ahead.
    if (!restored) {
        DropPreload();
        ReleaseFadingGame();
    }
    // "text_time_left" is left as the map's HUD update wrote it: no game parameter gives it a
    // start value, and an empty one would blank the time the map's OK has just shown.
    CollectNeighbourGames(nullptr, -1);
    StartGameMusic(*record, outgoingRecord);
    return g_currentGame != nullptr;
}

void CHidingObjectsGame::MakeGlobalGame() {
    if (g_globalGame != nullptr || globalGameTried_) {
        return;
    }
    // Only the first start of a location tries, and only when the location has the game.
    globalGameTried_ = true;
    TSubLocation* first = FindSubLocation(0);
    if (first == nullptr || FindGameDesc(first->Games, kGlobalObjectsGame) == nullptr) {
        return;
    }
    if (StartGame(0, kGlobalObjectsGame, false, false, false, false)) {
        g_globalGame = g_currentGame;
    }
    g_currentGame = nullptr;
    g_currentGameRecord = nullptr;
    g_currentGameNumber = -1;
    if (TLocationState* state =
            FindLocationState(g_profileManager.GetCurrentProfile(), g_currentSubLocationNumber)) {
        state->enteredFlag = 0;
        state->storedNumber = -1;
    }
}

// The game asked for, or, for -1, the game stored for the sub-location or the players' start
// game; -1 when there is none. *resume: the sub-location was entered before and is resumed.
int CHidingObjectsGame::ChooseGame(CProfile* profile, int subLocation, int game, bool* resume) {
    if (game != -1) {
        return game;
    }
    if (profile == nullptr) {
        return StartGameOfPlayer(0);
    }
    TProfileProgress& progress = profile->progress;
    TLocationState* state = FindLocationState(profile, subLocation);
    if (state == nullptr) {
        InitialisePlayers(progress);
        return GameTheSubLocationHas(subLocation, progress.player1Game);
    }
    *resume = !g_gameParams.global_map && state->enteredFlag != 0;
    if (state->storedNumber == -1) {
        InitialisePlayers(progress);
        state->storedNumber = progress.player1Game;
    } else {
        state->storedNumber = StoredGameOfPlayer(progress);
    }
    state->storedNumber = GameTheSubLocationHas(subLocation, state->storedNumber);
    return state->storedNumber;
}

// The game's wind drifts over its scene; a game without one leaves the scene calm.
void CHidingObjectsGame::RemakeWind(const TGame& record) {
    ClearWind();
    if (record.wind_name.empty()) {
        return;
    }
    m_wind.reset(CreateWindEffect(record.wind_name));
    if (m_wind == nullptr) {
        g_hge->System_Log("Location: game %d names the wind \"%s\", which is not declared; it has none",
                          record.n, record.wind_name.c_str());
    }
    g_sceneBackground.wind = m_wind.get();
}

void CHidingObjectsGame::ClearWind() {
    g_sceneBackground.wind = nullptr;
    if (m_wind != nullptr) {
        m_wind->Clear();
        m_wind.reset();
    }
}

void CHidingObjectsGame::RenderWind() const {
    if (m_wind != nullptr) {
        m_wind->Render();
    }
}

bool CHidingObjectsGame::CreateCurrentGame(TGame& record) {
    CBaseGame* made = CreateGame(record.game_type);
    g_currentGame = dynamic_cast<CFindObject*>(made);
    if (g_currentGame == nullptr) {
        delete made;
        g_hge->System_Log("Location: game %d has type %d, which makes no game", record.n, record.game_type);
        return false;
    }
    g_currentGame->SetOwner(&record);
    return true;
}

// The saved state unless free play is on or the game refuses it; else the scene file. True
// when the saved state was taken back.
bool CHidingObjectsGame::RestoreOrLoad(CProfile* profile, TGame& record, int subLocation, bool replay,
                                       bool fresh) {
    TLocationState* saved = FindLocationState(profile, subLocation);
    const std::string text = StoredStateText(saved, record.n);
    // Entered from the map, the game's own pictures are taken ahead before its scene asks.
    if (m_startFromMap) {
        CollectNeighbourGames(&record, -1);
        PreloadGame(&record);
    }
    if (g_handOverOldGame != nullptr) {
        g_handOverNewGame = g_currentGame;
    }
    bool restored = false;
    if (!g_freePlay && !text.empty()) {
        TLocationState state = *saved;
        state.stateText1 = state.stateText2 = state.stateText3 = state.stateText4 = text;
        restored = g_currentGame->Activate(&state, replay);
    }
    if (!restored && !g_currentGame->LoadSceneFromGame(&record)) {
        g_hge->System_Log("Location: the scene \"%s\" of game %d could not be loaded", record.path.c_str(),
                          record.n);
    }
    if (restored) {
        record.timerValue = saved->gameTimer;
        // The saved state keeps the finished sub-games of the game it was stored for.
        if (saved->gameNumber == record.n) {
            record.numberSet.insert(saved->gameNumberSet.begin(), saved->gameNumberSet.end());
        }
        if (!record.hint_path_name.empty()) {
            g_currentGame->m_hintStep = saved->gameValue;
        }
        TakeBackCounters(*saved, record, *g_currentGame);
        if (!fresh) {
            g_hintTimer = saved->gameTimer;
            g_currentGame->m_playTime = replay ? 0.0f : static_cast<float>(record.game_time);
        }
    }
    if (replay && profile != nullptr) {
        ClearPlayCounter(record, profile->progress);
    }
    g_handOverOldGame = nullptr;
    g_handOverNewGame = nullptr;
    return restored;
}

// After the stages have run: the game's tutorial, the location's item store, the stored state
// and the child game entered at once.
void CHidingObjectsGame::FinishStart(CProfile* profile, TGame& record, int subLocation, bool replay,
                                     bool restored) {
    LoadHintScript(record);
    // The tutorial's start-game event hears of every started game, not only a window's.
    g_hintStartedGame = record.n;
    if (profile != nullptr) {
        CInventoryItemStore& store = profile->progress.GetItemStore(g_currentLocationIndex);
        store.header1 = subLocation;
        // The map opens on the room it showed last.
        store.trailing1 = g_mapRoomIndex;
        ++m_stageRunCount;
        profile->StoreLocationState(g_location, g_currentSubLocation, &record, replay, false);
        m_stageRunCount = 0;
        // A sub-location entered for the first time has its record only now.
        if (KeepAsStoredGame(profile, subLocation, record)) {
            static_cast<void>(profile->SaveProgress());
        }
    }
    if (record.chield_game != -1 && !restored) {
        StartGame(subLocation, record.chield_game, false, replay, true, false);
    } else if (g_fadingGame != nullptr && g_fadingGame->m_owner != nullptr &&
               (g_fadingGame->m_owner->n == record.return_to_game_n ||
                g_fadingGame->m_owner->chield_game == record.n)) {
        g_gameFadeAlpha = 255.0f;
    }
    if (g_warmUpRequest && g_currentGame != nullptr) {
        g_worldObjectManager.UpdateObjects(0.1f);
        g_currentGame->Update(0.1f);
        g_warmUpRequest = false;
    }
}

void CHidingObjectsGame::ReturnToMap() {
    RecordMapVisit();
    ClearWind();
    DeleteGame(g_currentGame);
    g_currentGame = nullptr;
    g_currentGameRecord = nullptr;
    g_currentSubLocationNumber = -1;
    g_currentGameNumber = -1;
    m_flowState = kFlowIdle;
    m_stages.insert(m_stages.begin(), kStageGame);
    RunStage(kStageGlobalMap);
}

void CHidingObjectsGame::RunNextStage() {
    if (m_stages.empty()) {
        m_currentStage = -1;
        FinishStages();
        return;
    }
    const int stage = m_stages.front();
    m_stages.erase(m_stages.begin());
    RunStage(stage);
}

void CHidingObjectsGame::RunStage(int stage) {
    m_currentStage = stage;
    const TGame* record = g_lastStartedGame;
    const TPlayerBlockDesc* block = FindLocationById(g_location.Players_Desc_Blocks, g_currentLocationIndex);
    switch (stage) {
        case kStageDialogBefore:
            RunConversationStage(record != nullptr ? record->dialog_before : std::string());
            return;
        case kStageDialogAfter:
            RunConversationStage(record != nullptr ? record->dialog_after : std::string());
            return;
        case kStageComics:
            RunComicsStage(record != nullptr ? &record->comics : nullptr);
            return;
        case kStageComicsGlobal:
            RunComicsStage(block != nullptr ? &block->comics : nullptr);
            return;
        case kStageGlobalMap:
            RunMapStage();
            return;
        case kStageGame:
            RunGameStage();
            return;
        case kStageDialogAfterGlobal:
            m_revealOnNextMap = true;
            break;
        default:
            break;
    }
    ContinueStages();
}

// A stage whose dialog or content is missing goes on at once; a shown dialog goes on when it
// closes (the stage dialogs' handlers).
void CHidingObjectsGame::RunConversationStage(const std::string& file) {
    auto* dialog = dynamic_cast<CDialogsDialog*>(HudControl("dialog_dialogs"));
    if (dialog == nullptr || file.empty()) {
        ContinueStages();
        return;
    }
    dialog->SetConversationFile(file);
    dialog->Show();
}

void CHidingObjectsGame::RunComicsStage(const std::vector<std::string>* pages) {
    g_comicsOutsideStages = false;
    auto* comics = dynamic_cast<CComicsDialog*>(HudControl("comics_dialog"));
    if (comics == nullptr || pages == nullptr || pages->empty()) {
        ContinueStages();
        return;
    }
    comics->SetPages(*pages, g_locationResources);
    comics->Show();
}

// The player chooses the sub-location on the global map, in free play the location and its
// game among the levels reached; a screen without that map enters the stored sub-location as
// if the map had been confirmed. A game that shows the story's map before its play is already
// the one entered: without the map its next stage follows.
void CHidingObjectsGame::RunMapStage() {
    CXDialog* map = g_freePlay ? FillLocationChooser() : FillGlobalMap();
    if (map == nullptr) {
        if (!g_freePlay && g_currentGame != nullptr) {
            ContinueStages();
        } else {
            OnMapClosed();
        }
        return;
    }
    map->Show();
    if (m_revealOnNextMap) {
        m_mapRevealPending = true;
        // The map's first-visit overlay fades in afresh over the revealed location.
        if (auto* hiding = dynamic_cast<CGlobalMapHidingDialog*>(map)) {
            hiding->hint_alpha = 0.0f;
        }
        m_revealOnNextMap = false;
    }
}

CXDialog* CHidingObjectsGame::FillGlobalMap() {
    auto* map = dynamic_cast<CXDialog*>(HudControl("global_map_dialog"));
    if (auto* hiding = dynamic_cast<CGlobalMapHidingDialog*>(map)) {
        hiding->location = g_location;
        hiding->hud_panel = g_rightMenu;
        hiding->ShowLocationEnd(g_location, g_locationResources);
    }
    return map;
}

CXDialog* CHidingObjectsGame::FillLocationChooser() {
    auto* chooser = dynamic_cast<CGlobalMapLocations*>(HudControl("global_map_dialog_locations"));
    if (chooser != nullptr) {
        chooser->Fill(g_locationList.GetGlobalMap(), g_resourceManager);
    }
    return chooser;
}

void CHidingObjectsGame::RunGameStage() {
    if (m_firstStage) {
        m_fader.SetDefaultSpeed();
        m_fader.Start(true, true, false);
    }
    // The play starts when the player closes the help (its handler resumes).
    if (ShowGameHelpOnce()) {
        return;
    }
    // The game's start is the help's resume: the player's input counts, and the game plays.
    ResumeAfterHelp();
    ContinueStages();
}

// A game's help, its caption and description, opens at its first start for each player; the
// key is spent even by a game that has no help to show.
bool CHidingObjectsGame::ShowGameHelpOnce() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || !profile->progress.extraKeys.insert(MakeStageKey()).second) {
        return false;
    }
    auto* help = dynamic_cast<CXDialog*>(HudControl("help_dialog"));
    const TGame* record = g_lastStartedGame;
    if (help == nullptr || g_currentGame == nullptr || record == nullptr ||
        (record->game_capiton.empty() && record->game_desc.empty())) {
        return false;
    }
    // A description longer than a line breaks between words within the help's box.
    SetWrappedControlText(help->FindChild("rich_text"),
                          g_localizationTable.Localize(record->game_desc.c_str()));
    SetControlText(help->FindChild("rich_text_level"), DecodeUtf8(record->game_capiton));
    help->Show();
    return true;
}

void CHidingObjectsGame::OnMapClosed() {
    m_mapCancelled = false;
    CProfile* profile = g_profileManager.GetCurrentProfile();
    int subLocation = 0;
    if (profile != nullptr) {
        subLocation = std::max(0, profile->progress.GetItemStore(g_currentLocationIndex).header1);
        if (!g_gameParams.global_map && !g_freePlay) {
            subLocation = profile->progress.currentLevel;
        }
    }
    // No sub-location to enter: the stages go on as after a stage dialog, instead of a start
    // of sub-location -1 that fails with the outgoing game already let go.
    if (subLocation == -1) {
        FadeAndContinueStages();
        return;
    }
    m_skipMapStage = true;
    m_startFromMap = true;
    StartGame(subLocation, -1, false, false, false, false);
    m_skipMapStage = false;
    m_startFromMap = false;
}

void CHidingObjectsGame::StoreCurrentGame(bool withSceneState) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || g_currentSubLocation == nullptr || g_lastStartedGame == nullptr) {
        return;
    }
    if (g_currentGame != nullptr) {
        g_lastStartedGame->game_time = g_currentGame->GetPlayTime();
        // The time left is the location's: the capture keeps it in the location's store.
        if (TPlayerBlockDesc* block = PlayingPlayerBlock()) {
            block->game_time = g_currentGame->GetRemainingTime();
        }
        g_lastStartedGame->timerValue = g_hintTimer;
        g_lastStartedGame->liveGame = g_currentGame;
    }
    profile->StoreLocationState(g_location, g_currentSubLocation, g_lastStartedGame, withSceneState, false);
}
