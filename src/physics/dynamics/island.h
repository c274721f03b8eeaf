// A group of awake bodies tied by contacts and joints, solved together in one step: velocities,
// integration, position correction, then sleeping. Lives on the stack of Step.
#pragma once

#include <cstdint>

#include "physics/dynamics/time_step.h"
#include "physics/types/math.h"

struct b2Body;
struct b2Contact;
struct b2Joint;
class b2StackAllocator;

class b2Island {
public:
    b2Island(int32_t bodyCapacity, int32_t contactCapacity, int32_t jointCapacity,
             b2StackAllocator* allocator);
    ~b2Island();
    b2Island(const b2Island&) = delete;
    b2Island& operator=(const b2Island&) = delete;

    void Clear();
    void Add(b2Body* body) { m_bodies[m_bodyCount++] = body; }
    void Add(b2Contact* contact) { m_contacts[m_contactCount++] = contact; }
    void Add(b2Joint* joint) { m_joints[m_jointCount++] = joint; }

    void Solve(const b2TimeStep& step, const b2Vec2& gravity);
    // The whole island sleeps once every body in it has rested b2_timeToSleep.
    void UpdateSleep(float dt);

    // Position iterations used by the last solved island.
    static int32_t m_positionIterationCount;

    b2StackAllocator* m_allocator;
    b2Body** m_bodies;
    b2Contact** m_contacts;
    b2Joint** m_joints;
    int32_t m_bodyCount = 0;
    int32_t m_jointCount = 0;
    int32_t m_contactCount = 0;
    int32_t m_bodyCapacity;
    int32_t m_contactCapacity;
    int32_t m_jointCapacity;

private:
    void IntegrateVelocities(const b2TimeStep& step, const b2Vec2& gravity);
    void IntegratePositions(const b2TimeStep& step);
    void SolvePositions(class b2ContactSolver& contactSolver, const b2TimeStep& step);
    void FinishBodies();
};
