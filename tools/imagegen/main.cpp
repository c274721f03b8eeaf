// imagegen MANIFEST OUTPUT_FOLDER [FONT.ttf]: paints every image the manifest lists into the
// folder; images with text are written with the font.
#include <cstdio>

#include "imagegen/image_kinds.h"
#include "imagegen/png_file.h"
#include "imagegen/text_painter.h"
#include "manifest/manifest.h"

namespace {

// Runs one recipe through painting, text, PNG encoding and, for a cursor, the wrapping, then
// writes the result. Text goes on before encoding because PaintText works on the canvas pixels.
bool MakeImage(const tools::ImageRecipe& recipe, const std::string& folder, const std::string& font,
               std::string* error) {
    tools::Canvas canvas = tools::PaintImage(recipe);
    if (!tools::PaintText(recipe, font, &canvas, error)) {
        return false;
    }
    auto png = tools::EncodePng(canvas);
    if (recipe.IsCursorFile())
        png = tools::WrapPngAsCursor(png, recipe.frameWidth, recipe.frameHeight, recipe.hotX, recipe.hotY);
    std::string path = folder + "/" + recipe.path;
    if (png.empty() || !tools::WriteBinaryFile(path, png)) {
        *error = "cannot write " + recipe.path;
        return false;
    }
    return true;
}

}  // namespace

// Returns 2 for wrong usage, 1 when the manifest cannot be read or an image failed, and 0
// otherwise. A failed entry is reported and counted, and the loop goes on, so one run shows the
// faults of the whole manifest.
int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: imagegen MANIFEST OUTPUT_FOLDER [FONT.ttf]\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    // An empty font name is an error just for recipes with text; PaintText returns before looking
    // at it for the others.
    const std::string font = argc == 4 ? argv[3] : "";
    int failures = 0;
    for (const auto& entry : tools::ParseManifest(text)) {
        std::string error;
        auto recipe = tools::ImageRecipeFromEntry(entry, &error);
        if (!recipe) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        } else if (!MakeImage(*recipe, argv[2], font, &error)) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
