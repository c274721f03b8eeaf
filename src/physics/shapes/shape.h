// Run-time shapes: the collision geometry of a body in the body's frame, its current world
// pose, its collision filter and its broad-phase proxy. Created and destroyed with the body.
#pragma once

#include <cstdint>

#include "physics/shapes/shape_def.h"
#include "physics/types/math.h"
#include "physics/types/shape_type.h"

struct b2Body;
class b2BroadPhase;

struct b2Shape {
    // Null for a definition of an unknown type or one that IsValid refuses. newOrigin is the
    // body's centre of mass in the body frame.
    static b2Shape* Create(const b2ShapeDef* def, b2Body* body, const b2Vec2& newOrigin);
    // Runs the destructor, returns the block to the body's world and nulls the reference.
    static void Destroy(b2Shape*& shape);

    virtual bool TestPoint(const b2Vec2& p) const = 0;
    // Recreates the proxy from the current pose so pair filtering is asked again; a shape that
    // no longer fits the world freezes its body.
    virtual void ResetProxy(b2BroadPhase* broadPhase) = 0;
    virtual ~b2Shape();
    // Moves the proxy over the swept box from pose 1 (step start) to pose 2 (now).
    virtual void Synchronize(const b2Vec2& position1, const b2Mat22& R1, const b2Vec2& position2,
                             const b2Mat22& R2) = 0;
    // Pose only; the proxy stays.
    void QuickSync(const b2Vec2& position, const b2Mat22& R);

    void DestroyProxy();

    b2Shape* m_next = nullptr;  // next shape of the same body
    b2Mat22 m_R;                // world rotation, a copy of the body's
    b2Vec2 m_position;          // world position of the circle centre or polygon centroid
    b2ShapeType m_type;
    void* m_userData = nullptr;
    b2Body* m_body = nullptr;
    float m_friction = 0.0f;
    float m_restitution = 0.0f;
    // Circle: from the body's centre of mass to its far side; polygon: largest vertex
    // distance from its centroid.
    float m_maxRadius = 0.0f;
    uint16_t m_proxyId;
    uint16_t m_categoryBits = 0x0001;
    uint16_t m_maskBits = 0xFFFF;
    int16_t m_groupIndex = 0;

protected:
    b2Shape(const b2ShapeDef& def, b2Body* body, b2ShapeType type);
    b2Shape(const b2Shape&) = delete;
    b2Shape& operator=(const b2Shape&) = delete;

    // The centre in the body frame, relative to the centre of mass.
    virtual b2Vec2 LocalCenter() const = 0;
    // Creates the proxy over the box when it is in range; otherwise the body freezes.
    void CreateProxy(const b2AABB& aabb);
    b2BroadPhase* BroadPhase() const;
};
