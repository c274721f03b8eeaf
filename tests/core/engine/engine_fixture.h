// A headless engine with a render target to draw into and probe pixel by pixel.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/hge.h"

struct Probe {
    int x, y;
    uint32_t colour;
};

class EngineTest : public ::testing::Test {
public:
    static constexpr int kSize = 128;
    static constexpr uint32_t kBackground = 0xFF000000;

protected:
    void SetUp() override;
    void TearDown() override;

    // Clears the target, runs draw inside a scene on it and keeps the pixels.
    void Draw(const std::function<void()>& draw);
    // ARGB of the last drawing.
    [[nodiscard]] uint32_t Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * kSize + x]; }
    // Each probe within a tolerance per channel.
    void ExpectProbes(std::initializer_list<Probe> probes, int tolerance = 8) const;
    // A texture whose texel (x, y) is colour(x, y); freed at tear-down.
    HTEXTURE MakeTexture(int w, int h, const std::function<uint32_t(int, int)>& colour);
    // The same image written as a PNG file in the test's folder; returns its path.
    std::string WritePng(const std::string& name, int w, int h,
                         const std::function<uint32_t(int, int)>& colour);
    std::string WriteFile(const std::string& name, const std::string& bytes);
    [[nodiscard]] const std::string& Folder() const { return folder_; }

    HGE* hge_ = nullptr;

private:
    HTARGET target_ = nullptr;
    std::vector<HTEXTURE> textures_;
    std::vector<uint32_t> pixels_;
    std::string folder_;
};

// Opaque colours the drawing tests paint with and probe for.
namespace probe_colours {
inline constexpr uint32_t kRed = 0xFFFF0000;
inline constexpr uint32_t kGreen = 0xFF00FF00;
inline constexpr uint32_t kBlue = 0xFF0000FF;
inline constexpr uint32_t kWhite = 0xFFFFFFFF;
inline constexpr uint32_t kBg = EngineTest::kBackground;
}  // namespace probe_colours

// Channel values of an ARGB colour, for probes with a tolerance.
struct Argb {
    int a, r, g, b;
};
[[nodiscard]] Argb Split(uint32_t c);
// Red, green and blue each within tolerance.
::testing::AssertionResult Near(uint32_t actual, uint32_t expected, int tolerance = 2);
