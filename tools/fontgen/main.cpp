// fontgen FONT.ttf PIXEL_SIZE RANGES OUT.fnt [TEXTURE_WIDTH]
// Writes OUT.fnt ("[HGEFONT]") and OUT.png. RANGES are hexadecimal: "20-7E,401,410-44F".
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fontgen/font_sheet.h"

// Exit code 2 means bad usage or bad ranges, 1 means the font could not be built or written.
int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: %s FONT.ttf PIXEL_SIZE RANGES OUT.fnt [TEXTURE_WIDTH]\n", argv[0]);
        return 2;
    }
    fontgen::Settings settings;
    settings.fontFile = argv[1];
    // atoi gives 0 for text that is not a number, and BuildFontSheet rejects sizes and widths of 0
    // or less, so such arguments end in its error message.
    settings.pixelSize = std::atoi(argv[2]);
    if (argc == 6) {
        settings.textureWidth = std::atoi(argv[5]);
    }
    if (!fontgen::ParseRanges(argv[3], &settings.ranges)) {
        std::fprintf(stderr, "fontgen: bad code ranges \"%s\"\n", argv[3]);
        return 2;
    }
    std::string error;
    if (!fontgen::WriteFontFiles(settings, argv[4], &error)) {
        std::fprintf(stderr, "fontgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
