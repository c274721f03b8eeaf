// Renders glyphs of a TrueType font into one texture and describes them as an
// "[HGEFONT]" font file, for the sample data and for tests that need a real font.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fontgen {

struct CodeRange {
    char32_t first = 0;
    char32_t last = 0;
};

// Reads a comma-separated list of hexadecimal codes and ranges: "20-7E,401,410-44F".
[[nodiscard]] bool ParseRanges(std::string_view text, std::vector<CodeRange>* ranges);

struct Settings {
    std::string fontFile;  // a TrueType file FreeType can open
    int pixelSize = 16;
    std::vector<CodeRange> ranges;
    int textureWidth = 256;
};

// One glyph's rectangle in the sheet and the spacing around it, in pixels.
struct GlyphCell {
    char16_t code = 0;
    int x = 0, y = 0, width = 0, height = 0;
    int pre = 0, post = 0;
};

// White glyphs whose alpha is the coverage, 8-bit RGBA rows, top row first.
struct FontSheet {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
    std::vector<GlyphCell> glyphs;
};

// Codes the font lacks, control characters and codes beyond the basic plane are left out.
[[nodiscard]] bool BuildFontSheet(const Settings& settings, FontSheet* sheet, std::string* error);

// The font file text: glyphs are written as quoted UTF-8 characters.
[[nodiscard]] std::string FontDescription(const FontSheet& sheet, std::string_view bitmapName);

// Writes the font file and, beside it, its texture under the same name with ".png".
[[nodiscard]] bool WriteFontFiles(const Settings& settings, const std::string& fontPath, std::string* error);

}  // namespace fontgen
