// A convex polygon shape; box definitions become polygons of four vertices.
#pragma once

#include "physics/shapes/shape.h"

// Oriented box; the polygon's is axis-aligned in the shape frame (R is the identity).
struct b2OBB {
    b2Mat22 R;
    b2Vec2 center;
    b2Vec2 extents;
};

struct b2PolyShape : b2Shape {
    b2PolyShape(const b2ShapeDef& def, b2Body* body, const b2Vec2& newOrigin);

    bool TestPoint(const b2Vec2& p) const override;
    void ResetProxy(b2BroadPhase* broadPhase) override;
    void Synchronize(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2,
                     const b2Mat22& R2) override;

    b2Vec2 m_localCentroid;                          // in the body frame, relative to the centre of mass
    b2OBB m_localOBB;                                // of the vertices, in the shape frame
    b2Vec2 m_vertices[b2_maxPolyVertices] = {};      // from the centroid, turned by the local rotation
    b2Vec2 m_coreVertices[b2_maxPolyVertices] = {};  // pulled inwards by 2 x b2_linearSlop
    int32_t m_vertexCount = 0;
    b2Vec2 m_normals[b2_maxPolyVertices] = {};  // outward normal of the edge from vertex i

protected:
    b2Vec2 LocalCenter() const override { return m_localCentroid; }

private:
    void SetBox(const b2BoxDef& def, const b2Mat22& localR);
    void SetPolygon(const b2PolyDef& def, const b2Vec2& centroid, const b2Mat22& localR);
    void ComputeBoundsAndNormals();
    // World box of the oriented box at the given pose.
    b2AABB Bounds(const b2Vec2& position, const b2Mat22& R) const;
};
