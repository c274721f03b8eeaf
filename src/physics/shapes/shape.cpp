/*
 * Builds shapes in memory from the body's world, gives that memory back, and manages the proxy
 * that puts a shape into collision. The base constructor leaves the proxy null; the derived one
 * sets its geometry and pose first and then calls CreateProxy with the finished box. The body and
 * its world must outlive the shape, since its destructor reaches the broad phase through them.
 */
#include "physics/shapes/shape.h"

#include <new>

#include "physics/collision/broad_phase.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"

namespace {

template <typename Shape, typename Def>
b2Shape* Build(const Def& def, b2Body* body, const b2Vec2& newOrigin) {
    void* mem = body->m_world->m_blockAllocator.Allocate(sizeof(Shape));
    return new (mem) Shape(def, body, newOrigin);
}

}  // namespace

b2Shape* b2Shape::Create(const b2ShapeDef* def, b2Body* body, const b2Vec2& newOrigin) {
    if (def == nullptr || !def->IsValid()) {
        return nullptr;
    }
    switch (def->type) {
        case e_circleShape:
            return Build<b2CircleShape>(static_cast<const b2CircleDef&>(*def), body, newOrigin);
        case e_boxShape:
        case e_polyShape:
            // The definition is passed on as the base type because the polygon constructor tells
            // boxes and polygons apart itself.
            return Build<b2PolyShape>(*def, body, newOrigin);
        default:
            return nullptr;
    }
}

void b2Shape::Destroy(b2Shape*& shape) {
    // The allocator and size are read before the destructor runs, as the shape's members may not
    // be used after it. The size must match the type that Build allocated.
    b2BlockAllocator& allocator = shape->m_body->m_world->m_blockAllocator;
    const int32_t size = shape->m_type == e_circleShape ? sizeof(b2CircleShape) : sizeof(b2PolyShape);
    shape->~b2Shape();
    allocator.Free(shape, size);
    shape = nullptr;
}

b2Shape::b2Shape(const b2ShapeDef& def, b2Body* body, b2ShapeType type)
    : m_type(type),
      m_userData(def.userData),
      m_body(body),
      m_friction(def.friction),
      m_restitution(def.restitution),
      m_proxyId(b2_nullProxy),
      m_categoryBits(def.categoryBits),
      m_maskBits(def.maskBits),
      m_groupIndex(def.groupIndex) {}

b2Shape::~b2Shape() {
    if (m_proxyId != b2_nullProxy) {
        BroadPhase()->DestroyProxy(m_proxyId);
    }
}

b2BroadPhase* b2Shape::BroadPhase() const {
    return m_body->m_world->m_broadPhase;
}

void b2Shape::DestroyProxy() {
    if (m_proxyId != b2_nullProxy) {
        BroadPhase()->DestroyProxy(m_proxyId);
        // Keeps the destructor from destroying the same proxy again.
        m_proxyId = b2_nullProxy;
    }
}

void b2Shape::QuickSync(const b2Vec2& position, const b2Mat22& R) {
    m_R = R;
    m_position = position + b2Mul(R, LocalCenter());
}

void b2Shape::CreateProxy(const b2AABB& aabb) {
    // A body frozen by an earlier shape keeps all its shapes out of collision.
    b2BroadPhase* broadPhase = BroadPhase();
    if (!m_body->IsFrozen() && broadPhase->InRange(aabb)) {
        m_proxyId = broadPhase->CreateProxy(aabb, this);
    } else {
        m_proxyId = b2_nullProxy;
    }
    // Catches both a refused box and a broad phase that returned no proxy.
    if (m_proxyId == b2_nullProxy) {
        m_body->Freeze();
    }
}
