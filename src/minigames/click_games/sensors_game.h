// The sensors and runner game (game type 67): a runner ("mutex" 10) travels a path of grid
// points across the board; beside it sit modules (grouped by "second_mutex"), each a handle
// (1) the player clicks, a spinning needle (3), further parts (4, 5) and a sensor on the path
// (0). When the runner passes a sensor while its needle points into the needle's danger
// range, it is caught and returns to the start. Between runs the player swaps modules in
// pairs (the sensors stay and pair with the needle now standing at their place); the two
// buttons (2) start and pause a run. Solved when the runner reaches the path's end. No save.
#pragma once

#include <memory>
#include <vector>

#include "data/records/sound_desc.h"
#include "minigames/framework/template_mini_game.h"

class CTheoraObject;

class CSensorsGame : public CTemplateMiniGame {
public:
    CSensorsGame();
    ~CSensorsGame() override;

    // False unless there are exactly two buttons.
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    bool Activate(TLocationState* record, bool /*flag*/) override { return ActivateWithoutResult(record); }
    void Restart() override {}
    [[nodiscard]] bool IsSolved() override { return m_solved; }
    [[nodiscard]] bool ResetCellOnClick() override { return false; }
    void OnCellAction(int index) override;
    [[nodiscard]] bool IsCellActive(TSpriteStates* cell) override;

    // The modules of the two handles trade places.
    void SwapModules(TSpriteStates* a, TSpriteStates* b);
    // Whether the needle of the sensor's module points into its range, 0.15 rad clear of
    // either end.
    [[nodiscard]] bool NeedleInDanger(const TSpriteStates* sensor);
    void StartRunnerVideo();

    enum RunState { kIdle = 0, kRunning = 1, kCaught = 2, kPaused = 3 };

    int m_runState = kIdle;
    std::vector<hgeVector> m_path;  // in the cells' frame
    int m_nextPoint = 1;
    hgeVector m_runnerLeftover;
    TSpriteStates* m_selectedHandle = nullptr;
    float m_caughtTimer = 0.0f;
    std::unique_ptr<CTheoraObject> m_video;
    hgeVector m_videoOffset;
    bool m_leftWasDown = false;
    bool m_solved = false;
    TSoundDesc m_runSound;
    TSpriteStates* m_runner = nullptr;
    TSpriteStates* m_startButton = nullptr;
    TSpriteStates* m_stopButton = nullptr;
    std::vector<TSpriteStates*> m_buttons;
    std::vector<TSpriteStates*> m_sensors;
    std::vector<TSpriteStates*> m_handles;
    std::vector<TSpriteStates*> m_needles;
    std::vector<TSpriteStates*> m_parts4;
    std::vector<TSpriteStates*> m_parts5;
    std::vector<float> m_needleLeftovers;  // one per needle

private:
    [[nodiscard]] float RunnerSpeed() const;
    void ShowButtons(bool running);
    void ResetRun(bool newRelease);
    void RunStep(float dt);
    void MoveRunner();
    void SpinNeedles();
    [[nodiscard]] bool RunnerCaught();
    void ClickHandle(TSpriteStates* handle);
    void StopRunnerVideo();
    void PlayRunSound();
    void StopRunSound();
};
