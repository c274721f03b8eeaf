/*
 * Renders the requested characters with FreeType, packs them into one texture and writes it as a
 * PNG beside a text file that lists the cells. WriteFontFiles drives the run. BuildFontSheet
 * renders and places all glyphs first, keeping copies of their coverage, and only then allocates
 * and fills the sheet, since its height is unknown until the last glyph is placed. FontDescription
 * then turns the finished cells into text.
 */
#include "fontgen/font_sheet.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <charconv>
#include <memory>

#include "fontgen/png_writer.h"

namespace fontgen {
namespace {

constexpr int kGap = 1;  // blank texels between cells, so filtering never bleeds

struct LibraryDeleter {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryDeleter>;
using Face = std::unique_ptr<FT_FaceRec_, FaceDeleter>;

// The whole text must be hex digits, so "0x41", "4G" and an empty item fail. value is overwritten
// even on failure.
bool ParseHex(std::string_view text, char32_t* value) {
    uint32_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v, 16);
    *value = v;
    return ec == std::errc() && end == text.data() + text.size() && !text.empty();
}

bool Drawable(char32_t code) {
    return code >= 0x20 && code <= 0xFFFF && !(code >= 0x7F && code <= 0x9F);
}

// Places cells left to right in rows of the sheet's width.
class Packer {
public:
    Packer(int width, int rowHeight) : width_(width), rowHeight_(rowHeight) {}
    [[nodiscard]] bool Place(int w, int* x, int* y) {
        // A cell needs a gap on both sides, so a 256-wide sheet takes glyphs up to 254 wide.
        // Testing before the wrap leaves the position unchanged on refusal.
        if (w + 2 * kGap > width_) {
            return false;
        }
        // With width 256, x_ 250 and w 6, the right gap would end at 257, so the glyph opens the
        // next row at x 1.
        if (x_ + w + kGap > width_) {
            x_ = kGap;
            y_ += rowHeight_ + kGap;
        }
        *x = x_;
        *y = y_;
        x_ += w + kGap;
        return true;
    }
    [[nodiscard]] int UsedHeight() const { return y_ + rowHeight_ + kGap; }

private:
    int width_;
    int rowHeight_;
    int x_ = kGap;
    int y_ = kGap;
};

struct RenderedGlyph {
    GlyphCell cell;
    int top = 0;  // first bitmap row inside the cell
    int rows = 0;
    int pitch = 0;
    std::vector<uint8_t> coverage;
};

// Copies the glyph into out, because the next FT_Load_Char reuses the face's slot. Index 0 means
// the font has no such character; the caller skips that and failed loads alike.
bool RenderGlyph(FT_Face face, char32_t code, int ascender, int cellHeight, RenderedGlyph* out) {
    if (FT_Get_Char_Index(face, code) == 0 || FT_Load_Char(face, code, FT_LOAD_RENDER) != 0) {
        return false;
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    out->cell.code = static_cast<char16_t>(code);
    out->cell.width = static_cast<int>(bitmap.width);
    out->cell.height = cellHeight;
    out->cell.pre = slot->bitmap_left;
    // advance.x is in 1/64 pixel. pre + width + post equals the whole-pixel advance: advance 9,
    // bitmap_left 1 and width 7 give post 1. Either spacing can be negative when a glyph
    // overhangs.
    out->cell.post = static_cast<int>(slot->advance.x >> 6) - slot->bitmap_left - out->cell.width;
    // bitmap_top counts up from the baseline while rows run down: ascender 15 and bitmap_top 11
    // start the bitmap at row 4. A taller accent gives a negative top, which Blit cuts.
    out->top = ascender - slot->bitmap_top;
    out->rows = static_cast<int>(bitmap.rows);
    out->pitch = static_cast<int>(bitmap.width);
    out->coverage.assign(static_cast<size_t>(out->rows) * out->pitch, 0);
    for (int r = 0; r < out->rows; ++r) {
        // FreeType may pad its rows, so each is copied separately into a tightly packed one.
        std::copy_n(bitmap.buffer + static_cast<ptrdiff_t>(r) * bitmap.pitch, out->pitch,
                    out->coverage.begin() + static_cast<ptrdiff_t>(r) * out->pitch);
    }
    return true;
}

void Blit(const RenderedGlyph& glyph, FontSheet* sheet) {
    for (int r = 0; r < glyph.rows; ++r) {
        const int row = glyph.top + r;
        if (row < 0 || row >= glyph.cell.height) {
            continue;  // accents beyond the line's extent are cut
        }
        for (int c = 0; c < glyph.pitch; ++c) {
            // Only alpha is written, as BuildFontSheet has already made the sheet white. Columns
            // need no clipping because Place kept the full width inside it.
            const size_t at = (static_cast<size_t>(glyph.cell.y + row) * sheet->width + glyph.cell.x + c) * 4;
            sheet->rgba[at + 3] = glyph.coverage[static_cast<size_t>(r) * glyph.pitch + c];
        }
    }
}

int NextPowerOfTwo(int v) {
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// For example, 0x401 becomes the two bytes 0xD0 0x81.
std::string AsUtf8(char16_t code) {
    std::string s;
    if (code < 0x80) {
        s += static_cast<char>(code);
    } else if (code < 0x800) {
        s += static_cast<char>(0xC0 | (code >> 6));
        s += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        s += static_cast<char>(0xE0 | (code >> 12));
        s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        s += static_cast<char>(0x80 | (code & 0x3F));
    }
    return s;
}

bool OpenFace(const Settings& settings, FT_Library library, Face* face, std::string* error) {
    FT_Face raw = nullptr;
    if (FT_New_Face(library, settings.fontFile.c_str(), 0, &raw) != 0) {
        *error = "cannot open font " + settings.fontFile;
        return false;
    }
    // face takes ownership before the size is set, so the failure below still frees it.
    face->reset(raw);
    if (FT_Set_Pixel_Sizes(raw, 0, settings.pixelSize) != 0) {
        *error = "font " + settings.fontFile + " has no size " + std::to_string(settings.pixelSize);
        return false;
    }
    return true;
}

}  // namespace

bool ParseRanges(std::string_view text, std::vector<CodeRange>* ranges) {
    ranges->clear();
    while (!text.empty()) {
        const size_t comma = text.find(',');
        const std::string_view item = text.substr(0, comma);
        const size_t dash = item.find('-');
        CodeRange range;
        if (!ParseHex(item.substr(0, dash), &range.first)) {
            return false;
        }
        range.last = range.first;
        if (dash != std::string_view::npos &&
            (!ParseHex(item.substr(dash + 1), &range.last) || range.last < range.first)) {
            return false;
        }
        ranges->push_back(range);
        // After "20," nothing is left and the loop ends, so one trailing comma is accepted; an
        // empty item between commas fails in ParseHex.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return !ranges->empty();
}

bool BuildFontSheet(const Settings& settings, FontSheet* sheet, std::string* error) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        *error = "cannot start FreeType";
        return false;
    }
    // Declared before face so that it is destroyed after it: FT_Done_FreeType also frees the
    // library's faces, which must not be released again afterwards.
    Library library(rawLibrary);
    Face face;
    if (settings.pixelSize <= 0 || settings.textureWidth <= 0 ||
        !OpenFace(settings, rawLibrary, &face, error)) {
        // error must arrive empty, since this is how a bad setting is told from an OpenFace
        // failure, which sets its own message.
        if (error->empty()) {
            *error = "bad pixel size or texture width";
        }
        return false;
    }
    // Metrics are in 1/64 pixel. descender is negative below the baseline, so subtracting it adds:
    // 15 and -4 make a 19-pixel cell.
    const int ascender = static_cast<int>(face->size->metrics.ascender >> 6);
    const int cellHeight = ascender - static_cast<int>(face->size->metrics.descender >> 6);
    Packer packer(settings.textureWidth, cellHeight);
    std::vector<RenderedGlyph> glyphs;
    for (const CodeRange& range : settings.ranges) {
        // The 0xFFFF bound keeps a huge last from being walked and lets code fit char16_t.
        // Overlapping ranges produce a glyph twice, in separate cells.
        for (char32_t code = range.first; code <= range.last && code <= 0xFFFF; ++code) {
            RenderedGlyph glyph;
            if (!Drawable(code) || !RenderGlyph(face.get(), code, ascender, cellHeight, &glyph)) {
                continue;
            }
            if (!packer.Place(glyph.cell.width, &glyph.cell.x, &glyph.cell.y)) {
                *error = "glyph wider than the texture";
                return false;
            }
            glyphs.push_back(std::move(glyph));
        }
    }
    sheet->width = settings.textureWidth;
    // 21 used rows, for instance, give a height of 32.
    sheet->height = NextPowerOfTwo(packer.UsedHeight());
    // Transparent texels stay white too, so filtering at a glyph's edge pulls in no dark colour.
    sheet->rgba.assign(static_cast<size_t>(sheet->width) * sheet->height * 4, 0xFF);
    for (size_t i = 3; i < sheet->rgba.size(); i += 4) {
        sheet->rgba[i] = 0;
    }
    sheet->glyphs.clear();
    for (const RenderedGlyph& glyph : glyphs) {
        Blit(glyph, sheet);
        sheet->glyphs.push_back(glyph.cell);
    }
    return true;
}

std::string FontDescription(const FontSheet& sheet, std::string_view bitmapName) {
    std::string text = "[HGEFONT]\n\nBitmap=" + std::string(bitmapName) + "\n\n";
    for (const GlyphCell& g : sheet.glyphs) {
        text += "Char=\"" + AsUtf8(g.code) + "\"," + std::to_string(g.x) + "," + std::to_string(g.y) + "," +
                std::to_string(g.width) + "," + std::to_string(g.height) + "," + std::to_string(g.pre) + "," +
                std::to_string(g.post) + "\n";
    }
    return text;
}

bool WriteFontFiles(const Settings& settings, const std::string& fontPath, std::string* error) {
    FontSheet sheet;
    if (!BuildFontSheet(settings, &sheet, error)) {
        return false;
    }
    const size_t slash = fontPath.find_last_of('/');
    const size_t dot = fontPath.find_last_of('.');
    // A dot is an extension only after the last slash: "data/a.fnt" gives the stem "data/a", while
    // "out.d/font" is kept whole.
    const std::string stem = dot != std::string::npos && (slash == std::string::npos || dot > slash)
                                 ? fontPath.substr(0, dot)
                                 : fontPath;
    const std::string pngPath = stem + ".png";
    const std::string bitmapName = slash == std::string::npos ? pngPath : pngPath.substr(slash + 1);
    std::vector<uint8_t> png;
    const std::string text = FontDescription(sheet, bitmapName);
    if (!EncodePng(sheet.width, sheet.height, sheet.rgba, &png) ||
        !WriteFile(pngPath, png.data(), png.size()) || !WriteFile(fontPath, text.data(), text.size())) {
        *error = "cannot write " + fontPath + " or " + pngPath;
        return false;
    }
    return true;
}

}  // namespace fontgen
