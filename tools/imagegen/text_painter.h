// Text written over a painted image with a TrueType font, so that the sample's pages and
// letter grids carry words a player can read.
#pragma once

#include <string>

#include "imagegen/canvas.h"
#include "imagegen/image_recipe.h"

namespace tools {

// Writes the recipe's text in its ink over the canvas: its lines centred in the image, or,
// with cells, one character centred in each cell, row by row. A recipe without text leaves
// the canvas as it is; false with the reason in error when the font cannot draw it.
[[nodiscard]] bool PaintText(const ImageRecipe& recipe, const std::string& fontFile, Canvas* canvas,
                             std::string* error);

}  // namespace tools
