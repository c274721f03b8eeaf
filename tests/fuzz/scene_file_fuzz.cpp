// Any bytes as a scene file of a location (from the pack) and as every file its objects name:
// reading it makes the world objects that belong to no game, which are then drawn once and
// freed. None of it may crash or hang.
#include <cstdint>

#include "fuzz_input_engine.h"
#include "fuzz_input_vfs.h"
#include "game/scene_loader.h"
#include "game/world_object_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    HGE* hge = EngineServing(data, size);
    g_hge = hge;
    FuzzInputFileSystem::Serve(data, size);
    if (LoadSceneFile("data/Maps/fuzz/scene.xml", nullptr, nullptr) && hge->Gfx_BeginScene()) {
        g_worldObjectManager.RenderObjects(nullptr);
        hge->Gfx_EndScene();
    }
    g_worldObjectManager.Clear();
    return 0;
}
