// What every joint shares: definitions, the base object with the solver interface the island
// calls, and creation and destruction by kind. Joints are made and destroyed by the world.
#pragma once

#include <cstdint>

#include "physics/dynamics/time_step.h"
#include "physics/types/joint.h"
#include "physics/types/math.h"

struct b2Body;
struct b2Joint;
class b2BlockAllocator;

struct b2Jacobian {
    void SetZero() {
        linear1.SetZero();
        angular1 = 0.0f;
        linear2.SetZero();
        angular2 = 0.0f;
    }
    void Set(const b2Vec2& x1, float a1, const b2Vec2& x2, float a2) {
        linear1 = x1;
        angular1 = a1;
        linear2 = x2;
        angular2 = a2;
    }
    float Compute(const b2Vec2& x1, float a1, const b2Vec2& x2, float a2) const {
        return b2Dot(linear1, x1) + angular1 * a1 + b2Dot(linear2, x2) + angular2 * a2;
    }

    b2Vec2 linear1;
    float angular1 = 0.0f;
    b2Vec2 linear2;
    float angular2 = 0.0f;
};

// The link of a joint in one body's joint list.
struct b2JointNode {
    b2Body* other = nullptr;
    b2Joint* joint = nullptr;
    b2JointNode* prev = nullptr;
    b2JointNode* next = nullptr;
};

struct b2JointDef {
    b2JointType type = e_unknownJoint;
    void* userData = nullptr;
    b2Body* body1 = nullptr;
    b2Body* body2 = nullptr;
    bool collideConnected = false;
};

struct b2Joint {
    // Null for an unknown type or a definition without both bodies.
    static b2Joint* Create(const b2JointDef* def, b2BlockAllocator* allocator);
    static void Destroy(b2Joint* joint, b2BlockAllocator* allocator);

    virtual b2Vec2 GetAnchor1() const = 0;
    virtual b2Vec2 GetAnchor2() const = 0;
    virtual b2Vec2 GetReactionForce(float inv_dt) const = 0;
    virtual float GetReactionTorque(float inv_dt) const = 0;
    virtual ~b2Joint() = default;
    virtual void PrepareVelocitySolver(const b2TimeStep& step) = 0;
    virtual void SolveVelocityConstraints(const b2TimeStep& step) = 0;
    virtual void PreparePositionSolver() {}
    // True when the joint's error is within tolerance.
    virtual bool SolvePositionConstraints() = 0;

    b2JointType m_type;
    b2Joint* m_prev = nullptr;  // world joint list
    b2Joint* m_next = nullptr;
    b2JointNode m_node1;  // in body 1's list; other = body 2
    b2JointNode m_node2;
    b2Body* m_body1;
    b2Body* m_body2;
    bool m_islandFlag = false;
    bool m_collideConnected;
    void* m_userData;       // the physics puzzle mode keeps the joint's entity here
    bool m_broken = false;  // the world destroys the joint at the start of the next step

protected:
    explicit b2Joint(const b2JointDef* def);
    b2Joint(const b2Joint&) = delete;
    b2Joint& operator=(const b2Joint&) = delete;
};

// The limit state of a joint coordinate (an angle or a translation) between its limits; equal
// limits are those closer than 2 x slop. Reaching a limit anew or leaving the limits restarts
// the accumulated limit impulse.
b2LimitState b2UpdateLimitState(float value, float lower, float upper, float slop, b2LimitState state,
                                float& limitImpulse);

// Accumulates a limit impulse by the limit state: free at equal limits, never pulling at the
// lower limit (>= 0) nor at the upper one (<= 0). Returns the change to apply.
float b2AccumulateLimitImpulse(float& accumulated, float impulse, b2LimitState state);
