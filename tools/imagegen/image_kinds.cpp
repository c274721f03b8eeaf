#include "imagegen/image_kinds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>

namespace tools {

namespace {

// Frame-local coordinates: u and v run from 0 to 1 over the frame's shorter side, centred.
using InsideTest = std::function<bool(float u, float v)>;

struct Frame {
    Canvas& canvas;
    const ImageRecipe& recipe;
    int left = 0;
    float phase = 0;  // frame index / frame count

    [[nodiscard]] int Width() const { return recipe.frameWidth; }
    [[nodiscard]] int Height() const { return recipe.frameHeight; }
};

constexpr int kSamples = 4;  // per axis: 16 samples per pixel smooth the shape edges

// Covers the shape given by inside, shifted by (dx, dy) pixels, with colour.
void FillShape(Frame& f, const Rgba& colour, const InsideTest& inside, float dx = 0, float dy = 0) {
    float side = static_cast<float>(std::min(f.Width(), f.Height()));
    float x0 = (f.Width() - side) / 2 + dx;
    float y0 = (f.Height() - side) / 2 + dy;
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    float u = (x + (sx + 0.5f) / kSamples - x0) / side;
                    float v = (y + (sy + 0.5f) / kSamples - y0) / side;
                    hits += inside(u, v) ? 1 : 0;
                }
            }
            f.canvas.Blend(f.left + x, y, colour, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

// Cursors and icons: a soft shadow in bg one pixel down and right, the shape in fg over it.
void FillWithShadow(Frame& f, const InsideTest& inside) {
    FillShape(f, f.recipe.bg, inside, 1, 1);
    FillShape(f, f.recipe.fg, inside);
}

void FillBackground(Frame& f) {
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            f.canvas.Set(f.left + x, y, f.recipe.bg);
}

float Distance(float u, float v, float cu, float cv) {
    return std::hypot(u - cu, v - cv);
}

// Distance from (u, v) to the segment a-b.
float SegmentDistance(float u, float v, float au, float av, float bu, float bv) {
    float du = bu - au, dv = bv - av;
    float t = std::clamp(((u - au) * du + (v - av) * dv) / (du * du + dv * dv), 0.0f, 1.0f);
    return Distance(u, v, au + t * du, av + t * dv);
}

bool Capsule(float u, float v, float au, float av, float bu, float bv, float radius) {
    return SegmentDistance(u, v, au, av, bu, bv) <= radius;
}

bool Ring(float u, float v, float cu, float cv, float radius, float thickness) {
    return std::abs(Distance(u, v, cu, cv) - radius) <= thickness / 2;
}

template <size_t N>
bool InPolygon(float u, float v, const std::array<std::array<float, 2>, N>& points) {
    bool inside = false;
    for (size_t i = 0, j = N - 1; i < N; j = i++) {
        auto [ui, vi] = points[i];
        auto [uj, vj] = points[j];
        if ((vi > v) != (vj > v) && u < (uj - ui) * (v - vi) / (vj - vi) + ui)
            inside = !inside;
    }
    return inside;
}

void PaintSolid(Frame& f) {
    for (int y = 0; y < f.Height(); ++y)
        for (int x = 0; x < f.Width(); ++x)
            f.canvas.Set(f.left + x, y, f.recipe.fg);
}

void PaintGradient(Frame& f, bool vertical) {
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            float t = vertical ? (y + 0.5f) / f.Height() : (x + 0.5f) / f.Width();
            f.canvas.Set(f.left + x, y, Rgba::Mix(f.recipe.fg, f.recipe.bg, t));
        }
    }
}

// A particle image: fg at the centre, its alpha falling off to nothing at the edge.
void PaintGlow(Frame& f) {
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            float du = (x + 0.5f) / f.Width() * 2 - 1;
            float dv = (y + 0.5f) / f.Height() * 2 - 1;
            float fall = std::max(0.0f, 1.0f - std::hypot(du, dv));
            f.canvas.Set(f.left + x, y, f.recipe.fg.WithAlpha(f.recipe.fg.a * fall * fall));
        }
    }
}

// The inverse of a glow: a small clear hole at the middle, fg beyond it (a darkness with a
// soft hole in it). The hole is a fixed share of the shorter side, so a larger image is a
// wider darkness round the same hole.
void PaintShade(Frame& f) {
    constexpr float kClear = 0.04f;  // clear within this share of the shorter side
    constexpr float kSoft = 0.10f;   // then darkening over this share
    const float side = static_cast<float>(std::min(f.Width(), f.Height()));
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            float d = std::hypot(x + 0.5f - f.Width() / 2.0f, y + 0.5f - f.Height() / 2.0f) / side;
            float rise = std::clamp((d - kClear) / kSoft, 0.0f, 1.0f);
            f.canvas.Set(f.left + x, y, f.recipe.fg.WithAlpha(f.recipe.fg.a * rise * rise));
        }
    }
}

void PaintDisc(Frame& f) {
    FillBackground(f);
    FillShape(f, f.recipe.fg, [](float u, float v) { return Distance(u, v, 0.5f, 0.5f) <= 0.47f; });
}

void PaintRing(Frame& f) {
    FillBackground(f);
    FillShape(f, f.recipe.fg, [](float u, float v) { return Ring(u, v, 0.5f, 0.5f, 0.4f, 0.12f); });
}

// A clock face: a bg disc with a fg rim and twelve fg hour marks, the four quarters longer
// and the twelve o'clock mark the widest, so the hours a hand points at can be read.
void PaintDial(Frame& f) {
    constexpr int kHours = 12;
    FillShape(f, f.recipe.bg, [](float u, float v) { return Distance(u, v, 0.5f, 0.5f) <= 0.48f; });
    FillShape(f, f.recipe.fg, [](float u, float v) { return Ring(u, v, 0.5f, 0.5f, 0.47f, 0.02f); });
    for (int hour = 0; hour < kHours; ++hour) {
        const float angle = 2 * std::numbers::pi_v<float> * hour / kHours;
        const bool quarter = hour % 3 == 0;
        const float inner = quarter ? 0.34f : 0.39f;
        const float radius = hour == 0 ? 0.025f : (quarter ? 0.015f : 0.01f);
        const float du = std::sin(angle), dv = -std::cos(angle);
        FillShape(f, f.recipe.fg, [=](float u, float v) {
            return Capsule(u, v, 0.5f + inner * du, 0.5f + inner * dv, 0.5f + 0.44f * du, 0.5f + 0.44f * dv, radius);
        });
    }
}

// A panel: bg inside a two-pixel fg border.
void PaintPanel(Frame& f) {
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            bool border = x < 2 || y < 2 || x >= f.Width() - 2 || y >= f.Height() - 2;
            f.canvas.Set(f.left + x, y, border ? f.recipe.fg : f.recipe.bg);
        }
    }
}

// A jigsaw mask of nested pieces: fg lines 4 pixels wide round the edge and again every sixth
// of the shorter side inward, on bg; the bg between them is two rings round a middle piece.
void PaintRings(Frame& f) {
    constexpr int kLine = 4;
    const int step = std::max(kLine + 1, std::min(f.Width(), f.Height()) / 6);
    for (int y = 0; y < f.Height(); ++y) {
        for (int x = 0; x < f.Width(); ++x) {
            const int inset = std::min({x, y, f.Width() - 1 - x, f.Height() - 1 - y});
            const bool line = inset < 3 * step && inset % step < kLine;
            f.canvas.Set(f.left + x, y, line ? f.recipe.fg : f.recipe.bg);
        }
    }
}

// A capsule along the longer side in fg, lighter at the top, on bg: progress bars and buttons,
// and standing ones (a bottle) when taller than wide.
void PaintBar(Frame& f) {
    FillBackground(f);
    const float radius = std::min(f.Width(), f.Height()) / 2.0f - 0.5f;
    for (int y = 0; y < f.Height(); ++y) {
        Rgba shade = Rgba::Mix(Rgba::Mix(f.recipe.fg, {1, 1, 1, f.recipe.fg.a}, 0.4f), f.recipe.fg,
                               static_cast<float>(y) / f.Height());
        for (int x = 0; x < f.Width(); ++x) {
            int hits = 0;
            for (int s = 0; s < kSamples * kSamples; ++s) {
                float px = x + (s % kSamples + 0.5f) / kSamples;
                float py = y + (s / kSamples + 0.5f) / kSamples;
                const float cx =
                    std::clamp(px, radius + 0.5f, std::max(radius + 0.5f, f.Width() - radius - 0.5f));
                const float cy =
                    std::clamp(py, radius + 0.5f, std::max(radius + 0.5f, f.Height() - radius - 0.5f));
                hits += std::hypot(px - cx, py - cy) <= radius ? 1 : 0;
            }
            f.canvas.Blend(f.left + x, y, shade, static_cast<float>(hits) / (kSamples * kSamples));
        }
    }
}

void PaintArrow(Frame& f) {
    static constexpr std::array<std::array<float, 2>, 7> kArrow = {{{0.03f, 0.03f},
                                                                    {0.03f, 0.78f},
                                                                    {0.22f, 0.61f},
                                                                    {0.35f, 0.92f},
                                                                    {0.46f, 0.87f},
                                                                    {0.33f, 0.57f},
                                                                    {0.58f, 0.57f}}};
    FillWithShadow(f, [](float u, float v) { return InPolygon(u, v, kArrow); });
}

void PaintCrosshair(Frame& f) {
    FillWithShadow(f, [](float u, float v) {
        bool cross =
            Capsule(u, v, 0.5f, 0.05f, 0.5f, 0.3f, 0.04f) || Capsule(u, v, 0.5f, 0.7f, 0.5f, 0.95f, 0.04f) ||
            Capsule(u, v, 0.05f, 0.5f, 0.3f, 0.5f, 0.04f) || Capsule(u, v, 0.7f, 0.5f, 0.95f, 0.5f, 0.04f);
        return cross || Ring(u, v, 0.5f, 0.5f, 0.3f, 0.07f);
    });
}

void PaintMagnifier(Frame& f) {
    FillWithShadow(f, [](float u, float v) {
        return Ring(u, v, 0.4f, 0.4f, 0.28f, 0.09f) || Capsule(u, v, 0.62f, 0.62f, 0.9f, 0.9f, 0.07f);
    });
}

void PaintHand(Frame& f) {
    FillWithShadow(f, [](float u, float v) {
        bool palm = Capsule(u, v, 0.42f, 0.62f, 0.58f, 0.7f, 0.22f);
        bool fingers = Capsule(u, v, 0.3f, 0.25f, 0.3f, 0.6f, 0.07f) ||
                       Capsule(u, v, 0.45f, 0.12f, 0.45f, 0.6f, 0.07f) ||
                       Capsule(u, v, 0.6f, 0.16f, 0.6f, 0.6f, 0.07f) ||
                       Capsule(u, v, 0.74f, 0.3f, 0.74f, 0.62f, 0.065f);
        bool thumb = Capsule(u, v, 0.15f, 0.5f, 0.3f, 0.72f, 0.07f);
        return palm || fingers || thumb;
    });
}

// Animation: a disc that grows and fades over the strip.
void PaintPulse(Frame& f) {
    float radius = 0.1f + 0.37f * f.phase;
    FillShape(f, f.recipe.fg.WithAlpha(f.recipe.fg.a * (1.0f - 0.8f * f.phase)),
              [radius](float u, float v) { return Distance(u, v, 0.5f, 0.5f) <= radius; });
}

// Animation: eight dots on a circle, the lit one (fg) going round once over the strip.
void PaintSpinner(Frame& f) {
    constexpr int kDots = 8;
    for (int i = 0; i < kDots; ++i) {
        float angle = 2 * std::numbers::pi_v<float> * i / kDots;
        float cu = 0.5f + 0.35f * std::cos(angle);
        float cv = 0.5f + 0.35f * std::sin(angle);
        bool lit = i == static_cast<int>(f.phase * kDots) % kDots;
        FillShape(f, lit ? f.recipe.fg : f.recipe.bg,
                  [cu, cv](float u, float v) { return Distance(u, v, cu, cv) <= 0.09f; });
    }
}

struct Kind {
    const char* name;
    void (*paint)(Frame&);
};

constexpr std::array<Kind, 17> kKinds = {{
    {"solid", PaintSolid},
    {"vgradient", [](Frame& f) { PaintGradient(f, true); }},
    {"hgradient", [](Frame& f) { PaintGradient(f, false); }},
    {"glow", PaintGlow},
    {"shade", PaintShade},
    {"disc", PaintDisc},
    {"ring", PaintRing},
    {"panel", PaintPanel},
    {"dial", PaintDial},
    {"rings", PaintRings},
    {"bar", PaintBar},
    {"arrow", PaintArrow},
    {"crosshair", PaintCrosshair},
    {"magnifier", PaintMagnifier},
    {"hand", PaintHand},
    {"pulse", PaintPulse},
    {"spinner", PaintSpinner},
}};

const Kind* FindKind(const std::string& name) {
    for (const auto& kind : kKinds)
        if (name == kind.name)
            return &kind;
    return nullptr;
}

// The recipe's lines in ink, four pixels wide with round ends.
void PaintLines(const ImageRecipe& recipe, Canvas* canvas) {
    constexpr float kHalfWidth = 2.0f;
    for (const auto& [x1, y1, x2, y2] : recipe.lines) {
        const int left = std::min(x1, x2) - 3, right = std::max(x1, x2) + 3;
        const int top = std::min(y1, y2) - 3, bottom = std::max(y1, y2) + 3;
        for (int y = top; y <= bottom; ++y) {
            for (int x = left; x <= right; ++x) {
                int hits = 0;
                for (int s = 0; s < kSamples * kSamples; ++s) {
                    const float px = x + (s % kSamples + 0.5f) / kSamples;
                    const float py = y + (s / kSamples + 0.5f) / kSamples;
                    hits += Capsule(px, py, x1 + 0.5f, y1 + 0.5f, x2 + 0.5f, y2 + 0.5f, kHalfWidth) ? 1 : 0;
                }
                canvas->Blend(x, y, recipe.ink, static_cast<float>(hits) / (kSamples * kSamples));
            }
        }
    }
}

}  // namespace

bool IsImageKind(const std::string& kind) {
    return FindKind(kind) != nullptr;
}

Canvas PaintImage(const ImageRecipe& recipe) {
    Canvas canvas(recipe.frameWidth * recipe.frames, recipe.frameHeight);
    const Kind* kind = FindKind(recipe.kind);
    if (!kind)
        return canvas;
    for (int i = 0; i < recipe.frames; ++i) {
        Frame frame{canvas, recipe, i * recipe.frameWidth, static_cast<float>(i) / recipe.frames};
        kind->paint(frame);
    }
    PaintLines(recipe, &canvas);
    return canvas;
}

}  // namespace tools
