// A pin between two bodies with optional angle limits and a motor.
#pragma once

#include "physics/joints/joint.h"

struct b2RevoluteJointDef : b2JointDef {
    b2RevoluteJointDef() { type = e_revoluteJoint; }

    b2Vec2 anchorPoint;  // world
    float lowerAngle = 0.0f;
    float upperAngle = 0.0f;
    float motorTorque = 0.0f;
    float motorSpeed = 0.0f;
    bool enableLimit = false;
    bool enableMotor = false;
};

struct b2RevoluteJoint : b2Joint {
    explicit b2RevoluteJoint(const b2RevoluteJointDef* def);

    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override;

    // Body 2's rotation less body 1's; the initial angle is not taken off.
    float GetJointAngle() const;

    b2Vec2 m_localAnchor1;  // from each body's centre of mass, in its frame
    b2Vec2 m_localAnchor2;
    b2Vec2 m_ptpImpulse;
    float m_motorImpulse = 0.0f;
    float m_limitImpulse = 0.0f;
    float m_limitPositionImpulse = 0.0f;
    b2Mat22 m_ptpMass;
    float m_motorMass = 0.0f;
    float m_intialAngle;
    float m_lowerAngle;
    float m_upperAngle;
    float m_maxMotorTorque;
    float m_motorSpeed;
    bool m_enableLimit;
    bool m_enableMotor;
    b2LimitState m_limitState = e_inactiveLimit;

private:
    b2Mat22 PointMass(const b2Vec2& r1, const b2Vec2& r2) const;
    void ApplyAngularImpulse(float impulse);
    float SolveLimitPosition(float angle, float* angularError);
};
