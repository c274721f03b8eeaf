// The program-wide objects of the physics engine, each with who makes it and when.
#pragma once

#include "physics/physics_manager.h"
#include "physics/physics_renderer.h"

// Both built before the program starts and live for the whole run.
extern CPhysicsManager g_physicsManager;
extern CPhysicsRenderer g_physicsRenderer;
