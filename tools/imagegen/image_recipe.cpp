/*
 * Turns one parsed manifest entry into a checked ImageRecipe, or into a message about the first
 * thing found wrong with it. ImageRecipeFromEntry settles the path, size, kind, frame count and
 * base colours, then hands the same recipe to ReadText and ReadLines. Those two rely on fields set
 * before them (path, frames and fg), so the order of the steps matters. The Read helpers share a
 * convention: an absent option returns true and keeps the default, while a bad value fills error
 * and returns false.
 */
#include "imagegen/image_recipe.h"

#include <algorithm>
#include <iterator>

#include "imagegen/image_kinds.h"

namespace tools {

namespace {

constexpr int kMaxSide = 4096;
constexpr const char* kOptions[] = {"fg", "bg", "frames", "hot", "text", "size", "ink", "cells", "lines"};

// Leaves colour untouched when the option is absent, so the caller puts the default there
// beforehand.
bool ReadColour(const ManifestEntry& entry, const char* key, Rgba* colour, std::string* error) {
    auto text = entry.Option(key);
    if (text.empty())
        return true;
    auto value = ParseRgba(text);
    if (!value) {
        *error = std::string(key) + " is not a colour RRGGBB or RRGGBBAA: '" + text + "'";
        return false;
    }
    *colour = Rgba::FromPacked(*value);
    return true;
}

// UTF-8 to code points, "_" to a space and "|" to a line break; false for a broken sequence.
bool DecodeText(const std::string& utf8, std::u32string* text) {
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The high bits of the lead byte give the number of continuation bytes; -1 marks a byte
        // that cannot start a sequence, such as a stray continuation byte.
        const int extra = lead < 0x80 ? 0 : (lead >> 5) == 6 ? 1 : (lead >> 4) == 14 ? 2 : (lead >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size()) {
            return false;
        }
        // The mask drops the length bits of the lead. For C3 A9, extra is 1 and the mask 0x1F, so
        // C3 gives 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
        char32_t code = extra == 0 ? lead : lead & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        i += extra + 1;
        text->push_back(code == U'_' ? U' ' : code == U'|' ? U'\n' : code);
    }
    return true;
}

bool ReadText(const ManifestEntry& entry, ImageRecipe* recipe, std::string* error) {
    const std::string text = entry.Option("text");
    if (text.empty()) {
        return true;
    }
    if (!DecodeText(text, &recipe->text)) {
        *error = "text is not UTF-8: '" + text + "'";
        return false;
    }
    if (recipe->frames != 1 || recipe->IsCursorFile()) {
        *error = "text goes on a one-frame image only";
        return false;
    }
    auto size = ParseInt(entry.Option("size", "20"));
    if (!size || *size < 4 || *size > 256) {
        *error = "bad text size '" + entry.Option("size") + "'";
        return false;
    }
    recipe->textSize = *size;
    // Ink follows fg unless the option replaces it, so fg must have been read by now.
    recipe->ink = recipe->fg;
    if (!ReadColour(entry, "ink", &recipe->ink, error)) {
        return false;
    }
    // Without this option cellColumns stays 0, which makes PaintText lay the text out as centred
    // lines.
    if (auto cells = entry.Option("cells"); !cells.empty()) {
        auto grid = ParsePair(cells, 'x');
        if (!grid || grid->first < 1 || grid->second < 1) {
            *error = "bad cells '" + cells + "'";
            return false;
        }
        recipe->cellColumns = grid->first;
        recipe->cellRows = grid->second;
    }
    return true;
}

// "X1,Y1,X2,Y2/..." into the recipe's lines; a one-frame image only.
bool ReadLines(const ManifestEntry& entry, ImageRecipe* recipe, std::string* error) {
    const std::string text = entry.Option("lines");
    if (text.empty()) {
        return true;
    }
    if (recipe->frames != 1 || recipe->IsCursorFile()) {
        *error = "lines go on a one-frame image only";
        return false;
    }
    size_t from = 0;
    while (from <= text.size()) {
        // The last segment has no "/", so the search result is clamped to the text's size; from
        // then becomes size + 1 and the loop ends. A trailing "/" leaves an empty segment, which
        // is refused as a bad line.
        const size_t end = std::min(text.find('/', from), text.size());
        const std::string segment = text.substr(from, end - from);
        std::array<int, 4> ends{};
        size_t at = 0;
        for (size_t k = 0; k < ends.size(); ++k) {
            // The fourth number takes the rest of the segment, so in "1,2,3,4,5" it is "4,5",
            // which ParseInt refuses. With too few numbers the comma is missing and value becomes
            // nullopt. Negative coordinates are accepted.
            const size_t comma = k + 1 < ends.size() ? segment.find(',', at) : segment.size();
            const auto value = comma == std::string::npos ? std::nullopt : ParseInt(segment.substr(at, comma - at));
            if (!value) {
                *error = "bad line '" + segment + "'";
                return false;
            }
            ends[k] = *value;
            at = comma + 1;
        }
        recipe->lines.push_back(ends);
        from = end + 1;
    }
    // With text present, ReadText has already set ink; without it ink still needs its default from
    // fg.
    if (recipe->text.empty()) {
        recipe->ink = recipe->fg;
    }
    return ReadColour(entry, "ink", &recipe->ink, error);
}

// An option that would change nothing on its line: a slip that a painter would not see.
std::string UnusedOption(const ManifestEntry& entry, bool cursorFile) {
    const bool text = !entry.Option("text").empty();
    for (const char* key : {"size", "cells"}) {
        if (!text && !entry.Option(key).empty()) {
            return std::string(key) + " goes with text only";
        }
    }
    if (!text && entry.Option("lines").empty() && !entry.Option("ink").empty()) {
        return "ink goes with text or lines only";
    }
    return cursorFile || entry.Option("hot").empty() ? "" : "hot goes on a cursor file (.cur) only";
}

}  // namespace

// The comparison is case-sensitive, and a path that is just ".cur" does not count.
bool ImageRecipe::IsCursorFile() const {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".cur") == 0;
}

std::optional<ImageRecipe> ImageRecipeFromEntry(const ManifestEntry& entry, std::string* error) {
    ImageRecipe recipe;
    recipe.path = entry.path;
    // Faults found by ParseManifest come first, since the options of such a line may be
    // incomplete.
    if (!entry.error.empty()) {
        *error = entry.error;
        return std::nullopt;
    }
    for (const auto& [key, value] : entry.options) {
        // The key is a std::string, so it is compared with the table by content, not by pointer. A
        // new option has to be added to kOptions or it is refused here.
        if (std::find(std::begin(kOptions), std::end(kOptions), key) == std::end(kOptions)) {
            *error = "unknown option '" + key + "'";
            return std::nullopt;
        }
    }
    if (const std::string unused = UnusedOption(entry, recipe.IsCursorFile()); !unused.empty()) {
        *error = unused;
        return std::nullopt;
    }
    if (entry.words.size() != 2) {
        *error = "expected 'path WxH kind [options]'";
        return std::nullopt;
    }
    auto size = ParsePair(entry.words[0], 'x');
    if (!size || size->first < 1 || size->second < 1 || size->first > kMaxSide || size->second > kMaxSide) {
        *error = "bad size '" + entry.words[0] + "'";
        return std::nullopt;
    }
    recipe.frameWidth = size->first;
    recipe.frameHeight = size->second;
    recipe.kind = entry.words[1];
    if (!IsImageKind(recipe.kind)) {
        *error = "unknown image kind '" + recipe.kind + "'";
        return std::nullopt;
    }
    auto frames = ParseInt(entry.Option("frames", "1"));
    if (!frames || *frames < 1 || *frames * recipe.frameWidth > kMaxSide) {
        *error = "bad frame count '" + entry.Option("frames") + "'";
        return std::nullopt;
    }
    recipe.frames = *frames;
    if (!ReadColour(entry, "fg", &recipe.fg, error) || !ReadColour(entry, "bg", &recipe.bg, error))
        return std::nullopt;
    if (auto hot = entry.Option("hot"); !hot.empty()) {
        auto point = ParsePair(hot, ',');
        // ParsePair refuses negative numbers, so just the upper bounds are left to check; in a
        // frame 32 wide the last valid X is 31.
        if (!point || point->first >= recipe.frameWidth || point->second >= recipe.frameHeight) {
            *error = "bad hot spot '" + hot + "'";
            return std::nullopt;
        }
        recipe.hotX = point->first;
        recipe.hotY = point->second;
    }
    // WrapPngAsCursor stores each side in one byte, with 0 for 256, so a larger side has no
    // encoding.
    if (recipe.IsCursorFile() &&
        (recipe.frames != 1 || recipe.frameWidth > 256 || recipe.frameHeight > 256)) {
        *error = "a cursor file holds one image of at most 256x256";
        return std::nullopt;
    }
    if (!ReadText(entry, &recipe, error) || !ReadLines(entry, &recipe, error))
        return std::nullopt;
    return recipe;
}

}  // namespace tools
