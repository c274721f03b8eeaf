// A slider: body 2 keeps to a line fixed in body 1, with the relative angle held, optional
// translation limits and a motor.
#pragma once

#include "physics/joints/joint.h"

// The limits and the motor do nothing until their flags are set, whatever their numbers are.
struct b2PrismaticJointDef : b2JointDef {
    b2PrismaticJointDef() { type = e_prismaticJoint; }

    b2Vec2 anchorPoint;       // world
    // Must have unit length: the joint uses it as given, and the effective mass counts on it.
    b2Vec2 axis{1.0f, 0.0f};  // world
    // Measured from the pose at creation, where the translation is 0; lower must not exceed upper.
    float lowerTranslation = 0.0f;
    float upperTranslation = 0.0f;
    float motorForce = 0.0f;
    float motorSpeed = 0.0f;
    bool enableLimit = false;
    bool enableMotor = false;
};

struct b2PrismaticJoint : b2Joint {
    explicit b2PrismaticJoint(const b2PrismaticJointDef* def);

    b2Vec2 GetAnchor1() const override;
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override;
    float GetReactionTorque(float inv_dt) const override;
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override;

    // The anchors' separation along the axis.
    float GetJointTranslation() const;

    b2Vec2 m_localAnchor1;
    b2Vec2 m_localAnchor2;
    b2Vec2 m_localXAxis1;
    b2Vec2 m_localYAxis1;
    float m_initialAngle;
    // Set by PrepareVelocitySolver and read by the velocity and position iterations, so that call
    // has to come first.
    b2Jacobian m_linearJacobian;
    float m_linearMass = 0.0f;
    float m_linearImpulse = 0.0f;
    float m_angularMass = 0.0f;
    float m_angularImpulse = 0.0f;
    // Shared by motor and limit, and refreshed only when at least one of them is enabled.
    b2Jacobian m_motorJacobian;
    float m_motorMass = 0.0f;
    float m_motorImpulse = 0.0f;
    float m_limitImpulse = 0.0f;
    // Totals the position corrections of one step, while the other impulses carry over to the
    // next.
    float m_limitPositionImpulse = 0.0f;
    float m_lowerTranslation;
    float m_upperTranslation;
    float m_maxMotorForce;
    float m_motorSpeed;
    bool m_enableLimit;
    bool m_enableMotor;
    b2LimitState m_limitState = e_inactiveLimit;

private:
    b2Vec2 Separation(const b2Vec2& r1, const b2Vec2& r2) const;
    float JacobianMass(const b2Jacobian& J) const;
    float JacobianVelocity(const b2Jacobian& J) const;
    void ApplyVelocity(const b2Jacobian& J, float impulse);
    void ApplyPosition(const b2Jacobian& J, float impulse);
    // Returns the impulse for the caller to apply, and raises linearError when the limit error is
    // larger.
    float SolveLimitPosition(float translation, float* linearError, float angularError);
};
