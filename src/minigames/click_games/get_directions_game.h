// The route memory game (game type 70): each stage ("second_mutex") has a route of cells
// ("mutex" 1, in the order of "third_mutex") that first lights up step by step, holds until
// a click and fades back; then the player clicks the route in order. Signs ("mutex" 2) beside
// the route show as it is walked; a sign whose first "int_vec_array" entry has "bool_value"
// is a checkpoint: a wrong click replays the route and the player resumes there. Stage
// indicators ("mutex" 3 and 4) and a frame (667) are drawn on top. The number of stages is
// the number of integers in "words". The save keeps stage, checkpoint and step.
#pragma once

#include <string>
#include <vector>

#include "minigames/framework/template_mini_game.h"

class CGetDirectionsGame : public CTemplateMiniGame {
public:
    CGetDirectionsGame() = default;
    ~CGetDirectionsGame() override = default;

    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    [[nodiscard]] bool HasResetButton() override { return true; }
    // `TSerializeIntArray`: stage, checkpoint, step.
    [[nodiscard]] std::string Serialize() override;
    // Refused unless the three values fit the description: a stage it has, a step on that
    // stage's route and a checkpoint not past the step.
    bool Deserialize(const std::string& text) override;
    void Restart() override;
    [[nodiscard]] bool IsSolved() override { return m_solved; }
    [[nodiscard]] bool ResetCellOnClick() override { return false; }
    [[nodiscard]] bool SingleHover() override { return true; }
    [[nodiscard]] bool CellSetsCursor(TSpriteStates* cell) override;
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;
    [[nodiscard]] bool StopCellScan(TSpriteStates* cell) override;
    void OnCellScanStopped() override;

    enum Mode { kInput = 0, kDemoRequested = 1, kDemoRunning = 2 };

    bool m_leftWasDown = true;
    std::vector<TSpriteStates*> m_routeCells;  // every stage's
    int m_stageCount = 0;
    int m_stage = 0;
    TSpriteStates* m_frame = nullptr;
    TSpriteStates* m_indicator3 = nullptr;
    TSpriteStates* m_indicator4 = nullptr;
    std::vector<TSpriteStates*> m_route;  // this stage's, in walking order
    std::vector<TSpriteStates*> m_signs;
    std::vector<float> m_delays;  // the demonstration's, per step
    std::vector<float> m_levels;  // 0..255 per step
    int m_step = 0;
    int m_checkpoint = 0;
    bool m_solved = false;
    bool m_firstHalfDone = false;
    bool m_holding = false;
    int m_mode = kInput;

private:
    void StartStage();
    // The description's stages: one per integer of "words".
    [[nodiscard]] int StageCount() const;
    [[nodiscard]] int RouteLength(int stage);
    [[nodiscard]] TSpriteStates* SignOf(const TSpriteStates* step);
    void OnRightClick(const TSpriteStates* expected);
    void PrepareDemonstration();
    void LightRoute(float dt);
    void FadeRoute(bool newClick, float dt);
    void ResumeInput();
    void RenderDemonstration();
    void RenderInput();
};
