#pragma once

#include <optional>
#include <string>
#include <vector>

#include "manifest/manifest.h"

namespace tools {

// One sound of the manifest: "path kind seconds [freq=Hz] [volume=0..1] [rate=Hz] [channels=1|2]".
// The file format follows the extension: ".wav" (16-bit PCM) or ".ogg" (Ogg Vorbis).
struct SoundRecipe {
    std::string path;
    std::string kind;
    double seconds = 0;
    double frequency = 440;
    double volume = 0.5;
    int rate = 22050;
    int channels = 1;

    [[nodiscard]] bool IsOgg() const;
};

// Interleaved samples, -1 to 1, channels per frame.
struct Samples {
    int rate = 0;
    int channels = 0;
    std::vector<float> data;

    [[nodiscard]] size_t Frames() const { return channels ? data.size() / channels : 0; }
};

[[nodiscard]] bool IsSoundKind(const std::string& kind);
[[nodiscard]] std::optional<SoundRecipe> SoundRecipeFromEntry(const ManifestEntry& entry, std::string* error);
[[nodiscard]] Samples Synthesize(const SoundRecipe& recipe);

}  // namespace tools
