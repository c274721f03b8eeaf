// Polygons for hit and overlap tests.
#pragma once

#include <vector>

#include "core/engine/vector.h"

class VPolygon {
public:
    virtual ~VPolygon() = default;
    // Refreshes whatever is derived from the vertices.
    virtual void Mirror() {}

    std::vector<hgeVector> vertices;
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
};

// The tests run on the mirrored list, a copy refreshed after every added point.
class VMPolygon : public VPolygon {
public:
    void Mirror() override { mirrored = vertices; }
    void AddPoint(const hgeVector& point);
    // Even-odd rule; false outside the bounding box.
    [[nodiscard]] bool ContainsPoint(float x, float y) const;
    // The rectangle of the given half width around the segment AB.
    void FromSegment(const hgeVector& a, const hgeVector& b, float halfWidth);

    std::vector<hgeVector> mirrored;
};

// True when the polygons overlap; out gets a vertex of one inside the other or, with edge
// tests, an edge crossing (the one nearest the reference point when one is given).
bool PolygonsOverlap(const VMPolygon& a, const VMPolygon& b, hgeVector* out, bool testEdges,
                     const hgeVector* reference = nullptr);
