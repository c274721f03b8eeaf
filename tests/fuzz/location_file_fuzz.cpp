// Any bytes as a location's "main.xml" and as every file the location loader reads beside it
// (prompts, objects, their resources, sprites to cache, texts), loaded for play as the
// hidden-object screen does, then freed. None of it may crash or hang.
#include <cstdint>

#include "data/records/location_desc.h"
#include "fuzz_input_engine.h"
#include "fuzz_input_vfs.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/location_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    g_hge = EngineServing(data, size);
    FuzzInputFileSystem::Serve(data, size);
    TLocation location;
    static_cast<void>(LoadLocationData(kPlayLocationData, "Harbour", kWholeLocation, 0, &location));
    g_worldObjectManager.Clear();
    return 0;
}
