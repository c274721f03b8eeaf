#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "imagegen/canvas.h"
#include "manifest/manifest.h"

namespace tools {

// One image of the manifest: "path WxH kind [fg=RRGGBBAA] [bg=RRGGBBAA] [frames=N] [hot=X,Y]
// [text=LINE|LINE...] [size=PIXELS] [ink=RRGGBBAA] [cells=CxR] [lines=X1,Y1,X2,Y2/...]".
// An animation strip is frames cells of W x H side by side; a ".cur" path gets a cursor file.
// The text (UTF-8, "_" for a space, "|" between lines) is written over a one-frame image in
// ink (fg unless given), its lines centred, or one character in each of C x R cells. The
// lines (pixel coordinates of their ends) are drawn four pixels wide in ink, under the text.
struct ImageRecipe {
    std::string path;
    std::string kind;
    int frameWidth = 0;
    int frameHeight = 0;
    int frames = 1;
    Rgba fg = {1, 1, 1, 1};
    Rgba bg = {0, 0, 0, 0};
    int hotX = 0;
    int hotY = 0;
    std::u32string text;  // lines apart by '\n'
    int textSize = 20;
    Rgba ink = {1, 1, 1, 1};
    int cellColumns = 0;  // 0: the text is lines
    int cellRows = 0;
    std::vector<std::array<int, 4>> lines;  // x1, y1, x2, y2

    [[nodiscard]] bool IsCursorFile() const;
};

// The recipe of one manifest line, or nullopt with the reason in error.
[[nodiscard]] std::optional<ImageRecipe> ImageRecipeFromEntry(const ManifestEntry& entry, std::string* error);

}  // namespace tools
