// One-row PNG files written by libpng, for decoder and cursor tests.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

struct PngRecipe {
    int width;
    int bitDepth;
    int colorType;
    std::vector<uint8_t> row;  // one row as the file stores it
    std::vector<png_color> palette;
    std::vector<uint8_t> transparency;  // tRNS alphas of the palette entries
};

[[nodiscard]] std::string EncodePng(const PngRecipe& recipe);
