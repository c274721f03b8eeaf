// A spring between two anchor points (stiffness and damping, soft by default); a rigid rod when
// its stiffness is 0. It sets its own broken flag when it cannot act on its bodies.
#pragma once

#include "physics/joints/joint.h"

struct b2DistanceJointDef : b2JointDef {
    b2DistanceJointDef() { type = e_distanceJoint; }

    // Local anchors from each body's centre of mass and the length between the world anchors.
    void Initialize(b2Body* body1, b2Body* body2, const b2Vec2& anchor1, const b2Vec2& anchor2);

    b2Vec2 anchorPoint1;  // world; the joint is built from these
    b2Vec2 anchorPoint2;
    b2Vec2 localAnchor1;  // filled by Initialize
    b2Vec2 localAnchor2;
    float length = 1.0f;  // filled by Initialize
    float stiffness = 222220.0f;
    float dampingRatio = 0.0f;
    float springWidth = 0.0f;    // for drawing
    int32_t springSegments = 0;  // for drawing
};

struct b2DistanceJoint : b2Joint {
    explicit b2DistanceJoint(const b2DistanceJointDef* def);

    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override { return (inv_dt * m_impulse) * m_u; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override;

    b2Vec2 m_localAnchor1;  // from each body's centre of mass
    b2Vec2 m_localAnchor2;
    b2Vec2 m_u;  // unit, from anchor 1 to anchor 2
    float m_frequencyHz = 0.0f;
    float m_dampingRatio;
    float m_gamma = 0.0f;
    float m_bias = 0.0f;
    float m_impulse = 0.0f;
    float m_mass = 0.0f;
    float m_length;  // rest length
    float m_stiffness;
    float m_springWidth;
    int32_t m_springSegments;

private:
    // The solver measures its anchors from the body origins.
    b2Vec2 SolverAnchor1() const;
    b2Vec2 SolverAnchor2() const;
    void PrepareSpring(float invMass, float length);
};
