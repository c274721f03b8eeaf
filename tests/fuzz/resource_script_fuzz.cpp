// Any bytes as a ".res" script, and as every file it names (served from memory through the
// engine's file hooks): parsing and making each declared object must never crash or leak.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/engine/resource_manager.h"

namespace {

const uint8_t* g_data = nullptr;
size_t g_size = 0;

char* ReadFromMemory(const char*, uint32_t* size) {
    char* copy = static_cast<char*>(std::malloc(g_size + 1));
    std::memcpy(copy, g_data, g_size);
    copy[g_size] = '\0';
    if (size != nullptr) {
        *size = static_cast<uint32_t>(g_size);
    }
    return copy;
}

int FreeMemory(char* buffer) {
    std::free(buffer);
    return 1;
}

void Engine() {
    static HGE* hge = [] {
        HGE* engine = hgeCreate(HGE_VERSION);
        engine->System_SetState(HGE_USESOUND, false);
        engine->System_SetState(HGE_FILEREADFUNC, ReadFromMemory);
        engine->System_SetState(HGE_FILEFREEFUNC, FreeMemory);
        engine->System_Initiate();
        return engine;
    }();
    (void)hge;
}

// Render targets are left out: a script may ask for any size, and that only tests memory.
bool Makeable(const ResDesc* record) {
    return dynamic_cast<const RTarget*>(record) == nullptr;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Engine();
    g_data = data;
    g_size = size;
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
