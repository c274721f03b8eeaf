// The linked sliders (game type 28): vertical sliders dragged with the button held; moving
// one moves the sliders it links to, the same way or the opposite way, one level deep. Once
// every slider is near its target all glide onto their targets. A looped sound plays while
// the held slider moves, and the pointer stays on the slider's line when it hits a limit.
#pragma once

#include <vector>

#include "core/engine/vector.h"
#include "data/records/sound_desc.h"
#include "minigames/drag_games/strange_puzzle_game.h"

class CHeightControlGame : public CStrangePuzzleGame {
public:
    CHeightControlGame() = default;
    ~CHeightControlGame() override;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    void StopSounds() override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    [[nodiscard]] bool IsSolved() override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override { return cell->mutex == kSliderKind; }
    [[nodiscard]] bool PickSettledCells() override { return true; }
    [[nodiscard]] bool LockCellAfterPress(int /*index*/) override { return false; }
    [[nodiscard]] bool DrawsCellStates(TSpriteStates* /*cell*/) override { return true; }

    // The description's snap distance: its first "int_vec_array" entry, 0 when it has none.
    [[nodiscard]] float SnapDistance() const;

    static constexpr int kSliderKind = 1;

    hgeVector m_previousMouse;
    hgeVector m_grabPoint;
    TSoundDesc m_sliderSound;
    float m_stillTime = 0.0f;
    std::vector<TSpriteStates*> m_sliders;

private:
    void TakeSlider(const hgeVector& mouse);
    // The held slider follows the mouse; returns the mouse, put back on the slider's line
    // when the slider hit a limit.
    hgeVector DragSlider(const hgeVector& mouse, bool down, float dt);
    void MoveLinkedSliders(const TSpriteStates& slider, float delta);
    [[nodiscard]] bool AllNear(float distance) const;
};

// The slider's y within its "min_height" and "max_height"; the amount cut off (0 for none).
float ClampSlider(TSpriteStates* slider);
