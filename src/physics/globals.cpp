#include "physics/globals.h"

#include "physics/physics_mode_hooks.h"

// Defined in this order so the manager, whose destructor drops the renderer's queues and
// frees entities through the hooks, goes first at exit.
CPhysicsRenderer g_physicsRenderer;
PhysicsModeHooks g_physicsModeHooks;
CPhysicsManager g_physicsManager;
