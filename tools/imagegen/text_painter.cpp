/*
 * Writes a recipe's text onto an already painted canvas with glyphs rendered from a font file.
 * PaintText has LoadGlyphs build a sheet holding just the characters of this text, then picks
 * PaintCells or PaintLines for the layout. Both place characters through DrawGlyph, which blends
 * ink into the canvas by the alpha of the sheet. LoadGlyphs must succeed first, because drawing
 * looks glyphs up without a fallback.
 */
#include "imagegen/text_painter.h"

#include <map>
#include <set>
#include <vector>

#include "fontgen/font_sheet.h"

namespace tools {

namespace {

// The rendered sheet together with an index from code point to its cell.
struct Glyphs {
    fontgen::FontSheet sheet;
    std::map<char32_t, fontgen::GlyphCell> cells;

    // Takes the height of the first cell as the line height for the whole text.
    [[nodiscard]] int LineHeight() const { return cells.empty() ? 0 : cells.begin()->second.height; }
    [[nodiscard]] int Advance(char32_t code) const {
        auto it = cells.find(code);
        // The advance is the space before the glyph, its width and the space after it; an unknown
        // character counts as 0.
        return it == cells.end() ? 0 : it->second.pre + it->second.width + it->second.post;
    }
    [[nodiscard]] int Width(const std::u32string& line) const {
        int width = 0;
        for (char32_t code : line) {
            width += Advance(code);
        }
        return width;
    }
};

bool LoadGlyphs(const ImageRecipe& recipe, const std::string& fontFile, Glyphs* glyphs, std::string* error) {
    fontgen::Settings settings;
    settings.fontFile = fontFile;
    settings.pixelSize = recipe.textSize;
    settings.textureWidth = 1024;
    // A set, so a repeated character is requested once. The line break is layout, not a glyph, and
    // would fail the check below.
    std::set<char32_t> codes(recipe.text.begin(), recipe.text.end());
    codes.erase(U'\n');
    for (char32_t code : codes) {
        settings.ranges.push_back({code, code});
    }
    if (!fontgen::BuildFontSheet(settings, &glyphs->sheet, error)) {
        return false;
    }
    for (const fontgen::GlyphCell& cell : glyphs->sheet.glyphs) {
        glyphs->cells[cell.code] = cell;
    }
    // Catches characters absent from the built sheet here, so that cells.at in DrawGlyph does not
    // throw.
    for (char32_t code : codes) {
        if (glyphs->cells.count(code) == 0) {
            *error = "the font has no glyph for U+" + std::to_string(static_cast<uint32_t>(code));
            return false;
        }
    }
    return true;
}

// Draws one character with its cell's top-left corner at (x, y); returns its advance.
int DrawGlyph(const Glyphs& glyphs, char32_t code, int x, int y, const Rgba& ink, Canvas* canvas) {
    const fontgen::GlyphCell& cell = glyphs.cells.at(code);
    for (int row = 0; row < cell.height; ++row) {
        for (int column = 0; column < cell.width; ++column) {
            // Four bytes per pixel, with alpha as the fourth. In a sheet 1024 wide, the pixel at x
            // 10, y 2 has its alpha at (2 * 1024 + 10) * 4 + 3 = 8235.
            const size_t at = (static_cast<size_t>(cell.y + row) * glyphs.sheet.width + cell.x + column) * 4 + 3;
            const float coverage = static_cast<float>(glyphs.sheet.rgba[at]) / 255.0f;
            if (coverage > 0) {
                canvas->Blend(x + cell.pre + column, y + row, ink, coverage);
            }
        }
    }
    return glyphs.Advance(code);
}

// Starts with one line, so text without a break gives one, and "a\n" gives "a" and an empty line
// that still takes up height.
std::vector<std::u32string> Lines(const std::u32string& text) {
    std::vector<std::u32string> lines(1);
    for (char32_t code : text) {
        if (code == U'\n') {
            lines.emplace_back();
        } else {
            lines.back().push_back(code);
        }
    }
    return lines;
}

void PaintLines(const ImageRecipe& recipe, const Glyphs& glyphs, Canvas* canvas) {
    const std::vector<std::u32string> lines = Lines(recipe.text);
    const int height = glyphs.LineHeight();
    // Centres the block as a whole: two lines of 30 in a height of 200 start at y 70. Each line is
    // then centred by its own width.
    int y = (recipe.frameHeight - height * static_cast<int>(lines.size())) / 2;
    for (const std::u32string& line : lines) {
        int x = (recipe.frameWidth - glyphs.Width(line)) / 2;
        for (char32_t code : line) {
            x += DrawGlyph(glyphs, code, x, y, recipe.ink, canvas);
        }
        y += height;
    }
}

void PaintCells(const ImageRecipe& recipe, const Glyphs& glyphs, Canvas* canvas) {
    // Whole-pixel cells: a width of 100 in 3 columns gives 33 each and leaves one pixel unused at
    // the right.
    const int cellWidth = recipe.frameWidth / recipe.cellColumns;
    const int cellHeight = recipe.frameHeight / recipe.cellRows;
    int nth = 0;
    for (char32_t code : recipe.text) {
        // A line break takes no cell, and characters beyond the last cell are dropped without an
        // error. A space does take one.
        if (code == U'\n' || nth >= recipe.cellColumns * recipe.cellRows) {
            continue;
        }
        // Cells fill row by row: with 3 columns, nth 4 is column 1 of row 1, both counted from 0.
        const int left = (nth % recipe.cellColumns) * cellWidth + (cellWidth - glyphs.Advance(code)) / 2;
        const int top = (nth / recipe.cellColumns) * cellHeight + (cellHeight - glyphs.LineHeight()) / 2;
        DrawGlyph(glyphs, code, left, top, recipe.ink, canvas);
        ++nth;
    }
}

}  // namespace

bool PaintText(const ImageRecipe& recipe, const std::string& fontFile, Canvas* canvas, std::string* error) {
    // Comes before the font check, so that images without text need no font.
    if (recipe.text.empty()) {
        return true;
    }
    if (fontFile.empty()) {
        *error = "text needs a font file";
        return false;
    }
    Glyphs glyphs;
    if (!LoadGlyphs(recipe, fontFile, &glyphs, error)) {
        return false;
    }
    if (recipe.cellColumns > 0) {
        PaintCells(recipe, glyphs, canvas);
    } else {
        PaintLines(recipe, glyphs, canvas);
    }
    return true;
}

}  // namespace tools
