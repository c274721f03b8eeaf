// Any bytes as a ".res" script, and as every file it names (served from memory through the
// engine's file hooks): parsing and making each declared object must never crash or leak.
#include <cstdint>
#include <vector>

#include "core/engine/resource_manager.h"
#include "fuzz_input_engine.h"

namespace {

// Render targets are left out: a script may ask for any size, and that only tests memory.
bool Makeable(const ResDesc* record) {
    return dynamic_cast<const RTarget*>(record) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    EngineServing(data, size);
    hgeResourceManager rm("fuzz.res", true);
    std::vector<ResDesc*> records;
    for (const auto& [hash, record] : rm.hashIndex()) {
        records.push_back(record);
    }
    for (ResDesc* record : records) {
        if (Makeable(record)) {
            (void)record->Get(rm);
        }
    }
    rm.shareObjects = false;
    for (ResDesc* record : records) {
        (void)rm.GetSprite(record->name.c_str());
    }
    rm.PurgeSprites();
    return 0;
}
