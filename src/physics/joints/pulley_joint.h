// Two bodies hung from two fixed ground points by one rope: length1 + ratio x length2 stays
// constant, and each side has a maximum length.
#pragma once

#include "physics/joints/joint.h"

struct b2PulleyJointDef : b2JointDef {
    b2PulleyJointDef() { type = e_pulleyJoint; }

    b2Vec2 groundPoint1;  // world
    b2Vec2 groundPoint2;
    b2Vec2 anchorPoint1;
    b2Vec2 anchorPoint2;
    float maxLength1 = 0.0f;
    float maxLength2 = 0.0f;
    float ratio = 1.0f;
};

struct b2PulleyJoint : b2Joint {
    explicit b2PulleyJoint(const b2PulleyJointDef* def);

    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float) const override { return {}; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override;

    b2Body* m_ground;        // the world's ground body
    b2Vec2 m_groundAnchor1;  // from the ground body's position
    b2Vec2 m_groundAnchor2;
    b2Vec2 m_localAnchor1;
    b2Vec2 m_localAnchor2;
    b2Vec2 m_u1;
    b2Vec2 m_u2;
    float m_constant;
    float m_ratio;
    float m_maxLength1;
    float m_maxLength2;
    float m_pulleyMass = 0.0f;
    float m_limitMass1 = 0.0f;
    float m_limitMass2 = 0.0f;
    float m_pulleyImpulse = 0.0f;
    float m_limitImpulse1 = 0.0f;
    float m_limitImpulse2 = 0.0f;
    float m_limitPositionImpulse1 = 0.0f;
    float m_limitPositionImpulse2 = 0.0f;
    b2LimitState m_limitState1 = e_inactiveLimit;
    b2LimitState m_limitState2 = e_inactiveLimit;

private:
    // One rope side: the body, its local anchor and ground anchor.
    struct Side {
        b2Body& body;
        b2Vec2 r;  // anchor from the centre of mass, in the world frame
        b2Vec2 u;  // unit, from the ground point to the anchor (0 when too short)
        float length;
    };
    Side MakeSide(b2Body& body, const b2Vec2& localAnchor, const b2Vec2& groundAnchor) const;
    static float SideInvMass(const Side& side);
    static b2Vec2 AnchorVelocity(const Side& side);
    static void ApplyVelocity(Side& side, const b2Vec2& P);
    static void ApplyPosition(Side& side, const b2Vec2& P);
    float SolveLimitPosition(const b2Vec2& localAnchor, const b2Vec2& groundAnchor, b2Body& body,
                             float maxLength, float limitMass, float& positionImpulse);
};
