#include "video/clip_patterns.h"

#include <algorithm>
#include <cmath>

namespace tools {
namespace {

uint32_t Rgb(double r, double g, double b) {
    auto channel = [](double v) { return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0)); };
    return channel(r) << 16 | channel(g) << 8 | channel(b);
}

double Progress(int frame, int frames) {
    return frames > 1 ? static_cast<double>(frame) / (frames - 1) : 1.0;
}

FramePainter Sunrise(int width, int height, int frames, double sunAcross) {
    return [=](int frame, int x, int y) {
        double t = Progress(frame, frames);
        double up = 1.0 - static_cast<double>(y) / height;
        double sunX = width * sunAcross, sunY = height * (0.9 - 0.5 * t), radius = height * 0.08;
        double distance = std::hypot(x - sunX, y - sunY);
        if (distance < radius) {
            return Rgb(255, 220 + 30 * t, 120 + 80 * t);
        }
        double glow = std::max(0.0, 1.0 - distance / (height * 0.6)) * t;
        return Rgb(20 + 200 * t * (1.0 - up) + 60 * glow, 20 + 90 * t * (1.0 - up * 0.5) + 40 * glow,
                   60 + 120 * t * up);
    };
}

FramePainter Reveal(int width, int height, int frames) {
    return [=](int frame, int x, int y) {
        double t = Progress(frame, frames);
        double dx = (x - width * 0.5) / (width * 0.5), dy = (y - height * 0.5) / (height * 0.5);
        double radius = 0.2 + 1.3 * t, edge = 0.25;
        double level = std::clamp((radius - std::hypot(dx, dy)) / edge, 0.0, 1.0) * 255.0;
        return Rgb(level, level, level);
    };
}

// How far down a pour's stream has run in the frame (0 to 1), and whether the point lies in it:
// a band a fifth of the width wide down the middle, the whole height by the last frame.
bool InStream(int frame, int frames, int width, int height, int x, int y) {
    const double reach = 0.15 + 0.85 * Progress(frame, frames);
    return std::abs(x - width * 0.5) < width * 0.1 && y < height * reach;
}

// "pour": an amber stream running down from the top over black; "pour_mask" is its alpha clip.
FramePainter Pour(int width, int height, int frames, bool mask) {
    return [=](int frame, int x, int y) {
        if (!InStream(frame, frames, width, height, x, y)) {
            return Rgb(0, 0, 0);
        }
        const double shine = 1.0 - std::abs(x - width * 0.5) / (width * 0.1);
        return mask ? Rgb(255, 255, 255) : Rgb(200 + 40 * shine, 130 + 50 * shine, 30);
    };
}

// "charge": a bar of the pressed buttons' blue filling from the left over a dark well, framed in
// the panels' tan: a button that becomes usable when the clip ends.
FramePainter Charge(int width, int height, int frames) {
    return [=](int frame, int x, int y) {
        if (x < 2 || y < 2 || x >= width - 2 || y >= height - 2) {
            return Rgb(0xC8, 0xB4, 0x8A);
        }
        if (x >= 2 + (width - 4) * Progress(frame, frames)) {
            return Rgb(0x1B, 0x22, 0x33);
        }
        const double light = 1.0 - static_cast<double>(y) / height;
        return Rgb(0x20 + 0x30 * light, 0x68 + 0x40 * light, 0xA0 + 0x40 * light);
    };
}

}  // namespace

FramePainter PatternPainter(const std::string& name, int width, int height, int frames, double sunAcross) {
    if (name == "sunrise") {
        return Sunrise(width, height, frames, sunAcross);
    }
    if (name == "reveal") {
        return Reveal(width, height, frames);
    }
    if (name == "charge") {
        return Charge(width, height, frames);
    }
    if (name == "pour" || name == "pour_mask") {
        return Pour(width, height, frames, name == "pour_mask");
    }
    return nullptr;
}

}  // namespace tools
