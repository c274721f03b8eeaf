// Writes Ogg Theora clips for tests, benchmarks and the sample game's videos.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tools {

struct TheoraClipRecipe {
    int width = 0;   // the picture shown, any size
    int height = 0;  // the encoded frame is rounded up to 16 around it
    int picX = 0;    // the picture's offset inside the encoded frame (even, at most 254)
    int picY = 0;
    int frames = 1;
    int fpsNumerator = 25;
    int fpsDenominator = 1;
    int keyframeInterval = 32;
    int quality = 56;  // 0..63
    // 0xRRGGBB of the encoded frame outside the picture; without one the picture's edge
    // pixels are repeated there, which keeps flat pictures flat after coding.
    std::optional<uint32_t> padColour;
};

// 0xRRGGBB of picture pixel (x, y) of frame number frame.
using FramePainter = std::function<uint32_t(int frame, int x, int y)>;

struct YCbCr {
    uint8_t y, cb, cr;
};
// BT.601 studio range, rounded.
[[nodiscard]] YCbCr RgbToYCbCr(uint32_t rgb);

// The whole file; empty when the encoder refuses these settings.
[[nodiscard]] std::vector<uint8_t> EncodeTheora(const TheoraClipRecipe& recipe, const FramePainter& painter);
[[nodiscard]] bool WriteTheoraFile(const std::string& path, const TheoraClipRecipe& recipe,
                                   const FramePainter& painter);

}  // namespace tools
