// Any bytes as a physics level's scene file (from the pack), as the placement "game.xml" the
// physics screen keeps in the user-data folder, or as the level list: each scene is built
// into a fresh world that then runs a few frames. None of it may crash, hang or write
// outside the user-data folder.
#include <cstdint>

#include "fuzz_input_engine.h"
#include "fuzz_input_vfs.h"
#include "fuzz_user_data.h"
#include "physics/globals.h"
#include "physics/physics_manager.h"
#include "physics_mode/physics_game.h"
#include "physics_mode/physics_scene_file.h"
#include "scenes/physics_level_list.h"

namespace {

constexpr int kFrames = 3;

void BuildAndRun(const std::string& path) {
    CreatePhysicsWorld(nullptr);
    if (LoadPhysicsSceneFile(path.c_str())) {
        for (int frame = 0; frame < kFrames; ++frame) {
            UpdatePhysicsWorld(0.02f);
        }
    }
    g_physicsManager.DestroyWorlds(true);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const FuzzUserData& folder = FuzzUserData::Get();
    g_hge = EngineServing(data + 1, size - 1);
    FuzzInputFileSystem::Serve(data + 1, size - 1);
    switch (data[0] % 3) {
        case 0:
            BuildAndRun("Data/PhysicsLevels/fuzz.xml");
            break;
        case 1: {
            const std::string placement = CPhysicsGame::SavedPlacementPath();
            FuzzUserData::WriteInput(placement, data + 1, size - 1);
            BuildAndRun(placement);
            break;
        }
        default: {
            CLevelList list;
            static_cast<void>(list.Load(CLevelList::kDefaultFile));
            break;
        }
    }
    folder.CheckNothingWrittenOutside();
    return 0;
}
