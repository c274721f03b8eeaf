// Physics scene files (root "Scene", a TB2Scene): a level's bodies, goal and stock, and the
// placement the physics controller saves when a run starts and reloads to restart it.
#pragma once

#include <string>

struct TB2Scene;

// Reads the file (disk first, then the pack) and builds it into the main world. False, with
// the world unchanged, when it cannot be read or has another root.
[[nodiscard]] bool LoadPhysicsSceneFile(const char* path);
// Adds the scene's bodies to the main world, sets the world's goal from its first world and
// the library's stock from its instrument list. A body of a library template is made from
// the template (with its children, joints and abilities) and takes the description's place,
// turn, name, switches and events; any other body is made from its description. Child bodies
// come with their parent's template; a body hung on another on its own (a chain's link) is
// made again and hung on it. The scene's joints that the templates did not make are made.
void BuildPhysicsScene(const TB2Scene& scene);
// The main world, the camera and the stock as a scene file; false, logged, when not written.
[[nodiscard]] bool SavePhysicsSceneFile(const std::string& path);
