// The tutorial's view of the physics world: the bodies of the main world with their names and
// places; the object library's display bodies are marked left out.
#include <gtest/gtest.h>

#include <vector>

#include "dialogs/hint_hooks.h"
#include "mode_fixture.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"

namespace {

using HintBodiesTest = PhysicsModeTest;

TEST_F(HintBodiesTest, TheTutorialSeesTheMainWorldsBodiesAndLeavesOutTheDisplayBodies) {
    b2Body* box = AddBody(10.0f, 20.0f);
    box->m_name = "box";
    b2Body* shown = AddBody(30.0f, 40.0f);
    shown->m_name = "library_box";
    shown->m_prototype = true;
    std::vector<HintBody> bodies;
    g_hintHooks.physicsBodies(bodies);
    // Beside the world's own ground.
    int seen = 0;
    for (const HintBody& body : bodies) {
        const b2Body* source = body.name == "box" ? box : body.name == "library_box" ? shown : nullptr;
        if (source == nullptr) {
            continue;
        }
        SCOPED_TRACE(body.name);
        ++seen;
        EXPECT_EQ(body.position, hgeVector(source->m_position.x, source->m_position.y));
        EXPECT_EQ(body.excluded, source == shown);
    }
    EXPECT_EQ(seen, 2);
}

TEST_F(HintBodiesTest, WithoutAWorldThereAreNoBodies) {
    b2World* world = g_physicsManager.mainWorld;
    g_physicsManager.mainWorld = nullptr;
    std::vector<HintBody> bodies;
    g_hintHooks.physicsBodies(bodies);
    g_physicsManager.mainWorld = world;
    EXPECT_TRUE(bodies.empty());
}

}  // namespace
