// The capture of a sub-location's state when the player leaves one of its games, and the
// removal of one inventory item of the current location.
#include <algorithm>
#include <string>

#include "data/records/location_desc.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "scenes/score_keeper.h"
#include "services/camera.h"

namespace {

// The record as the game record, the sub-location and the live game give it.
TLocationState NewRecord(const TSubLocation& subLocation, const TGame& game, const CCapturedGame& live,
                         const TCapturedCounters& counters) {
    TLocationState r;
    r.gameCaption = game.game_capiton;
    r.gameDescription = game.game_name_desc_global;
    r.gameNumber = game.n;
    r.gameTime = game.game_time;
    r.isSubGame = game.sub_game ? 1 : 0;
    r.gameTimer = game.timerValue;
    r.gameNumberSet = game.numberSet;
    r.subLocationNumber = subLocation.n;
    r.enteredFlag = subLocation.enteredFlag;
    r.enteredFlag2 = subLocation.enteredFlag2;
    r.score = g_scoreKeeper.score;
    r.gameValue = counters.gameValue;
    r.gameCounter = counters.trailingCounter;
    r.gameFlag = counters.gameFlag;
    r.awardedAchievements = counters.awardedAchievements;
    r.progressText = live.GetProgressText();
    return r;
}

// What the sub-location's earlier record hands on to the new one.
void CarryOver(const TLocationState& e, TLocationState* r) {
    r->gameStateTexts = e.gameStateTexts;
    r->cameraPositions = e.cameraPositions;
    r->gameValues = e.gameValues;
    r->storedStateTexts = e.storedStateTexts;
    r->gameValues2 = e.gameValues2;
    r->storedNumber = e.storedNumber;
    r->objectCounts = e.objectCounts;
    r->gameFindCounts = e.gameFindCounts;
    r->numberSet = e.numberSet;
}

// Which state texts the new record takes from the earlier one (e, null when none) and which
// it keeps from the game. listed: the game has a search list and is not played alone.
void CarryTexts(const TGame& game, const TLocationState* e, bool withSceneState, CCapturedGame& live,
                TLocationState* r) {
    const bool listed = live.HasSearchList() && !game.alone_game;
    if (!listed && !game.sub_game && !r->stateText3.empty() && e != nullptr) {
        r->stateText1 = e->stateText1;
    }
    const bool sceneStored = withSceneState && live.StoreSceneState(r);
    const bool keepsOwnScene = listed && withSceneState && !game.sub_game;
    if (!(sceneStored && listed) && !keepsOwnScene && e != nullptr) {
        r->stateText2 = e->stateText2;
    }
    if (listed) {
        r->stateText2 = r->stateText1;
    }
    if (game.sub_game && g_locationStateReady) {
        r->stateText4 = r->auxText;
    } else if (e != nullptr && !e->stateText4.empty()) {
        r->stateText4 = e->stateText4;
    }
}

// The text a game's entry keeps: the first one set of the fourth, first and third.
const std::string& ChosenText(const TLocationState& state) {
    for (const std::string* text : {&state.stateText4, &state.stateText1}) {
        if (!text->empty()) {
            return *text;
        }
    }
    return state.stateText3;
}

}  // namespace

void CProfile::StoreLocationState(const TLocation& location, const TSubLocation* subLocation, const TGame* game,
                                  bool withSceneState, bool noSave) {
    CCapturedGame* live =
        game == nullptr || game->liveGame == nullptr ? nullptr : g_progressHooks.capturedGame(game->liveGame);
    if (g_freePlay || subLocation == nullptr || live == nullptr) {
        return;
    }
    const TGame* owner = g_progressHooks.globalGameRecord();
    if (owner != nullptr && owner != game) {
        StoreLocationState(location, subLocation, owner, withSceneState, noSave);
    }
    if (!noSave) {
        g_progressHooks.renderWorldObjects();
    }
    const CProfile* current = g_profileManager.GetCurrentProfile();
    progress.score = current == nullptr ? 0 : current->totalScore;
    CInventoryItemStore& store = progress.GetItemStore(g_currentLocationIndex);
    if (const TPlayerBlockDesc* block = FindLocationById(location.Players_Desc_Blocks, g_currentLocationIndex)) {
        store.header2 = block->game_time;
    }
    const TCapturedCounters counters = live->GetCapturedCounters();
    // A finished game hands on its achievements. A game with `Location` never finishes outside
    // free play: handed on only then, what it awarded was shown in its pop-up and then lost, never
    // among the player's achievements (the harbour's quay, a room that stays open). It hands
    // them on whenever it is stored.
    if (g_finishingGame || game->Location) {
        progress.achievements.insert(counters.awardedAchievements.begin(), counters.awardedAchievements.end());
    }
    TLocationState r = NewRecord(*subLocation, *game, *live, counters);
    const auto earlier = progress.locationStates.find(subLocation->n);
    const TLocationState* e = earlier == progress.locationStates.end() ? nullptr : &earlier->second;
    if (e != nullptr) {
        CarryOver(*e, &r);
        // The sub-location's own flag is unset again after every reload until it is done anew:
        // the record keeps it once set, or the first capture of a start (the map's OK) would
        // reopen a done sub-location and close what waits for it.
        r.enteredFlag2 = std::max(r.enteredFlag2, e->enteredFlag2);
        // Only a game with a tutorial has a hint step: another keeps the tutorial's.
        if (game->hint_path_name.empty()) {
            r.gameValue = e->gameValue;
        }
    }
    for (const auto& [objectName, count] : counters.foundCounts) {
        const auto [entry, added] = r.objectCounts.try_emplace(objectName, game->n, 0);
        entry->second.second = count;
    }
    live->StoreState(&r);
    const TLocationState a = r;
    TLocationState b = r;
    live->StoreStateChecked(&b);
    CarryTexts(*game, e, withSceneState, *live, &r);
    const int32_t key = StateTextKey(*subLocation, *game);
    r.gameStateTexts[key] = ChosenText(a);
    r.storedStateTexts[key] = ChosenText(b);
    r.gameFindCounts[game->n] = counters.trailingCounter;
    r.cameraPositions[game->n] = {g_camera.offsetX, g_camera.offsetY};
    progress.locationStates[r.subLocationNumber] = std::move(r);
    progress.previousLevelName = g_locationList.GetPreviousLevelName(location.TechName);
    progress.currentLevelName = location.TechName;
    if (!noSave) {
        SaveProgress();
    }
}

int32_t CProfile::StateTextKey(const TSubLocation& subLocation, const TGame& game) {
    const auto returnGame = std::ranges::find(subLocation.Games, game.return_to_game_n, &TGame::n);
    return returnGame != subLocation.Games.end() && returnGame->path == game.path ? game.return_to_game_n : game.n;
}

bool CProfile::RemoveLocationItem(const std::string& itemName) {
    CInventoryItemStore& store = progress.GetItemStore(g_currentLocationIndex);
    if (store.FindInventoryItem(itemName, CInventoryItemStore::kMainList) != nullptr) {
        store.RemoveItem(itemName, false, CInventoryItemStore::kMainList);
    }
    return store.FindInventoryItem(itemName, CInventoryItemStore::kMainList) == nullptr;
}
