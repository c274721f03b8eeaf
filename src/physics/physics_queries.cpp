// The physics manager's look-ups over bodies and shapes, and its overlap probe.
#include <algorithm>
#include <array>
#include <cstring>

#include "physics/collision/manifold.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/joint.h"
#include "physics/physics_manager.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"
#include "services/media/polygon.h"

namespace {

constexpr int kMaxPointShapes = 1024;
constexpr uint16_t kPlainCategory = 0x0001;

// Both types are held as b2PolyShape, which the casts in CollideShapes depend on.
bool IsPolygon(const b2Shape& shape) {
    return shape.m_type == e_boxShape || shape.m_type == e_polyShape;
}

bool HasPlainShape(const b2Body& body) {
    for (const b2Shape* shape = body.m_shapeList; shape != nullptr; shape = shape->m_next) {
        // The match is exact: a category of 0x0003 contains the plain bit but does not count.
        if (shape->m_categoryBits == kPlainCategory) {
            return true;
        }
    }
    return false;
}

// False for a pair of shapes no collide function takes.
bool CollideShapes(b2Manifold* manifold, const b2Shape& a, const b2Shape& b) {
    if (IsPolygon(a) && IsPolygon(b)) {
        b2CollidePoly(manifold, &static_cast<const b2PolyShape&>(a), &static_cast<const b2PolyShape&>(b));
    } else if (IsPolygon(a) && b.m_type == e_circleShape) {
        b2CollidePolyAndCircle(manifold, &static_cast<const b2PolyShape&>(a),
                               &static_cast<const b2CircleShape&>(b));
    } else if (a.m_type == e_circleShape && IsPolygon(b)) {
        // b2CollidePolyAndCircle takes the polygon first, so the pair is swapped. TestProbeContact
        // reads only the point count, so the order does not matter to it.
        b2CollidePolyAndCircle(manifold, &static_cast<const b2PolyShape&>(b),
                               &static_cast<const b2CircleShape&>(a));
    } else if (a.m_type == e_circleShape && b.m_type == e_circleShape) {
        b2CollideCircle(manifold, &static_cast<const b2CircleShape&>(a),
                        &static_cast<const b2CircleShape&>(b));
    } else {
        return false;
    }
    return true;
}

void AddCircleCorners(VMPolygon& polygon, const b2Body& body, float halfSide) {
    // The centre is the body's position, with no offset for the shape. Position (10, 20) and half
    // side 5 give (15, 25), (5, 25), (5, 15) and (15, 15).
    const b2Vec2& c = body.m_position;
    polygon.AddPoint({c.x + halfSide, c.y + halfSide});
    polygon.AddPoint({c.x - halfSide, c.y + halfSide});
    polygon.AddPoint({c.x - halfSide, c.y - halfSide});
    polygon.AddPoint({c.x + halfSide, c.y - halfSide});
}

void AddPolygonVertices(VMPolygon& polygon, const b2PolyShape& shape, const b2Body& body) {
    // Vertices are turned by the body's rotation and the centroid by the shape's own, then both
    // are added to the body position. Without rotation, a body at (100, 50), a centroid of (2, 0)
    // and a vertex of (-3, 1) give (99, 51).
    const b2Vec2 centroid = b2Mul(shape.m_R, shape.m_localCentroid);
    // The clamp keeps the index inside the vertex array; a negative count adds no points.
    const int count = std::clamp(shape.m_vertexCount, 0, b2_maxPolyVertices);
    for (int i = 0; i < count; ++i) {
        const b2Vec2 turned = b2Mul(body.m_R, shape.m_vertices[i]);
        polygon.AddPoint(
            {body.m_position.x + turned.x + centroid.x, body.m_position.y + turned.y + centroid.y});
    }
}

}  // namespace

CBodyEntity* GetBodyEntity(const b2Body* body) {
    return body == nullptr ? nullptr : static_cast<CBodyEntity*>(body->m_userData);
}

CJointEntity* GetJointEntity(const b2Joint* joint) {
    return joint == nullptr ? nullptr : static_cast<CJointEntity*>(joint->m_userData);
}

// A linear walk that never reads through the body argument. A null world or a null body gives
// false.
bool IsInBodyList(const b2World* world, const b2Body* body) {
    for (const b2Body* b = world == nullptr ? nullptr : world->m_bodyList; b != nullptr; b = b->m_next) {
        if (b == body) {
            return true;
        }
    }
    return false;
}

b2Body* FindBodyInWorld(b2Body* body, bool secondary) {
    // There is no fallback as in CreateBodyWithEntity: with the flag set and no secondary world
    // the answer is null.
    const b2World* world = secondary ? g_physicsManager.secondaryWorld : g_physicsManager.mainWorld;
    return body != nullptr && IsInBodyList(world, body) ? body : nullptr;
}

b2Body* FindBodyByName(const char* name) {
    const b2World* world = g_physicsManager.mainWorld;
    if (name == nullptr || *name == '\0' || world == nullptr) {
        return nullptr;
    }
    for (b2Body* body = world->m_bodyList; body != nullptr; body = body->m_next) {
        if (body->m_name == name) {
            return body;
        }
    }
    return nullptr;
}

int GetShapeKind(const b2Shape* shape) {
    switch (shape->m_categoryBits) {
        case 0x0001:
            return 0;
        case 0x0008:
            return 1;
        case 0x0004:
            return 2;
        case 0x0002:
            return 3;
        default:
            return 5;
    }
}

int GetBodyKind(const b2Body* body) {
    // GetShapeKind reads through its pointer, so a body without shapes is answered here.
    return body->m_shapeList == nullptr ? 5 : GetShapeKind(body->m_shapeList);
}

void SetBodyCollisionBits(b2Body* body, uint16_t category, uint16_t mask) {
    for (b2Shape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next) {
        shape->m_categoryBits = category;
        shape->m_maskBits = mask;
    }
}

bool IsBodyInHierarchy(const b2Body* a, const b2Body* b) {
    if (a == nullptr || b == nullptr) {
        return false;
    }
    // The search goes depth-first through the child lists, so those links must not form a cycle.
    // It only goes down: a's parent and siblings give false.
    return a == b || std::any_of(a->m_children.begin(), a->m_children.end(),
                                 [b](const b2Body* child) { return IsBodyInHierarchy(child, b); });
}

// Points are appended to whatever the polygon holds, so callers pass an empty one to get a single
// outline. On false nothing has been added.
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

int CPhysicsManager::BodiesAtPoint(const b2Vec2& point, b2Body** out, int max) {
    if (mainWorld == nullptr) {
        return 0;
    }
    std::array<b2Shape*, kMaxPointShapes> shapes{};
    const b2Vec2 half{0.5f, 0.5f};
    // The query takes a box, so a unit square around the point gathers the candidates: (4, 7)
    // gives (3.5, 6.5) to (4.5, 7.5). TestPoint then decides for the point itself.
    const int found = mainWorld->Query({point - half, point + half}, shapes.data(), kMaxPointShapes);
    int count = 0;
    for (int i = 0; i < found; ++i) {
        b2Body* body = shapes[i]->m_body;
        // Several shapes of one body may contain the point; searching the entries written so far
        // keeps each body once. The count test stops writes beyond max.
        if (count < max && shapes[i]->TestPoint(point) && std::find(out, out + count, body) == out + count) {
            out[count++] = body;
        }
    }
    return count;
}

void CPhysicsManager::SetProbe(int slot, b2Body* body) {
    if (slot == 0 || slot == 1) {
        probes[slot] = body;
    }
}

bool TestProbeContact(bool force) {
    b2Body* const* probes = g_physicsManager.probes;
    if (probes[0] == nullptr || probes[1] == nullptr || probes[0]->m_shapeList == nullptr ||
        probes[1]->m_shapeList == nullptr) {
        return false;
    }
    const b2Shape& a = *probes[0]->m_shapeList;
    const b2Shape& b = *probes[1]->m_shapeList;
    if (a.m_categoryBits != b.m_categoryBits && !force) {
        return false;
    }
    // Bounding circles reject distant pairs cheaply, compared squared to avoid a root: radii 3 and
    // 4 reach 7, and an offset of (5, 5) has squared length 50, above 49, so no collide function
    // runs.
    const float reach = a.m_maxRadius + b.m_maxRadius;
    const b2Vec2 apart = a.m_position - b.m_position;
    if (b2Dot(apart, apart) > reach * reach) {
        return false;
    }
    b2Manifold manifold;
    return CollideShapes(&manifold, a, b) && manifold.pointCount > 0;
}

bool CPhysicsManager::TestBodyOverlap(b2Body* body) {
    SetProbe(1, body);
    bool hit = false;
    for (b2Body* other = mainWorld == nullptr ? nullptr : mainWorld->m_bodyList; other != nullptr && !hit;
         other = other->m_next) {
        // One plain shape anywhere on the other body lets it through, but TestProbeContact looks
        // at the first shapes alone and, unforced, wants their categories equal.
        if (other != body && HasPlainShape(*other)) {
            SetProbe(0, other);
            hit = TestProbeContact(false);
        }
    }
    probes[0] = probes[1] = nullptr;
    return hit;
}
