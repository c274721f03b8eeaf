#include "physics/physics_manager.h"

#include <algorithm>

#include "core/media/polygon.h"
#include "physics/dynamics/body.h"
#include "physics/shapes/poly_shape.h"

CBodyEntity* GetBodyEntity(const b2Body* body) {
    return body == nullptr ? nullptr : static_cast<CBodyEntity*>(body->m_userData);
}

bool IsBodyInHierarchy(const b2Body* a, const b2Body* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    return a == b || std::any_of(a->m_children.begin(), a->m_children.end(),
                                 [b](const b2Body* child) { return IsBodyInHierarchy(child, b); });
}

namespace {

void AddCircleCorners(VMPolygon& polygon, const b2Body& body, float halfSide) {
    const b2Vec2& c = body.m_position;
    polygon.AddPoint({c.x + halfSide, c.y + halfSide});
    polygon.AddPoint({c.x - halfSide, c.y + halfSide});
    polygon.AddPoint({c.x - halfSide, c.y - halfSide});
    polygon.AddPoint({c.x + halfSide, c.y - halfSide});
}

void AddPolygonVertices(VMPolygon& polygon, const b2PolyShape& shape, const b2Body& body) {
    const b2Vec2 centroid = b2Mul(shape.m_R, shape.m_localCentroid);
    const int count = std::clamp(shape.m_vertexCount, 0, b2_maxPolyVertices);
    for (int i = 0; i < count; ++i) {
        const b2Vec2 turned = b2Mul(body.m_R, shape.m_vertices[i]);
        polygon.AddPoint(
            {body.m_position.x + turned.x + centroid.x, body.m_position.y + turned.y + centroid.y});
    }
}

}  // namespace

bool ShapeToPolygon(VMPolygon& polygon, const b2Shape* shape) {
    if (shape == nullptr || shape->m_body == nullptr) {
        return false;
    }
    switch (shape->m_type) {
        case e_circleShape:
            AddCircleCorners(polygon, *shape->m_body, shape->m_maxRadius);
            return true;
        case e_boxShape:
        case e_polyShape:
            AddPolygonVertices(polygon, static_cast<const b2PolyShape&>(*shape), *shape->m_body);
            return true;
        default:
            return false;
    }
}
