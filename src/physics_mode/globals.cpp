/*
 * Defines the objects that the whole physics mode shares, with their values before a scene runs:
 * pointers null, switches off, no category chosen. The extra includes give the full types of the
 * objects built here by value.
 */
#include "physics_mode/globals.h"

#include "physics_mode/debris_store.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"

std::unique_ptr<CInputState> g_inputState;
CBodyDescInterface g_bodyTool;
uint8_t g_prevLeftButton = 0;
// Deleting the library through this pointer needs its full type, hence the include of
// object_library.h.
std::unique_ptr<PhysObjectLibrary> g_physObjectLibrary;
ExplodeCrashStore g_explodeCrashStore;
const std::array<const char*, 6> g_editorActionNames = {"leftrotation", "action", "delete",
                                                        "link",         "rightrotation", "mirror"};
CLevelProgress g_levelProgress;
bool g_physicsDebugOutlines = false;
TLevelQuest g_currentQuest;
int g_questStep = 0;
b2Body* g_questTarget = nullptr;
float g_questTimer = 0.0f;
CToolTip* g_questPointer = nullptr;
int g_openCategory = -1;
CToolTip* g_toolTip = nullptr;
