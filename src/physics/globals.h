// The program-wide objects of the physics engine, each with who makes it and when.
#pragma once

#include "physics/physics_manager.h"
#include "physics/physics_renderer.h"

// The physics renderer's pause flag: while set, no quads are queued and the animation
// manager records no drawn parts. Not built yet: the renderer that sets it.
inline bool g_physicsRenderPaused = false;

// Both built before the program starts and live for the whole run.
extern CPhysicsManager g_physicsManager;
extern CPhysicsRenderer g_physicsRenderer;
