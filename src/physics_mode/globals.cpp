#include "physics_mode/globals.h"

#include "physics_mode/debris_store.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"

std::unique_ptr<CInputState> g_inputState;
std::unique_ptr<PhysObjectLibrary> g_physObjectLibrary;
ExplodeCrashStore g_explodeCrashStore;
const std::array<const char*, 6> g_editorActionNames = {"leftrotation", "action", "delete",
                                                        "link",         "rightrotation", "mirror"};
CLevelProgress g_levelProgress;
bool g_physicsDebugOutlines = false;
