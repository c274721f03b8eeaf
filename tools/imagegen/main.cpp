// imagegen MANIFEST OUTPUT_FOLDER: paints every image the manifest lists into the folder.
#include <cstdio>

#include "imagegen/image_kinds.h"
#include "imagegen/png_file.h"
#include "manifest/manifest.h"

namespace {

bool MakeImage(const tools::ImageSpec& spec, const std::string& folder) {
    auto png = tools::EncodePng(tools::PaintImage(spec));
    if (spec.IsCursorFile())
        png = tools::WrapPngAsCursor(png, spec.frameWidth, spec.frameHeight, spec.hotX, spec.hotY);
    std::string path = folder + "/" + spec.path;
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
        auto spec = tools::ImageSpecFromEntry(entry, &error);
        if (!spec) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        } else if (!MakeImage(*spec, argv[2])) {
            std::fprintf(stderr, "%s:%d: cannot write %s\n", argv[1], entry.line, spec->path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
