/*
 * Finds up to two contact points between two convex polygons by separating axes and clipping. Each
 * polygon's edges are searched for the largest separation, and a positive one ends the test
 * without contact. Otherwise the better edge becomes the reference, the other polygon's most
 * opposed edge is clipped to its sides, and the clipped points at or below the reference edge
 * become contacts. Vertices are stored in each polygon's own frame and compared in world space.
 */
#include "physics/collision/manifold.h"
#include "physics/shapes/poly_shape.h"

namespace {

struct ClipVertex {
    b2Vec2 v;
    b2ContactID id;
};

int32_t Next(int32_t i, int32_t count) {
    return i + 1 < count ? i + 1 : 0;
}

int32_t Previous(int32_t i, int32_t count) {
    return i - 1 >= 0 ? i - 1 : count - 1;
}

b2Vec2 WorldVertex(const b2PolyShape& poly, int32_t i) {
    return poly.m_position + b2Mul(poly.m_R, poly.m_vertices[i]);
}

// Keeps the points on the inner side of the line (dot(normal, v) <= offset) and adds the
// crossing point, which takes the id of the point that was cut away.
int32_t ClipSegmentToLine(ClipVertex vOut[2], const ClipVertex vIn[2], const b2Vec2& normal, float offset) {
    int32_t numOut = 0;
    const float distance0 = b2Dot(normal, vIn[0].v) - offset;
    const float distance1 = b2Dot(normal, vIn[1].v) - offset;
    // A point on the line counts as inside. If the other end lies outside, the product below is 0,
    // no crossing is added and only one point comes back.
    if (distance0 <= 0.0f) {
        vOut[numOut++] = vIn[0];
    }
    if (distance1 <= 0.0f) {
        vOut[numOut++] = vIn[1];
    }
    if (distance0 * distance1 < 0.0f) {
        // The fraction of the way from the first point to the line: distances 1 and -3 give 0.25.
        // The signs differ here, so just one input was kept and the output never exceeds two
        // points.
        const float interp = distance0 / (distance0 - distance1);
        vOut[numOut].v = vIn[0].v + interp * (vIn[1].v - vIn[0].v);
        vOut[numOut].id = distance0 > 0.0f ? vIn[0].id : vIn[1].id;
        ++numOut;
    }
    return numOut;
}

// How far poly2 lies beyond edge1 of poly1 (negative: penetration).
float EdgeSeparation(const b2PolyShape& poly1, int32_t edge1, const b2PolyShape& poly2) {
    const b2Vec2 normal1World = b2Mul(poly1.m_R, poly1.m_normals[edge1]);
    // The normal is turned into poly2's frame once, so the search for the deepest vertex needs no
    // transform per vertex.
    const b2Vec2 normal1 = b2MulT(poly2.m_R, normal1World);
    int32_t vertexIndex = 0;
    float minDot = FLT_MAX;
    for (int32_t i = 0; i < poly2.m_vertexCount; ++i) {
        const float dot = b2Dot(poly2.m_vertices[i], normal1);
        if (dot < minDot) {
            minDot = dot;
            vertexIndex = i;
        }
    }
    return b2Dot(WorldVertex(poly2, vertexIndex) - WorldVertex(poly1, edge1), normal1World);
}

// The edge of poly1 with the largest separation from poly2, found by a local walk from the
// edge that faces poly2's centre; returns early once any edge separates.
float FindMaxSeparation(int32_t* edgeIndex, const b2PolyShape& poly1, const b2PolyShape& poly2) {
    const int32_t count = poly1.m_vertexCount;
    const b2Vec2 dLocal1 = b2MulT(poly1.m_R, poly2.m_position - poly1.m_position);
    int32_t edge = 0;
    float maxDot = -FLT_MAX;
    for (int32_t i = 0; i < count; ++i) {
        const float dot = b2Dot(poly1.m_normals[i], dLocal1);
        if (dot > maxDot) {
            maxDot = dot;
            edge = i;
        }
    }
    const float s = EdgeSeparation(poly1, edge, poly2);
    // On a positive result edgeIndex is left unset, so callers must check the sign before using
    // the edge.
    if (s > 0.0f) {
        return s;
    }
    const int32_t prevEdge = Previous(edge, count);
    const float sPrev = EdgeSeparation(poly1, prevEdge, poly2);
    if (sPrev > 0.0f) {
        return sPrev;
    }
    const int32_t nextEdge = Next(edge, count);
    const float sNext = EdgeSeparation(poly1, nextEdge, poly2);
    if (sNext > 0.0f) {
        return sNext;
    }

    int32_t bestEdge = 0;
    float bestSeparation = 0.0f;
    bool forwards = false;
    // The walk goes towards the neighbour that improves on the starting edge; if neither does, the
    // starting edge is the answer.
    if (sPrev > s && sPrev > sNext) {
        bestEdge = prevEdge;
        bestSeparation = sPrev;
    } else if (sNext > s) {
        forwards = true;
        bestEdge = nextEdge;
        bestSeparation = sNext;
    } else {
        *edgeIndex = edge;
        return s;
    }
    for (;;) {
        const int32_t candidate = forwards ? Next(bestEdge, count) : Previous(bestEdge, count);
        const float separation = EdgeSeparation(poly1, candidate, poly2);
        if (separation > 0.0f) {
            return separation;
        }
        // Each step must improve strictly, so the walk cannot circle the polygon for ever.
        if (separation <= bestSeparation) {
            break;
        }
        bestEdge = candidate;
        bestSeparation = separation;
    }
    *edgeIndex = bestEdge;
    return bestSeparation;
}

// The edge of poly2 most against edge1 of poly1, as two clip vertices in world space. The
// shapes' normals are the edges' own, normalised once when the shapes were made.
void FindIncidentEdge(ClipVertex c[2], const b2PolyShape& poly1, int32_t edge1, const b2PolyShape& poly2) {
    // Normals are compared in poly2's frame; the smallest dot product marks the edge that faces
    // the reference most directly.
    const b2Vec2 normal1 = b2MulT(poly2.m_R, b2Mul(poly1.m_R, poly1.m_normals[edge1]));
    int32_t vertex1 = 0;
    float minDot = FLT_MAX;
    for (int32_t i = 0; i < poly2.m_vertexCount; ++i) {
        const float dot = b2Dot(normal1, poly2.m_normals[i]);
        if (dot < minDot) {
            minDot = dot;
            vertex1 = i;
        }
    }
    const int32_t vertex2 = Next(vertex1, poly2.m_vertexCount);
    const auto face = static_cast<uint8_t>(edge1);
    const auto edge = static_cast<uint8_t>(vertex1);
    // The id names the reference edge, the incident edge and the vertex, so the two points differ
    // only in the vertex.
    c[0] = {WorldVertex(poly2, vertex1), {face, edge, static_cast<uint8_t>(vertex1), 0}};
    c[1] = {WorldVertex(poly2, vertex2), {face, edge, static_cast<uint8_t>(vertex2), 0}};
}

}  // namespace

// The normal in the manifold points from polyA to polyB whichever polygon is the reference. With
// no contact the point count stays 0.
void b2CollidePoly(b2Manifold* manifold, const b2PolyShape* polyA, const b2PolyShape* polyB) {
    manifold->pointCount = 0;
    int32_t edgeA = 0;
    const float separationA = FindMaxSeparation(&edgeA, *polyA, *polyB);
    if (separationA > 0.0f) {
        return;
    }
    int32_t edgeB = 0;
    const float separationB = FindMaxSeparation(&edgeB, *polyB, *polyA);
    if (separationB > 0.0f) {
        return;
    }

    // Prefer A as the reference so the choice does not flicker between nearly equal faces.
    const bool flip = separationB > 0.98f * separationA + 0.001f;
    // With separationA at -0.1, B becomes the reference only when its separation is above -0.097.
    const b2PolyShape& poly1 = flip ? *polyB : *polyA;
    const b2PolyShape& poly2 = flip ? *polyA : *polyB;
    const int32_t edge1 = flip ? edgeB : edgeA;

    ClipVertex incidentEdge[2];
    FindIncidentEdge(incidentEdge, poly1, edge1, poly2);

    const int32_t count1 = poly1.m_vertexCount;
    const b2Vec2 v11 = poly1.m_vertices[edge1];
    const b2Vec2 v12 = poly1.m_vertices[Next(edge1, count1)];
    b2Vec2 sideNormal = b2Mul(poly1.m_R, v12 - v11);
    sideNormal.Normalize();
    const b2Vec2 frontNormal = b2Cross(sideNormal, 1.0f);
    const b2Vec2 ref1 = WorldVertex(poly1, edge1);
    const b2Vec2 ref2 = WorldVertex(poly1, Next(edge1, count1));
    const float frontOffset = b2Dot(frontNormal, ref1);
    // Negated to match the negated side normal in the first clip, which keeps what lies beyond
    // ref1 along the edge.
    const float sideOffset1 = -b2Dot(sideNormal, ref1);
    const float sideOffset2 = b2Dot(sideNormal, ref2);

    ClipVertex clipPoints1[2];
    ClipVertex clipPoints2[2];
    // For a reference edge from 0 to 2 and an incident edge from 3 to 1 along it, this clip keeps
    // both points and the next one cuts 3 back to 2. Fewer than two points mean that the incident
    // edge misses the strip between the side lines.
    if (ClipSegmentToLine(clipPoints1, incidentEdge, -sideNormal, sideOffset1) < 2) {
        return;
    }
    if (ClipSegmentToLine(clipPoints2, clipPoints1, sideNormal, sideOffset2) < 2) {
        return;
    }

    // frontNormal points away from the reference polygon, so it is reversed when that is polyB.
    // The separations below still use it unreversed.
    manifold->normal = flip ? -frontNormal : frontNormal;
    int32_t pointCount = 0;
    for (const ClipVertex& clip : clipPoints2) {
        const float separation = b2Dot(frontNormal, clip.v) - frontOffset;
        // Clipping bounds the points only sideways, so one may still lie in front of the reference
        // edge and is dropped.
        if (separation <= 0.0f) {
            b2ContactPoint& point = manifold->points[pointCount++];
            point.separation = separation;
            point.position = clip.v;
            point.id = clip.id;
            // Keeps ids apart when the same edge numbers occur with the roles of the polygons
            // exchanged.
            point.id.flip = flip ? 1 : 0;
        }
    }
    manifold->pointCount = pointCount;
}
