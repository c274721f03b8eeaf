// pack ARCHIVE ROOT FOLDER...: writes a zip of each ROOT/FOLDER, entries named from ROOT.
#include <cstdio>
#include <string>

#include "manifest/manifest.h"
#include "pack/pack_folder.h"
#include "zip/zip_writer.h"

// The archive is built in memory and written after the last folder has been added, so a folder
// that fails leaves a file already at ARCHIVE untouched.
int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: pack ARCHIVE ROOT FOLDER...\n");
        return 2;
    }
    ZipWriter zip;
    for (int i = 3; i < argc; ++i) {
        std::string error;
        if (!tools::AddFolderToZip(argv[2], argv[i], &zip, &error)) {
            std::fprintf(stderr, "pack: %s\n", error.c_str());
            return 1;
        }
    }
    std::string archive = zip.Finish();
    // The braces copy the string's characters into the byte vector that WriteBinaryFile takes.
    if (!tools::WriteBinaryFile(argv[1], {archive.begin(), archive.end()})) {
        std::fprintf(stderr, "pack: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
