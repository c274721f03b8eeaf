// psigen MANIFEST OUTPUT_FOLDER: writes every particle-system description the manifest lists.
#include <cstdio>

#include "manifest/manifest.h"
#include "psigen/particle_desc.h"

// Turns each manifest entry into a description and writes it to the entry's path below the output
// folder. Bad entries are reported with their manifest line and counted while the rest are still
// written. The exit code is 2 for wrong usage, 1 for an unreadable manifest or a failed entry, and
// 0 otherwise.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: psigen MANIFEST OUTPUT_FOLDER\n");
        return 2;
    }
    std::string text;
    if (!tools::ReadWholeFile(argv[1], &text)) {
        std::fprintf(stderr, "psigen: cannot read %s\n", argv[1]);
        return 1;
    }
    int failures = 0;
    for (const auto& entry : tools::ParseManifest(text)) {
        std::string error;
        auto desc = tools::ParticleDescFromEntry(entry, &error);
        if (!desc) {
            std::fprintf(stderr, "%s:%d: %s\n", argv[1], entry.line, error.c_str());
            ++failures;
        } else if (!tools::WriteBinaryFile(std::string(argv[2]) + "/" + entry.path,
                                           {desc->begin(), desc->end()})) {
            std::fprintf(stderr, "%s:%d: cannot write %s\n", argv[1], entry.line, entry.path.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
