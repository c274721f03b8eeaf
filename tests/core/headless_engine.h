// A headless engine as the game's g_hge for one test, started with the given environment
// (KELMORA_DESKTOP, KELMORA_FRAME_DT, KELMORA_INPUT, ...), and a way to run frames of the
// main loop through chosen callbacks.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/hge.h"

using Environment = std::vector<std::pair<const char*, std::string>>;

class HeadlessEngine : public ::testing::Test {
protected:
    void StartEngine(const Environment& environment = {});
    void TearDown() override;
    // Runs `frames` frames, each calling frame() and then render().
    void RunFrames(int frames, std::function<void()> frame, std::function<void()> render = {});
    // Sets one variable until the end of the test.
    void SetEnvironment(const char* name, const std::string& value);

private:
    std::vector<const char*> set_;
};

// ARGB of one pixel of a render target of the given width after draw() ran in a scene on it
// over black.
[[nodiscard]] uint32_t TargetPixelAfter(HTARGET target, int width, int x, int y, const std::function<void()>& draw);
