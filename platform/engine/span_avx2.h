// Runs of eight pixels at a time with AVX2, on processors that have it (asked at run time);
// the same arithmetic as the SSE2 paths, so the same pixels.
#pragma once

#include <cstdint>

#include "engine/span_renderer.h"
#include "engine/texel_sources.h"

namespace avx2 {

bool Available();

// A bilinear run along one texture row: stride (1 or 2) texels a pixel, the first pixel's
// square at top-left texel (x, y), weights wx and wy out of 256, times colour, blended or
// added; room: the pixels from the first to the end of its row. Draws from the start while
// the squares lie inside the texture, eight at a time, and returns how many pixels it drew.
int BlendRowBilinear(const texels::Texture& t, int x, int y, int stride, uint32_t wx, uint32_t wy,
                     uint32_t colour, bool alphaBlend, int count, int room, uint32_t* pixels);

// As BlendRowBilinear, nearest: the first pixel's texel at (x, y).
int BlendRowNearest(const texels::Texture& t, int x, int y, int stride, uint32_t colour, bool alphaBlend,
                    int count, int room, uint32_t* pixels);

// A bilinear run in any direction (u and v walk along it), times colour, blended or added;
// room: the pixels from the first to the end of its row. False, having drawn nothing, where
// AVX2 is missing.
bool BlendBilinear(const texels::Texture& t, const texels::Walk& u, const texels::Walk& v, uint32_t colour,
                   bool alphaBlend, int count, int room, uint32_t* pixels);

// Bilinear rows of a quad on a surface pitch pixels wide, times colour, blended or added.
// False, having drawn nothing, where AVX2 is missing.
bool BlendQuadBilinear(const texels::Texture& t, const QuadPlanes& planes, const QuadRow* rows, int count,
                       uint32_t colour, bool alphaBlend, uint32_t* pixels, int pitch);

}  // namespace avx2
