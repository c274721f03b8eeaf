// The match-3 saved state: the done hits, found bonuses, tile colours, counters, clicks and
// accepted tiles. The text is the player's file: every value is checked against the board
// the description builds before any of it is used, and a refused text deals afresh.
#include <algorithm>
#include <string>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "scenes/profile_manager.h"

namespace {

// Far beyond what any board needs: a larger count is no count a game wrote.
constexpr int kMaxSavedCount = 1000000;

bool InRange(int value, int low, int high) {
    return value >= low && value <= high;
}

bool AllInRange(const std::vector<int>& values, int low, int high) {
    return std::ranges::all_of(values, [low, high](int value) { return InRange(value, low, high); });
}

}  // namespace

std::string CMatch3::Serialize() {
    TMatch3Serialize state;
    state.iteration_matrix.assign(m_doneHits.begin(), m_doneHits.end());
    state.bonus_iteration_matrix.assign(m_bonusState.begin(), m_bonusState.end());
    for (int cell = 0; cell < CellCount(); ++cell) {
        const CMatch3WorldObject* tile = TileAt(cell);
        state.objects_matrix.push_back(tile != nullptr ? tile->m_colour : -1);
    }
    for (const auto& [name, counts] : m_counters) {
        state.counters_finding.push_back(name);
        state.counters_finding_int.push_back(counts.first);
    }
    state.current_clicks = m_currentClicks;
    state.accepted_counters = m_acceptedCounter;
    return WriteSaveRecord(state);
}

bool CMatch3::Deserialize(const std::string& text) {
    if (g_profileManager.GetCurrentProfile() == nullptr) {
        return false;
    }
    TMatch3Serialize state;
    if (!ReadSaveRecord(text, &state)) {
        return false;
    }
    m_saved = std::move(state);
    return true;
}

// What the board built from the description can take: hits and found bonuses on cells that
// have them, counts that are no negative or absurd number, and a colour of the description
// (or none) on every cell; colours for another number of cells are dropped, hits for fewer
// cells restore the first cells (those past the board are ignored), and counter entries
// without their other half are left out.
bool CMatch3::SavedStateFits() {
    const auto cells = static_cast<size_t>(CellCount());
    const char* refusal = nullptr;
    if (m_saved.iteration_matrix.size() != cells) {
        LogSkippedSaveEntry("the hits are for another number of cells, the first cells take theirs",
                            std::to_string(m_saved.iteration_matrix.size()).c_str());
        m_saved.iteration_matrix.resize(cells, 0);
    }
    // A counter name without its count, or a count without its name, says nothing: the pairs
    // that are whole are kept.
    if (m_saved.counters_finding.size() != m_saved.counters_finding_int.size()) {
        LogSkippedSaveEntry("a counter lacks its name or its count, the whole pairs are kept",
                            std::to_string(m_saved.counters_finding_int.size()).c_str());
        const size_t pairs = std::min(m_saved.counters_finding.size(), m_saved.counters_finding_int.size());
        m_saved.counters_finding.resize(pairs);
        m_saved.counters_finding_int.resize(pairs);
    }
    if (!AllInRange(m_saved.iteration_matrix, 0, kMaxSavedCount)) {
        refusal = "iteration_matrix";
    } else if (m_saved.bonus_iteration_matrix.size() != cells || !AllInRange(m_saved.bonus_iteration_matrix, 0, 2)) {
        refusal = "bonus_iteration_matrix";
    } else if (!AllInRange(m_saved.counters_finding_int, 0, kMaxSavedCount)) {
        refusal = "counters_finding_int";
    } else if (!InRange(m_saved.current_clicks, 0, kMaxSavedCount) ||
               !InRange(m_saved.accepted_counters, 0, kMaxSavedCount)) {
        refusal = "current_clicks";
    }
    for (size_t cell = 0; refusal == nullptr && cell < cells; ++cell) {
        if (m_saved.bonus_iteration_matrix[cell] != 0 && m_bonus[cell] == 0) {
            refusal = "bonus_iteration_matrix";
        }
    }
    // Colours of another board are left out and dealt afresh; the rest of the save stays.
    if (refusal == nullptr && m_saved.objects_matrix.size() != cells) {
        LogSkippedSaveEntry("the colours are for another number of cells",
                            std::to_string(m_saved.objects_matrix.size()).c_str());
        m_saved.objects_matrix.clear();
    }
    const int colours = static_cast<int>(m_desc.random_objects.size());
    if (refusal == nullptr && !AllInRange(m_saved.objects_matrix, -1, colours - 1)) {
        refusal = "objects_matrix";
    }
    if (refusal != nullptr) {
        LogRefusedSave("a value does not fit the board", refusal);
        return false;
    }
    return true;
}

bool CMatch3::Activate(TLocationState* record, bool /*flag*/) {
    if (record == nullptr || m_owner == nullptr) {
        return false;
    }
    // The window hands a game without a save an empty text: only a save taken makes the
    // board a restored one (whose gun then deals no extra strings).
    m_restored = false;
    if (!Deserialize(record->stateText4)) {
        return false;
    }
    m_restoring = true;
    if (!LoadDescription(m_owner->path.c_str()) || !SavedStateFits()) {
        m_restoring = false;
        m_saved = {};
        return false;
    }
    m_doneHits.assign(m_saved.iteration_matrix.begin(), m_saved.iteration_matrix.end());
    m_bonusState.assign(m_saved.bonus_iteration_matrix.begin(), m_saved.bonus_iteration_matrix.end());
    m_currentClicks = m_saved.current_clicks;
    m_acceptedCounter = m_saved.accepted_counters;
    m_restored = true;
    return true;
}

int CMatch3::SavedCount(const std::string& name) const {
    const auto found = std::ranges::find(m_saved.counters_finding, name);
    return found != m_saved.counters_finding.end()
               ? m_saved.counters_finding_int[static_cast<size_t>(found - m_saved.counters_finding.begin())]
               : 0;
}

// The saved colour of a cell while restoring; -1 when there is none to take.
int CMatch3::SavedColour(int cell) const {
    return m_restoring && cell < static_cast<int>(m_saved.objects_matrix.size()) ? m_saved.objects_matrix[cell] : -1;
}
