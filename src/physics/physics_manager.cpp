/*
 * Runs the life cycle of the physics worlds and advances the main one each frame. Bodies and
 * joints carry an entity made by g_physicsModeHooks in their user data, and that entity is handed
 * back before its owner is destroyed. Destroying a body queues its parent and children in the
 * manager's deferred set, which UpdatePhysicsWorld drains before it steps. Frame time gathers in
 * two counters, paused and running, and is spent in fixed steps. A main world must exist before
 * bodies or joints can be made.
 */
#include "physics/physics_manager.h"

#include <vector>

#include "physics/common/settings.h"
#include "physics/custom_listener.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"
#include "physics/physics_mode_hooks.h"
#include "physics/shapes/shape.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"

namespace {

Cb2CustomListener g_customListener;

// Clearing the user data turns a repeated call into a no-op: the entity look-up then gives null
// and the hook is not called again.
void DeleteJointEntity(b2Joint* joint) {
    if (CJointEntity* entity = GetJointEntity(joint)) {
        g_physicsModeHooks.deleteJointEntity(entity);
        joint->m_userData = nullptr;
    }
}

void DeleteBodyEntity(b2Body* body) {
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        g_physicsModeHooks.deleteBodyEntity(entity);
        body->m_userData = nullptr;
    }
}

// The world's destructor tells no listener, so the entities go first.
void DeleteWorldWithEntities(b2World* world) {
    for (b2Joint* joint = world->m_jointList; joint != nullptr; joint = joint->m_next) {
        DeleteJointEntity(joint);
    }
    for (b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
        DeleteBodyEntity(body);
    }
    delete world;
}

b2World* NewGameWorld() {
    const hgeVector lower = GetWorldLowerBound();
    const hgeVector upper = GetWorldUpperBound();
    const b2AABB box{{lower.x, lower.y}, {upper.x, upper.y}};
    // Gravity acts along y alone and is proportional to the world scale: a scale of 10 gives 10 *
    // -0.981 = -9.81.
    return new b2World(box, {0.0f, GetWorldScale() * -0.981f}, true);
}

}  // namespace

CPhysicsManager::~CPhysicsManager() {
    DestroyWorlds(true);
}

void CreatePhysicsWorld(b2World* world) {
    CPhysicsManager& manager = g_physicsManager;
    if (world == nullptr) {
        world = NewGameWorld();
    } else if (manager.secondaryWorld == nullptr) {
        // The first adopted world fills both slots, so the main and secondary pointers may be
        // equal. A world made above for a null argument goes into the main slot alone.
        manager.secondaryWorld = world;
    }
    manager.mainWorld = world;
    // The level's ground is the world's own: joints to body id 0 and ClearWorld rely on it.
    manager.groundBody = world->m_groundBody;
    world->SetListener(&g_customListener);
}

void CPhysicsManager::DestroyWorlds(bool alsoSecondary) {
    // When both pointers name one world, it is left to the block below: deleted once with the
    // flag, kept alive as the secondary world without it.
    if (mainWorld != nullptr && mainWorld != secondaryWorld) {
        DeleteWorldWithEntities(mainWorld);
    }
    mainWorld = nullptr;
    groundBody = nullptr;
    probes[0] = probes[1] = nullptr;
    // Queued bodies died with their world; their addresses may come back for new bodies.
    deferred.clear();
    g_physicsRenderer.ForgetWorld();
    // No physics pass runs without a world to drain the animations' draw records.
    g_physicsRenderPaused = true;
    TakeFrameChanged();
    if (alsoSecondary && secondaryWorld != nullptr) {
        DeleteWorldWithEntities(secondaryWorld);
        secondaryWorld = nullptr;
    }
}

void CPhysicsManager::ClearWorld() {
    if (mainWorld == nullptr) {
        return;
    }
    // The object library's display bodies live as long as the library, which keeps them.
    for (b2Joint* joint = mainWorld->m_jointList; joint != nullptr;) {
        // DestroyJoint frees the node, so the link has to be read beforehand.
        b2Joint* next = joint->m_next;
        if (!joint->m_body1->m_prototype || !joint->m_body2->m_prototype) {
            DestroyJoint(joint);
        }
        joint = next;
    }
    for (b2Body* body = mainWorld->m_bodyList; body != nullptr;) {
        b2Body* next = body->m_next;
        if (body != mainWorld->m_groundBody && body != groundBody && !body->m_prototype) {
            DestroyBody(body);
        }
        body = next;
    }
    probes[0] = probes[1] = nullptr;
    mainWorld->Step(0.0f, 0);
    // The step freed every destroyed body: none may stay queued for the next frame.
    deferred.clear();
    g_physicsRenderer.ForgetWorld();
    // No physics pass runs without a world to drain the animations' draw records.
    g_physicsRenderPaused = true;
    TakeFrameChanged();
}

b2Body* CreateBodyWithEntity(const b2BodyDef* def, bool secondary) {
    const CPhysicsManager& manager = g_physicsManager;
    b2World* world =
        secondary && manager.secondaryWorld != nullptr ? manager.secondaryWorld : manager.mainWorld;
    if (world == nullptr) {
        b2Log("no physics world to create a body in");
        return nullptr;
    }
    b2Body* body = world->CreateBody(def);
    body->m_userData = g_physicsModeHooks.createBodyEntity(body);
    return body;
}

b2Joint* CreateJointWithEntity(const b2JointDef* def) {
    b2World* world = g_physicsManager.mainWorld;
    if (world == nullptr) {
        b2Log("no physics world to create a joint in");
        return nullptr;
    }
    b2Joint* joint = world->CreateJoint(def);
    if (joint != nullptr) {
        joint->m_userData = g_physicsModeHooks.createJointEntity(joint);
    }
    return joint;
}

void CPhysicsManager::DestroyJoint(b2Joint* joint) {
    DeleteJointEntity(joint);
    mainWorld->DestroyJoint(joint);
}

void CPhysicsManager::DestroyBody(b2Body* body) {
    // The address is checked against the body list before anything is read through it, because a
    // queued pointer may belong to a body destroyed in the meantime.
    if (mainWorld == nullptr || mainWorld->m_bodyCount == 0 || !IsInBodyList(mainWorld, body)) {
        return;
    }
    if (GetBodyEntity(body) != nullptr) {
        DeleteBodyEntity(body);
        std::set<b2Joint*> joints;
        for (const b2JointNode* node = body->m_jointList; node != nullptr; node = node->next) {
            joints.insert(node->joint);
        }
        for (b2Joint* joint : joints) {
            DestroyJoint(joint);
        }
    }
    for (b2Body* child : body->m_children) {
        if (IsInBodyList(mainWorld, child)) {
            deferred.insert(child);
        }
    }
    // The editor, not updated while a level runs, may have left it as the body it links.
    if (g_physicsRenderer.linkingBody == body) {
        g_physicsRenderer.linkingBody = nullptr;
    }
    // The parent is read now because the body must not be touched after the world has destroyed
    // it. A null parent matches no list entry and is not queued.
    b2Body* parent = body->m_parent;
    mainWorld->DestroyBody(body);
    if (IsInBodyList(mainWorld, parent)) {
        deferred.insert(parent);
    }
}

void CPhysicsManager::DestroyQueuedBodies() {
    std::vector<b2Body*> met;
    // Inserting into a std::set keeps the walk's iterator valid, but erasing the current element
    // would not, hence the separate list of met bodies. Example: destroying B queues A at a lower
    // address and C at a higher one; C is met in the same walk, A waits for the next round. The
    // loop ends only if destroyed bodies leave the world's body list at once.
    while (!deferred.empty()) {
        // Bodies queued during the walk that sort after the current one are met in it too.
        for (b2Body* body : deferred) {
            DestroyBody(body);
            met.push_back(body);
        }
        for (b2Body* body : met) {
            deferred.erase(body);
        }
        met.clear();
    }
}

namespace {

void SpendPausedTime(CPhysicsManager& manager, float dt) {
    manager.pausedTime += dt;
    // The counter drains in both states: unpaused, whole steps are dropped without stepping the
    // abilities, so no backlog waits for the next pause. Paused, a frame of 0.025 on an empty
    // counter gives two steps and leaves about 0.005.
    while (manager.pausedTime >= kPhysicsStep) {
        if (manager.paused) {
            g_physicsModeHooks.stepAbilities(kPhysicsStep, kPhysicsIterations);
        }
        manager.pausedTime -= kPhysicsStep;
    }
}

void SpendRunningTime(CPhysicsManager& manager, float dt) {
    manager.runningTime += dt;
    while (manager.runningTime >= kPhysicsStep) {
        manager.mainWorld->Step(kPhysicsStep, kPhysicsIterations);
        g_physicsModeHooks.stepAbilities(kPhysicsStep, kPhysicsIterations);
        manager.runningTime -= kPhysicsStep;
    }
}

void UpdateBodyEntities(const b2World& world, float dt) {
    for (b2Body* body = world.m_bodyList; body != nullptr; body = body->m_next) {
        if (CBodyEntity* entity = GetBodyEntity(body)) {
            g_physicsModeHooks.updateBodyEntity(entity, dt);
        }
    }
}

}  // namespace

void UpdatePhysicsWorld(float dt) {
    CPhysicsManager& manager = g_physicsManager;
    if (manager.mainWorld == nullptr) {
        return;
    }
    manager.DestroyQueuedBodies();
    manager.mainWorld->m_skipCollision = manager.paused != 0;
    SpendPausedTime(manager, dt);
    if (manager.paused) {
        // Even with no time to spend, the step is what frees the bodies destroyed above.
        manager.mainWorld->Step(0.0f, kPhysicsIterations);
        return;
    }
    SpendRunningTime(manager, dt);
    // Entities get the whole frame time in one call, not one per fixed step, so they are updated
    // even in a frame too short for a step.
    UpdateBodyEntities(*manager.mainWorld, dt);
}
