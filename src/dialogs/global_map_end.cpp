// The global map's road out of a location: the end dialog once every place is finished, its
// close, the end comics, the fade and the next location or, after the last one, the main menu.
#include <algorithm>
#include <string>

#include "core/engine/number_format.h"
#include "core/globals.h"
#include "data/records/globals.h"
#include "dialogs/comics_dialog.h"
#include "dialogs/control_text.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/global_map_hooks.h"
#include "dialogs/globals.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile_manager.h"
#include "scenes/scene_manager.h"
#include "scenes/wide_text.h"
#include "services/media/scene_background.h"

namespace {

constexpr int kNextLocationScene = 5;
constexpr int kFadeModeMainMenu = 1;
constexpr int kEndFadeModeGameCompleted = 3;

}  // namespace

bool CGlobalMapHidingDialog::IsLocationFinished() const {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || location.Location.empty()) {
        return false;
    }
    return std::all_of(location.Location.begin(), location.Location.end(), [&](const TSubLocation& sub) {
        const TLocationState* state = profile->progress.FindLocationState(sub.n);
        return state != nullptr && state->enteredFlag != 0;
    });
}

// Without it a player who has finished every place would stand on a map with nothing left
// to enter. Free play replays places and never ends the location. The dialog waits for the
// map's fade-in: the map below it is not updated, so its fade would stay black.
void CGlobalMapHidingDialog::ShowEndDialogWhenFinished() {
    if (!end_dialog_pending || GetState() != kIdle) {
        return;
    }
    end_dialog_pending = false;
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    // The location's score, the time left on it, the player's whole score and rank.
    const auto store = profile->progress.itemStores.find(g_currentLocationIndex);
    const int timeLeft = store != profile->progress.itemStores.end() ? store->second.header2 : 0;
    SetControlText(end_dialog->FindChild("scores"), std::to_wstring(profile->progress.score));
    SetControlText(end_dialog->FindChild("bonus"), FormatTime(timeLeft));
    SetControlText(end_dialog->FindChild("game_score"), std::to_wstring(profile->totalScore));
    SetControlText(end_dialog->FindChild("rank"), WideFromAnsi(profile->rankTitle));
    end_dialog->Show();
}

void CGlobalMapHidingDialog::OnMapFadedBlack() {
    if (go_next) {
        go_next = false;
        LeaveLocation();
        return;
    }
    CXDialog::Close(close_result);
    if (g_globalMapHooks.screenFadeMode() != kFadeModeMainMenu) {
        g_globalMapHooks.setScreenFadeMode(0);
    }
    if (g_gameParams.global_map) {
        UpdateHud(false);
    }
}

void CGlobalMapHidingDialog::LeaveLocation() {
    const TPlayerBlockDesc* block = FindLocationById(location.Players_Desc_Blocks, g_currentLocationIndex);
    // Without the player block no next location is known.
    const std::string next = block != nullptr ? g_locationList.GetNextLevelName(block->Name) : std::string();
    g_globalMapHooks.setPendingLocation(next);
    g_sceneBackground.Set(nullptr, 0.0f, 0.0f, nullptr);
    if (!next.empty()) {
        g_globalMapHooks.setScreenFadeMode(0);
        g_sceneManager.SetScene(kNextLocationScene, false);
        return;
    }
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.gameFinished = 1;
        static_cast<void>(profile->SerializeProgress(true));
    }
    // The game is over on this road as on the controller's: the main menu opens the credits.
    g_showCreditsOnMenu = true;
    g_globalMapHooks.setScreenFadeMode(kEndFadeModeGameCompleted);
    g_sceneManager.SetScene(kMainMenuScene, false);
}

// A location copy without the current player block has no end comics: the road goes on.
void CGlobalMapHidingDialog::ShowEndComics() {
    if (g_mapResourceManager == nullptr || location.Players_Desc_Blocks.empty()) {
        return;
    }
    const TPlayerBlockDesc* block = FindLocationById(location.Players_Desc_Blocks, g_currentLocationIndex);
    if (block == nullptr) {
        g_hge->System_Log("Global map: location '%s' has no player block %d", location.TechName.c_str(),
                          g_currentLocationIndex);
    }
    auto* comics = dynamic_cast<CComicsDialog*>(FindLayerDialog(kHiddenObjectLayer, "comics_dialog"));
    if (block == nullptr || block->comics_end.empty() || comics == nullptr) {
        GoToNextLocation();
        return;
    }
    g_globalMapHooks.endComicsShown();
    end_comics_state = kEndComicsShowing;
    comics->SetPages(block->comics_end, g_mapResourceManager);
    comics->Show();
}

void CGlobalMapHidingDialog::OnEndComicsClosed() {
    if (end_comics_state == kEndComicsShowing) {
        GoToNextLocation();
        g_globalMapHooks.setScreenFadeMode(kEndFadeModeGameCompleted);
    }
}

void CGlobalMapHidingDialog::GoToNextLocation() {
    Start(false, false, false);
    go_next = true;
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->progress.currentLevel = 0;
        static_cast<void>(profile->SaveProgress());
    }
}

void CGlobalMapHidingDialog::EndDialogClosed(void*, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->ShowEndComics();
}

void CGlobalMapHidingDialog::EndComicsClosed(void*, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->OnEndComicsClosed();
}
