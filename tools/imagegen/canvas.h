#pragma once

#include <cstdint>
#include <vector>

namespace tools {

// A colour with straight (not premultiplied) alpha, each channel 0 to 1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;

    // From 0xRRGGBBAA, the order manifests write colours in.
    [[nodiscard]] static Rgba FromPacked(uint32_t rrggbbaa);
    [[nodiscard]] Rgba WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    [[nodiscard]] static Rgba Mix(const Rgba& from, const Rgba& to, float t);
};

// An RGBA image, rows top to bottom, 4 bytes per pixel in R, G, B, A order (what PNG stores).
class Canvas {
public:
    Canvas(int width, int height);

    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] const std::vector<uint8_t>& Bytes() const { return bytes_; }
    [[nodiscard]] Rgba At(int x, int y) const;

    void Set(int x, int y, const Rgba& colour);
    // Paints colour over the pixel with the share coverage (0 to 1); pixels outside are ignored.
    void Blend(int x, int y, const Rgba& colour, float coverage);

private:
    int width_;
    int height_;
    std::vector<uint8_t> bytes_;
};

}  // namespace tools
