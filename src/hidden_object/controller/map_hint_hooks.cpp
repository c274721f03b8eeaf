// What the location map and the hint-behaviour engine ask of the controller: the saved state
// of the sub-location being played, the jump to a picked place, the busy test and the hint
// button's movies.
#include "dialogs/hint_hooks.h"
#include "game/controller_hooks.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

const TLocationState* SubLocationStateOfPlay() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? profile->progress.FindLocationState(g_currentSubLocationNumber) : nullptr;
}

// A close-up or a puzzle played as the current game has no place of its own on the map: the
// map marks the room its sub-location resumes with, where the player stands.
bool CurrentGameIsCloseUp() {
    return g_currentGame != nullptr && !g_currentGame->HasSearchList();
}

}  // namespace

void InstallMapAndHintHooks() {
    g_controllerHooks.currentSubLocationState = SubLocationStateOfPlay;
    g_controllerHooks.mapMarksStoredGame = CurrentGameIsCloseUp;
    g_controllerHooks.jumpFromMap = [](int gameNumber, float dt) {
        if (g_hidingObjectsGame != nullptr) {
            g_hidingObjectsGame->JumpFromMap(gameNumber, dt);
        }
    };
    g_hintHooks.controllerBusy = [] { return g_hidingObjectsGame != nullptr && g_hidingObjectsGame->IsBetweenGames(); };
    g_hintHooks.stopHintRechargeMovies = [] {
        if (g_hidingObjectsGame != nullptr) {
            g_hidingObjectsGame->StopHintRechargeMovies();
        }
    };
}
