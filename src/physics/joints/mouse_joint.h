// A soft spring that drags a point of body 2 towards a target; body 1 is normally the ground.
#pragma once

#include "physics/joints/joint.h"

struct b2MouseJointDef : b2JointDef {
    b2MouseJointDef() { type = e_mouseJoint; }

    b2Vec2 target;  // world
    float maxForce = 0.0f;
    float frequencyHz = 5.0f;
    float dampingRatio = 0.7f;
    float timeStep = 1.0f / 60.0f;  // the softness is fixed with this step, not the world's
};

struct b2MouseJoint : b2Joint {
    explicit b2MouseJoint(const b2MouseJointDef* def);

    b2Vec2 GetAnchor1() const override { return m_target; }
    b2Vec2 GetAnchor2() const override;
    b2Vec2 GetReactionForce(float inv_dt) const override { return inv_dt * m_impulse; }
    float GetReactionTorque(float) const override { return 0.0f; }
    void PrepareVelocitySolver(const b2TimeStep& step) override;
    void SolveVelocityConstraints(const b2TimeStep& step) override;
    bool SolvePositionConstraints() override { return true; }

    // Wakes body 2; a target that is not finite is refused.
    void SetTarget(const b2Vec2& target);

    b2Vec2 m_localAnchor;
    b2Vec2 m_target;
    b2Vec2 m_impulse;
    b2Mat22 m_ptpMass;
    b2Vec2 m_C;
    float m_maxForce;
    float m_beta = 0.0f;
    float m_gamma = 0.0f;
};
