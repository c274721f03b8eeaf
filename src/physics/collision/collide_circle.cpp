/*
 * Builds the contact of a circle with another circle or with a polygon, at most one point each.
 * Both entry points first set the point count to 0, so every early return means no contact, and a
 * hit ends in SetSinglePoint. The polygon test works in the polygon's frame: it picks the edge the
 * circle's centre lies farthest beyond, then the nearest point on that edge, and turns only the
 * normal back to world space.
 */
#include "physics/collision/manifold.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"

namespace {

// Callers pass b2_nullFeature for one of the two, so an edge contact and a vertex contact get
// different ids.
b2ContactID FeatureId(uint8_t incidentEdge, uint8_t incidentVertex) {
    return {b2_nullFeature, incidentEdge, incidentVertex, 0};
}

void SetSinglePoint(b2Manifold* manifold, const b2Vec2& normal, float separation, const b2Vec2& position,
                    b2ContactID id) {
    manifold->pointCount = 1;
    manifold->normal = normal;
    b2ContactPoint& point = manifold->points[0];
    point.id = id;
    point.separation = separation;
    point.position = position;
}

// The distance of d, 0 when shorter than FLT_EPSILON.
float Distance(const b2Vec2& d) {
    const float dist = d.Length();
    return dist < FLT_EPSILON ? 0.0f : dist;
}

// The contact of the circle with the nearest point p of the polygon (in the polygon frame).
void CollideWithPoint(b2Manifold* manifold, const b2PolyShape* poly, const b2CircleShape* circle,
                      const b2Vec2& xLocal, const b2Vec2& p, b2ContactID id) {
    const b2Vec2 d = xLocal - p;
    const float dist = Distance(d);
    // Still needed after the edge test: with radius 1, a square's corner at (1, 1) and the centre
    // at (1.8, 1.8), both edges are 0.8 away but the corner is about 1.13 away.
    if (dist > circle->m_radius) {
        return;
    }
    const b2Vec2 localNormal = dist == 0.0f ? d : (1.0f / dist) * d;
    const b2Vec2 normal = b2Mul(poly->m_R, localNormal);
    SetSinglePoint(manifold, normal, dist - circle->m_radius, circle->m_position - circle->m_radius * normal,
                   id);
}

}  // namespace

// The normal runs from circle1 to circle2. With radii 1 and 2 and centres 2.5 apart, the
// separation is -0.5. Circles that just touch count as a contact.
void b2CollideCircle(b2Manifold* manifold, const b2CircleShape* circle1, const b2CircleShape* circle2) {
    manifold->pointCount = 0;
    const b2Vec2 d = circle2->m_position - circle1->m_position;
    const float distSqr = b2Dot(d, d);
    const float r = circle1->m_radius + circle2->m_radius;
    if (distSqr > r * r) {
        return;
    }
    float separation = -r;
    // Stands when the centres nearly coincide and give no usable direction.
    b2Vec2 normal{0.0f, 1.0f};
    if (distSqr >= FLT_EPSILON) {
        const float dist = std::sqrt(distSqr);
        separation = dist - r;
        normal = (1.0f / dist) * d;
    }
    b2ContactID id;
    id.SetKey(0);
    SetSinglePoint(manifold, normal, separation, circle2->m_position - circle2->m_radius * normal, id);
}

void b2CollidePolyAndCircle(b2Manifold* manifold, const b2PolyShape* poly, const b2CircleShape* circle) {
    manifold->pointCount = 0;
    const float radius = circle->m_radius;
    const b2Vec2 xLocal = b2MulT(poly->m_R, circle->m_position - poly->m_position);

    int32_t normalIndex = 0;
    float separation = -FLT_MAX;
    for (int32_t i = 0; i < poly->m_vertexCount; ++i) {
        const float s = b2Dot(poly->m_normals[i], xLocal - poly->m_vertices[i]);
        if (s > radius) {
            return;
        }
        if (s > separation) {
            normalIndex = i;
            separation = s;
        }
    }

    // The centre is inside the polygon or on its outline, so the edge of least depth gives the
    // normal.
    if (separation < FLT_EPSILON) {
        const b2Vec2 normal = b2Mul(poly->m_R, poly->m_normals[normalIndex]);
        SetSinglePoint(manifold, normal, separation - radius, circle->m_position - radius * normal,
                       FeatureId(static_cast<uint8_t>(normalIndex), b2_nullFeature));
        return;
    }

    const int32_t vertIndex1 = normalIndex;
    const int32_t vertIndex2 = vertIndex1 + 1 < poly->m_vertexCount ? vertIndex1 + 1 : 0;
    const b2Vec2& va = poly->m_vertices[vertIndex1];
    const b2Vec2& vb = poly->m_vertices[vertIndex2];
    b2Vec2 e = vb - va;
    const float length = e.Length();
    if (length < FLT_EPSILON) {
        // A degenerate edge counts as its first vertex.
        CollideWithPoint(manifold, poly, circle, xLocal, va,
                         FeatureId(b2_nullFeature, static_cast<uint8_t>(vertIndex1)));
        return;
    }
    e *= 1.0f / length;
    // The distance along the edge from va, as e now has length 1; outside 0 to length the nearest
    // point is a vertex.
    const float u = b2Dot(xLocal - va, e);
    if (u <= 0.0f) {
        CollideWithPoint(manifold, poly, circle, xLocal, va,
                         FeatureId(b2_nullFeature, static_cast<uint8_t>(vertIndex1)));
    } else if (u >= length) {
        CollideWithPoint(manifold, poly, circle, xLocal, vb,
                         FeatureId(b2_nullFeature, static_cast<uint8_t>(vertIndex2)));
    } else {
        // Gives the same id as the case with the centre inside, so a circle that sinks through
        // this edge keeps its contact id.
        CollideWithPoint(manifold, poly, circle, xLocal, va + u * e,
                         FeatureId(static_cast<uint8_t>(vertIndex1), b2_nullFeature));
    }
}
