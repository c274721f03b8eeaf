// imagegen MANIFEST OUTPUT_FOLDER: paints every image the manifest lists into the folder.
#include <cstdio>

#include "imagegen/image_kinds.h"
#include "imagegen/png_file.h"
#include "manifest/manifest.h"

namespace {

bool MakeImage(const tools::ImageRecipe& recipe, const std::string& folder) {
    auto png = tools::EncodePng(tools::PaintImage(recipe));
    if (recipe.IsCursorFile())
        png = tools::WrapPngAsCursor(png, recipe.frameWidth, recipe.frameHeight, recipe.hotX, recipe.hotY);
    std::string path = folder + "/" + recipe.path;
    return !png.empty() && tools::WriteBinaryFile(path, png);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: imagegen MANIFEST OUTPUT_FOLDER\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const auto& entry : tools::ParseManifest(text)) {
        std::string error;
        auto recipe = tools::ImageRecipeFromEntry(entry, &error);
        if (!recipe) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        } else if (!MakeImage(*recipe, argv[2])) {
            std::fprintf(stderr, "%s:%d: cannot write %s\n", argv[1], entry.line, recipe->path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
