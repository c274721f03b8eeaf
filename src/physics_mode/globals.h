// The program-wide objects of the physics puzzle mode, each with who makes it and when.
#pragma once

#include <array>
#include <memory>

#include "physics_mode/input_state.h"

class PhysObjectLibrary;
class ExplodeCrashStore;
class CLevelProgress;

// Created by start-up after the engine starts, deleted by shutdown.
extern std::unique_ptr<CInputState> g_inputState;
// Made and loaded by the physics scene's initialisation, deleted by its release; null outside.
extern std::unique_ptr<PhysObjectLibrary> g_physObjectLibrary;
// Built before start-up; loaded by the physics scene's initialisation, freed by its release.
extern ExplodeCrashStore g_explodeCrashStore;
// Built before start-up: index = action key of a body.
extern const std::array<const char*, 6> g_editorActionNames;
// Built before start-up: the points of the current level attempt.
extern CLevelProgress g_levelProgress;
// The physics scene's debug switch: body entities draw their outline strips.
extern bool g_physicsDebugOutlines;
