#include "imagegen/image_recipe.h"

#include "imagegen/image_kinds.h"

namespace tools {

namespace {

constexpr int kMaxSide = 4096;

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

}  // namespace

bool ImageRecipe::IsCursorFile() const {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".cur") == 0;
}

std::optional<ImageRecipe> ImageRecipeFromEntry(const ManifestEntry& entry, std::string* error) {
    ImageRecipe recipe;
    recipe.path = entry.path;
    for (const auto& [key, value] : entry.options) {
        if (key != "fg" && key != "bg" && key != "frames" && key != "hot") {
            *error = "unknown option '" + key + "'";
            return std::nullopt;
        }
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
        if (!point || point->first >= recipe.frameWidth || point->second >= recipe.frameHeight) {
            *error = "bad hot spot '" + hot + "'";
            return std::nullopt;
        }
        recipe.hotX = point->first;
        recipe.hotY = point->second;
    }
    if (recipe.IsCursorFile() &&
        (recipe.frames != 1 || recipe.frameWidth > 256 || recipe.frameHeight > 256)) {
        *error = "a cursor file holds one image of at most 256x256";
        return std::nullopt;
    }
    return recipe;
}

}  // namespace tools
