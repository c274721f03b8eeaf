// Fills horizontal runs of pixels of one primitive: texture sampling, colour combination,
// z test and blending, with the per-pixel work chosen once per primitive.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render_backend.h"
#include "engine/texel_sources.h"

enum SpanAttribute { kAttrZ, kAttrA, kAttrR, kAttrG, kAttrB, kSpanAttributes };

// std::llround without the library call: half away from zero, exact for every double
// within 64 bits.
inline int64_t RoundToInteger(double value) {
    const auto whole = static_cast<int64_t>(value);
    const double fraction = value - static_cast<double>(whole);
    return whole + (fraction >= 0.5) - (fraction <= -0.5);
}

// A texture coordinate in texels, 32.32 fixed point, over the pixel centres of a surface:
// value(px, py) = origin + px dx + py dy. Integer arithmetic gives every path that draws a
// pixel the same texel for it.
struct TexturePlane {
    int64_t origin = 0, dx = 0, dy = 0;

    [[nodiscard]] int64_t At(int64_t px, int64_t py) const { return origin + px * dx + py * dy; }
    // From the value at the point (x, y) and its change per pixel along x and y. Inline: a
    // returned copy would be read back before its stores have landed.
    [[nodiscard, gnu::always_inline]] static TexturePlane FromGradient(double value, double x, double y, double dx,
                                                                       double dy) {
        // Bounds that keep origin + px dx + py dy within 64 bits for surfaces up to 8192 pixels.
        constexpr double kLargestTexel = 1 << 28;
        constexpr double kLargestTexelStep = 1 << 14;
        if (!std::isfinite(value) || !std::isfinite(dx) || !std::isfinite(dy)) {
            return {};
        }
        const double origin = value + (0.5 - x) * dx + (0.5 - y) * dy;
        return {Fixed(origin, kLargestTexel), Fixed(dx, kLargestTexelStep), Fixed(dy, kLargestTexelStep)};
    }

private:
    static int64_t Fixed(double value, double limit) {
        value = value < -limit ? -limit : value > limit ? limit : value;
        return RoundToInteger(value * 4294967296.0);
    }
};

// Values at the first pixel centre of a run and their change per pixel.
struct SpanStart {
    float value[kSpanAttributes] = {};
    float step[kSpanAttributes] = {};
    int64_t u = 0, v = 0, uStep = 0, vStep = 0;  // TexturePlane values
};

// Two runs of one colour side by side on a row (the two triangles of a quad): the second
// starts count pixels after the first.
struct SpanPair {
    SpanStart first, second;
    int count = 0, secondCount = 0;
};

// The texture coordinates of a quad's two triangles.
struct QuadPlanes {
    TexturePlane u[2], v[2];
};

// One row of a quad drawn as one run: pixels first to end (excluded) of row y; those before
// split take the values of triangle firstPlane, the others those of the other triangle.
struct QuadRow {
    int y, first, split, end;
    int firstPlane;
};

// A quad of a few pixels as its two triangles' edge functions over a box of pixels: each
// edge's value at the box's first pixel centre, less its threshold (a pixel is inside where
// it is not negative), and its change from column to column and from row to row. The quad's
// pixels are those inside all three edges of one of its triangles; they take that triangle's
// values (planes index 0 for edges 0 to 2, 1 for edges 3 to 5). The triangles must not
// overlap: every pixel is drawn once.
struct SmallQuad {
    // Boxes up to this many pixels a side; the edge values then stay far within 32 bits.
    static constexpr int kLargestSide = 32;
    int x, y, width, height;
    int32_t edge[6], edgeColumn[6], edgeRow[6];
};

// The rows of an upright rectangle of one colour whose texture coordinates change only along
// its sides: u with the column, v with the row. Columns and rows from first to end (excluded).
struct UprightRows {
    int columnFirst, columnEnd, rowFirst, rowEnd;
    TexturePlane u, v;
    float z = 0;
};

// The sampled texels (before colour and blending) of the last large magnified rectangle the
// software renderer drew, kept while its texture's content and its place stay the same.
struct ScaledPicture {
    const void* texture = nullptr;
    uint64_t version = 0;
    bool clampU = false, clampV = false;
    UprightRows rows{};
    bool built = false;  // else only noted: it is mixed when asked for again
    std::vector<uint32_t> texels;
};

// One-colour rectangles asked for one after another over the same pixels (the dimming square
// behind a mini-game window, drawn twice a frame), not yet blended: Blend draws them all, in
// the order asked for, in one pass over the pixels, each pixel's value as the draws one by one
// would leave it.
class OneColourRects {
public:
    static constexpr int kMost = 4;  // waiting at once
    // Whether a rectangle of the surface at pixels (pitch pixels a row) joins those waiting.
    [[nodiscard]] bool Takes(const uint32_t* pixels, const UprightRows& rows) const;
    // Waits with those before (where Takes).
    void Add(uint32_t* pixels, int pitch, const UprightRows& rows, uint32_t colour, bool alphaBlend);
    // Draws those waiting and forgets them.
    void Blend();

private:
    uint32_t* pixels_ = nullptr;
    int pitch_ = 0;
    int columnFirst_ = 0, columnEnd_ = 0, rowFirst_ = 0, rowEnd_ = 0;
    int count_ = 0;
    uint32_t colours_[kMost] = {};
    bool alphaBlend_[kMost] = {};
};

class SpanRenderer {
public:
    SpanRenderer(const DrawState& state, const RenderSurface& surface);
    // varying: the colour comes from the A, R, G, B attributes instead.
    void SetColour(uint32_t argb, bool varying);
    void Draw(int x, int y, int count, const SpanStart& start) const;
    // As two Draw calls; in one run where the per-pixel work allows.
    void DrawPair(int x, int y, const SpanPair& pair) const;
    // Rows of a quad of one colour (as DrawPair and Draw would draw them).
    void DrawQuadRows(const QuadRow* rows, int count, const QuadPlanes& planes) const;
    // An upright rectangle's rows (as Draw would draw them one by one); one from a texture of
    // one colour is drawn as that colour, and waits in oneColour with those before it over the
    // same pixels (the others are blended first); a large magnified one asked for twice with
    // the same texture content and place is drawn from kept.
    void DrawUprightRows(const UprightRows& rows, ScaledPicture* kept, OneColourRects* oneColour) const;
    // Whether DrawSmallQuad serves this primitive's mode on this processor.
    [[nodiscard]] bool DrawsSmallQuads() const;
    // A small quad of one colour, as DrawQuadRows would draw its rows (where DrawsSmallQuads).
    void DrawSmallQuad(const SmallQuad& quad, const QuadPlanes& planes) const;

    struct Context {
        texels::Texture texture;
        uint32_t colour = 0xFFFFFFFF;
        bool colourAdd = false, alphaBlend = true, zWrite = false, filter = false;
    };
    // room: the pixels from the first to the end of its row.
    using SpanFunc = void (*)(const Context& context, const SpanStart& start, int count, int room,
                              uint32_t* pixels, float* depth);
    using PairFunc = void (*)(const Context& context, const SpanPair& pair, int room, uint32_t* pixels);

private:
    // The colour every pixel of the rectangle takes, where it draws from one texel value.
    bool OneColourOf(const UprightRows& rows, uint32_t* colour) const;
    bool Keeps(const UprightRows& rows, ScaledPicture* kept) const;
    void DrawScaledRows(const UprightRows& rows) const;
    void DrawKeptRows(const UprightRows& rows, const ScaledPicture& kept) const;

    Context context_;
    const DrawState& state_;
    uint32_t* pixels_;
    float* depth_;
    int pitch_;
    SpanFunc func_ = nullptr;
    PairFunc pairFunc_ = nullptr;  // null: pairs are drawn as two runs
    bool flatTextured_ = false;    // one colour (multiplied), no z, textured
    bool bilinearQuads_ = false;   // flat, filtered and textured: a quad's rows in one call
};
