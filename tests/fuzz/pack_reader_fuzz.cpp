// Any bytes as the game's pack: opening it and reading every entry must never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "vfs/pack_archive.h"

namespace {

// The input goes through a real file, as the game's pack does; removed when the run ends.
struct ScratchFile {
    std::string path = "/tmp/kelmora_pack_fuzz_" + std::to_string(getpid()) + ".dat";
    ~ScratchFile() { unlink(path.c_str()); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const ScratchFile scratch;
    const std::string& path = scratch.path;
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    if (auto pack = PackArchive::Open(path)) {
        for (const std::string& name : pack->Names()) {
            const auto bytes = pack->Read(name);
            if (bytes && (bytes->empty() || bytes->back() != '\0')) {
                __builtin_trap();
            }
        }
        (void)pack->Read("data/main.res");
    }
    return 0;
}
