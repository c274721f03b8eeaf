// A headless engine with sound, a current profile and a fresh sound manager whose names
// come from a settings file written in the test's folder.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/memory_file_system.h"
#include "engine/hge.h"
#include "services/media/sound_manager.h"

struct SoundItem {
    std::string name;
    double seconds;      // length of the sound file
    std::string factor;  // "VC" text; empty: none
};

class SoundTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Writes the settings and one WAV file per item, and loads them.
    void Declare(const std::vector<SoundItem>& items);
    // Runs frames of the headless clock, each calling everyFrame and then UpdateSound.
    void RunFrames(int frames);
    [[nodiscard]] static std::string Log();
    [[nodiscard]] bool Loaded(const std::string& name) const;

    HGE* hge = nullptr;
    CSoundManager& sounds = g_soundManager;
    std::function<void(float)> everyFrame;
    std::string folder;
    // The settings files are read through the file-system module; the sound files from disk.
    MemoryFileSystem files;
};
