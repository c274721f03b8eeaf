/*
 * Flips lamps from button presses through the links each button carries, and judges the lock from
 * the lamps' states alone. Init collects the lamps once, and both OnCellAction and IsSolved work
 * on that list.
 */
#include "minigames/dials_and_locks/lamp_lock_game.h"

#include <algorithm>

namespace {

enum LampRole { kLampButton = 1, kLamp = 2 };

}  // namespace

bool CLampLockGame::Init() {
    CFindWords::Init();
    static_cast<void>(CollectCellsByMutex(kLamp, &m_lamps));
    return true;
}

void CLampLockGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}

bool CLampLockGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kLampButton;
}

void CLampLockGame::OnCellAction(int index) {
    if (index < 0 || static_cast<size_t>(index) >= Cells().size()) {
        return;
    }
    for (const TUniVec& link : Cells()[static_cast<size_t>(index)].int_vec_array) {
        for (TSpriteStates* lamp : m_lamps) {
            // Two links to the same lamp in one button cancel each other out.
            if (lamp->second_mutex == link.int_value) {
                lamp->current_state = lamp->current_state == 0 ? 1 : 0;
            }
        }
    }
}

bool CLampLockGame::IsSolved() {
    // The empty test is needed because all_of is true for an empty list.
    m_fieldSolved = !m_lamps.empty() &&
                    std::ranges::all_of(m_lamps, [](const TSpriteStates* lamp) { return lamp->current_state != 0; });
    return m_fieldSolved;
}
