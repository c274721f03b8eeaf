// Runs along one texture row sixteen pixels at a time, and bilinear quad rows eight at a time,
// with AVX-512 on processors that have it (asked at run time); the same arithmetic as the AVX2
// and SSE2 paths, so the same pixels.
#pragma once

#include <cstdint>

#include "engine/span_renderer.h"
#include "engine/texel_sources.h"

namespace avx512 {

bool Available();

// What a run along one texture row draws: stride (1 or 2) texels a pixel, the first pixel's
// texel (nearest) or square's top-left texel (filter, with weights wx and wy out of 256) at
// (x, y), times colour, blended or added.
struct RowRun {
    int x, y, stride;
    bool filter;
    uint32_t wx, wy, colour;
    bool alphaBlend;
};

// Draws the run's pixels from the first on while their texels lie inside the texture and
// returns how many it drew (0 where AVX-512 is missing).
int BlendRow(const texels::Texture& t, const RowRun& run, int count, uint32_t* pixels);

// Colours (at most OneColourRects::kMost) onto count pixels one after another, each blended or
// added (untinted: the colour is the source), the pixels read and written once. False, having
// drawn nothing, where AVX-512 is missing.
bool BlendFlat(const uint32_t* colours, const bool* alphaBlend, int layers, int count, uint32_t* pixels);

// Bilinear rows of a quad on a surface pitch pixels wide, times colour, blended or added.
// False, having drawn nothing, where AVX-512 is missing.
bool BlendQuadBilinear(const texels::Texture& t, const QuadPlanes& planes, const QuadRow* rows, int count,
                       uint32_t colour, bool alphaBlend, uint32_t* pixels, int pitch);

// Whether BlendSmallQuad draws on this processor from this texture.
bool DrawsSmallQuads(const texels::Texture& t);

// A small quad's bilinear pixels on a surface pitch pixels wide, times colour, blended or added
// (where DrawsSmallQuads).
void BlendSmallQuad(const texels::Texture& t, const SmallQuad& quad, const QuadPlanes& planes, uint32_t colour,
                    bool alphaBlend, uint32_t* pixels, int pitch);

}  // namespace avx512
