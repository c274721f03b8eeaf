// The circle puzzle (game type 55): a wheel ("mutex" 7) around a hub (8) that two buttons
// (1 and 2) turn by a sixth of a full turn, and pieces (9) on spokes. A click slides a
// piece along its spoke between its two stops ("second_mutex" and "third_mutex", pixels of
// travel toward the hub) unless pieces on the same spoke block it; pieces that are not
// parked at their outer stop turn with the wheel. Solved when every piece rests at its
// "second_mutex" stop with its "need_rotate" angle, once the solved effect has played.
// Files: circle_puzzle_game.cpp (turns, slides, the solved test, the save text),
// circle_editor.cpp (the hot-spot editor behind "cheats_on").
#pragma once

#include <string>
#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CCirclePuzzleGame : public CTemplateMiniGame {
public:
    CCirclePuzzleGame() = default;
    ~CCirclePuzzleGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // The description, then the save text; always false, so the controller also builds the
    // game from its record (the description is not read twice).
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool HasResetButton() override { return true; }
    // `TSerializeCircleFlowerGame`: per cell the dial target, dial value, current angle,
    // position and target angle.
    [[nodiscard]] std::string Serialize() override;
    bool Deserialize(const std::string& text) override;
    void Restart() override { Update(0.1f); }
    [[nodiscard]] bool IsSolved() override;
    // A press of a turn button turns the wheel.
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    bool m_leftWasDown = true;
    TSpriteStates* m_adjustedPiece = nullptr;
    bool m_rightWasDown = true;
    bool m_solvedEffectStarted = false;
    int m_pendingTurnSounds = 0;  // at most kMaxTurnSounds
    TSoundDesc m_turnSound;

    static constexpr int kMaxTurnSounds = 3;

private:
    struct Parts {
        TSpriteStates* wheel = nullptr;
        TSpriteStates* hub = nullptr;
        std::vector<TSpriteStates*> pieces;
    };
    [[nodiscard]] Parts FindParts();
    void Turn(bool left, const Parts& parts);
    void PlayQueuedTurnSound();
    void MovePieces(const Parts& parts, bool newClick);
    // A click on the piece slides it when its spoke lets it.
    void SlidePiece(TSpriteStates* piece, const Parts& parts);
    void PlayTurnSound();
    // The hot-spot editor (circle_editor.cpp): only with "cheats_on".
    void RunEditor(const Parts& parts, bool newRightClick);
    void NudgeHotSpot(float dx, float dy);
    void WriteEditorFile(const Parts& parts);
};
