/*
 * Keeps a weighted sum of two rope lengths constant and stops either side from growing past its
 * maximum. MakeSide measures one side from the current poses; the other helpers read or move the
 * body through that result. PrepareVelocitySolver fixes the rope directions, masses and limit
 * states, which the velocity iterations then reuse. The position iterations measure the sides
 * again but keep the masses and limit states, so they too depend on that first call.
 */
#include "physics/joints/pulley_joint.h"

#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"

namespace {

// A side exactly at its maximum counts as at the limit. The position impulse is reset only there,
// because the position solver reads it in no other state.
void UpdateLimit(float length, float maxLength, b2LimitState& state, float& impulse, float& positionImpulse) {
    if (length < maxLength) {
        state = e_inactiveLimit;
        impulse = 0.0f;
    } else {
        state = e_atUpperLimit;
        positionImpulse = 0.0f;
    }
}

}  // namespace

// ratio must not be zero, as it divides below. The ground body comes from the world of body 1.
b2PulleyJoint::b2PulleyJoint(const b2PulleyJointDef* def)
    : b2Joint(def),
      m_ground(m_body1->m_world->m_groundBody),
      m_groundAnchor1(def->groundPoint1 - m_ground->m_position),
      m_groundAnchor2(def->groundPoint2 - m_ground->m_position),
      m_localAnchor1(b2MulT(m_body1->m_R, def->anchorPoint1 - m_body1->m_position)),
      m_localAnchor2(b2MulT(m_body2->m_R, def->anchorPoint2 - m_body2->m_position)),
      m_ratio(def->ratio) {
    const float length1 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint1 - def->anchorPoint1).Length());
    const float length2 = b2Max(0.5f * b2_minPulleyLength, (def->groundPoint2 - def->anchorPoint2).Length());
    m_constant = length1 + m_ratio * length2;
    // The lower bound keeps a side from starting beyond its maximum, so a maxLength left at 0
    // becomes the present length. The upper bound leaves the other side its minimum. With lengths
    // 3 and 4, ratio 2 and a minimum of 2, m_constant is 11, m_maxLength1 at most 7 and
    // m_maxLength2 at most 4.5.
    m_maxLength1 = b2Clamp(def->maxLength1, length1, m_constant - m_ratio * b2_minPulleyLength);
    m_maxLength2 = b2Clamp(def->maxLength2, length2, (m_constant - b2_minPulleyLength) / m_ratio);
}

b2PulleyJoint::Side b2PulleyJoint::MakeSide(b2Body& body, const b2Vec2& localAnchor,
                                            const b2Vec2& groundAnchor) const {
    const b2Vec2 r = b2Mul(body.m_R, localAnchor);
    b2Vec2 u = body.m_position + r - (m_ground->m_position + groundAnchor);
    const float length = u.Length();
    // Avoids dividing by a length near zero. A zero direction makes the impulses along it zero
    // too, so a side this short is not pulled.
    if (length > b2_linearSlop) {
        u *= 1.0f / length;
    } else {
        u.SetZero();
    }
    return {body, r, u, length};
}

// How easily the anchor moves along the rope: inverse mass 1, inverse inertia 0.5 and a lever arm
// of 2 give 1 + 0.5 x 4 = 3.
float b2PulleyJoint::SideInvMass(const Side& side) {
    const float cru = b2Cross(side.r, side.u);
    return side.body.m_invMass + side.body.m_invI * cru * cru;
}

b2Vec2 b2PulleyJoint::AnchorVelocity(const Side& side) {
    return side.body.m_linearVelocity + b2Cross(side.body.m_angularVelocity, side.r);
}

void b2PulleyJoint::ApplyVelocity(Side& side, const b2Vec2& P) {
    side.body.m_linearVelocity += side.body.m_invMass * P;
    side.body.m_angularVelocity += side.body.m_invI * b2Cross(side.r, P);
}

void b2PulleyJoint::ApplyPosition(Side& side, const b2Vec2& P) {
    side.body.m_position += side.body.m_invMass * P;
    side.body.m_rotation += side.body.m_invI * b2Cross(side.r, P);
    // A later MakeSide rotates the anchor with m_R, so it has to follow the new angle.
    side.body.m_R.Set(side.body.m_rotation);
}

void b2PulleyJoint::PrepareVelocitySolver(const b2TimeStep& step) {
    Side side1 = MakeSide(*m_body1, m_localAnchor1, m_groundAnchor1);
    Side side2 = MakeSide(*m_body2, m_localAnchor2, m_groundAnchor2);
    m_u1 = side1.u;
    m_u2 = side2.u;
    UpdateLimit(side1.length, m_maxLength1, m_limitState1, m_limitImpulse1, m_limitPositionImpulse1);
    UpdateLimit(side2.length, m_maxLength2, m_limitState2, m_limitImpulse2, m_limitPositionImpulse2);
    const float invMass1 = SideInvMass(side1);
    const float invMass2 = SideInvMass(side2);
    m_limitMass1 = 1.0f / invMass1;
    m_limitMass2 = 1.0f / invMass2;
    // The ratio counts twice, once in the velocity and once in the impulse of side 2. Inverse
    // masses of 1 and 1 with ratio 2 give 1 / (1 + 4) = 0.2.
    m_pulleyMass = 1.0f / (invMass1 + m_ratio * m_ratio * invMass2);
    // Warm started whatever the switch, but not by a paused step.
    if (step.dt > 0.0f) {
        // The directions point away from the ground points, so the minus sign turns a positive
        // impulse into a pull.
        ApplyVelocity(side1, (-m_pulleyImpulse - m_limitImpulse1) * m_u1);
        ApplyVelocity(side2, (-m_ratio * m_pulleyImpulse - m_limitImpulse2) * m_u2);
    }
}

void b2PulleyJoint::SolveVelocityConstraints(const b2TimeStep&) {
    // Uses the directions saved by PrepareVelocitySolver. The length is set to 0 because no
    // function called here reads it.
    Side side1{*m_body1, b2Mul(m_body1->m_R, m_localAnchor1), m_u1, 0.0f};
    Side side2{*m_body2, b2Mul(m_body2->m_R, m_localAnchor2), m_u2, 0.0f};
    // The rate at which m_constant - length1 - ratio x length2 changes. If side 1 grows at 2 while
    // side 2 shrinks at 1 with ratio 2, it is -2 + 2 = 0 and no impulse is needed.
    const float Cdot = -b2Dot(m_u1, AnchorVelocity(side1)) - m_ratio * b2Dot(m_u2, AnchorVelocity(side2));
    const float impulse = -m_pulleyMass * Cdot;
    // Not clamped: the rope is held as an equality, so this impulse may push as well as pull.
    m_pulleyImpulse += impulse;
    ApplyVelocity(side1, -impulse * m_u1);
    ApplyVelocity(side2, (-m_ratio * impulse) * m_u2);

    const struct {
        Side& side;
        b2LimitState state;
        float mass;
        // A reference, so the loop updates the joint's own totals and they last into the next
        // iteration and step.
        float& accumulated;
    } limits[2] = {{side1, m_limitState1, m_limitMass1, m_limitImpulse1},
                   {side2, m_limitState2, m_limitMass2, m_limitImpulse2}};
    for (const auto& limit : limits) {
        if (limit.state != e_atUpperLimit) {
            continue;
        }
        const float limitCdot = -b2Dot(limit.side.u, AnchorVelocity(limit.side));
        // The constraint is written as maximum minus length, which must not fall below 0, so its
        // impulse has the sign rule of a lower limit although the state is e_atUpperLimit.
        const float change =
            b2AccumulateLimitImpulse(limit.accumulated, -limit.mass * limitCdot, e_atLowerLimit);
        ApplyVelocity(limit.side, -change * limit.side.u);
    }
}

// One side at its maximum length: pulls it back within it, never pushing. Returns the error.
float b2PulleyJoint::SolveLimitPosition(const b2Vec2& localAnchor, const b2Vec2& groundAnchor, b2Body& body,
                                        float maxLength, float limitMass, float& positionImpulse) {
    // Measured again, since the rope correction before this has already moved the body.
    Side side = MakeSide(body, localAnchor, groundAnchor);
    float C = maxLength - side.length;
    const float error = -C;
    // Leaves one slop uncorrected. With a maximum of 5, a length of 5.1 and a slop of 0.005, C
    // goes from -0.1 to -0.095, if the correction cap allows it.
    C = b2Clamp(C + b2_linearSlop, -b2_maxLinearCorrection, 0.0f);
    const float change = b2AccumulateLimitImpulse(positionImpulse, -limitMass * C, e_atLowerLimit);
    ApplyPosition(side, -change * side.u);
    return error;
}

bool b2PulleyJoint::SolvePositionConstraints() {
    Side side1 = MakeSide(*m_body1, m_localAnchor1, m_groundAnchor1);
    Side side2 = MakeSide(*m_body2, m_localAnchor2, m_groundAnchor2);
    float C = m_constant - side1.length - m_ratio * side2.length;
    // Taken before the clamp, so a rope far out of place reports its full error even though one
    // pass corrects only part of it.
    float linearError = b2Abs(C);
    C = b2Clamp(C, -b2_maxLinearCorrection, b2_maxLinearCorrection);
    const float impulse = -m_pulleyMass * C;
    ApplyPosition(side1, -impulse * side1.u);
    ApplyPosition(side2, (-m_ratio * impulse) * side2.u);

    if (m_limitState1 == e_atUpperLimit) {
        linearError =
            b2Max(linearError, SolveLimitPosition(m_localAnchor1, m_groundAnchor1, *m_body1, m_maxLength1,
                                                  m_limitMass1, m_limitPositionImpulse1));
    }
    if (m_limitState2 == e_atUpperLimit) {
        linearError =
            b2Max(linearError, SolveLimitPosition(m_localAnchor2, m_groundAnchor2, *m_body2, m_maxLength2,
                                                  m_limitMass2, m_limitPositionImpulse2));
    }
    return linearError < b2_linearSlop;
}

b2Vec2 b2PulleyJoint::GetAnchor1() const {
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2Vec2 b2PulleyJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}
