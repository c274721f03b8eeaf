// Runs along one texture row sixteen pixels at a time with AVX-512, on processors that have
// it (asked at run time); the same arithmetic as the AVX2 and SSE2 paths, so the same pixels.
#pragma once

#include <cstdint>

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

}  // namespace avx512
