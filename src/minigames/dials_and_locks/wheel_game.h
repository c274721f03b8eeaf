// The wheel game (game type 64): wheels ("mutex" 1) carry pegs (2) round their centres; a
// click turns a wheel and the next wheel of the list (the last turns the first) to their
// next angles ("angles_float"). A peg belongs to the wheel or spin anchor (3) whose
// "second_mutex" it names; pegs of a spin anchor spin in place, and a spinning peg that
// touches a peg of another pair group stops. Pegs with a "third_mutex" below 4 form pair
// groups: solved 1.5 s after every two pegs of a group touch; meanwhile the wheels take no
// clicks, unless the pegs part again. No save.
#pragma once

#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CWheelGame : public CTemplateMiniGame {
public:
    CWheelGame() = default;
    ~CWheelGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    [[nodiscard]] std::string Serialize() override { return {}; }
    bool Deserialize(const std::string& /*text*/) override { return false; }
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell != nullptr && cell->mutex == kWheel; }

    // A wheel and the pegs it carries.
    struct WheelRecord {
        TSpriteStates* wheel = nullptr;
        std::vector<TSpriteStates*> pegs;
        bool settled = true;
    };

    // The wheel's next listed angle becomes its target, always ahead of the old one.
    void AdvanceWheel(TSpriteStates* wheel);
    void CarryPegs(WheelRecord& record);
    // The first peg of another wheel or anchor that touches the peg; null for none.
    [[nodiscard]] TSpriteStates* TouchingOther(const TSpriteStates* peg);
    // Closer than half of each one's width plus 8 pixels.
    [[nodiscard]] bool Touch(const TSpriteStates* a, const TSpriteStates* b) const;

    enum Role { kWheel = 1, kPeg = 2, kSpinAnchor = 3 };
    static constexpr int kPairGroups = 4;  // pegs of a "third_mutex" below this form pairs
    static constexpr float kSolveDelay = 1.5f;

    std::vector<TSpriteStates*> m_wheels;
    std::vector<TSpriteStates*> m_pegs;
    std::vector<TSpriteStates*> m_pairPegs;
    std::vector<WheelRecord> m_records;
    std::vector<TSpriteStates*> m_spinners;
    bool m_wheelsSettled = true;
    bool m_inputOpen = true;
    float m_solveTimer = kSolveDelay;
    bool m_spinSoundPlaying = false;
    TSoundDesc m_spinSound;

private:
    void BuildLists();
    void TurnWheels();
    // Whether any peg spun.
    [[nodiscard]] bool SpinPegs();
    void UpdateSpinSound(bool spun);
    [[nodiscard]] bool PairsTogether() const;
};
