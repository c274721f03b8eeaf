/*
 * Decides whether two polygons overlap, going from cheap tests to costly ones: bounding boxes,
 * then vertices of one inside the other, then edge against edge on request. The tests read the box
 * and the mirrored list, which AddPoint keeps in step, so points have to be added through it.
 */
#include "services/media/polygon.h"

#include <cmath>
#include <numbers>

#include "services/media/approach.h"
#include "services/media/geometry.h"

namespace {

// Compares doubled centre distances with summed sizes, which saves halving both. For x ranges
// 0..10 and 8..12, |10 - 20| = 10 is below 10 + 4, so they overlap; boxes that merely touch do
// not.
bool BoundsOverlap(const VPolygon& a, const VPolygon& b) {
    const float dx = (a.minX + a.maxX) - (b.minX + b.maxX);
    const float dy = (a.minY + a.maxY) - (b.minY + b.maxY);
    return std::fabs(dx) < (a.maxX - a.minX) + (b.maxX - b.minX) &&
           std::fabs(dy) < (a.maxY - a.minY) + (b.maxY - b.minY);
}

bool FirstVertexInside(const VMPolygon& polygon, const VMPolygon& other, hgeVector* out) {
    for (const hgeVector& vertex : polygon.mirrored) {
        if (other.ContainsPoint(vertex.x, vertex.y)) {
            *out = vertex;
            return true;
        }
    }
    return false;
}

// Every edge of a against every edge of b, the closing edges (last to first) included.
bool EdgesCross(const VMPolygon& a, const VMPolygon& b, hgeVector* out, const hgeVector* reference) {
    const auto& pa = a.mirrored;
    const auto& pb = b.mirrored;
    // With a reference, all pairs are tried and the nearest crossing wins; one 99999 or farther
    // away is not counted.
    float best = 99999.0f;
    bool found = false;
    for (size_t i = 0; i < pa.size(); ++i) {
        for (size_t k = 0; k < pb.size(); ++k) {
            hgeVector hit;
            if (!SegmentIntersect(pa[i], pa[(i + 1) % pa.size()], pb[k], pb[(k + 1) % pb.size()], &hit)) {
                continue;
            }
            if (reference == nullptr) {
                *out = hit;
                return true;
            }
            const float distance = VecLength(hit - *reference);
            if (distance < best) {
                best = distance;
                *out = hit;
                found = true;
            }
        }
    }
    return found;
}

}  // namespace

void VMPolygon::AddPoint(const hgeVector& point) {
    // The first point sets the box outright; widening the initial zeros would keep the origin
    // inside it.
    if (vertices.empty()) {
        minX = maxX = point.x;
        minY = maxY = point.y;
    } else {
        minX = std::min(minX, point.x);
        minY = std::min(minY, point.y);
        maxX = std::max(maxX, point.x);
        maxY = std::max(maxY, point.y);
    }
    vertices.push_back(point);
    Mirror();
}

bool VMPolygon::ContainsPoint(float x, float y) const {
    if (mirrored.empty() || x < minX || x > maxX || y < minY || y > maxY) {
        return false;
    }
    bool inside = false;
    hgeVector previous = mirrored.back();
    for (const hgeVector& vertex : mirrored) {
        // Half-open in y, so a vertex level with the point is not counted for both edges meeting
        // there. Horizontal edges never span, which keeps the division below from dividing by
        // zero.
        const bool spans = (y >= previous.y && y < vertex.y) || (y >= vertex.y && y < previous.y);
        if (spans && previous.x + (vertex.x - previous.x) * (y - previous.y) / (vertex.y - previous.y) < x) {
            inside = !inside;
        }
        previous = vertex;
    }
    return inside;
}

// Segment (0,0) to (10,0) with half width 2 gives (0,-2), (10,-2), (10,2), (0,2), in order around
// the outline. The corners are appended, so start from an empty polygon.
void VMPolygon::FromSegment(const hgeVector& a, const hgeVector& b, float halfWidth) {
    constexpr float kHalfPi = std::numbers::pi_v<float> / 2.0f;
    const float direction = std::atan2(b.y - a.y, b.x - a.x);
    hgeVector n(-halfWidth, 0.0f);
    hgeVector m(-halfWidth, 0.0f);
    n.Rotate(NormalizeAngle(direction + kHalfPi));
    m.Rotate(NormalizeAngle(direction - kHalfPi));
    AddPoint(a + n);
    AddPoint(b + n);
    AddPoint(b + m);
    AddPoint(a + m);
}

bool PolygonsOverlap(const VMPolygon& a, const VMPolygon& b, hgeVector* out, bool testEdges,
                     const hgeVector* reference) {
    if (a.mirrored.empty() || b.mirrored.empty() || !BoundsOverlap(a, b)) {
        return false;
    }
    // A vertex hit comes before any crossing and ignores the reference point.
    if (FirstVertexInside(a, b, out) || FirstVertexInside(b, a, out)) {
        return true;
    }
    return testEdges && EdgesCross(a, b, out, reference);
}
