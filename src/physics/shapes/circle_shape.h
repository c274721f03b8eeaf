// A circle shape.
#pragma once

#include "physics/shapes/shape.h"

struct b2CircleShape : b2Shape {
    b2CircleShape(const b2CircleDef& def, b2Body* body, const b2Vec2& newOrigin);

    bool TestPoint(const b2Vec2& p) const override;
    void ResetProxy(b2BroadPhase* broadPhase) override;
    void Synchronize(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2,
                     const b2Mat22& R2) override;

    b2Vec2 m_localPosition;  // centre in the body frame, relative to the centre of mass
    float m_radius;

protected:
    b2Vec2 LocalCenter() const override { return m_localPosition; }

private:
    b2AABB Bounds() const;
};
