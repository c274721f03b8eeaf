// A main physics world in a box of 20,000 around the origin (no gravity unless given) with
// bodies built from box and circle definitions.
#pragma once

#include <initializer_list>
#include <vector>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/shapes/circle_shape.h"
#include "physics/shapes/poly_shape.h"

// The gravity of the tests' falling worlds: 10 along -y.
inline constexpr b2Vec2 kGravity{0.0f, -10.0f};

class TestWorld {
public:
    explicit TestWorld(b2Vec2 gravity = {}, bool doSleep = false)
        : world_({{-10000.0f, -10000.0f}, {10000.0f, 10000.0f}}, gravity, doSleep) {
        g_physicsManager.mainWorld = &world_;
    }
    ~TestWorld() { g_physicsManager.mainWorld = nullptr; }
    TestWorld(const TestWorld&) = delete;
    TestWorld& operator=(const TestWorld&) = delete;

    // Density 0 makes a static body.
    static b2BoxDef Box(float halfWidth, float halfHeight, b2Vec2 localPosition = {}, float density = 0.0f) {
        b2BoxDef box;
        box.extents = {halfWidth, halfHeight};
        box.localPosition = localPosition;
        box.density = density;
        return box;
    }

    static b2CircleDef Circle(float radius, b2Vec2 localPosition = {}, float density = 0.0f) {
        b2CircleDef circle;
        circle.radius = radius;
        circle.localPosition = localPosition;
        circle.density = density;
        return circle;
    }

    // The body's shape list follows the order given here.
    b2Body& AddBody(float x, float y, std::initializer_list<const b2ShapeDef*> shapes = {},
                    float rotation = 0.0f) {
        b2BodyDef def;
        def.position = {x, y};
        def.rotation = rotation;
        std::vector<const b2ShapeDef*> reversed(shapes);
        for (size_t i = 0; i < reversed.size(); ++i) {
            def.shapes[i] = const_cast<b2ShapeDef*>(reversed[reversed.size() - 1 - i]);
        }
        return *world_.CreateBody(&def);
    }

    void Run(int steps, float dt = 1.0f / 60.0f, int iterations = 10) {
        for (int i = 0; i < steps; ++i) {
            world_.Step(dt, iterations);
        }
    }

    b2World& World() { return world_; }

private:
    b2World world_;
};
