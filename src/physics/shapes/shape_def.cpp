/*
 * Checks shape definitions and works out their mass, centre and rotational inertia. Polygon sums
 * run over triangles between the origin and each edge; their signed areas cancel outside the
 * outline, so the origin need not lie inside it. The polygon results are divided by the area, so a
 * definition should pass IsValid before its mass or centroid is asked for.
 */
#include "physics/shapes/shape_def.h"

namespace {

b2Mat22 Rotation(float angle) {
    b2Mat22 r;
    r.Set(angle);
    return r;
}

void CircleMass(const b2CircleDef& def, b2MassData* massData) {
    massData->mass = def.density * b2_pi * def.radius * def.radius;
    massData->center.SetZero();
    // A solid disc about its own centre: half the mass times the radius squared.
    massData->I = 0.5f * massData->mass * def.radius * def.radius;
}

void BoxMass(const b2BoxDef& def, b2MassData* massData) {
    const b2Vec2& e = def.extents;
    // Extents are half-widths, so the area is 2x times 2y. Extents (1, 2) with density 3 give mass
    // 24 and inertia 24 / 3 * 5 = 40.
    massData->mass = 4.0f * def.density * e.x * e.y;
    massData->center.SetZero();
    massData->I = massData->mass / 3.0f * b2Dot(e, e);
}

// A fan of triangles from (0, 0); signed area, centroid and polar moment by integration.
void PolyMass(const b2PolyDef& def, b2MassData* massData) {
    float area = 0.0f;
    float I = 0.0f;
    b2Vec2 center;
    const float inv3 = 1.0f / 3.0f;
    for (int32_t i = 0; i < def.vertexCount; ++i) {
        const b2Vec2& e1 = def.vertices[i];
        const b2Vec2& e2 = def.vertices[i + 1 < def.vertexCount ? i + 1 : 0];
        const float D = b2Cross(e1, e2);
        const float triangleArea = 0.5f * D;
        area += triangleArea;
        // The third corner is the origin, so a triangle's centroid is (e1 + e2) / 3, weighted here
        // by its area.
        center += triangleArea * inv3 * (e1 + e2);
        const float intx2 = inv3 * (0.25f * (e1.x * e1.x + e2.x * e1.x + e2.x * e2.x));
        const float inty2 = inv3 * (0.25f * (e1.y * e1.y + e2.y * e1.y + e2.y * e2.y));
        I += D * (intx2 + inty2);
    }
    massData->mass = def.density * area;
    center *= 1.0f / area;
    massData->center = center;
    // The sum is about the origin; subtracting area times squared distance moves it to the
    // centroid. A unit square with a corner at the origin and density 1 gives 2/3 - 1/2 = 1/6.
    massData->I = def.density * (I - area * b2Dot(center, center));
}

bool ValidPolygon(const b2PolyDef& def) {
    // Checked before the loops, which would otherwise index past the fixed vertex array.
    if (def.vertexCount < 3 || def.vertexCount > b2_maxPolyVertices) {
        b2Log("polygon refused: %d vertices (3 to %d)", def.vertexCount, b2_maxPolyVertices);
        return false;
    }
    const int32_t count = def.vertexCount;
    for (int32_t i = 0; i < count; ++i) {
        // Must precede the convexity test, where comparisons with NaN are false and would let the
        // vertex pass.
        if (!def.vertices[i].IsValid()) {
            b2Log("polygon refused: vertex %d is not finite", i);
            return false;
        }
    }
    // Every vertex on the inner side of every edge (or on it) holds exactly for convex,
    // counter-clockwise polygons; coincident or collinear vertices pass.
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& a = def.vertices[i];
        const b2Vec2 edge = def.vertices[i + 1 < count ? i + 1 : 0] - a;
        // Testing only neighbouring edges would accept a five-pointed star, which turns left at
        // each corner yet crosses itself.
        for (int32_t j = 0; j < count; ++j) {
            const b2Vec2 d = def.vertices[j] - a;
            // Scaled by both lengths, the limit is on the sine of the angle, so the tolerance
            // doesn't depend on the polygon's size.
            if (b2Cross(edge, d) < -1e-4f * edge.Length() * d.Length()) {
                b2Log("polygon refused: not convex and counter-clockwise at edge %d", i);
                return false;
            }
        }
    }
    float area = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        area += 0.5f * b2Cross(def.vertices[i], def.vertices[i + 1 < count ? i + 1 : 0]);
    }
    // Vertices all on one line pass the convexity test and are stopped here with area 0. The
    // negated comparison also refuses NaN, and the second test an area that overflowed to
    // infinity.
    if (!(area > FLT_EPSILON) || !b2IsValid(area)) {
        b2Log("polygon refused: area %g", area);
        return false;
    }
    return true;
}

bool ValidCommon(const b2ShapeDef& def) {
    if (!def.localPosition.IsValid() || !b2IsValid(def.localRotation) || !b2IsValid(def.friction) ||
        !b2IsValid(def.restitution) || !b2IsValid(def.density)) {
        b2Log("shape refused: a position, rotation, friction, restitution or density is not finite");
        return false;
    }
    if (def.density < 0.0f) {
        b2Log("shape refused: density %g", def.density);
        return false;
    }
    return true;
}

}  // namespace

b2Vec2 PolyCentroid(const b2Vec2* vertices, int32_t count) {
    b2Vec2 c;
    float area = 0.0f;
    const float inv3 = 1.0f / 3.0f;
    for (int32_t i = 0; i < count; ++i) {
        const b2Vec2& p2 = vertices[i];
        const b2Vec2& p3 = vertices[i + 1 < count ? i + 1 : 0];
        const float triangleArea = 0.5f * b2Cross(p2, p3);
        area += triangleArea;
        c += triangleArea * inv3 * (p2 + p3);
    }
    // For (0, 0), (3, 0), (0, 3) only the middle edge adds area, 4.5, and the sum (4.5, 4.5)
    // becomes (1, 1).
    c *= 1.0f / area;
    return c;
}

void b2ShapeDef::ComputeMass(b2MassData* massData) const {
    // There is no early return: the switch still runs, which is how a polygon of density 0 gets
    // its centroid.
    if (density == 0.0f) {
        *massData = b2MassData{};
    }
    switch (type) {
        case e_circleShape:
            CircleMass(static_cast<const b2CircleDef&>(*this), massData);
            break;
        case e_boxShape:
            BoxMass(static_cast<const b2BoxDef&>(*this), massData);
            break;
        case e_polyShape:
            PolyMass(static_cast<const b2PolyDef&>(*this), massData);
            break;
        default:
            *massData = b2MassData{};
            break;
    }
    // The shape puts its centroid where the local rotation turns it, so the mass follows.
    massData->center = b2Mul(Rotation(localRotation), massData->center);
}

bool b2ShapeDef::IsValid() const {
    if (!ValidCommon(*this)) {
        return false;
    }
    switch (type) {
        case e_circleShape: {
            const float radius = static_cast<const b2CircleDef&>(*this).radius;
            // Written as a negation so that NaN is refused along with zero and negative radii; the
            // second test stops infinity. The box case works the same way.
            if (!(radius > 0.0f) || !b2IsValid(radius)) {
                b2Log("circle refused: radius %g", radius);
                return false;
            }
            return true;
        }
        case e_boxShape: {
            const b2Vec2& e = static_cast<const b2BoxDef&>(*this).extents;
            if (!(e.x > 0.0f && e.y > 0.0f) || !e.IsValid()) {
                b2Log("box refused: extents %g x %g", e.x, e.y);
                return false;
            }
            return true;
        }
        case e_polyShape:
            return ValidPolygon(static_cast<const b2PolyDef&>(*this));
        default:
            b2Log("shape refused: unknown type %d", static_cast<int>(type));
            return false;
    }
}
