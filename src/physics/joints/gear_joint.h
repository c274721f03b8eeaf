// Couples two revolute or prismatic joints whose first bodies are static: coordinate1 + ratio
// x coordinate2 stays constant, the coordinate being a joint angle or translation.
#pragma once

#include "physics/joints/joint.h"

struct b2PrismaticJoint;
struct b2RevoluteJoint;

struct b2GearJointDef : b2JointDef {
    b2GearJointDef() { type = e_gearJoint; }

    b2Joint* joint1 = nullptr;  // revolute or prismatic, with a static body 1
    b2Joint* joint2 = nullptr;
    float ratio = 1.0f;
};

struct b2GearJoint : b2Joint {
    explicit b2GearJoint(const b2GearJointDef* def);

    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float) const override { return {}; }
    float GetReactionTorque(float) const override { return 0.0f; }
    // Not warm started.
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override;

    b2Body* m_ground1;
    b2Body* m_ground2;
    b2RevoluteJoint* m_revolute1 = nullptr;
    b2PrismaticJoint* m_prismatic1 = nullptr;
    b2RevoluteJoint* m_revolute2 = nullptr;
    b2PrismaticJoint* m_prismatic2 = nullptr;
    b2Vec2 m_groundAnchor1;
    b2Vec2 m_groundAnchor2;
    b2Vec2 m_localAnchor1;
    b2Vec2 m_localAnchor2;
    b2Jacobian m_J;
    float m_constant;
    float m_ratio;
    float m_mass = 0.0f;
    float m_impulse = 0.0f;

private:
    float Coordinate1() const;
    float Coordinate2() const;
    // The Jacobian terms of one side, scaled, and that side's effective inverse mass.
    float PrepareSide(const b2Body& body, const b2RevoluteJoint* revolute, const b2PrismaticJoint* prismatic,
                      const b2Body& ground, const b2Vec2& localAnchor, float scale, b2Vec2* linear,
                      float* angular) const;
    void Apply(float impulse, bool positions);
};
