// What the physics manager and renderer ask of the physics puzzle mode above them: the
// entities that bodies and joints carry in their user data, and the abilities' step. The
// puzzle mode fills the members with InstallPhysicsModeHooks at start-up; a member left alone
// makes no entity, has nothing to delete or draw and no abilities to step.
#pragma once

struct b2Body;
struct b2Joint;
class CBodyEntity;
class CJointEntity;
class CPhysicsRenderer;

struct PhysicsModeHooks {
    // Null when the entity cannot be made.
    CBodyEntity* (*createBodyEntity)(b2Body* owner) = [](b2Body*) -> CBodyEntity* { return nullptr; };
    CJointEntity* (*createJointEntity)(b2Joint* owner) = [](b2Joint*) -> CJointEntity* { return nullptr; };
    void (*deleteBodyEntity)(CBodyEntity* entity) = [](CBodyEntity*) {};
    void (*deleteJointEntity)(CJointEntity* entity) = [](CJointEntity*) {};
    void (*updateBodyEntity)(CBodyEntity* entity, float dt) = [](CBodyEntity*, float) {};
    void (*drawBodyEntity)(CBodyEntity* entity) = [](CBodyEntity*) {};
    // The root's entity and those of its descendants, with the renderer's tree flag set.
    void (*drawEntityTree)(CPhysicsRenderer& renderer, b2Body* root) = [](CPhysicsRenderer&, b2Body*) {};
    // Runs after every fixed step of the main world (and every step's worth of time while paused).
    void (*stepAbilities)(float dt, int iterations) = [](float, int) {};
};

// Filled before the first frame; lives for the whole run.
extern PhysicsModeHooks g_physicsModeHooks;
