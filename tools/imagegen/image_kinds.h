#pragma once

#include <string>

#include "imagegen/canvas.h"
#include "imagegen/image_recipe.h"

namespace tools {

[[nodiscard]] bool IsImageKind(const std::string& kind);

// Paints every frame of the recipe; the canvas is frames x frameWidth wide.
[[nodiscard]] Canvas PaintImage(const ImageRecipe& recipe);

}  // namespace tools
