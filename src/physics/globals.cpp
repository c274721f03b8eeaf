#include "physics/globals.h"

CPhysicsManager g_physicsManager;
CPhysicsRenderer g_physicsRenderer;
