// Settings of a headless run, read once from the environment (see docs/engine.md).
#pragma once

#include <string>
#include <utility>
#include <vector>

struct EngineConfig {
    bool headless = false;         // os::Headless()
    float frameDelta = 1.0f / 60;  // KELMORA_FRAME_DT, seconds per headless frame
    int maxFrames = 0;             // KELMORA_FRAMES, 0 = no limit
    std::string inputScript;       // KELMORA_INPUT, file name
    bool softwareWindow = false;   // KELMORA_RENDERER=software: the window without OpenGL
    // KELMORA_SNAPSHOTS=frame:file,... (frames count from 1)
    std::vector<std::pair<int, std::string>> snapshots;
    // KELMORA_FRAME_TIMES=frame:file: from that frame on (counted from 1), the time each frame
    // spends in the game's frame and render functions, written to the file at the end.
    int frameTimesFrom = 0;
    std::string frameTimesFile;
    // KELMORA_AUDIO_RECORD=file: what the mix let be heard, written to the file at the end: a
    // line "frame +name" when a sound starts to be heard, "frame -name" when it stops.
    std::string audioRecordFile;
    // KELMORA_DRAW=snapshots (headless): the screen is drawn only on the snapshot frames.
    bool drawOnlySnapshots = false;

    // Bad values keep the default and add a line to warnings.
    [[nodiscard]] static EngineConfig FromEnvironment(std::vector<std::string>* warnings);
};
