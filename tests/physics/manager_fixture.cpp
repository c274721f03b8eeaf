/*
 * Builds the world the manager tests run in and counts what the manager asks of its hooks. The
 * constructor saves the current hooks, installs the mode's own, wraps four of them in counters and
 * makes a main world; the destructor destroys the worlds and puts the saved hooks back. Each
 * wrapper passes its call on, so behaviour stays real while it is counted. Hooks and counts are
 * shared, so two of these must not overlap.
 */
#include "physics/manager_fixture.h"

#include "physics/joints/revolute_joint.h"

HookCounts ManagedWorld::counts;

namespace {

// Kept outside the class because the counting lambdas capture nothing and have to find the real
// hooks somewhere.
PhysicsModeHooks g_installed;

}  // namespace

ManagedWorld::ManagedWorld() : savedHooks_(g_physicsModeHooks) {
    InstallPhysicsModeHooks();
    // Copied before the counters go in; copied later, each counter would call itself without end.
    g_installed = g_physicsModeHooks;
    counts = {};
    g_physicsModeHooks.deleteBodyEntity = [](CBodyEntity* entity) {
        ++counts.bodyEntitiesDeleted;
        g_installed.deleteBodyEntity(entity);
    };
    g_physicsModeHooks.deleteJointEntity = [](CJointEntity* entity) {
        ++counts.jointEntitiesDeleted;
        g_installed.deleteJointEntity(entity);
    };
    g_physicsModeHooks.updateBodyEntity = [](CBodyEntity* entity, float dt) {
        ++counts.entityUpdates;
        counts.lastUpdateDt = dt;
        g_installed.updateBodyEntity(entity, dt);
    };
    g_physicsModeHooks.stepAbilities = [](float dt, int iterations) {
        ++counts.abilitySteps;
        g_installed.stepAbilities(dt, iterations);
    };
    g_physicsManager.paused = 1;
    g_physicsManager.pausedTime = 0.0f;
    g_physicsManager.runningTime = 0.0f;
    CreatePhysicsWorld(nullptr);
}

ManagedWorld::~ManagedWorld() {
    // The worlds go first, while the counting hooks are still in place to delete the entities.
    g_physicsManager.DestroyWorlds(true);
    g_physicsModeHooks = savedHooks_;
}

b2Body* ManagedWorld::AddBody(float x, float y, std::initializer_list<const b2ShapeDef*> shapes) {
    b2BodyDef def;
    def.position = {x, y};
    int slot = 0;
    for (const b2ShapeDef* shape : shapes) {
        def.shapes[slot++] = const_cast<b2ShapeDef*>(shape);
    }
    return CreateBodyWithEntity(&def, false);
}

b2BoxDef ManagedWorld::Box(float halfWidth, float halfHeight, float density) {
    b2BoxDef box;
    box.extents = {halfWidth, halfHeight};
    box.density = density;
    return box;
}

b2CircleDef ManagedWorld::Circle(float radius, float density) {
    b2CircleDef circle;
    circle.radius = radius;
    circle.density = density;
    return circle;
}

b2Joint* ManagedWorld::Join(b2Body* a, b2Body* b) {
    b2RevoluteJointDef def;
    def.body1 = a;
    def.body2 = b;
    def.anchorPoint = a->m_position;
    return CreateJointWithEntity(&def);
}

void ManagedWorld::Adopt(b2Body* parent, b2Body* child) {
    parent->m_children.push_back(child);
    child->m_parent = parent;
}

bool ManagedWorld::InWorld(const b2Body* body) {
    return IsInBodyList(g_physicsManager.mainWorld, body);
}
