/*
 * Keeps a circle's world centre and its broad-phase box in step with the body. The centre is
 * stored relative to the centre of mass, so each pose is the body position plus the rotated
 * offset.
 */
#include "physics/shapes/circle_shape.h"

#include "physics/collision/broad_phase.h"
#include "physics/dynamics/body.h"

b2CircleShape::b2CircleShape(const b2CircleDef& def, b2Body* body, const b2Vec2& newOrigin)
    : b2Shape(def, body, e_circleShape),
      m_localPosition(def.localPosition - newOrigin),
      m_radius(def.radius) {
    m_R = body->m_R;
    m_position = body->m_position + b2Mul(body->m_R, m_localPosition);
    // An offset of (3, 4) with radius 2 gives 5 + 2 = 7.
    m_maxRadius = m_localPosition.Length() + m_radius;
    CreateProxy(Bounds());
}

b2AABB b2CircleShape::Bounds() const {
    const b2Vec2 r{m_radius, m_radius};
    return {m_position - r, m_position + r};
}

bool b2CircleShape::TestPoint(const b2Vec2& p) const {
    const b2Vec2 d = p - m_position;
    return b2Dot(d, d) <= m_radius * m_radius;
}

void b2CircleShape::ResetProxy(b2BroadPhase* broadPhase) {
    if (m_proxyId == b2_nullProxy) {
        return;
    }
    broadPhase->DestroyProxy(m_proxyId);
    m_proxyId = b2_nullProxy;
    CreateProxy(Bounds());
}

void b2CircleShape::Synchronize(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2,
                                const b2Mat22& R2) {
    m_R = R2;
    // The pose is updated even for a shape without a proxy, which then skips the broad phase.
    m_position = position2 + b2Mul(R2, m_localPosition);
    if (m_proxyId == b2_nullProxy) {
        return;
    }
    const b2Vec2 p1 = position1 + b2Mul(R1, m_localPosition);
    const b2Vec2 r{m_radius, m_radius};
    // Moving from (0, 0) to (3, 1) with radius 1 gives the box (-1, -1) to (4, 2).
    const b2AABB aabb{b2Min(p1, m_position) - r, b2Max(p1, m_position) + r};
    b2BroadPhase* broadPhase = BroadPhase();
    if (broadPhase->InRange(aabb)) {
        broadPhase->MoveProxy(m_proxyId, aabb);
    } else {
        m_body->Freeze();
    }
}
