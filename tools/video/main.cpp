// videogen MANIFEST OUTPUT_FOLDER: encodes every clip the manifest lists into the folder.
// A line is "path pattern seconds size=WxH fps=N quality=Q keyframe=K"; an alpha clip is
// a line of its own named after its clip plus "_alpha". A sunrise may take "sun_x=F", where
// its sun rises across the width (0 to 1, the middle by default).
#include <cmath>
#include <cstdio>

#include "manifest/manifest.h"
#include "video/clip_patterns.h"
#include "video/theora_writer.h"

namespace {

bool ReadRecipe(const tools::ManifestEntry& entry, tools::TheoraClipRecipe* recipe, std::string* error) {
    if (!entry.error.empty()) {
        *error = entry.error;
        return false;
    }
    // Missing or unreadable seconds read as 0, which is refused below.
    const double seconds = entry.words.size() == 2 ? tools::ParseNumber(entry.words[1]).value_or(0.0) : 0.0;
    auto size = tools::ParsePair(entry.Option("size", "1024x768"), 'x');
    auto fps = tools::ParseInt(entry.Option("fps", "25"));
    auto quality = tools::ParseInt(entry.Option("quality", "40"));
    auto keyframe = tools::ParseInt(entry.Option("keyframe", "25"));
    if (!size || !fps || !quality || !keyframe || seconds <= 0 || *fps <= 0 || size->first <= 0 ||
        size->second <= 0) {
        *error = "expected: path pattern seconds [size=WxH] [fps=N] [quality=Q] [keyframe=K]";
        return false;
    }
    recipe->width = size->first;
    recipe->height = size->second;
    recipe->fpsNumerator = *fps;
    recipe->frames = std::max(1L, std::lround(seconds * *fps));
    recipe->quality = *quality;
    recipe->keyframeInterval = *keyframe;
    return true;
}

// Where the sun rises across a sunrise; refused on another pattern, where it would change nothing.
bool ReadSunAcross(const tools::ManifestEntry& entry, double* across, std::string* error) {
    const std::string text = entry.Option("sun_x");
    if (text.empty()) {
        return true;
    }
    if (entry.words[0] != "sunrise") {
        *error = "sun_x goes with the sunrise pattern only";
        return false;
    }
    const auto value = tools::ParseNumber(text);
    if (!value || *value < 0.0 || *value > 1.0) {
        *error = "sun_x '" + text + "' is not a number from 0 to 1";
        return false;
    }
    *across = *value;
    return true;
}

bool MakeClip(const tools::ManifestEntry& entry, const std::string& folder, std::string* error) {
    tools::TheoraClipRecipe recipe;
    double sunAcross = 0.5;
    if (!ReadRecipe(entry, &recipe, error) || !ReadSunAcross(entry, &sunAcross, error)) {
        return false;
    }
    auto painter = tools::PatternPainter(entry.words[0], recipe.width, recipe.height, recipe.frames, sunAcross);
    if (!painter) {
        *error = "unknown pattern " + entry.words[0];
        return false;
    }
    std::vector<uint8_t> bytes = tools::EncodeTheora(recipe, painter);
    std::string path = folder + "/" + entry.path;
    if (bytes.empty() || !tools::WriteBinaryFile(path, bytes)) {
        *error = "cannot encode or write " + path;
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: videogen MANIFEST OUTPUT_FOLDER\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "videogen: cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const auto& entry : tools::ParseManifest(text)) {
        std::string error;
        if (!MakeClip(entry, argv[2], &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
