// The physics manager with a world of its own, the puzzle mode's hooks installed, and counts
// of what the manager asks of that mode.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_mode_hooks.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"
#include "physics_mode/physics_hooks.h"

struct HookCounts {
    int bodyEntitiesDeleted = 0;
    int jointEntitiesDeleted = 0;
    int entityUpdates = 0;
    float lastUpdateDt = 0.0f;
    int abilitySteps = 0;
};

// For as long as it lives: the counting hooks over the installed ones, a fresh manager state
// (paused, no time kept) and a new main world.
class ManagedWorld {
public:
    ManagedWorld();
    ~ManagedWorld();
    ManagedWorld(const ManagedWorld&) = delete;
    ManagedWorld& operator=(const ManagedWorld&) = delete;

    // A body with entity at (x, y) with the given shapes (density 0: static).
    static b2Body* AddBody(float x, float y, std::initializer_list<const b2ShapeDef*> shapes = {});
    static b2BoxDef Box(float halfWidth, float halfHeight, float density = 0.0f);
    static b2CircleDef Circle(float radius, float density = 0.0f);
    // A revolute joint with entity between the two bodies.
    static b2Joint* Join(b2Body* a, b2Body* b);
    // Makes child one of parent's children, as the object library links a tree.
    static void Adopt(b2Body* parent, b2Body* child);
    static bool InWorld(const b2Body* body);

    static HookCounts counts;

private:
    PhysicsModeHooks savedHooks_;
};

class ManagerTest : public ::testing::Test, protected ManagedWorld {};
