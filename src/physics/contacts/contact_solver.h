// Sequential impulses over the contacts of one island: warm start, velocity passes with
// friction and restitution, and a separate position pass.
#pragma once

#include <cstdint>

#include "physics/collision/manifold.h"
#include "physics/dynamics/time_step.h"

struct b2Body;
struct b2Contact;
class b2StackAllocator;

struct b2ContactConstraintPoint {
    b2Vec2 localAnchor1;  // body frames
    b2Vec2 localAnchor2;
    // The anchors turned into the world by the poses the velocity passes see: no body turns
    // before those passes end, so PreSolve turns them once for all of them.
    b2Vec2 r1;
    b2Vec2 r2;
    float normalImpulse;
    float tangentImpulse;
    float positionImpulse;
    float normalMass;
    float tangentMass;
    float separation;
    float velocityBias;
};

struct b2ContactConstraint {
    b2ContactConstraintPoint points[b2_maxManifoldPoints];
    b2Vec2 normal;
    b2Manifold* manifold;
    b2Body* body1;
    b2Body* body2;
    float friction;
    float restitution;
    int32_t pointCount;
};

class b2ContactSolver {
public:
    b2ContactSolver(const b2TimeStep& step, b2Contact** contacts, int32_t contactCount,
                    b2StackAllocator* allocator);
    ~b2ContactSolver();
    b2ContactSolver(const b2ContactSolver&) = delete;
    b2ContactSolver& operator=(const b2ContactSolver&) = delete;

    // Applies last step's impulses (warm start) or clears them.
    void PreSolve();
    void SolveVelocityConstraints();
    // True when no point penetrates by more than b2_linearSlop.
    bool SolvePositionConstraints(float beta);
    // Hands the impulses back to the manifolds for the next step.
    void PostSolve();

private:
    void Prepare(b2ContactConstraint& constraint, b2Manifold& manifold, b2Contact& contact);

    b2TimeStep m_step;
    b2StackAllocator* m_allocator;
    b2ContactConstraint* m_constraints;
    int32_t m_constraintCount;
};
