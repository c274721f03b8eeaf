// The lamp lock (game type 66): buttons ("mutex" 1) toggle lamps ("mutex" 2) between off
// (state 0) and lit (state 1). Each entry of a button's "int_vec_array" names, by its
// "int_value", the "second_mutex" of the lamps it toggles. Solved when every lamp is lit.
// No save text: the lock starts as its description builds it.
#pragma once

#include <vector>

#include "minigames/framework/template_mini_game.h"

class CLampLockGame : public CTemplateMiniGame {
public:
    CLampLockGame() = default;
    ~CLampLockGame() override = default;

    bool Init() override;
    void RenderBackground() override;
    bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    std::vector<TSpriteStates*> m_lamps;
};
