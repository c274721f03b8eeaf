// The balance scale game (game type 71): the player drags weights ("mutex" 1) onto the two
// pans ("mutex" 3 and 4). The beam (cells "mutex" 2, the pivot the first with
// "second_mutex" 1) tilts toward the heavier side with a kick that eases off, the pans
// follow its ends and two counters ("mutex" 1011 and 1012) show each pan's mass. Solved
// when every weight lies on a pan, both sides weigh the same and the beam rests level.
// A weight's "position" is always its place with the beam level: the game draws and picks
// the weights on a pan displaced with the pan.
#pragma once

#include <string>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class CScalesGame : public CTemplateMiniGame {
public:
    enum DragState { kIdle = 0, kCarrying = 1, kPutDown = 2 };

    CScalesGame() = default;
    ~CScalesGame() override = default;

    // The pans' displacement for the beam's tilt: the right pan moves by it, the left by its
    // opposite.
    [[nodiscard]] hgeVector PanOffset() const;
    // 1 the left pan, 2 the right one, 0 none.
    [[nodiscard]] int WhichPan(const TSpriteStates* cell) const;
    // The left pan's share of the mass in per cent, the carried weight left out; 50 with no
    // mass, and then the sums are not written.
    [[nodiscard]] float LeftSharePercent(float* leftSum, float* rightSum) const;
    // The tilt the pans' present load asks for: the maximum to the heavier side, 0 balanced.
    [[nodiscard]] float TargetAngle() const;
    void DropWeight();

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // The description and the save text; always false. A text that cannot be restored lets
    // the beam take its tilt at once.
    bool Activate(TLocationState* record, bool flag) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    // `TSerializeHgeVectorArray`: every cell's position, then the beam and target angles.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    // The game picks and drags the weights itself.
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* /*cell*/) override { return false; }
    [[nodiscard]] bool IsCellActive(TSpriteStates* /*cell*/) override { return false; }

    bool m_buttonWasDown = false;
    int m_dragState = kIdle;
    TSpriteStates* m_carriedWeight = nullptr;
    hgeVector m_previousMouse;
    float m_beamAngle = 0.0f;  // radians
    float m_armLength = 0.0f;
    std::vector<TSpriteStates*> m_beamParts;
    std::vector<TSpriteStates*> m_weights;
    TSpriteStates* m_leftPan = nullptr;
    TSpriteStates* m_rightPan = nullptr;
    TSpriteStates* m_pivot = nullptr;
    float m_maxTilt = 0.0f;
    TSpriteStates* m_hoveredWeight = nullptr;
    float m_targetAngle = 0.0f;
    float m_beamSpeed = 0.0f;  // milliradians per second
    bool m_beamMoving = false;
    bool m_settleAtOnce = false;
    TSpriteStates* m_leftCounter = nullptr;
    TSpriteStates* m_rightCounter = nullptr;

private:
    void SwingBeam();
    void HoverOrPick(const hgeVector& mouse, const hgeVector& offset, bool pressed);
    void Carry(const hgeVector& delta, bool pressed);
    // Where the weight is drawn: displaced with its pan.
    [[nodiscard]] hgeVector DrawnPlace(const TSpriteStates* weight, const hgeVector& offset) const;
    void RenderWeightAt(TSpriteStates* weight, const hgeVector& place, bool highlight);
    void RenderCounter(TSpriteStates* counter, float sum);
};
