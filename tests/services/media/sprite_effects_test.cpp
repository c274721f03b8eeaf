/*
 * Checks the sprite effects frame by frame in a headless engine, through the colour left on the
 * sprite, the placement a draw reports and the states an effect passes through. Most tests put an
 * effect on the fixture's 4 x 4 sprite and drive it through Frames(), which updates before it
 * draws, so what is read afterwards belongs to the update just run. Expected numbers follow from
 * the 1/16 s step: a speed of 600 per second is 37.5 alpha units a frame. Camera, GUI manager and
 * inventory panel are globals, so the fixture resets them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/hud/inventory_panel.h"
#include "services/camera.h"
#include "services/media/sprite_effects.h"

namespace {

constexpr float kDt = 0.0625f;

// The colour is packed as ARGB with alpha in the top byte: 0xFF808080 gives 255.
uint32_t AlphaOf(const hgeSprite& sprite) {
    return sprite.GetColor() >> 24;
}

// Frames of 1/16 s on a 4 x 4 sprite.
class SpriteEffectsTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine({{"KELMORA_FRAME_DT", "0.0625"}});
        g_camera = {};
        InstallHiddenObjectHooks();
        sprite_ = std::make_unique<hgeSprite>(nullptr, 0.0f, 0.0f, 4.0f, 4.0f);
        sprite_->SetColor(0xFF808080);
    }
    void TearDown() override {
        // The sprite goes while the engine still runs. The GUI manager and the inventory panel
        // would otherwise carry one test's controls and open panel into the next.
        sprite_.reset();
        g_guiManager.Release();
        g_inventoryPanel = {};
        HeadlessEngine::TearDown();
    }
    // Each frame updates the effect and then draws it at (x, y), as owners do.
    void Frames(CSpriteEffect& effect, int count, hgeVector at = {}, const std::function<void()>& after = {},
                SpriteEffectPlacement* out = nullptr) {
        // The `after` callback runs once a frame, when the scene has ended, so a test can sample
        // the state that frame's update left. A given `out` is passed to each draw and ends up
        // with the last frame's placement.
        RunFrames(
            count, [&] { effect.Update(kDt); },
            [&] {
                g_hge->Gfx_BeginScene();
                effect.Render(at.x, at.y, 0.0f, out, 1.0f, 255.0f);
                g_hge->Gfx_EndScene();
                if (after) {
                    after();
                }
            });
    }

    // Effects receive this as a raw pointer while the fixture keeps ownership. Tests hold their
    // effects as locals, so those are gone before TearDown() destroys the sprite.
    std::unique_ptr<hgeSprite> sprite_;
};

TEST_F(SpriteEffectsTest, WinkingBlinksBetweenItsAlphasKeepingTheColour) {
    // The alpha starts down from 255 in steps of 37.5 and turns at each limit. One update gives
    // 217.5, read as 217; the seventh would pass zero (255 - 262.5) and stops at 0; the next gives
    // 37.5, read as 37; the seventh rising step stops at 255.
    CWinkingEffect wink(sprite_.get(), 0.0f, 255.0f, 600.0f);
    const struct {
        int updates;
        uint32_t alpha;
    } steps[] = {{1, 217}, {6, 0}, {1, 37}, {6, 255}, {1, 217}};
    for (const auto& s : steps) {
        Frames(wink, s.updates);
        EXPECT_EQ(AlphaOf(*sprite_), s.alpha);
        EXPECT_EQ(sprite_->GetColor() & 0xFFFFFF, 0x808080u);
    }
}

TEST_F(SpriteEffectsTest, OnEffectFadesOnceToItsTarget) {
    // Five steps of 37.5 reach 187.5, read as 187. The sixth would give 225, so it is held at the
    // target of 200 and ends the run.
    COnEffect on(sprite_.get(), 200.0f, 600.0f);
    Frames(on, 5);
    EXPECT_TRUE(on.IsRunning());
    EXPECT_EQ(AlphaOf(*sprite_), 187u);
    Frames(on, 1);
    EXPECT_FALSE(on.IsRunning());
    EXPECT_EQ(AlphaOf(*sprite_), 200u);
    // Made opaque again, so a reading of 200 can come only from the finished effect writing its
    // alpha once more.
    sprite_->SetColor(0xFF808080);
    Frames(on, 1);
    EXPECT_EQ(AlphaOf(*sprite_), 200u) << "the alpha is still applied after the fade";
}

TEST_F(SpriteEffectsTest, BaseRenderLowersTheAlphaButNeverRaisesIt) {
    CSpriteEffect effect(sprite_.get());
    SpriteEffectPlacement out;
    // The fraction is cut off, so 100.9 becomes 100, the 0x64 in out.colour below. The second call
    // allows 200, but the sprite's own 100 is lower and stays.
    effect.Render(10.0f, 20.0f, 0.5f, &out, 1.0f, 100.9f);
    EXPECT_EQ(AlphaOf(*sprite_), 100u);
    effect.Render(10.0f, 20.0f, 0.5f, &out, 1.0f, 200.0f);
    EXPECT_EQ(AlphaOf(*sprite_), 100u);
    EXPECT_EQ(out.x, 10.0f);
    EXPECT_EQ(out.y, 20.0f);
    EXPECT_EQ(out.rotation, 0.5f);
    EXPECT_EQ(out.colour, 0x64808080u);
    EXPECT_TRUE(effect.IsFinished());
}

TEST_F(SpriteEffectsTest, ScaleEffectDrawsAboutTheCentreAndFinishesOnUpdate) {
    // At 50 percent the 4-unit sprite is drawn 2 units wide. The 2 units left over are split
    // between both sides, which moves the corner from 10 to 11 and from 20 to 21.
    CScaleEffect scale(sprite_.get(), 50.0f);
    SpriteEffectPlacement out;
    scale.Render(10.0f, 20.0f, 0.0f, &out, 1.0f, 255.0f);
    EXPECT_EQ(out.x, 11.0f);
    EXPECT_EQ(out.y, 21.0f);
    EXPECT_FALSE(scale.IsFinished());
    scale.Update(kDt);
    EXPECT_TRUE(scale.IsFinished());
    const CScaleEffect none;
    EXPECT_TRUE(none.IsFinished()) << "one made without a sprite";
    EXPECT_EQ(none.sprite, nullptr);
}

CScaleFadeEffect::Settings FoundObject(float targetScale) {
    CScaleFadeEffect::Settings settings;
    settings.targetScale = targetScale;
    settings.scaleSpeed = 3000.0f;
    settings.bounceDepth = 5.0f;
    settings.startAlpha = 255.0f;
    settings.directSpeed = 3.0f;
    return settings;
}

TEST_F(SpriteEffectsTest, FoundObjectBouncesForATimeSetByItsTargetScale) {
    // In frames of 0.0625 s, 0.1 s needs at least 2 bouncing frames and the upper bound of 0.225 s
    // allows 3; 1.7 s needs 28 and allows 29.
    const struct {
        float targetScale;
        float bounceSeconds;
    } cases[] = {{1.0f, 0.0f}, {1.005f, 0.1f}, {1.2f, 1.7f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.targetScale);
        CScaleFadeEffect effect(sprite_.get(), FoundObject(c.targetScale));
        int bouncing = 0;
        // 60 frames are 3.75 s, which leaves room after the longest bounce for the rest of the run
        // to reach kDone.
        Frames(effect, 60, {}, [&] {
            const int state = effect.GetState();
            bouncing += state == CScaleFadeEffect::kBounceDown || state == CScaleFadeEffect::kBounceUp;
        });
        EXPECT_EQ(effect.GetState(), CScaleFadeEffect::kDone);
        // The bounce can end only on the way down: up to one more leg.
        EXPECT_GE(static_cast<float>(bouncing) * kDt, c.bounceSeconds);
        EXPECT_LE(static_cast<float>(bouncing) * kDt, c.bounceSeconds + 2.0f * kDt);
    }
}

TEST_F(SpriteEffectsTest, FoundObjectFadesOverTheLastOfItsFlightAndEnds) {
    CScaleFadeEffect::Settings settings = FoundObject(1.0f);
    settings.target = {500.0f, 100.0f};
    CScaleFadeEffect effect(sprite_.get(), settings);
    std::vector<hgeVector> path;
    std::vector<float> alphas;
    Frames(effect, 30, {100.0f, 100.0f}, [&] {
        if (effect.GetState() == CScaleFadeEffect::kStay) {
            path.push_back(effect.GetPosition());
            alphas.push_back(effect.GetAlpha());
        }
    });
    ASSERT_GT(path.size(), 3u);
    int fading = 0;
    for (size_t i = 1; i < path.size(); ++i) {
        EXPECT_GT(path[i].x, path[i - 1].x);
        EXPECT_EQ(path[i].y, 100.0f);
        // A frame's alpha comes from the distance left before that frame's move, hence the
        // position at i - 1 against the alpha at i. With 100 units left, 127.5 is expected.
        const float left = 500.0f - path[i - 1].x;
        if (left < 200.0f) {
            ++fading;
            EXPECT_NEAR(alphas[i], left / 200.0f * 255.0f, 0.01f) << "fades over the last 200 units";
        }
    }
    // The flight is seen over its last 200 units in more than one frame.
    EXPECT_GT(fading, 1) << "no frame of the fade was seen";
    EXPECT_EQ(effect.GetState(), CScaleFadeEffect::kDone);
    EXPECT_EQ(effect.GetPosition(), hgeVector(500.0f, 100.0f));
    EXPECT_TRUE(effect.IsFinished());
}

TEST_F(SpriteEffectsTest, FoundObjectHopsThenFliesIntoTheInventory) {
    CScaleFadeEffect::Settings settings = FoundObject(1.0f);
    settings.target = {900.0f, 700.0f};
    settings.flyToInventory = true;
    for (const char* name : {"InventoryBtn2", "back_inv"}) {
        g_guiManager.layers[2].Add(std::make_unique<CBaseGui>())->SetName(name);
    }
    CScaleFadeEffect effect(sprite_.get(), settings);
    std::vector<hgeVector> hop;
    Frames(effect, 120, {100.0f, 300.0f}, [&] {
        if (effect.GetState() == CScaleFadeEffect::kHop) {
            hop.push_back(effect.GetPosition());
        }
    });
    EXPECT_TRUE(g_inventoryPanel.open) << "the hop opens the inventory";
    ASSERT_FALSE(hop.empty());
    // From the start at (100, 300) this is 38 to the right and 44 up, since y grows downwards.
    EXPECT_NE(std::find(hop.begin(), hop.end(), hgeVector(138.0f, 256.0f)), hop.end())
        << "up and to the right";
    EXPECT_EQ(effect.GetState(), CScaleFadeEffect::kDone);
    // The scale factor is what the percentage became on arrival; the sprite's centre lands
    // on the target.
    const float f = effect.GetPercent();
    // Half of the 4-unit sprite is 2, scaled by f: at a factor of 0.5 the corner would rest at
    // 899, one unit short of the target.
    EXPECT_NEAR(effect.GetPosition().x, 900.0f - 2.0f * f, 0.01f);
    EXPECT_NEAR(effect.GetPosition().y, 700.0f - 2.0f * f, 0.01f);
}

TEST_F(SpriteEffectsTest, VanishingObjectTurnsAndFadesWhereItIs) {
    CScaleFadeEffect effect(sprite_.get(), FoundObject(1.0f));
    effect.vanish = true;
    SpriteEffectPlacement out;
    Frames(effect, 60, {100.0f, 300.0f}, {}, &out);
    EXPECT_EQ(effect.GetState(), CScaleFadeEffect::kDone);
    EXPECT_EQ(effect.GetAlpha(), 0.0f);
    EXPECT_EQ(effect.GetPosition(), hgeVector(100.0f, 300.0f));
    // 400 per second is 25 a frame, and 255 / 25 = 10.2, so the 11th update reaches zero. The
    // rotation is then 0.5 * 0.0625 * 11 = 0.34375, and the remaining frames must not add to it.
    const int vanishing = 11;  // 255 at 400 per second
    EXPECT_FLOAT_EQ(out.rotation, 0.5f * kDt * vanishing) << "turning at 0.5 per second until it is gone";
}

TEST_F(SpriteEffectsTest, InertFoundObjectFinishesOnItsFirstUpdate) {
    // Made without a sprite or settings, it still needs one update before it reports being
    // finished, unlike the CScaleEffect made without a sprite above.
    CScaleFadeEffect effect;
    EXPECT_FALSE(effect.IsFinished());
    effect.Update(kDt);
    EXPECT_TRUE(effect.IsFinished());
}

}  // namespace
