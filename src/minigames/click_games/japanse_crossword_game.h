// The group toggle crossword (game type 73): squares ("mutex" 0) flip between states 0 and 1
// on a click; a square's "second_mutex" is its group. As soon as every square of a group
// shows its "need_state", the group locks (its squares no longer flip) and its clue cell
// ("mutex" 1, "second_mutex" the group) lights up (state 1). Solved when every square is
// locked; a group without a clue cell never locks. The save text keeps every cell's state
// (the template's state list) and is read back only whole; the locks come back with the next
// frame.
#pragma once

#include <string>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class CJapanseCrosswordGame : public CTemplateMiniGame {
public:
    CJapanseCrosswordGame() = default;
    ~CJapanseCrosswordGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    // One state per cell, or the whole text is refused (logged) and the description's states
    // stay: a partial list would mix the saved crossword with the description's.
    bool Deserialize(const std::string& text) override;
    // The cells are back at their first states, so every group is free again: locks kept
    // would hold squares put back wrong that no click could flip, and a board whose every
    // group had locked would count as solved at once.
    void Restart() override { m_locked.clear(); }
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool ResetCellOnClick() override { return false; }
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* cell) override { return IsCellActive(cell); }
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    [[nodiscard]] bool IsLocked(const TSpriteStates* square) const;

    std::vector<TSpriteStates*> m_squares;
    std::vector<TSpriteStates*> m_clues;
    std::vector<const TSpriteStates*> m_locked;
    bool m_leftWasDown = false;

private:
    void FlipSquares(bool newClick);
};
