/*
 * Ties the motion of two existing joints together by a fixed ratio. The constructor takes the
 * moved body of each joint as its own pair and records the coordinate sum to preserve.
 * PrepareVelocitySolver then builds the Jacobian and effective mass, and both solving passes push
 * their error through Apply. The coupled joints are read again on each position pass, so they must
 * outlive the gear.
 */
#include "physics/joints/gear_joint.h"

#include "physics/dynamics/body.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"

namespace {

// The ground, moved body and anchors of one coupled joint.
struct CoupledJoint {
    // Exactly one of these two pointers is set, and later code tells the joint kind by which one
    // is null.
    b2RevoluteJoint* revolute = nullptr;
    b2PrismaticJoint* prismatic = nullptr;
    b2Body* ground = nullptr;
    b2Body* body = nullptr;
    b2Vec2 groundAnchor;
    b2Vec2 localAnchor;
};

CoupledJoint Couple(b2Joint* joint) {
    CoupledJoint coupled;
    coupled.ground = joint->m_body1;
    coupled.body = joint->m_body2;
    if (joint->m_type == e_revoluteJoint) {
        coupled.revolute = static_cast<b2RevoluteJoint*>(joint);
        coupled.groundAnchor = coupled.revolute->m_localAnchor1;
        coupled.localAnchor = coupled.revolute->m_localAnchor2;
    } else {
        // Whatever is not revolute is cast to prismatic unchecked, so the caller must pass only
        // these two kinds.
        coupled.prismatic = static_cast<b2PrismaticJoint*>(joint);
        coupled.groundAnchor = coupled.prismatic->m_localAnchor1;
        coupled.localAnchor = coupled.prismatic->m_localAnchor2;
    }
    return coupled;
}

float Coordinate(const b2RevoluteJoint* revolute, const b2PrismaticJoint* prismatic) {
    return revolute != nullptr ? revolute->GetJointAngle() : prismatic->GetJointTranslation();
}

}  // namespace

b2GearJoint::b2GearJoint(const b2GearJointDef* def) : b2Joint(def), m_ratio(def->ratio) {
    const CoupledJoint side1 = Couple(def->joint1);
    const CoupledJoint side2 = Couple(def->joint2);
    m_revolute1 = side1.revolute;
    m_prismatic1 = side1.prismatic;
    m_revolute2 = side2.revolute;
    m_prismatic2 = side2.prismatic;
    m_ground1 = side1.ground;
    m_ground2 = side2.ground;
    // Replaces the bodies the base class took from the definition. The world links the joint to
    // these, so the gear draws both moved bodies into one island.
    m_body1 = side1.body;
    m_body2 = side2.body;
    m_groundAnchor1 = side1.groundAnchor;
    m_groundAnchor2 = side2.groundAnchor;
    m_localAnchor1 = side1.localAnchor;
    m_localAnchor2 = side2.localAnchor;
    // Must come last, as it reads the joint pointers set above. With coordinates 0.5 and 0.25 and
    // ratio 2 the constant is 1.0; if the first moves to 0.7, the second must go to 0.15.
    m_constant = Coordinate1() + m_ratio * Coordinate2();
}

float b2GearJoint::Coordinate1() const {
    return Coordinate(m_revolute1, m_prismatic1);
}

float b2GearJoint::Coordinate2() const {
    return Coordinate(m_revolute2, m_prismatic2);
}

float b2GearJoint::PrepareSide(const b2Body& body, const b2RevoluteJoint* revolute,
                               const b2PrismaticJoint* prismatic, const b2Body& ground,
                               const b2Vec2& localAnchor, float scale, b2Vec2* linear, float* angular) const {
    // An angle depends on rotation alone, so the linear term is not written and relies on the
    // caller having zeroed it. The signs are negative because the error is the constant minus the
    // coordinates.
    if (revolute != nullptr) {
        *angular = -scale;
        return scale * scale * body.m_invI;
    }
    // The slide axis is fixed in the ground body, so it turns with the ground's rotation and not
    // with the moved body's.
    const b2Vec2 ug = b2Mul(ground.m_R, prismatic->m_localXAxis1);
    const b2Vec2 r = b2Mul(body.m_R, localAnchor);
    const float crug = b2Cross(r, ug);
    *linear = -scale * ug;
    *angular = -scale * crug;
    return scale * scale * (body.m_invMass + body.m_invI * crug * crug);
}

void b2GearJoint::PrepareVelocitySolver(const b2TimeStep&) {
    m_J.SetZero();
    float K = PrepareSide(*m_body1, m_revolute1, m_prismatic1, *m_ground1, m_localAnchor1, 1.0f, &m_J.linear1,
                          &m_J.angular1);
    K += PrepareSide(*m_body2, m_revolute2, m_prismatic2, *m_ground2, m_localAnchor2, m_ratio, &m_J.linear2,
                     &m_J.angular2);
    // With two revolute sides, inverse inertias of 0.5 and ratio 2, K is 0.5 + 2 = 2.5 and m_mass
    // 0.4.
    m_mass = 1.0f / K;
}

void b2GearJoint::Apply(float impulse, bool positions) {
    b2Body& b1 = *m_body1;
    b2Body& b2 = *m_body2;
    // The same arithmetic serves both passes; the references choose whether it changes velocities
    // or positions.
    b2Vec2& x1 = positions ? b1.m_position : b1.m_linearVelocity;
    float& a1 = positions ? b1.m_rotation : b1.m_angularVelocity;
    b2Vec2& x2 = positions ? b2.m_position : b2.m_linearVelocity;
    float& a2 = positions ? b2.m_rotation : b2.m_angularVelocity;
    x1 += (b1.m_invMass * impulse) * m_J.linear1;
    a1 += b1.m_invI * impulse * m_J.angular1;
    x2 += (b2.m_invMass * impulse) * m_J.linear2;
    a2 += b2.m_invI * impulse * m_J.angular2;
    if (positions) {
        // The rotation matrix is stored apart from the angle, so it must be rebuilt before
        // anything else reads it.
        b1.m_R.Set(b1.m_rotation);
        b2.m_R.Set(b2.m_rotation);
    }
}

void b2GearJoint::SolveVelocityConstraints(const b2TimeStep&) {
    const float Cdot = m_J.Compute(m_body1->m_linearVelocity, m_body1->m_angularVelocity,
                                   m_body2->m_linearVelocity, m_body2->m_angularVelocity);
    // Continuing the numbers above, spins of 1 and 0 give Cdot -1 and impulse 0.4. The spins
    // become 0.8 and -0.4, and 0.8 + 2 x -0.4 is 0.
    const float impulse = -m_mass * Cdot;
    m_impulse += impulse;
    Apply(impulse, false);
}

bool b2GearJoint::SolvePositionConstraints() {
    const float C = m_constant - (Coordinate1() + m_ratio * Coordinate2());
    // Reuses the Jacobian and mass from the start of the step, and leaves m_impulse alone because
    // this moves positions only. The result is true whatever error remains.
    Apply(-m_mass * C, true);
    return true;
}

b2Vec2 b2GearJoint::GetAnchor1() const {
    return m_body1->m_position + b2Mul(m_body1->m_R, m_localAnchor1);
}

b2Vec2 b2GearJoint::GetAnchor2() const {
    return m_body2->m_position + b2Mul(m_body2->m_R, m_localAnchor2);
}
