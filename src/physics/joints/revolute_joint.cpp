/*
 * Pins one point of two bodies together and can also limit or drive their relative angle.
 * PrepareVelocitySolver computes the point and angular masses, settles the limit state and applies
 * the impulses kept from the last step. The velocity iterations solve the point first, then the
 * motor, then the limit, adding to the stored impulses as they go. The position iterations build a
 * fresh point matrix from the current poses, but take the angular mass and limit state from the
 * preparation, which must therefore run first.
 */
#include "physics/joints/revolute_joint.h"

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"

namespace {

// What one body's rotation adds to the matrix. For inverse inertia 0.5 and r = (2, 1) the diagonal
// is 0.5 and 2 and the other two entries are -1, so an impulse in x also moves the anchor in y.
b2Mat22 AnchorInertia(float invI, const b2Vec2& r) {
    return {{invI * r.y * r.y, -invI * r.x * r.y}, {-invI * r.x * r.y, invI * r.x * r.x}};
}

// The point-to-point effective mass matrix K of two bodies at the anchors r1 and r2.
b2Mat22 PointMassMatrix(const b2Body& body1, const b2Body& body2, const b2Vec2& r1, const b2Vec2& r2) {
    const float invMass = body1.m_invMass + body2.m_invMass;
    const b2Mat22 K1{{invMass, 0.0f}, {0.0f, invMass}};
    return K1 + AnchorInertia(body1.m_invI, r1) + AnchorInertia(body2.m_invI, r2);
}

}  // namespace

// One world point gives both local anchors, so they coincide at creation. The angle between the
// bodies at that moment becomes the zero from which the limits are measured.
b2RevoluteJoint::b2RevoluteJoint(const b2RevoluteJointDef* def)
    : b2Joint(def),
      m_localAnchor1(b2MulT(m_body1->m_R, def->anchorPoint - m_body1->m_position)),
      m_localAnchor2(b2MulT(m_body2->m_R, def->anchorPoint - m_body2->m_position)),
      m_intialAngle(m_body2->m_rotation - m_body1->m_rotation),
      m_lowerAngle(def->lowerAngle),
      m_upperAngle(def->upperAngle),
      m_maxMotorTorque(def->motorTorque),
      m_motorSpeed(def->motorSpeed),
      m_enableLimit(def->enableLimit),
      m_enableMotor(def->enableMotor) {}

b2Mat22 b2RevoluteJoint::PointMass(const b2Vec2& r1, const b2Vec2& r2) const {
    return PointMassMatrix(*m_body1, *m_body2, r1, r2);
}

void b2RevoluteJoint::PrepareVelocitySolver(const b2TimeStep& step) {
    b2Body* b1 = m_body1;
    b2Body* b2 = m_body2;
    const b2Vec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    // Inverted once here and reused in each velocity iteration, which changes velocities but not
    // the rotations it depends on.
    m_ptpMass = PointMass(r1, r2).Invert();
    // Needs at least one body with a nonzero inverse inertia, as the sum is the divisor.
    m_motorMass = 1.0f / (b1->m_invI + b2->m_invI);
    if (!m_enableMotor) {
        m_motorImpulse = 0.0f;
    }
    if (m_enableLimit) {
        // Done before the warm start, so that an impulse belonging to a limit the joint has left
        // is not applied again.
        m_limitState = b2UpdateLimitState(b2->m_rotation - b1->m_rotation - m_intialAngle, m_lowerAngle,
                                          m_upperAngle, b2_angularSlop, m_limitState, m_limitImpulse);
    } else {
        m_limitImpulse = 0.0f;
    }
    // Switching warm starting off wipes the stored impulses, while a step that merely does not
    // warm start keeps them for later.
    if (!s_enableWarmStarting) {
        m_ptpImpulse.SetZero();
        m_motorImpulse = 0.0f;
        m_limitImpulse = 0.0f;
    } else if (step.WarmStarts()) {
        b2ApplyVelocityImpulse(*b1, *b2, r1, r2, m_ptpImpulse);
        ApplyAngularImpulse(m_motorImpulse + m_limitImpulse);
    }
    m_limitPositionImpulse = 0.0f;
}

// Gives the bodies equal and opposite impulses, so the pair's total angular momentum is unchanged.
// A positive impulse increases the angle of body 2 relative to body 1.
void b2RevoluteJoint::ApplyAngularImpulse(float impulse) {
    m_body1->m_angularVelocity -= m_body1->m_invI * impulse;
    m_body2->m_angularVelocity += m_body2->m_invI * impulse;
}

void b2RevoluteJoint::SolveVelocityConstraints(const b2TimeStep& step) {
    b2Body* b1 = m_body1;
    b2Body* b2 = m_body2;
    const b2Vec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    const b2Vec2 ptpCdot = b2->m_linearVelocity + b2Cross(b2->m_angularVelocity, r2) - b1->m_linearVelocity -
                           b2Cross(b1->m_angularVelocity, r1);
    // The impulse that brings the relative anchor velocity to zero at once. It is not clamped, as
    // the pin may push in any direction.
    const b2Vec2 ptpImpulse = -b2Mul(m_ptpMass, ptpCdot);
    m_ptpImpulse += ptpImpulse;
    b2ApplyVelocityImpulse(*b1, *b2, r1, r2, ptpImpulse);

    if (m_enableMotor && m_limitState != e_equalLimits) {
        const float motorCdot = b2->m_angularVelocity - b1->m_angularVelocity - m_motorSpeed;
        const float old = m_motorImpulse;
        const float maxImpulse = step.dt * m_maxMotorTorque;
        // Limits the motor's total for the step, not each change. With torque 600 and a 1/60 step
        // the cap is 10, so an old total of -9 and a wanted change of -4 end at -10, and -1 is
        // applied.
        m_motorImpulse = b2Clamp(old - m_motorMass * motorCdot, -maxImpulse, maxImpulse);
        ApplyAngularImpulse(m_motorImpulse - old);
    }
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        // Reads the velocities after the motor has acted, so the limit can undo a push past it
        // within the same iteration.
        const float limitCdot = b2->m_angularVelocity - b1->m_angularVelocity;
        ApplyAngularImpulse(b2AccumulateLimitImpulse(m_limitImpulse, -m_motorMass * limitCdot, m_limitState));
    }
}

// The angular correction of the limit, applied to both angles; the error is how far the
// angle is past the limit.
float b2RevoluteJoint::SolveLimitPosition(float angle, float* angularError) {
    float impulse = 0.0f;
    if (m_limitState == e_equalLimits) {
        const float C = b2Clamp(angle, -b2_maxAngularCorrection, b2_maxAngularCorrection);
        impulse = -m_motorMass * C;
        *angularError = b2Abs(C);
    } else if (m_limitState == e_atLowerLimit) {
        float C = angle - m_lowerAngle;
        *angularError = b2Max(0.0f, -C);
        C = b2Clamp(C + b2_angularSlop, -b2_maxAngularCorrection, 0.0f);
        impulse = b2AccumulateLimitImpulse(m_limitPositionImpulse, -m_motorMass * C, e_atLowerLimit);
    } else if (m_limitState == e_atUpperLimit) {
        float C = angle - m_upperAngle;
        *angularError = b2Max(0.0f, C);
        // Leaves one slop past the limit, so the next step still finds it reached. With an upper
        // limit of 1, an angle of 1.05 and a slop of 0.03, C is 0.02 and the first pass turns the
        // pair back to 1.03, if the correction cap allows it.
        C = b2Clamp(C - b2_angularSlop, 0.0f, b2_maxAngularCorrection);
        impulse = b2AccumulateLimitImpulse(m_limitPositionImpulse, -m_motorMass * C, e_atUpperLimit);
    }
    return impulse;
}

bool b2RevoluteJoint::SolvePositionConstraints() {
    b2Body* b1 = m_body1;
    b2Body* b2 = m_body2;
    const b2Vec2 r1 = b2Mul(b1->m_R, m_localAnchor1);
    const b2Vec2 r2 = b2Mul(b2->m_R, m_localAnchor2);
    const b2Vec2 ptpC = b2->m_position + r2 - b1->m_position - r1;
    const float positionError = ptpC.Length();
    // Unlike in the velocity stage, the matrix is rebuilt on each pass, because position
    // corrections turn the bodies and so change r1 and r2.
    const b2Vec2 impulse = PointMass(r1, r2).Solve(-ptpC);
    b2ApplyPositionImpulse(*b1, *b2, r1, r2, impulse);

    float angularError = 0.0f;
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        // Read after the point correction, so that any turn it made is counted.
        const float angle = b2->m_rotation - b1->m_rotation - m_intialAngle;
        const float limitImpulse = SolveLimitPosition(angle, &angularError);
        b1->m_rotation -= b1->m_invI * limitImpulse;
        b1->m_R.Set(b1->m_rotation);
        b2->m_rotation += b2->m_invI * limitImpulse;
        b2->m_R.Set(b2->m_rotation);
    }
    // Both errors date from before this pass's corrections, so true means the poses were already
    // within tolerance when measured.
    return positionError <= b2_linearSlop && angularError <= b2_angularSlop;
}

b2Vec2 b2RevoluteJoint::GetAnchor1() const {
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2Vec2 b2RevoluteJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

// Impulse over step time gives the force: an impulse of 6 at inv_dt 60 is 360.
b2Vec2 b2RevoluteJoint::GetReactionForce(float inv_dt) const {
    return inv_dt * m_ptpImpulse;
}

// Counts the limit alone; the motor's torque is not part of the result.
float b2RevoluteJoint::GetReactionTorque(float inv_dt) const {
    return inv_dt * m_limitImpulse;
}

float b2RevoluteJoint::GetJointAngle() const {
    return m_body2->m_rotation - m_body1->m_rotation;
}
