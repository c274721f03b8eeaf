/*
 * Every frame the left button's press edge and the current states of the squares are turned into
 * flips and locks. FlipSquares does both in one pass, so locks are derived from the states and
 * need no place in the save. The m_locked list is what IsCellActive, the flip pass and IsSolved
 * all consult through IsLocked.
 */
#include "minigames/click_games/japanse_crossword_game.h"

#include <algorithm>
#include <set>

#include "core/globals.h"
#include "data/records/minigame_save.h"
#include "engine/hge.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

enum CrosswordRole { kSquare = 0, kClue = 1 };
enum CrosswordPressState { kCrosswordHovered = 1 };

}  // namespace

bool CJapanseCrosswordGame::Init() {
    CFindWords::Init();
    CFieldMiniGame::Init();
    static_cast<void>(CollectCellsByMutex(kSquare, &m_squares));
    static_cast<void>(CollectCellsByMutex(kClue, &m_clues));
    for (TSpriteStates* square : m_squares) {
        square->fast_state_interpolate = true;
    }
    // The list holds bare cell pointers, so it must not carry entries over from an earlier setup.
    m_locked.clear();
    return true;
}

bool CJapanseCrosswordGame::IsLocked(const TSpriteStates* square) const {
    return std::ranges::find(m_locked, square) != m_locked.end();
}

bool CJapanseCrosswordGame::IsCellActive(TSpriteStates* cell) {
    return cell != nullptr && cell->mutex == kSquare && !IsLocked(cell);
}

void CJapanseCrosswordGame::Update(float dt) {
    CTemplateMiniGame::Update(dt);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Runs without a click too, since groups restored by Deserialize lock only through this pass.
    // Comparing with m_leftWasDown makes a held button flip once.
    FlipSquares(down && !m_leftWasDown);
    m_leftWasDown = down;
}

// Flips the clicked square, then locks every group none of whose free squares is wrong.
void CJapanseCrosswordGame::FlipSquares(bool newClick) {
    std::set<int> wrongGroups;
    for (TSpriteStates* square : m_squares) {
        if (IsLocked(square)) {
            continue;
        }
        if (newClick && HitTestCell(square, nullptr, nullptr, false)) {
            square->display_mode = kCrosswordHovered;
            square->current_state = square->current_state == 0 ? 1 : 0;
            PlayCellSound(m_wordsDesc.user_sound1);
        }
        // Checked after the flip, so the click that completes a group locks it in the same frame.
        // With needs 1 and 1 and states 1 and 0, the group stays listed as wrong until the second
        // square flips to 1.
        if (square->current_state != square->need_state) {
            wrongGroups.insert(square->second_mutex);
        }
    }
    for (TSpriteStates* clue : m_clues) {
        if (wrongGroups.contains(clue->second_mutex)) {
            continue;
        }
        for (const TSpriteStates* square : m_squares) {
            // Finished groups pass here again each frame; the IsLocked test keeps their squares
            // from being listed twice.
            if (square->second_mutex == clue->second_mutex && !IsLocked(square)) {
                m_locked.push_back(square);
            }
        }
        clue->current_state = 1;
    }
}

bool CJapanseCrosswordGame::IsSolved() {
    // all_of is true for an empty list, so a board without squares is ruled out first.
    return !m_squares.empty() &&
           std::ranges::all_of(m_squares, [this](const TSpriteStates* square) { return IsLocked(square); });
}

void CJapanseCrosswordGame::RenderBackground() {
    CFieldMiniGame::RenderBackground();
    CTemplateMiniGame::RenderBackground();
}

bool CJapanseCrosswordGame::Deserialize(const std::string& text) {
    TSerializeIntArray record;
    if (!ReadSaveRecord(text, &record)) {
        return false;
    }
    if (record.int_array.size() != Cells().size()) {
        LogRefusedSave("it lists another number of cells", std::to_string(record.int_array.size()).c_str());
        return false;
    }
    ApplyCellStates(record.int_array);
    return true;
}
