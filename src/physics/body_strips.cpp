/*
 * Turns the shapes of a body into three lists of geometry: triangles for the inside, and band and
 * rim quads along the outline. BuildBodyStrips empties the mesh and walks the body's shape list,
 * cutting circles into short segments and giving polygons mitred corners. Both routes fill a
 * CornerRecord for each step of the outline and hand it to AddBandAndRim, while AddFill covers the
 * area within the band. The points are in the body's own space: its position and rotation are not
 * applied here.
 */
#include "physics/body_strips.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "physics/dynamics/body.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kBandWidth = 4.0f;  // the band inside the outline, and the rim's outer edge beyond it
constexpr float kRimWidth = 20.0f;
constexpr float kCircleSegmentLength = 3.0f;
// Keeps a very sharp corner's mitre within a few band widths.
constexpr float kSmallestMitreCosine = 0.1f;

hgeVector ToVector(const b2Vec2& v) {
    return {v.x, v.y};
}

// Two vertices at the same place give an edge without length; returning zero avoids the division,
// and MitreOffset has a fallback for it.
hgeVector UnitOrZero(const hgeVector& v) {
    const float length = v.Length();
    return length > 0.0f ? v / length : hgeVector{};
}

void AddFill(StripMesh& mesh, const hgeVector& a, const hgeVector& b, const hgeVector& c) {
    hgeTriple triple{};
    triple.tex = nullptr;
    triple.blend = BLEND_DEFAULT;
    const hgeVector points[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        triple.v[i] = {points[i].x, points[i].y, 0.5f, 0xFFFFFFFF, 0.0f, 0.0f};
    }
    mesh.fill.push_back(triple);
}

void AddBandAndRim(StripMesh& mesh, const CornerRecord& corner, StripShape shape, float rimWidth) {
    hgeQuad quad{};
    BuildSegmentQuad(corner, &quad, shape, rimWidth);
    mesh.rim.push_back(quad);
    // The callers fill different fields of the record: circles set the inner points, polygons the
    // offsets. The shape passed must therefore match the caller.
    if (shape == StripShape::Circle) {
        BuildRectQuad(corner, &quad, 1);
    } else {
        BuildCornerQuad(corner, &quad, 1);
    }
    mesh.band.push_back(quad);
}

void AddCircleStrips(StripMesh& mesh, const b2CircleShape& circle) {
    const hgeVector centre = ToVector(circle.m_localPosition);
    const float radius = circle.m_radius;
    // A radius of 30 has a circumference of about 188.5, which gives 62 segments. At least one is
    // kept so that the step below never divides by zero.
    const int segments =
        std::max(1, static_cast<int>(2.0f * std::numbers::pi_v<float> * radius / kCircleSegmentLength));
    const float step = 2.0f * std::numbers::pi_v<float> / static_cast<float>(segments);
    CornerRecord corner;
    // Starts the record at angle 0, so the first pass has a previous point to join to. The last
    // pass reaches a full turn and closes the ring here.
    corner.point = centre + hgeVector{radius, 0.0f};
    corner.inner = centre + hgeVector{radius - kBandWidth, 0.0f};
    corner.outer = centre + hgeVector{radius + kBandWidth, 0.0f};
    for (int k = 1; k <= segments; ++k) {
        const float angle = static_cast<float>(k) * step;
        const hgeVector direction{std::cos(angle), std::sin(angle)};
        corner.prevPoint = corner.point;
        corner.prevInner = corner.inner;
        corner.prevOuter = corner.outer;
        corner.point = centre + direction * radius;
        corner.inner = centre + direction * (radius - kBandWidth);
        corner.outer = centre + direction * (radius + kBandWidth);
        AddBandAndRim(mesh, corner, StripShape::Circle, kRimWidth);
        // The triangles reach only to the band's inner edge: for a radius of 30 they end at 26.
        AddFill(mesh, corner.prevInner, corner.inner, centre);
    }
}

// The inward bisector of the corner, as long as it must be to stay a band width away from
// both edges (the polygon runs counter-clockwise).
hgeVector MitreOffset(const hgeVector& previous, const hgeVector& corner, const hgeVector& next) {
    const hgeVector in = UnitOrZero(corner - previous);
    const hgeVector out = UnitOrZero(next - corner);
    // Turning an edge's direction a quarter turn to the left gives the normal that points into a
    // counter-clockwise polygon.
    const hgeVector inNormal{-in.y, in.x};
    const hgeVector outNormal{-out.y, out.x};
    hgeVector bisector = UnitOrZero(inNormal + outNormal);
    // The normals cancel out when the outline doubles straight back on itself, and both are zero
    // when neither edge has a length. The incoming edge's normal then stands in.
    if (bisector == hgeVector{}) {
        bisector = inNormal;
    }
    // At a right angle the cosine is about 0.707, so the offset is 4 / 0.707, or 5.66 long. The
    // lower limit of 0.1 caps it at 40.
    const float cosine = std::max({bisector.Dot(inNormal), bisector.Dot(outNormal), kSmallestMitreCosine});
    return bisector * (kBandWidth / cosine);
}

// The first two edges' shorter length when it is under the usual rim width.
float PolygonRimWidth(const std::vector<hgeVector>& corners) {
    // Reads three corners, which AddPolygonStrips guarantees by returning early for fewer.
    const float first = (corners[1] - corners[0]).Length();
    const float second = (corners[2] - corners[1]).Length();
    return first < kRimWidth || second < kRimWidth ? std::min(first, second) : kRimWidth;
}

void AddPolygonStrips(StripMesh& mesh, const b2PolyShape& polygon) {
    // The clamp keeps the loop within the most vertices a polygon shape may have.
    const int count = std::clamp(polygon.m_vertexCount, 0, b2_maxPolyVertices);
    if (count < 3) {
        return;
    }
    std::vector<hgeVector> corners;
    corners.reserve(count);
    for (int i = 0; i < count; ++i) {
        // The vertices are relative to the centroid, so it is added to bring them into the body's
        // space.
        corners.push_back(ToVector(polygon.m_localCentroid + polygon.m_vertices[i]));
    }
    std::vector<hgeVector> offsets;
    offsets.reserve(count);
    for (int i = 0; i < count; ++i) {
        offsets.push_back(
            MitreOffset(corners[(i + count - 1) % count], corners[i], corners[(i + 1) % count]));
    }
    const float rimWidth = PolygonRimWidth(corners);
    // The fill is a fan from the last corner, moved inwards. With four corners, steps 1 and 2
    // cover the inset area; step 0 is skipped and step 3 has no area, as each has the fan point as
    // one of its other corners.
    const hgeVector fan = corners[count - 1] + offsets[count - 1];
    for (int i = 0; i < count; ++i) {
        // Adding count before the remainder keeps the index from going negative: for corner 0 it
        // gives the last one.
        const int previous = (i + count - 1) % count;
        CornerRecord corner;
        corner.prevPoint = corners[previous];
        corner.point = corners[i];
        corner.prevInnerOffset = -offsets[previous];
        corner.innerOffset = -offsets[i];
        corner.prevOuterOffset = offsets[previous];
        corner.outerOffset = offsets[i];
        // The offsets point into the polygon, so subtracting one gives a point outside the
        // outline, and adding it gives the inset corner used for the fill.
        corner.prevOuter = corners[previous] - offsets[previous];
        corner.outer = corners[i] - offsets[i];
        AddBandAndRim(mesh, corner, StripShape::Polygon, rimWidth);
        if (i > 0) {
            AddFill(mesh, fan, corners[previous] + offsets[previous], corners[i] + offsets[i]);
        }
    }
}

}  // namespace

void BuildBodyStrips(StripMesh& mesh, const b2Body& body) {
    // The rim is emptied too, so a rebuilt mesh does not keep the old rim under the new one.
    mesh.band.clear();
    mesh.fill.clear();
    mesh.rim.clear();
    for (const b2Shape* shape = body.m_shapeList; shape != nullptr; shape = shape->m_next) {
        // The type tag decides the cast. Boxes are read as polygons, and a shape of another type
        // adds nothing to the mesh.
        if (shape->m_type == e_circleShape) {
            AddCircleStrips(mesh, static_cast<const b2CircleShape&>(*shape));
        } else if (shape->m_type == e_boxShape || shape->m_type == e_polyShape) {
            AddPolygonStrips(mesh, static_cast<const b2PolyShape&>(*shape));
        }
    }
}
