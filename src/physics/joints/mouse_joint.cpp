/*
 * Pulls an anchor on body 2 towards a target point with a damped spring of limited force. The
 * constructor fixes the softness, PrepareVelocitySolver derives the effective mass and position
 * error for the step, and SolveVelocityConstraints uses them in each iteration. The accumulated
 * m_impulse carries over from step to step.
 */
#include "physics/joints/mouse_joint.h"

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"

b2MouseJoint::b2MouseJoint(const b2MouseJointDef* def)
    : b2Joint(def),
      m_localAnchor(b2MulT(m_body2->m_R, def->target - m_body2->m_position)),
      m_target(def->target),
      m_maxForce(def->maxForce) {
    // Mass and frequency must be above zero, or the divisor is 0. With mass 1, 5 Hz, damping 0.7
    // and a 1/60 step, d is about 44 and k about 987, so m_gamma is about 0.017 and m_beta about
    // 0.27.
    const float mass = m_body2->m_mass;
    const float omega = 2.0f * b2_pi * def->frequencyHz;
    const float d = 2.0f * mass * def->dampingRatio * omega;
    const float k = mass * omega * omega;
    m_gamma = 1.0f / (d + def->timeStep * k);
    m_beta = def->timeStep * k / (d + def->timeStep * k);
}

void b2MouseJoint::SetTarget(const b2Vec2& target) {
    if (!target.IsValid()) {
        b2Log("mouse joint: a target that is not finite is refused");
        return;
    }
    m_body2->WakeUp();
    m_target = target;
}

void b2MouseJoint::PrepareVelocitySolver(const b2TimeStep& step) {
    b2Body& b = *m_body2;
    const b2Vec2 r = b2Mul(b.m_R, m_localAnchor);
    const float invMass = b.m_invMass;
    const float invI = b.m_invI;
    const b2Mat22 K{{invMass + invI * r.y * r.y + m_gamma, -invI * r.x * r.y},
                    {-invI * r.x * r.y, invMass + invI * r.x * r.x + m_gamma}};
    m_ptpMass = K.Invert();
    m_C = b.m_position + r - m_target;
    // Takes 2% of the spin off at each call, whatever the step length.
    b.m_angularVelocity *= 0.98f;
    // Always warm started, whatever the switch, but not by a paused step.
    if (step.dt > 0.0f) {
        b.m_linearVelocity += invMass * m_impulse;
        b.m_angularVelocity += invI * b2Cross(r, m_impulse);
    }
}

void b2MouseJoint::SolveVelocityConstraints(const b2TimeStep& step) {
    b2Body& b = *m_body2;
    const b2Vec2 r = b2Mul(b.m_R, m_localAnchor);
    const b2Vec2 Cdot = b.m_linearVelocity + b2Cross(b.m_angularVelocity, r);
    b2Vec2 impulse = -b2Mul(m_ptpMass, Cdot + (m_beta * step.inv_dt) * m_C + m_gamma * m_impulse);
    const b2Vec2 old = m_impulse;
    m_impulse += impulse;
    const float length = m_impulse.Length();
    const float maxImpulse = step.dt * m_maxForce;
    // Scaling the total keeps its direction: a cap of 10 turns (12, 16) into (6, 8).
    if (length > maxImpulse) {
        m_impulse *= maxImpulse / length;
    }
    impulse = m_impulse - old;
    b.m_linearVelocity += b.m_invMass * impulse;
    b.m_angularVelocity += b.m_invI * b2Cross(r, impulse);
}

b2Vec2 b2MouseJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor);
}
