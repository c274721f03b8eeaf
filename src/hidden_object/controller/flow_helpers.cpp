// The small operations the level flow, the stage runner and the HUD share: the stage key,
// the games that follow one another, the entries of the objects a finished game gives, the
// player buttons and a few dialogs.
#include <algorithm>
#include <string>

#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "game/base_game.h"
#include "gui/button.h"
#include "hidden_object/controller/location_data.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/media/particle_manager.h"

namespace {

TLocationState* CurrentSubLocationState() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return nullptr;
    }
    auto& states = profile->progress.locationStates;
    const auto found = states.find(g_currentSubLocationNumber);
    return found == states.end() ? nullptr : &found->second;
}

}  // namespace

// The location entry's name with the sub-location and the game written right after it, as
// the players' saved keys have it: sub-location 2 with game 10 shares its key with
// sub-location 21 with game 0.
std::string CHidingObjectsGame::MakeStageKey() {
    const TPlayerBlockDesc* block = FindLocationById(g_location.Players_Desc_Blocks, g_currentLocationIndex);
    if (g_location.Players_Desc_Blocks.empty() || block == nullptr) {
        return {};
    }
    return block->Name + std::to_string(g_currentSubLocationNumber) + std::to_string(g_currentGameNumber);
}

bool CHidingObjectsGame::MayFinishGame() {
    if (g_currentSubLocation == nullptr || g_lastStartedGame == nullptr) {
        return true;
    }
    const std::vector<TGame>& games = g_currentSubLocation->Games;
    if (games.empty() || &games.back() != g_lastStartedGame) {
        return true;
    }
    return CBaseGame::AllLocationsCompleted();
}

// The walk goes by the games' places in the sub-location's list, which the location data
// numbers from 0. A game whose number is not its place (the harbour's quay, whose rooms are
// entered by doors) has no next game: its sub-location ends with it. After the last game the
// next sub-location of the list follows, -1 after the last one.
void CHidingObjectsGame::AdvanceToNextGame() {
    std::vector<TSubLocation>& subs = g_location.Location;
    if (subs.empty()) {
        return;
    }
    if (g_currentSubLocationNumber == -1) {
        g_currentSubLocationNumber = subs.front().n;
        return;
    }
    const auto sub =
        std::ranges::find_if(subs, [](const TSubLocation& s) { return s.n == g_currentSubLocationNumber; });
    if (sub != subs.end()) {
        const std::vector<TGame>& games = sub->Games;
        const int count = static_cast<int>(games.size());
        int place = g_currentGameNumber;
        const bool numberedByPlace =
            place >= 0 && place < count && games[static_cast<size_t>(place)].n == place;
        while (numberedByPlace && place < count - 1) {
            ++place;
            if (!games[static_cast<size_t>(place)].sub_game) {
                g_currentGameNumber = place;
                return;
            }
        }
    }
    g_currentGameNumber = 0;
    g_currentSubLocationNumber = sub != subs.end() && sub + 1 != subs.end() ? (sub + 1)->n : -1;
}

// The finds of a finished game join the profile's running tally per object type, which
// the "finds_all" achievements read; the game's own tally starts again, so nothing is
// counted twice.
void CHidingObjectsGame::CountStoredObjects() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || g_currentGame == nullptr) {
        return;
    }
    for (const auto& [type, count] : g_currentGame->m_foundCounts) {
        profile->progress.counters[type] += count;
    }
    g_currentGame->m_foundCounts.clear();
}

void CHidingObjectsGame::RecordLinkedGameNames(const TGame* record) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || record == nullptr) {
        return;
    }
    for (const int number : record->numberSet) {
        if (const TGame* linked = GameOfCurrentSubLocation(number)) {
            profile->progress.extraKeys2.insert(linked->unique_name);
        }
    }
}

// A radio box answers the toggle by showing itself checked.
void CHidingObjectsGame::ShowPlayerButtons(int player) {
    auto* first = dynamic_cast<CButton*>(HudChild("ButtonPlayer1"));
    auto* second = dynamic_cast<CButton*>(HudChild("ButtonPlayer2"));
    if (first != nullptr && second != nullptr) {
        (player == 0 ? first : second)->OnToggle(false);
    }
}

void CHidingObjectsGame::ShowTaskButton() {
    if (m_taskButton != nullptr) {
        m_taskButton->SetVisible(true);
    }
}

void CHidingObjectsGame::StartNotebookEmitter() {
    if (m_notebookEmitter != -1) {
        g_particleManager.Start(m_notebookEmitter);
    }
}

int CHidingObjectsGame::ReceivedEntryIndex(const TGame* record) {
    const TLocationState* state = record != nullptr ? CurrentSubLocationState() : nullptr;
    if (state == nullptr) {
        return 0;
    }
    const auto found = state->gameValues.find(record->n);
    return found == state->gameValues.end() ? 0 : found->second;
}

void CHidingObjectsGame::AdvanceReceivedEntry(const int* gameNumber) {
    if (TLocationState* state = CurrentSubLocationState(); state != nullptr && gameNumber != nullptr) {
        ++state->gameValues[*gameNumber];
    }
}
