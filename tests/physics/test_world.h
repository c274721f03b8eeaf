// A small main physics world built by hand: bodies in list order, box and circle shapes.
#pragma once

#include <deque>
#include <memory>

#include "physics/body.h"
#include "physics/globals.h"
#include "physics/shape.h"
#include "physics/world.h"

class TestWorld {
public:
    TestWorld() { g_physicsManager.mainWorld = &world_; }
    ~TestWorld() { g_physicsManager.mainWorld = nullptr; }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Appended to the end of the body list.
    b2Body& AddBody(float x, float y, float rotation = 0.0f) {
        b2Body& body = *bodies_.emplace_back(std::make_unique<b2Body>());
        body.m_position = {x, y};
        body.m_rotation = rotation;
        body.m_R.Set(rotation);
        body.m_world = &world_;
        b2Body** link = &world_.m_bodyList;
        while (*link != nullptr) {
            body.m_prev = *link;
            link = &(*link)->m_next;
        }
        *link = &body;
        ++world_.m_bodyCount;
        return body;
    }

    // A box of the given half sizes around the body's centre.
    b2PolyShape& AddBox(b2Body& body, float halfWidth, float halfHeight) {
        auto& box = Attach(body, std::make_unique<b2PolyShape>());
        box.m_vertexCount = 4;
        box.m_vertices[0] = {-halfWidth, -halfHeight};
        box.m_vertices[1] = {halfWidth, -halfHeight};
        box.m_vertices[2] = {halfWidth, halfHeight};
        box.m_vertices[3] = {-halfWidth, halfHeight};
        return box;
    }

    b2CircleShape& AddCircle(b2Body& body, float radius) {
        auto& circle = Attach(body, std::make_unique<b2CircleShape>());
        circle.m_radius = radius;
        circle.m_maxRadius = radius;
        return circle;
    }

private:
    // Appended to the end of the body's shape list, posed like the body.
    template <typename Shape>
    Shape& Attach(b2Body& body, std::unique_ptr<Shape> owned) {
        Shape& shape = *owned;
        shapes_.push_back(std::move(owned));
        shape.m_body = &body;
        shape.m_R = body.m_R;
        shape.m_position = body.m_position;
        b2Shape** link = &body.m_shapeList;
        while (*link != nullptr) {
            link = &(*link)->m_next;
        }
        *link = &shape;
        ++body.m_shapeCount;
        return shape;
    }

    b2World world_;
    std::deque<std::unique_ptr<b2Body>> bodies_;
    std::deque<std::unique_ptr<b2Shape>> shapes_;
};
