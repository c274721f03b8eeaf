/*
 * Turns box and polygon definitions into one convex form and keeps its world pose and broad-phase
 * box current. Vertices are stored from the centroid with the local rotation already applied, so
 * only the body's rotation is needed at run time. The local box and edge normals are derived from
 * those vertices once, at construction, and the world boxes and point tests rely on them.
 */
#include "physics/shapes/poly_shape.h"

#include "physics/collision/broad_phase.h"
#include "physics/dynamics/body.h"

namespace {

int32_t NextVertex(int32_t i, int32_t count) {
    return i + 1 < count ? i + 1 : 0;
}

}  // namespace

b2PolyShape::b2PolyShape(const b2ShapeDef& def, b2Body* body, const b2Vec2& newOrigin)
    : b2Shape(def, body, e_polyShape) {
    b2Mat22 localR;
    localR.Set(def.localRotation);
    if (def.type == e_boxShape) {
        SetBox(static_cast<const b2BoxDef&>(def), localR);
        m_localCentroid = def.localPosition - newOrigin;
    } else {
        const auto& poly = static_cast<const b2PolyDef&>(def);
        const b2Vec2 centroid = PolyCentroid(poly.vertices, poly.vertexCount);
        SetPolygon(poly, centroid, localR);
        // The centroid is turned with the shape and then measured from the centre of mass:
        // position (2, 0), centroid (1, 0), no rotation and newOrigin (0.5, 0) give (2.5, 0).
        m_localCentroid = def.localPosition + b2Mul(localR, centroid) - newOrigin;
    }
    // Needs the vertices in place, and Bounds below needs the local box this computes.
    ComputeBoundsAndNormals();
    m_R = body->m_R;
    m_position = body->m_position + b2Mul(m_R, m_localCentroid);
    CreateProxy(Bounds(body->m_position, m_R));
}

void b2PolyShape::SetBox(const b2BoxDef& def, const b2Mat22& localR) {
    const float hx = def.extents.x;
    const float hy = def.extents.y;
    // Clamped at 0 so that a box thinner than the margin gets a flat core instead of one turned
    // inside out.
    const float hcx = b2Max(0.0f, hx - 2.0f * b2_linearSlop);
    const float hcy = b2Max(0.0f, hy - 2.0f * b2_linearSlop);
    m_vertexCount = 4;
    const b2Vec2 corners[4] = {{hx, hy}, {-hx, hy}, {-hx, -hy}, {hx, -hy}};
    const b2Vec2 cores[4] = {{hcx, hcy}, {-hcx, hcy}, {-hcx, -hcy}, {hcx, -hcy}};
    for (int32_t i = 0; i < 4; ++i) {
        m_vertices[i] = b2Mul(localR, corners[i]);
        m_coreVertices[i] = b2Mul(localR, cores[i]);
    }
}

void b2PolyShape::SetPolygon(const b2PolyDef& def, const b2Vec2& centroid, const b2Mat22& localR) {
    m_vertexCount = def.vertexCount;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        const b2Vec2 v = b2Mul(localR, def.vertices[i] - centroid);
        b2Vec2 u = v;
        const float length = u.Length();
        // A vertex on the centroid has no direction to be pulled along; skipping the division
        // avoids dividing by zero.
        if (length > FLT_EPSILON) {
            u *= 1.0f / length;
        }
        m_vertices[i] = v;
        m_coreVertices[i] = v - 2.0f * b2_linearSlop * u;
    }
}

void b2PolyShape::ComputeBoundsAndNormals() {
    b2Vec2 minVertex{FLT_MAX, FLT_MAX};
    b2Vec2 maxVertex{-FLT_MAX, -FLT_MAX};
    m_maxRadius = 0.0f;
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        const b2Vec2& v = m_vertices[i];
        minVertex = b2Min(minVertex, v);
        maxVertex = b2Max(maxVertex, v);
        m_maxRadius = b2Max(m_maxRadius, v.Length());
    }
    m_localOBB.R.SetIdentity();
    m_localOBB.center = 0.5f * (minVertex + maxVertex);
    m_localOBB.extents = 0.5f * (maxVertex - minVertex);
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        const b2Vec2 edge = m_vertices[NextVertex(i, m_vertexCount)] - m_vertices[i];
        // For counter-clockwise vertices this points outwards: a bottom edge (1, 0) gives (0, -1).
        m_normals[i] = b2Cross(edge, 1.0f);
        m_normals[i].Normalize();
    }
}

b2AABB b2PolyShape::Bounds(const b2Vec2& position, const b2Mat22& R) const {
    // The position is the body's, not m_position, which already includes the centroid offset and
    // would count it twice.
    const b2Vec2 center = position + b2Mul(R, m_localCentroid + m_localOBB.center);
    // The absolute rotation gives the half-size of the enclosing upright box: extents (1, 1)
    // turned by 45 degrees give about (1.41, 1.41).
    const b2Vec2 h = b2Mul(b2Abs(b2Mul(R, m_localOBB.R)), m_localOBB.extents);
    return {center - h, center + h};
}

bool b2PolyShape::TestPoint(const b2Vec2& p) const {
    const b2Vec2 pLocal = b2MulT(m_R, p - m_position);
    for (int32_t i = 0; i < m_vertexCount; ++i) {
        // Being in front of a single edge is enough to be outside; a point exactly on an edge
        // counts as inside.
        if (b2Dot(m_normals[i], pLocal - m_vertices[i]) > 0.0f) {
            return false;
        }
    }
    return true;
}

void b2PolyShape::ResetProxy(b2BroadPhase* broadPhase) {
    if (m_proxyId == b2_nullProxy) {
        return;
    }
    broadPhase->DestroyProxy(m_proxyId);
    m_proxyId = b2_nullProxy;
    CreateProxy(Bounds(m_body->m_position, m_body->m_R));
}

void b2PolyShape::Synchronize(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2,
                              const b2Mat22& R2) {
    m_R = R2;
    m_position = position2 + b2Mul(R2, m_localCentroid);
    if (m_proxyId == b2_nullProxy) {
        return;
    }
    const b2AABB box1 = Bounds(position1, R1);
    const b2AABB box2 = Bounds(position2, R2);
    // The union of the start and end boxes, so the proxy covers both poses of the step.
    const b2AABB aabb{b2Min(box1.min, box2.min), b2Max(box1.max, box2.max)};
    b2BroadPhase* broadPhase = BroadPhase();
    if (broadPhase->InRange(aabb)) {
        broadPhase->MoveProxy(m_proxyId, aabb);
    } else {
        m_body->Freeze();
    }
}
