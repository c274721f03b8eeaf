// soundgen MANIFEST OUTPUT_FOLDER: synthesises every sound the manifest lists into the folder.
#include <cstdio>

#include "manifest/manifest.h"
#include "soundgen/sound_file.h"
#include "soundgen/tone.h"

namespace {

// Chooses the encoder by the recipe's path. An empty result means that the encoder refused, and
// then no file is written; main reports this in the same way as a failed write.
bool MakeSound(const tools::SoundRecipe& recipe, const std::string& folder) {
    auto samples = tools::Synthesize(recipe);
    auto bytes = recipe.IsOgg() ? tools::EncodeOggVorbis(samples) : tools::EncodeWav(samples);
    std::string path = folder + "/" + recipe.path;
    return !bytes.empty() && tools::WriteBinaryFile(path, bytes);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: soundgen MANIFEST OUTPUT_FOLDER\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "soundgen: cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    // A bad entry is reported with its manifest line and counted, and the loop goes on, so one run
    // shows the problems of the whole manifest. A single failure is enough for exit code 1.
    for (const auto& entry : tools::ParseManifest(text)) {
        std::string error;
        auto recipe = tools::SoundRecipeFromEntry(entry, &error);
        if (!recipe) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        } else if (!MakeSound(*recipe, argv[2])) {
            std::fprintf(stderr, "%s:%d: cannot write %s\n", argv[1], entry.line, recipe->path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
