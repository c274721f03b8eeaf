// The code lock (game type 65): buttons ("mutex" 1) roll code wheels ("mutex" 2). Each entry
// of a button's "int_vec_array" rolls the wheels whose "second_mutex" is its "int_value" by
// its "float_value" steps: a positive amount toward lower states, a negative one toward
// higher ones, each step a glide of the old symbol out and the next one in. Presses wait
// while a roll runs, and the description's "user_sound1" loops meanwhile. Solved when every
// wheel shows its "need_state". No save text.
#pragma once

#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CLockCodeGame : public CTemplateMiniGame {
public:
    CLockCodeGame() = default;
    ~CLockCodeGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    struct Roll {
        int steps = 0;  // still to go; the sign is the direction
        TSpriteStates* wheel = nullptr;
        float progress = 0.0f;  // 0..100 within the current step
        float total = 0.0f;     // 100 + |100 x the first steps|
    };

    std::vector<TSpriteStates*> m_wheels;
    std::vector<Roll> m_rolls;
    bool m_busy = false;
    TSoundDesc m_rollSound;
    bool m_rollSoundPlaying = false;

private:
    void StepRolls();
    void StopRollSound();
    void RenderRollingWheel(TSpriteStates* wheel, const Roll& roll);
};
