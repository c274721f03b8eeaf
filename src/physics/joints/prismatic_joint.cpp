/*
 * Solves a slider in two stages. PrepareVelocitySolver turns the local anchors and axes into world
 * Jacobians and effective masses, settles the limit state and applies the impulses kept from the
 * last step. The velocity iterations then cancel sideways motion, relative spin, motor error and
 * motion past a limit, in that order. The position iterations reuse the same Jacobians and masses,
 * but measure the remaining error afresh and move the bodies directly. Motor and limit act along
 * the same axis and so share one Jacobian and one mass.
 */
#include "physics/joints/prismatic_joint.h"

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"

// Anchor, axes and initial angle are taken from the poses the bodies have now, so place the bodies
// before making the joint. The local Y axis is the X axis turned a quarter turn: (1, 0) gives (0,
// 1).
b2PrismaticJoint::b2PrismaticJoint(const b2PrismaticJointDef* def)
    : b2Joint(def),
      m_localAnchor1(b2MulT(m_body1->m_R, def->anchorPoint - m_body1->m_position)),
      m_localAnchor2(b2MulT(m_body2->m_R, def->anchorPoint - m_body2->m_position)),
      m_localXAxis1(b2MulT(m_body1->m_R, def->axis)),
      m_localYAxis1(b2Cross(1.0f, m_localXAxis1)),
      m_initialAngle(m_body2->m_rotation - m_body1->m_rotation),
      m_lowerTranslation(def->lowerTranslation),
      m_upperTranslation(def->upperTranslation),
      m_maxMotorForce(def->motorForce),
      m_motorSpeed(def->motorSpeed),
      m_enableLimit(def->enableLimit),
      m_enableMotor(def->enableMotor) {}

b2Vec2 b2PrismaticJoint::Separation(const b2Vec2& r1, const b2Vec2& r2) const {
    return m_body2->m_position + r2 - m_body1->m_position - r1;
}

// Leaves out the length of the linear parts, which holds only while the axis is a unit vector.
// With inverse mass 1 and inverse inertia 0.5 on both bodies and angular parts -2 and 1, the sum
// is 1 + 2 + 1 + 0.5 = 4.5 and the mass about 0.22.
float b2PrismaticJoint::JacobianMass(const b2Jacobian& J) const {
    const b2Body& b1 = *m_body1;
    const b2Body& b2 = *m_body2;
    return 1.0f / (b1.m_invMass + b1.m_invI * J.angular1 * J.angular1 + b2.m_invMass +
                   b2.m_invI * J.angular2 * J.angular2);
}

float b2PrismaticJoint::JacobianVelocity(const b2Jacobian& J) const {
    return J.Compute(m_body1->m_linearVelocity, m_body1->m_angularVelocity, m_body2->m_linearVelocity,
                     m_body2->m_angularVelocity);
}

void b2PrismaticJoint::ApplyVelocity(const b2Jacobian& J, float impulse) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    b1.m_linearVelocity += (b1.m_invMass * impulse) * J.linear1;
    b1.m_angularVelocity += b1.m_invI * impulse * J.angular1;
    b2.m_linearVelocity += (b2.m_invMass * impulse) * J.linear2;
    b2.m_angularVelocity += b2.m_invI * impulse * J.angular2;
}

// Moves the poses themselves and leaves velocities alone. Each m_R has to be set again after its
// angle changes, because the anchors and axes are rotated with it.
void b2PrismaticJoint::ApplyPosition(const b2Jacobian& J, float impulse) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    b1.m_position += (b1.m_invMass * impulse) * J.linear1;
    b1.m_rotation += b1.m_invI * impulse * J.angular1;
    b1.m_R.Set(b1.m_rotation);
    b2.m_position += (b2.m_invMass * impulse) * J.linear2;
    b2.m_rotation += b2.m_invI * impulse * J.angular2;
    b2.m_R.Set(b2.m_rotation);
}

void b2PrismaticJoint::PrepareVelocitySolver(const b2TimeStep& step) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    const b2Vec2 r1 = b2Mul(b1.m_R, m_localAnchor1);
    const b2Vec2 r2 = b2Mul(b2.m_R, m_localAnchor2);
    const b2Vec2 ax1 = b2Mul(b1.m_R, m_localXAxis1);
    const b2Vec2 ay1 = b2Mul(b1.m_R, m_localYAxis1);
    const b2Vec2 d = Separation(r1, r2);

    // The line turns with body 1, so body 1's arm reaches along d to body 2's anchor instead of
    // stopping at its own.
    m_linearJacobian.Set(-ay1, -b2Cross(d + r1, ay1), ay1, b2Cross(r2, ay1));
    m_linearMass = JacobianMass(m_linearJacobian);
    m_angularMass = 1.0f / (b1.m_invI + b2.m_invI);
    if (m_enableLimit || m_enableMotor) {
        m_motorJacobian.Set(-ax1, -b2Cross(r1, ax1), ax1, b2Cross(r2, ax1));
        m_motorMass = JacobianMass(m_motorJacobian);
        if (m_enableLimit) {
            // Has to run before the warm start below, so that an impulse from a limit the joint
            // has left is cleared and not applied again.
            m_limitState = b2UpdateLimitState(b2Dot(ax1, d), m_lowerTranslation, m_upperTranslation,
                                              b2_linearSlop, m_limitState, m_limitImpulse);
        }
    }
    // A motor or limit that is switched off must not go on pushing through the warm start.
    if (!m_enableMotor) {
        m_motorImpulse = 0.0f;
    }
    if (!m_enableLimit) {
        m_limitImpulse = 0.0f;
    }
    if (!s_enableWarmStarting) {
        m_linearImpulse = 0.0f;
        m_angularImpulse = 0.0f;
        m_motorImpulse = 0.0f;
        m_limitImpulse = 0.0f;
    } else if (step.WarmStarts()) {
        const float axial = m_motorImpulse + m_limitImpulse;
        const b2Jacobian& J = m_linearJacobian;
        const b2Jacobian& M = m_motorJacobian;
        b1.m_linearVelocity += b1.m_invMass * (m_linearImpulse * J.linear1 + axial * M.linear1);
        b1.m_angularVelocity +=
            b1.m_invI * (m_linearImpulse * J.angular1 - m_angularImpulse + axial * M.angular1);
        b2.m_linearVelocity += b2.m_invMass * (m_linearImpulse * J.linear2 + axial * M.linear2);
        b2.m_angularVelocity +=
            b2.m_invI * (m_linearImpulse * J.angular2 + m_angularImpulse + axial * M.angular2);
    }
    // Adds up over the position iterations of one step only, so each step begins from zero.
    m_limitPositionImpulse = 0.0f;
}

void b2PrismaticJoint::SolveVelocityConstraints(const b2TimeStep& step) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    // Unclamped, since the sideways constraint may push either way; the same goes for the angular
    // one below.
    const float linearImpulse = -m_linearMass * JacobianVelocity(m_linearJacobian);
    m_linearImpulse += linearImpulse;
    ApplyVelocity(m_linearJacobian, linearImpulse);

    const float angularImpulse = -m_angularMass * (b2.m_angularVelocity - b1.m_angularVelocity);
    m_angularImpulse += angularImpulse;
    b1.m_angularVelocity -= b1.m_invI * angularImpulse;
    b2.m_angularVelocity += b2.m_invI * angularImpulse;

    // At equal limits the axis is locked, so the motor is left out and does not fight the limit.
    if (m_enableMotor && m_limitState != e_equalLimits) {
        const float motorCdot = JacobianVelocity(m_motorJacobian) - m_motorSpeed;
        const float old = m_motorImpulse;
        const float maxImpulse = step.dt * m_maxMotorForce;
        // The total is held within the force the motor may use in this step. With a cap of 10, an
        // old total of 8 and a wanted change of 5, the total becomes 10 and only 2 is applied.
        m_motorImpulse = b2Clamp(old - m_motorMass * motorCdot, -maxImpulse, maxImpulse);
        ApplyVelocity(m_motorJacobian, m_motorImpulse - old);
    }
    // Comes after the motor and reads the velocities again, so the limit can cancel whatever the
    // motor has just added against it.
    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        const float limitImpulse = -m_motorMass * JacobianVelocity(m_motorJacobian);
        ApplyVelocity(m_motorJacobian, b2AccumulateLimitImpulse(m_limitImpulse, limitImpulse, m_limitState));
    }
}

float b2PrismaticJoint::SolveLimitPosition(float translation, float* linearError, float angularError) {
    if (m_limitState == e_equalLimits) {
        const float C = b2Clamp(translation, -b2_maxLinearCorrection, b2_maxLinearCorrection);
        *linearError = b2Max(*linearError, angularError);
        return -m_motorMass * C;
    }
    if (m_limitState == e_atLowerLimit) {
        float C = translation - m_lowerTranslation;
        *linearError = b2Max(*linearError, -C);
        // Leaves one slop of overlap, so the next step still finds the limit reached and keeps its
        // impulse. With a slop of 0.005, a translation 0.02 below the limit gives C = -0.015, if
        // the correction cap allows it.
        C = b2Clamp(C + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
        return b2AccumulateLimitImpulse(m_limitPositionImpulse, -m_motorMass * C, e_atLowerLimit);
    }
    float C = translation - m_upperTranslation;
    *linearError = b2Max(*linearError, C);
    C = b2Clamp(C - b2_linearSlop, 0.0f, b2_maxLinearCorrection);
    return b2AccumulateLimitImpulse(m_limitPositionImpulse, -m_motorMass * C, e_atUpperLimit);
}

bool b2PrismaticJoint::SolvePositionConstraints() {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    b2Vec2 r1 = b2Mul(b1.m_R, m_localAnchor1);
    b2Vec2 r2 = b2Mul(b2.m_R, m_localAnchor2);
    const b2Vec2 ay1 = b2Mul(b1.m_R, m_localYAxis1);
    float linearC = b2Dot(ay1, Separation(r1, r2));
    linearC = b2Clamp(linearC, -b2_maxLinearCorrection, b2_maxLinearCorrection);
    // Taken before the correction, so a pass that repairs a large error can still return false and
    // the next one confirms the result.
    float linearError = b2Abs(linearC);
    ApplyPosition(m_linearJacobian, -m_linearMass * linearC);

    float angularC = b2.m_rotation - b1.m_rotation - m_initialAngle;
    angularC = b2Clamp(angularC, -b2_maxAngularCorrection, b2_maxAngularCorrection);
    const float angularError = b2Abs(angularC);
    const float angularImpulse = -m_angularMass * angularC;
    b1.m_rotation -= b1.m_invI * angularImpulse;
    b1.m_R.Set(b1.m_rotation);
    b2.m_rotation += b2.m_invI * angularImpulse;
    b2.m_R.Set(b2.m_rotation);

    if (m_enableLimit && m_limitState != e_inactiveLimit) {
        // The two corrections above have moved and turned the bodies, so the anchors and the axis
        // are worked out again before the translation is measured.
        r1 = b2Mul(b1.m_R, m_localAnchor1);
        r2 = b2Mul(b2.m_R, m_localAnchor2);
        const b2Vec2 ax1 = b2Mul(b1.m_R, m_localXAxis1);
        const float translation = b2Dot(ax1, Separation(r1, r2));
        ApplyPosition(m_motorJacobian, SolveLimitPosition(translation, &linearError, angularError));
    }
    return linearError <= b2_linearSlop && angularError <= b2_angularSlop;
}

b2Vec2 b2PrismaticJoint::GetAnchor1() const {
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2Vec2 b2PrismaticJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}

// Dividing an impulse by the step time gives a force: a linear impulse of 2 at inv_dt 60 is 120
// along the Y axis. Only the limit contributes along the X axis; the motor is left out.
b2Vec2 b2PrismaticJoint::GetReactionForce(float inv_dt) const {
    const b2Vec2 ax1 = b2Mul(m_body1->m_R, m_localXAxis1);
    const b2Vec2 ay1 = b2Mul(m_body1->m_R, m_localYAxis1);
    return inv_dt * (m_limitImpulse * ax1 + m_linearImpulse * ay1);
}

float b2PrismaticJoint::GetReactionTorque(float inv_dt) const {
    return inv_dt * m_angularImpulse;
}

// Uses the current poses, not solver state, so it can be read between steps. It starts at 0, since
// both anchors begin at the same world point.
float b2PrismaticJoint::GetJointTranslation() const {
    const b2Vec2 r1 = b2Mul(m_body1->m_R, m_localAnchor1);
    const b2Vec2 r2 = b2Mul(m_body2->m_R, m_localAnchor2);
    return b2Dot(Separation(r1, r2), b2Mul(m_body1->m_R, m_localXAxis1));
}
