// Scene descriptions read from files and texts into the game's world objects, and written
// back as text. No scene file of world objects is written: the two writers of scene files,
// the physics controller and the level editor, write physics scenes (docs/physics.md).
#pragma once

#include "data/records/scene_desc.h"

class CBaseGame;

// Reads the scene text (root "Scene") and creates its world objects for the game.
// False when the text is null, not well-formed or has another root; nothing is created.
[[nodiscard]] bool LoadSceneText(const char* text, CBaseGame* game);

// Reads the scene file (root "Scene"), disk first. With a target, the target is replaced
// by the scene read; without one, the scene's world objects are created for the game
// (none: objects that belong to no game). False, with nothing changed, when the file is
// unreadable or has another root.
[[nodiscard]] bool LoadSceneFile(const char* path, THOScene* target, CBaseGame* game);

// Captures the game's world objects into the scratch record (callers pass an empty one
// and keep it as the game's scene state) and prints it. The text is owned by the document
// printer and valid until its next print: copy it at once.
[[nodiscard]] bool SaveSceneText(const char** text, CBaseGame* game, THOScene* scratch);
