/*
 * Stores an image as bytes while all colour arithmetic is done in floats from 0 to 1. Blend reads
 * a pixel through At, composites, and stores it through Set, so each pass rounds to 8 bits again.
 */
#include "imagegen/canvas.h"

#include <algorithm>
#include <cmath>

namespace tools {

namespace {

uint8_t ToByte(float value) {
    // Clamping first keeps the cast in range; 0.5 becomes 127.5 and rounds to 128.
    return static_cast<uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Rgba Rgba::FromPacked(uint32_t rrggbbaa) {
    auto channel = [rrggbbaa](int shift) { return static_cast<float>((rrggbbaa >> shift) & 0xFF) / 255.0f; };
    return {channel(24), channel(16), channel(8), channel(0)};
}

Rgba Rgba::Mix(const Rgba& from, const Rgba& to, float t) {
    auto lerp = [t](float a, float b) { return a + (b - a) * t; };
    return {lerp(from.r, to.r), lerp(from.g, to.g), lerp(from.b, to.b), lerp(from.a, to.a)};
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), bytes_(static_cast<size_t>(width) * height * 4, 0) {}

// Unlike Set and Blend, this does no bounds check: x and y must lie inside the canvas.
Rgba Canvas::At(int x, int y) const {
    const uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Canvas::Set(int x, int y, const Rgba& colour) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return;
    uint8_t* p = &bytes_[(static_cast<size_t>(y) * width_ + x) * 4];
    p[0] = ToByte(colour.r);
    p[1] = ToByte(colour.g);
    p[2] = ToByte(colour.b);
    p[3] = ToByte(colour.a);
}

void Canvas::Blend(int x, int y, const Rgba& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.0f)
        return;
    // "Over" compositing with straight alpha.
    Rgba under = At(x, y);
    float top = colour.a * std::min(coverage, 1.0f);
    float alpha = top + under.a * (1.0f - top);
    // Both layers are fully transparent here, and the division by alpha below would be by zero.
    if (alpha <= 0.0f) {
        Set(x, y, {});
        return;
    }
    // Opaque red at coverage 0.5 over opaque blue gives alpha 1 and half of each; over a clear
    // pixel red stays full and alpha is 0.5.
    auto channel = [&](float c, float u) { return (c * top + u * under.a * (1.0f - top)) / alpha; };
    Set(x, y, {channel(colour.r, under.r), channel(colour.g, under.g), channel(colour.b, under.b), alpha});
}

}  // namespace tools
