/*
 * Checks how the global physics renderer queues sprites and particle systems, draws them in a pass
 * and empties its queues. The pixel tests render into a small off-screen target and read one pixel
 * back, while the drawing-order test swaps the body entities for recorders and compares their log.
 * Renderer, physics manager and camera are globals shared between tests, so the fixture resets the
 * renderer before each test and clears its queues before freeing what was queued.
 */
#include "physics/physics_renderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "core/logical_camera.h"
#include "engine/hge.h"
#include "physics/body_strips.h"
#include "physics/globals.h"
#include "physics/manager_fixture.h"
#include "physics/recording_entity.h"
#include "physics_mode/entity.h"
#include "services/media/sprite_drawing.h"

namespace {

// The manager's fixture on a headless engine with a 64 x 64 target to draw into.
class RendererTest : public HeadlessEngine, protected ManagedWorld {
protected:
    void SetUp() override {
        StartEngine();
        ResetLogicalCamera();
        target_ = g_hge->Target_Create(64, 64, false);
        texture_ = g_hge->Texture_Create(8, 8);
        uint32_t* texels = g_hge->Texture_Lock(texture_, false);
        // Opaque white texels leave the queued colour unchanged, so a sprite queued as 0xFFFF0000
        // reads back as exactly that value.
        std::fill(texels, texels + 64, 0xFFFFFFFFu);
        g_hge->Texture_Unlock(texture_);
        sprite_ = std::make_unique<hgeSprite>(texture_, 0.0f, 0.0f, 8.0f, 8.0f);
        // Restores the defaults, since a test may have switched drawTextured off.
        g_physicsRenderer = {};
    }
    void TearDown() override {
        // A test can end with a sprite still queued, as when the textured pass is off, so the
        // queues are emptied before the sprite and its texture go. The linking body is dropped as
        // well, because the drawing-order test leaves it set.
        g_physicsRenderer.ClearQueues();
        g_physicsRenderer.linkingBody = nullptr;
        sprite_.reset();
        g_hge->Texture_Free(texture_);
        g_hge->Target_Free(target_);
        g_camera = {};
        // Comes last because the frees above still go through g_hge.
        HeadlessEngine::TearDown();
    }

    // ARGB of one pixel of the target after a render of the physics renderer.
    uint32_t PixelAfterRender(int x, int y) {
        // Each call runs a whole render pass, so two calls in a row show the queue's effect first
        // and its absence second.
        return TargetPixelAfter(target_, 64, x, y, [] { g_physicsRenderer.Render(); });
    }

    HTARGET target_ = nullptr;
    HTEXTURE texture_ = nullptr;
    std::unique_ptr<hgeSprite> sprite_;
};

TEST_F(RendererTest, AQueuedSpriteIsDrawnByTheNextPassThenForgotten) {
    g_physicsRenderer.QueueSprite(sprite_.get(), 20.0f, 20.0f, 0.0f, 1.0f, 1.0f, 0xFFFF0000);
    ASSERT_EQ(g_physicsRenderer.sprites.size(), 1u);
    // Placed at 20, 20, the 8 x 8 sprite covers pixels 20 to 27 on both axes, so 22, 22 lies
    // inside it.
    EXPECT_EQ(PixelAfterRender(22, 22), 0xFFFF0000u);
    EXPECT_TRUE(g_physicsRenderer.sprites.empty());
    EXPECT_EQ(PixelAfterRender(22, 22), 0xFF000000u) << "drawn once";
}

TEST_F(RendererTest, ARecordDrawsItsOwnTextureWindowAndPutsTheSpritesBack) {
    sprite_->SetTextureRect(0.0f, 0.0f, 8.0f, 8.0f);
    g_physicsRenderer.QueueSprite(sprite_.get(), 20.0f, 20.0f, 0.0f, 1.0f, 1.0f, 0xFF00FF00, 0.0f, 0.0f,
                                  2.0f);
    // Refers into the queue, so it has to be read before the render below empties it.
    const PhysicsSpriteRecord& record = g_physicsRenderer.sprites.front();
    EXPECT_EQ(record.textureWidth, 2.0f);
    EXPECT_EQ(record.textureHeight, 8.0f) << "taken from the sprite";
    // With a window 2 texels wide the sprite covers only x 20 and 21, so 21 is green and 24 keeps
    // the black background.
    EXPECT_EQ(PixelAfterRender(21, 22), 0xFF00FF00u);
    EXPECT_EQ(PixelAfterRender(24, 22), 0xFF000000u) << "two texels wide";
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
    sprite_->GetTextureRect(&x, &y, &width, &height);
    EXPECT_EQ(width, 8.0f);
}

TEST_F(RendererTest, QueueRules) {
    hgeParticleSystem system("missing.psi", sprite_.get());
    system.MoveTo(5.0f, 6.0f);
    system.info.emission = 40;
    // Each case queues three sprites and three particle systems, one of each being null. The null
    // ones are dropped in both cases; pausing also refuses the particle systems but not the
    // sprites, hence 2 and 0 against 2 and 2.
    const struct {
        const char* name;
        uint8_t paused;
        size_t sprites;
        size_t particles;
    } cases[] = {{"paused", 1, 2, 0}, {"running", 0, 2, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_physicsRenderer.ClearQueues();
        g_physicsManager.paused = c.paused;
        g_physicsRenderer.QueueSprite(sprite_.get(), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF);
        g_physicsRenderer.QueueSprite(nullptr, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF);
        g_physicsRenderer.QueueSprite(sprite_.get(), 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0xFFFFFFFF);
        g_physicsRenderer.QueueParticleSystem(&system);
        g_physicsRenderer.QueueParticleSystem(nullptr);
        g_physicsRenderer.QueueParticleSystem(&system, 128);
        EXPECT_EQ(g_physicsRenderer.sprites.size(), c.sprites);
        EXPECT_EQ(g_physicsRenderer.particles.size(), c.particles);
    }
    // The running case must stay last in the table: its two particle records are still queued
    // here, whereas the paused case would leave nothing to index.
    const PhysicsParticleRecord& plain = g_physicsRenderer.particles[0];
    EXPECT_EQ(plain.system, &system);
    EXPECT_EQ(std::make_pair(plain.x, plain.y), std::make_pair(5.0f, 6.0f));
    EXPECT_EQ(plain.info.emission, 40);
    // A call without a colour stores 255 with colourGiven 0, so the flag separates the default
    // from a value passed in.
    EXPECT_EQ(plain.colour, 255);
    EXPECT_EQ(plain.colourGiven, 0);
    EXPECT_EQ(g_physicsRenderer.particles[1].colour, 128);
    EXPECT_EQ(g_physicsRenderer.particles[1].colourGiven, 1);

    // Changing the live system after queueing separates it from the copy held in the record. The
    // pass writes the record's 40 back into the system, overwriting the 0 set here.
    system.info.emission = 0;
    g_physicsRenderer.Render();
    EXPECT_EQ(system.info.emission, 40) << "drawn with the emission it was queued with";
    EXPECT_TRUE(g_physicsRenderer.particles.empty());
}

TEST_F(RendererTest, QueuesAreDroppedWithTheWorld) {
    g_physicsRenderer.QueueSprite(sprite_.get(), 20.0f, 20.0f, 0.0f, 1.0f, 1.0f, 0xFFFF0000);
    g_physicsManager.ClearWorld();
    EXPECT_TRUE(g_physicsRenderer.sprites.empty());
    // Queued again because ClearWorld has just emptied the queue, and the check after
    // DestroyWorlds would otherwise prove nothing.
    g_physicsRenderer.QueueSprite(sprite_.get(), 20.0f, 20.0f, 0.0f, 1.0f, 1.0f, 0xFFFF0000);
    g_physicsManager.DestroyWorlds(true);
    EXPECT_TRUE(g_physicsRenderer.sprites.empty());
}

TEST_F(RendererTest, ThePassDrawsTheWorldThenTheLinkingTreeHighlighted) {
    Draws draws;
    std::vector<b2Body*> bodies;
    for (int i = 0; i < 5; ++i) {
        bodies.push_back(AddBody(static_cast<float>(i), 0.0f));
        // The entity already attached to the body is deleted before m_userData is overwritten with
        // the recorder. The recorders write into the local draws, so nothing may render these
        // bodies after the test returns.
        delete GetBodyEntity(bodies.back());
        bodies.back()->m_userData = new RecordingEntity(bodies.back(), &draws);
    }
    b2Body* linking = bodies[0];
    Adopt(linking, bodies[1]);
    Adopt(bodies[1], bodies[2]);
    // Body 0 now has children 1 and 3, body 1 has child 2, and body 4 stays outside the tree.
    Adopt(linking, bodies[3]);

    g_physicsRenderer.Render();
    Draws world;
    for (const b2Body* body = g_physicsManager.mainWorld->m_bodyList; body != nullptr; body = body->m_next) {
        if (GetBodyEntity(body) != nullptr) {
            world.emplace_back(const_cast<b2Body*>(body), 0);
        }
    }
    EXPECT_EQ(draws, world) << "without a linking body only the world, in body-list order";

    draws.clear();
    g_physicsRenderer.linkingBody = linking;
    g_physicsRenderer.Render();
    Draws expected = world;
    expected.emplace_back(linking, 0);
    // The linking body is drawn once more with flag 0, then its tree depth first with flag 1: body
    // 2 comes before body 3 because it hangs below body 1.
    for (b2Body* body : {bodies[0], bodies[1], bodies[2], bodies[3]}) {
        expected.emplace_back(body, 1);
    }
    EXPECT_EQ(draws, expected);
    EXPECT_EQ(g_physicsRenderer.treeFlag, 0);
}

TEST_F(RendererTest, NothingIsDrawnWhenTheTexturedPassIsOff) {
    g_physicsRenderer.drawTextured = 0;
    g_physicsRenderer.QueueSprite(sprite_.get(), 20.0f, 20.0f, 0.0f, 1.0f, 1.0f, 0xFFFF0000);
    EXPECT_EQ(PixelAfterRender(22, 22), 0xFF000000u);
    // A pass that is switched off leaves the queue as it was, instead of discarding it undrawn.
    EXPECT_EQ(g_physicsRenderer.sprites.size(), 1u);
}

}  // namespace
