// One simulation: the allocators, the broad phase, the contact manager, the lists of bodies,
// contacts and joints, gravity, the listener and the collision filter, plus the goal that the
// physics puzzle mode keeps with the world. Step advances it by one fixed time step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "physics/common/block_allocator.h"
#include "physics/common/stack_allocator.h"
#include "physics/contacts/contact_manager.h"
#include "physics/dynamics/time_step.h"
#include "physics/types/math.h"

struct b2Body;
struct b2BodyDef;
struct b2Contact;
struct b2Joint;
struct b2JointDef;
struct b2Shape;
class b2BroadPhase;
class b2CollisionFilter;
class b2WorldListener;

// Written at the start of every Step of any world; the distance joint reads them.
extern float g_stepDt;
extern float g_stepInvDt;
extern int32_t g_stepIterations;
extern float g_stepDtRatio;  // dt x the previous step's 1/dt

struct b2World {
    b2World(const b2AABB& worldAABB, const b2Vec2& gravity, bool doSleep);
    // Destroys the joints and bodies (without telling the listener), then everything else.
    ~b2World();
    b2World(const b2World&) = delete;
    b2World& operator=(const b2World&) = delete;

    void SetListener(b2WorldListener* listener) { m_listener = listener; }

    b2Body* CreateBody(const b2BodyDef* def);
    // Moves the body to the destroy list; the next Step frees it with its joints.
    void DestroyBody(b2Body* body);
    // Null for a definition of an unknown type or without its bodies.
    b2Joint* CreateJoint(const b2JointDef* def);
    void DestroyJoint(b2Joint* joint);

    // The shapes (at most maxCount) whose proxies overlap the box.
    int32_t Query(const b2AABB& aabb, b2Shape** shapes, int32_t maxCount);

    // Cleans the destroy lists, updates contacts, then solves every island of awake bodies.
    void Step(float dt, int32_t iterations);

    b2BlockAllocator m_blockAllocator;
    b2StackAllocator m_stackAllocator;
    b2BroadPhase* m_broadPhase = nullptr;
    b2ContactManager m_contactManager;
    bool m_skipCollision = false;  // Step neither evaluates contacts nor lets them join islands
    b2Body* m_bodyList = nullptr;
    b2Contact* m_contactList = nullptr;
    b2Joint* m_jointList = nullptr;
    int32_t m_bodyCount = 0;
    int32_t m_contactCount = 0;
    int32_t m_jointCount = 0;
    b2Body* m_bodyDestroyList = nullptr;
    b2Vec2 m_gravity;
    bool m_allowSleep;
    b2Body* m_groundBody = nullptr;  // static, without shapes
    b2WorldListener* m_listener = nullptr;
    b2CollisionFilter* m_filter;
    int32_t m_positionIterationCount = 0;  // most position iterations of an island last step
    // The goal of a physics puzzle level, kept for the game.
    float m_finalX = 0.0f;
    float m_finalY = 0.0f;
    float m_finalRadius = 0.0f;
    std::string m_initiatorName;  // the body that must reach the goal

private:
    void CleanBodyList();
    void DestroyBrokenJoints();
    void SolveIslands(const b2TimeStep& step);
    void FinishIsland(class b2Island& island, std::vector<b2Body*>& doomed);
    // Refreshes the pair filtering of the two bodies after a joint between them comes or goes.
    void ResetProxies(b2Body* body1, b2Body* body2);
    void FreeBody(b2Body* body);
};
