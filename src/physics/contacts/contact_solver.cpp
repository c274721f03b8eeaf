/*
 * Turns contact manifolds into constraints and pushes the touching bodies apart with impulses,
 * first on their velocities and then on their poses. The constructor copies each manifold point
 * into a constraint point and works out its masses and target speed from the bodies as they then
 * stand. PreSolve must come next, because it turns the anchors that the velocity passes read; the
 * position passes measure how far the bodies have moved since construction. PostSolve writes the
 * summed impulses through the kept manifold pointers, so the manifolds must stay in place until
 * then.
 */
#include "physics/contacts/contact_solver.h"

#include "physics/common/stack_allocator.h"
#include "physics/contacts/contact.h"
#include "physics/dynamics/body.h"
#include "physics/shapes/shape.h"

namespace {

// 1 / the effective mass along the direction; the angular part is (r x d)^2 per body. Written
// as r.r - (r x d)^2 it would be (r . d)^2, the lever along the push instead of across it: a
// ball's contact under its centre would count the spin inertia that this push cannot turn,
// so every pass pushes too little, and a box's corners would turn about the wrong arm.
float EffectiveMass(const b2Body& b1, const b2Body& b2, const b2Vec2& r1, const b2Vec2& r2, const b2Vec2& d) {
    const float rd1 = b2Cross(r1, d);
    const float rd2 = b2Cross(r2, d);
    // At least one body must be movable, or the sum is zero and this divides by it. For a body of
    // mass 2 pushed straight through its centre against an immovable one, only 0.5 is left in the
    // sum and the result is 2.
    return 1.0f / (b1.m_invMass + b2.m_invMass + b1.m_invI * rd1 * rd1 + b2.m_invI * rd2 * rd2);
}

// Velocity of body 2's contact point as seen from body 1's. Along the normal a negative value
// means approach, since a positive impulse pushes body 2 along the normal and body 1 against it.
b2Vec2 RelativeVelocity(const b2Body& b1, const b2Body& b2, const b2Vec2& r1, const b2Vec2& r2) {
    return b2.m_linearVelocity + b2Cross(b2.m_angularVelocity, r2) - b1.m_linearVelocity -
           b2Cross(b1.m_angularVelocity, r1);
}

// The velocities of a constraint's two bodies, held apart from the bodies over the
// constraint's points so no store to one body makes the next point read the other again.
struct PairVelocities {
    PairVelocities(const b2Body& b1, const b2Body& b2)
        : v1(b1.m_linearVelocity),
          v2(b2.m_linearVelocity),
          w1(b1.m_angularVelocity),
          w2(b2.m_angularVelocity),
          invMass1(b1.m_invMass),
          invMass2(b2.m_invMass),
          invI1(b1.m_invI),
          invI2(b2.m_invI) {}

    // In the same order of operations as RelativeVelocity, so results match it bit for bit.
    b2Vec2 Relative(const b2Vec2& r1, const b2Vec2& r2) const { return v2 + b2Cross(w2, r2) - v1 - b2Cross(w1, r1); }

    // As b2ApplyVelocityImpulse.
    void Apply(const b2Vec2& r1, const b2Vec2& r2, const b2Vec2& P) {
        v1 -= invMass1 * P;
        w1 -= invI1 * b2Cross(r1, P);
        v2 += invMass2 * P;
        w2 += invI2 * b2Cross(r2, P);
    }

    // Apply changes only the copies, so this must run before another constraint loads either body,
    // or that constraint would start from stale velocities.
    void Store(b2Body& b1, b2Body& b2) const {
        b1.m_linearVelocity = v1;
        b1.m_angularVelocity = w1;
        b2.m_linearVelocity = v2;
        b2.m_angularVelocity = w2;
    }

    b2Vec2 v1, v2;
    float w1, w2;
    const float invMass1, invMass2, invI1, invI2;
};

}  // namespace

b2ContactSolver::b2ContactSolver(const b2TimeStep& step, b2Contact** contacts, int32_t contactCount,
                                 b2StackAllocator* allocator)
    : m_step(step), m_allocator(allocator), m_constraintCount(0) {
    for (int32_t i = 0; i < contactCount; ++i) {
        m_constraintCount += contacts[i]->GetManifoldCount();
    }
    // One block holds all constraints, which is why the manifolds are counted first. The memory is
    // raw and no constructor runs, so Prepare has to set what later passes read, except r1 and r2,
    // which PreSolve fills.
    m_constraints = static_cast<b2ContactConstraint*>(
        m_allocator->Allocate(m_constraintCount * static_cast<int32_t>(sizeof(b2ContactConstraint))));
    int32_t count = 0;
    for (int32_t i = 0; i < contactCount; ++i) {
        b2Contact& contact = *contacts[i];
        b2Manifold* manifolds = contact.GetManifolds();
        for (int32_t j = 0; j < contact.GetManifoldCount(); ++j) {
            Prepare(m_constraints[count++], manifolds[j], contact);
        }
    }
}

void b2ContactSolver::Prepare(b2ContactConstraint& c, b2Manifold& manifold, b2Contact& contact) {
    b2Body& b1 = *contact.m_shape1->m_body;
    b2Body& b2 = *contact.m_shape2->m_body;
    const b2Vec2 normal = manifold.normal;
    const b2Vec2 tangent = b2Cross(normal, 1.0f);
    c.body1 = &b1;
    c.body2 = &b2;
    c.manifold = &manifold;
    c.normal = normal;
    c.pointCount = manifold.pointCount;
    c.friction = contact.m_friction;
    c.restitution = contact.m_restitution;
    for (int32_t k = 0; k < c.pointCount; ++k) {
        const b2ContactPoint& cp = manifold.points[k];
        b2ContactConstraintPoint& ccp = c.points[k];
        ccp.normalImpulse = cp.normalImpulse;
        ccp.tangentImpulse = cp.tangentImpulse;
        ccp.positionImpulse = 0.0f;
        ccp.separation = cp.separation;
        const b2Vec2 r1 = cp.position - b1.m_position;
        const b2Vec2 r2 = cp.position - b2.m_position;
        // Kept in body frames so the position passes can turn them with the bodies. Both start
        // from the same world point, so any later offset between the turned anchors is movement
        // since this moment.
        ccp.localAnchor1 = b2MulT(b1.m_R, r1);
        ccp.localAnchor2 = b2MulT(b2.m_R, r2);
        ccp.normalMass = EffectiveMass(b1, b2, r1, r2, normal);
        ccp.tangentMass = EffectiveMass(b1, b2, r1, r2, tangent);
        // A gap may close within the step, no more.
        ccp.velocityBias = cp.separation > 0.0f ? -cp.separation * m_step.inv_dt : 0.0f;
        // Sampled before PreSolve applies stored impulses, so the bounce answers the incoming
        // speed. For a touching point with restitution 0.5 and vRel -4, if that is past the
        // threshold, the bias becomes 2 and the passes aim for a separating speed of 2.
        const float vRel = b2Dot(normal, RelativeVelocity(b1, b2, r1, r2));
        if (vRel < -b2_velocityThreshold) {
            ccp.velocityBias += -c.restitution * vRel;
        }
    }
}

b2ContactSolver::~b2ContactSolver() {
    m_allocator->Free(m_constraints);
}

void b2ContactSolver::PreSolve() {
    const bool warmStart = m_step.WarmStarts();
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        b2ContactConstraint& c = m_constraints[i];
        const b2Vec2 tangent = b2Cross(c.normal, 1.0f);
        for (int32_t j = 0; j < c.pointCount; ++j) {
            b2ContactConstraintPoint& ccp = c.points[j];
            ccp.positionImpulse = 0.0f;
            // Done ahead of the warm start check, because the velocity passes need the anchors
            // whether or not impulses are applied here.
            ccp.r1 = b2Mul(c.body1->m_R, ccp.localAnchor1);
            ccp.r2 = b2Mul(c.body2->m_R, ccp.localAnchor2);
            if (!warmStart) {
                if (s_enableWarmStarting == 0) {
                    ccp.normalImpulse = 0.0f;
                    ccp.tangentImpulse = 0.0f;
                }
                continue;
            }
            const b2Vec2 P = ccp.normalImpulse * c.normal + ccp.tangentImpulse * tangent;
            b2ApplyVelocityImpulse(*c.body1, *c.body2, ccp.r1, ccp.r2, P);
        }
    }
}

void b2ContactSolver::SolveVelocityConstraints() {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        b2ContactConstraint& c = m_constraints[i];
        PairVelocities velocities(*c.body1, *c.body2);
        const b2Vec2 normal = c.normal;
        const b2Vec2 tangent = b2Cross(normal, 1.0f);
        for (int32_t j = 0; j < c.pointCount; ++j) {
            b2ContactConstraintPoint& ccp = c.points[j];
            const float vn = b2Dot(velocities.Relative(ccp.r1, ccp.r2), normal);
            // A gap of 0.02 with inv_dt 60 gives a bias of -1.2, so an approach at speed 1 makes
            // lambda negative and, with nothing accumulated, causes no push.
            const float lambda = -ccp.normalMass * (vn - ccp.velocityBias);
            // The total is clamped, not the single correction, so a pass may take back an earlier
            // push but contacts never pull. With 3 accumulated and lambda -5 the total becomes 0
            // and -3 is applied.
            const float newImpulse = b2Max(ccp.normalImpulse + lambda, 0.0f);
            velocities.Apply(ccp.r1, ccp.r2, (newImpulse - ccp.normalImpulse) * normal);
            ccp.normalImpulse = newImpulse;
        }
        for (int32_t j = 0; j < c.pointCount; ++j) {
            b2ContactConstraintPoint& ccp = c.points[j];
            const float vt = b2Dot(velocities.Relative(ccp.r1, ccp.r2), tangent);
            const float lambda = -ccp.tangentMass * vt;
            // Friction runs after the normal loop so that its limit uses this pass's normal
            // impulses. With friction 0.5 and a normal impulse of 4 the limit is 2: a total of 1.5
            // plus lambda 1 stops at 2, and 0.5 is applied.
            const float limit = c.friction * ccp.normalImpulse;
            const float newImpulse = b2Clamp(ccp.tangentImpulse + lambda, -limit, limit);
            velocities.Apply(ccp.r1, ccp.r2, (newImpulse - ccp.tangentImpulse) * tangent);
            ccp.tangentImpulse = newImpulse;
        }
        velocities.Store(*c.body1, *c.body2);
    }
}

bool b2ContactSolver::SolvePositionConstraints(float beta) {
    float minSeparation = 0.0f;
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        b2ContactConstraint& c = m_constraints[i];
        b2Body& b1 = *c.body1;
        b2Body& b2 = *c.body2;
        const b2Vec2 normal = c.normal;
        for (int32_t j = 0; j < c.pointCount; ++j) {
            b2ContactConstraintPoint& ccp = c.points[j];
            const b2Vec2 r1 = b2Mul(b1.m_R, ccp.localAnchor1);
            const b2Vec2 r2 = b2Mul(b2.m_R, ccp.localAnchor2);
            const b2Vec2 dp = (b2.m_position + r2) - (b1.m_position + r1);
            // The manifold's separation plus the movement along the normal since construction;
            // collision is not evaluated again, so the normal stays fixed during the passes.
            const float separation = b2Dot(dp, normal) + ccp.separation;
            minSeparation = b2Min(minSeparation, separation);
            // Only depth beyond the slop is corrected, by the fraction beta. With a slop of 0.01,
            // a separation of -0.03 and beta 0.2, C is -0.004, provided the correction limit is
            // above 0.02.
            const float C = beta * b2Clamp(separation + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
            float dImpulse = -ccp.normalMass * C;
            const float oldImpulse = ccp.positionImpulse;
            ccp.positionImpulse = b2Max(oldImpulse + dImpulse, 0.0f);
            dImpulse = ccp.positionImpulse - oldImpulse;
            // Most points of a resting stack lie within the slop: moving them by nothing would
            // only turn both bodies' rotations into the same matrices again.
            if (dImpulse != 0.0f) {
                b2ApplyPositionImpulse(b1, b2, r1, r2, dImpulse * normal);
            }
        }
    }
    // Each separation was measured before its own push, so the result describes what this pass
    // found. Without constraints the minimum stays 0 and the answer is true.
    return minSeparation >= -b2_linearSlop;
}

void b2ContactSolver::PostSolve() {
    for (int32_t i = 0; i < m_constraintCount; ++i) {
        const b2ContactConstraint& c = m_constraints[i];
        for (int32_t j = 0; j < c.pointCount; ++j) {
            c.manifold->points[j].normalImpulse = c.points[j].normalImpulse;
            c.manifold->points[j].tangentImpulse = c.points[j].tangentImpulse;
        }
    }
}
