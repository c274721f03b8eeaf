/*
 * Keeps two anchor points at a rest length, as a damped spring or as a rod. The constructor turns
 * world anchors into local ones; in each step PrepareVelocitySolver must run first, since it sets
 * the direction, effective mass and spring terms that the velocity and position passes reuse. Both
 * passes skip a joint marked broken, which the world removes in its next step.
 */
#include "physics/joints/distance_joint.h"

#include <cmath>

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"

void b2DistanceJointDef::Initialize(b2Body* b1, b2Body* b2, const b2Vec2& anchor1, const b2Vec2& anchor2) {
    body1 = b1;
    body2 = b2;
    localAnchor1 = b2MulT(b1->m_R, anchor1 - b1->m_position);
    localAnchor2 = b2MulT(b2->m_R, anchor2 - b2->m_position);
    length = (anchor2 - anchor1).Length();
}

namespace {

// Works on a temporary because the caller's definition is const. Local anchors and length set by
// hand in that definition are therefore ignored; only its bodies and world anchors count.
b2DistanceJointDef Initialized(const b2DistanceJointDef* def) {
    b2DistanceJointDef initialized;
    initialized.Initialize(def->body1, def->body2, def->anchorPoint1, def->anchorPoint2);
    return initialized;
}

}  // namespace

b2DistanceJoint::b2DistanceJoint(const b2DistanceJointDef* def)
    : b2Joint(def),
      m_dampingRatio(def->dampingRatio),
      m_stiffness(def->stiffness),
      m_springWidth(def->springWidth),
      m_springSegments(def->springSegments) {
    const b2DistanceJointDef initialized = Initialized(def);
    m_localAnchor1 = initialized.localAnchor1;
    m_localAnchor2 = initialized.localAnchor2;
    m_length = initialized.length;
}

b2Vec2 b2DistanceJoint::SolverAnchor1() const {
    return b2Mul(m_body1->m_R, m_localAnchor1 - m_body1->m_center);
}

b2Vec2 b2DistanceJoint::SolverAnchor2() const {
    return b2Mul(m_body2->m_R, m_localAnchor2 - m_body2->m_center);
}

void b2DistanceJoint::PrepareVelocitySolver(const b2TimeStep&) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    const b2Vec2 r1 = SolverAnchor1();
    const b2Vec2 r2 = SolverAnchor2();
    m_u = b2.m_position + r2 - b1.m_position - r1;
    const float length = m_u.Length();
    if (length > b2_linearSlop) {
        m_u *= 1.0f / length;
    } else {
        m_u.SetZero();
    }
    const float cr1u = b2Cross(r1, m_u);
    const float cr2u = b2Cross(r2, m_u);
    const float invMass = b1.m_invMass + b1.m_invI * cr1u * cr1u + b2.m_invMass + b2.m_invI * cr2u * cr2u;
    // Zero inverse mass means neither body can respond, as between two static ones. The negated
    // test also catches NaN.
    if (!(invMass > FLT_EPSILON)) {
        m_broken = true;
        return;
    }
    m_mass = 1.0f / invMass;
    if (m_stiffness > 0.0f) {
        // Needs the rigid m_mass set just above, which it replaces with a softened one. A rod
        // skips this, so its m_gamma and m_bias stay 0 and the same velocity formula serves both.
        PrepareSpring(invMass, length);
    }
    if (!s_enableWarmStarting) {
        m_impulse = 0.0f;
        return;
    }
    // A step of another length (or the first after a pause) scales the impulse with it.
    m_impulse *= g_stepDtRatio;
    b2ApplyVelocityImpulse(b1, b2, r1, r2, m_impulse * m_u);
}

// Folds the spring into the velocity constraint implicitly, which keeps stiff springs stable. With
// inverse mass 1, stiffness 100, no damping, dt 0.1 and a stretch of 0.5: omega is 10, m_gamma 1,
// m_bias 5 and m_mass 0.5, so from rest the first impulse is -2.5.
void b2DistanceJoint::PrepareSpring(float invMass, float length) {
    const float omega = std::sqrt(m_stiffness / m_mass);
    m_frequencyHz = omega / (2.0f * b2_pi);
    const float dt = g_stepDt;
    if (dt > 0.0f) {
        m_gamma = 1.0f / (dt * (m_stiffness * dt + omega * 2.0f * m_mass * m_dampingRatio));
        m_bias = m_gamma * m_stiffness * dt * (length - m_length);
        m_mass = 1.0f / (invMass + m_gamma);
    } else {
        m_gamma = 1.0f;
        m_bias = 0.0f;
        m_mass = 1.0f / (invMass + 1.0f);
    }
}

void b2DistanceJoint::SolveVelocityConstraints(const b2TimeStep&) {
    if (m_broken) {
        return;
    }
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    const b2Vec2 r1 = SolverAnchor1();
    const b2Vec2 r2 = SolverAnchor2();
    const b2Vec2 v1 = b1.m_linearVelocity + b2Cross(b1.m_angularVelocity, r1);
    const b2Vec2 v2 = b2.m_linearVelocity + b2Cross(b2.m_angularVelocity, r2);
    const float Cdot = b2Dot(m_u, v2 - v1);
    // A positive Cdot means the anchors are separating and gives a negative, pulling impulse. The
    // m_gamma term uses the total so far, so m_impulse must accumulate while only the increment is
    // applied.
    const float impulse = -m_mass * (Cdot + m_bias + m_gamma * m_impulse);
    m_impulse += impulse;
    b2ApplyVelocityImpulse(b1, b2, r1, r2, impulse * m_u);
}

bool b2DistanceJoint::SolvePositionConstraints() {
    // A spring is meant to stretch, and its length error already acts through m_bias.
    if (m_broken || m_stiffness > 0.0f) {
        return true;
    }
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    const b2Vec2 r1 = SolverAnchor1();
    const b2Vec2 r2 = SolverAnchor2();
    b2Vec2 d = b2.m_position + r2 - b1.m_position - r1;
    const float length = d.Normalize();
    // The clamp limits how far one pass may move the bodies; a larger error is worked off over
    // several passes.
    const float C = b2Clamp(length - m_length, -b2_maxLinearCorrection, b2_maxLinearCorrection);
    const float impulse = -m_mass * C;
    m_u = d;
    b2ApplyPositionImpulse(b1, b2, r1, r2, impulse * m_u);
    return b2Abs(C) < b2_linearSlop;
}

// Reverses the transform in Initialize, so a newly built joint returns its world anchor point.
b2Vec2 b2DistanceJoint::GetAnchor1() const {
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2Vec2 b2DistanceJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}
