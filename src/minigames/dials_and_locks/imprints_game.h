// The imprint game (game type 50), played in stages 0 to 9. In each stage a loose imprint
// must be brought onto its fixed counterpart by turning two knobs, one moving it along x, the
// other along y (the magic circles' turning, without snapping). Once it lies within
// kMatchDistance, the stage's pair cross-fades into the next stage's, the lamps advance and
// the next stage begins; solved when no stage is left. Cells by "mutex": 0..9 the imprints of
// that stage ("second_mutex" 0 the target, any other the loose one), 10 a lamp (of the stage
// in "second_mutex"), 123 the frame the loose imprint stays inside, 666 a knob.
#pragma once

#include <string>

#include "data/records/minigame_save.h"
#include "minigames/dials_and_locks/magic_circles.h"

class CImPrintsGame : public CMagicCircles {
public:
    CImPrintsGame() = default;
    ~CImPrintsGame() override = default;

    void Update(float dt) override;
    // The skip action changes nothing here.
    void SyncRings() override {}
    // `TSerializeImPrints`: every cell's "rotate", "position" and state index, and the stage.
    [[nodiscard]] std::string Serialize() override;
    // Refuses a text whose stage or cell values no play makes.
    bool Deserialize(const std::string& text) override;
    // The completed flag the update sets.
    [[nodiscard]] bool IsSolved() override { return m_fieldSolved; }
    [[nodiscard]] int CellAlpha(TSpriteStates* cell) override;
    void SyncLinkedRing() override {}
    [[nodiscard]] bool LinkedRotation() override { return false; }
    [[nodiscard]] bool CanRotateCell(TSpriteStates* cell) override;
    // Moves the stage's loose imprint by five pixels a radian of the turned knob.
    void OnRotated(float increment) override;

    [[nodiscard]] int Stage() const { return m_save.state; }

    static constexpr int kStages = 10;
    static constexpr int kLamp = 10;
    static constexpr int kFrame = 123;
    static constexpr int kKnob = 666;
    static constexpr float kMatchDistance = 0.9f;

    TSerializeImPrints m_save;  // its int "state" is the current stage
    bool m_matched = false;     // the stage's loose imprint lies on its target
    bool m_fading = true;       // the cross-fade still runs (true when none was started)
    float m_fadeAlpha = 255.0f;

private:
    struct Pair {
        TSpriteStates* target = nullptr;
        TSpriteStates* loose = nullptr;
    };
    [[nodiscard]] Pair StagePair(int stage);
    [[nodiscard]] bool InPair(const TSpriteStates* cell, int stage);
    void ShowStageCells();
    void HoldInFrame(TSpriteStates* loose);
    void CrossFade();
    // Whether the game is solved; advances the stage once a match has faded over.
    [[nodiscard]] bool CheckStage();
    void LightLamps();
};
