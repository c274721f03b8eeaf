// Runs of eight pixels at a time with AVX2, on processors that have it (asked at run time);
// the same arithmetic as the SSE2 paths, so the same pixels.
#pragma once

#include <cstdint>

#include "engine/texel_sources.h"

namespace avx2 {

bool Available();

// A bilinear run along one texture row: stride (1 or 2) texels a pixel, the first pixel's
// square at top-left texel (x, y), weights wx and wy out of 256, times colour, blended or
// added. Draws from the start while whole blocks of eight lie inside the texture and
// returns how many pixels it drew (a multiple of eight).
int BlendRowBilinear(const texels::Texture& t, int x, int y, int stride, uint32_t wx, uint32_t wy,
                     uint32_t colour, bool alphaBlend, int count, uint32_t* pixels);

}  // namespace avx2
