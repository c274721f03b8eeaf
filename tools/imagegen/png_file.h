#pragma once

#include <cstdint>
#include <vector>

#include "imagegen/canvas.h"

namespace tools {

// The canvas as an 8-bit RGBA PNG; empty when libpng reports an error.
[[nodiscard]] std::vector<uint8_t> EncodePng(const Canvas& canvas);

// A Windows cursor file (".cur") holding one PNG image with its hot spot.
[[nodiscard]] std::vector<uint8_t> WrapPngAsCursor(const std::vector<uint8_t>& png, int width, int height,
                                                   int hotX, int hotY);

}  // namespace tools
