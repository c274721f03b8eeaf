/*
 * Draws a body entity and probes single pixels to check which look appears, where and in what
 * colour. A test sets the entity's sprite name or render blocks, calls Init to resolve them into
 * sprites, states and animation keys, then draws and compares colours at fixed points. The body is
 * at (40, 40), which is the top left corner of its 16 by 32 sprite, so x 48 is the middle column
 * and a larger y lies further down. The animation tests add a two-frame clip and move its clock
 * through Update.
 */
#include "physics_mode/entity.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine/sprite.h"
#include "fontgen/png_writer.h"
#include "mode_fixture.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"

namespace {

constexpr uint32_t kGreen = 0xFF00FF00;

// A 16 pixels wide PNG whose rows take the colours of the bands, top first.
std::string Bands(const std::vector<std::pair<int, uint32_t>>& bands) {
    // The bytes go in as red, green, blue, alpha, cut from a 0xAARRGGBB colour; the alpha is
    // always written as opaque, whatever the colour says.
    std::vector<uint8_t> rgba;
    int height = 0;
    for (const auto& [rows, colour] : bands) {
        for (int i = 0; i < rows * 16; ++i) {
            rgba.insert(rgba.end(), {static_cast<uint8_t>(colour >> 16), static_cast<uint8_t>(colour >> 8),
                                     static_cast<uint8_t>(colour), 0xFF});
        }
        height += rows;
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(16, height, rgba, &png));
    return {png.begin(), png.end()};
}

class EntityTest : public PhysicsModeTest {
protected:
    void SetUp() override {
        PhysicsModeTest::SetUp();
        // The camera is a global, and one moved by an earlier test would shift the picture away
        // from the fixed probe points.
        g_camera = {};
        // "plain" starts at the top of its texture, "atlas" eight rows down; both show 10 red
        // rows over 22 blue ones.
        Files()["plain.png"] = Bands({{10, kRed}, {22, kBlue}});
        // The atlas sprite covers rows 8 to 39; the green bands around it show up only if a draw
        // reads outside the sprite's own rectangle.
        Files()["atlas.png"] = Bands({{8, kGreen}, {10, kRed}, {22, kBlue}, {8, kGreen}});
        Files()["green.png"] = Bands({{32, kGreen}});
        Files()["i.res"] = R"(Texture p { filename = "plain.png" }
            Texture a { filename = "atlas.png" }
            Texture g { filename = "green.png" }
            Sprite plain { texture = p rect = 0,0,16,32 }
            Sprite atlas { texture = a rect = 0,8,16,32 }
            Sprite green { texture = g rect = 0,0,16,32 })";
        g_physObjectLibrary->LoadResources("i.res");
        body = AddBody(40, 40);
        entity = GetBodyEntity(body);
    }

    b2Body* body = nullptr;
    CBodyEntity* entity = nullptr;
};

// Counts its draws in an int of the test, which has to outlive the last draw of the entity that
// owns this ability.
class DrawCounter : public CBaseAbility {
public:
    explicit DrawCounter(int* draws) : draws_(draws) {}
    void Draw() override { ++*draws_; }

private:
    int* draws_;
};

TEST_F(EntityTest, TheSinkCutsTheTopRowsOfTheBodySprite) {
    // A sink of 10 removes the 10 red rows and moves the 22 blue ones up by 10, to about y 30 to
    // 52. Hence blue at 32 and 50 and background at 28 and 54. The atlas case must look the same
    // although its sprite does not start at the top of the texture.
    const struct {
        const char* sprite;
        float sink;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"plain", 0, {{48, 45, kRed}, {48, 60, kBlue}, {48, 35, kBackground}}},
        {"plain", 10, {{48, 32, kBlue}, {48, 50, kBlue}, {48, 28, kBackground}, {48, 54, kBackground}}},
        {"atlas", 10, {{48, 32, kBlue}, {48, 50, kBlue}, {48, 28, kBackground}, {48, 54, kBackground}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.sprite) + " sink " + std::to_string(c.sink));
        entity->bodySpriteName = c.sprite;
        entity->Init();
        ASSERT_EQ(entity->spritesResolved, 1);
        float before[4];
        // The cut may last for one draw only: a texture rectangle left shortened would be cut
        // again by the next draw.
        entity->bodySprite->GetTextureRect(&before[0], &before[1], &before[2], &before[3]);
        entity->sink = c.sink;
        Draw([&] { entity->DrawBodyLayer(false); });
        ExpectProbes(c.probes);
        float after[4];
        entity->bodySprite->GetTextureRect(&after[0], &after[1], &after[2], &after[3]);
        EXPECT_EQ(std::vector<float>(before, before + 4), std::vector<float>(after, after + 4));
    }
}

TEST_F(EntityTest, StatesFallBackOnTheActiveLookAndFollowTheEnableFlag) {
    // The first block names no inactive look, so state 0 shares one sprite for both and stays red
    // when switched off; state 1 has its own and turns green.
    TRenderBlockDesc onlyActive;
    onlyActive.active_body_sprite = "plain";
    TRenderBlockDesc both = onlyActive;
    both.inactive_body_sprite = "green";
    entity->renderBlocks = {onlyActive, both};
    entity->Init();
    ASSERT_EQ(entity->states.size(), 2u);
    EXPECT_EQ(entity->currentState, 0);
    EXPECT_EQ(entity->spritesResolved, 0);
    EXPECT_EQ(entity->states[0].inactiveBodySprite, entity->states[0].activeBodySprite);

    const struct {
        int state;
        bool enabled;
        uint32_t colour;
    } cases[] = {{0, true, kRed}, {0, false, kRed}, {1, true, kRed}, {1, false, kGreen}};
    for (const auto& c : cases) {
        // The traces run from 0 to 3: state 1 switched off reads 1 * 2 + 0 = 2.
        SCOPED_TRACE(c.state * 2 + c.enabled);
        entity->currentState = c.state;
        body->m_enable = c.enabled;
        Draw([&] { entity->Draw(); });
        ExpectProbes({{48, 45, c.colour}});
    }
}

TEST_F(EntityTest, AHiddenEntityDrawsNothingButItsAbilities) {
    TRenderBlockDesc block;
    block.active_body_sprite = "green";
    entity->renderBlocks = {block};
    // With a named sprite and a render block both set, hiding has to suppress either way of
    // drawing the body.
    entity->bodySpriteName = "plain";
    entity->Init();
    int draws = 0;
    entity->abilities.push_back(std::make_unique<DrawCounter>(&draws));
    entity->hidden = 1;
    Draw([&] { entity->Draw(); });
    ExpectProbes({{48, 45, kBackground}, {48, 60, kBackground}});
    EXPECT_EQ(draws, 1);
}

TEST_F(EntityTest, WithoutRenderBlocksThereIsNoStateToDrawOrAdvance) {
    entity->bodySpriteName = "plain";
    entity->Init();
    // -1 marks an entity without states; Update and DrawState have to respect it, since the states
    // list is empty and cannot be indexed.
    EXPECT_EQ(entity->currentState, -1);
    entity->Update(0.1f);
    Draw([&] { entity->DrawState(true); });
    ExpectProbes({{48, 45, kBackground}});
    entity->bodySpriteName = "none";
    // Init also has to work when the library holds no resources, and it must clear the sprite
    // pointer left by the earlier Init.
    g_physObjectLibrary->resources.reset();
    entity->Init();
    EXPECT_EQ(entity->bodySprite, nullptr);
    EXPECT_EQ(entity->spritesResolved, 0);
}

}  // namespace

namespace {

// A looping two-frame animation, red then green, 8 by 8.
class EntityAnimationTest : public EntityTest {
protected:
    void SetUp() override {
        EntityTest::SetUp();
        // Loading goes from this list to the animation's xml, on to the resource script and last
        // to the strip texture, so the files are put in place before LoadAnimations.
        Files()["t/Animations.xml"] =
            R"(<Animations><Animation><name>blink</name><path>t/blink.xml</path></Animation></Animations>)";
        Files()["t/blink.xml"] =
            R"(<Animation><Resource path="t/blink.res"><part><name>blink</name></part></Resource></Animation>)";
        Files()["t/blink.res"] = R"(Texture strip { filename = "t/strip.png" }
            Animation blink { texture = strip rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD,LOOP })";
        Files()["t/strip.png"] = Strip();
        g_animationManager.LoadAnimations("t/Animations.xml");
        TRenderBlockDesc block;
        block.active_body_anim = "blink";
        entity->renderBlocks = {block};
        entity->Init();
    }
    void TearDown() override {
        // The animation manager and the pause flag are globals that the tests change, so both are
        // put back before the base fixture is torn down.
        g_animationManager.ReleaseAll();
        g_physicsManager.paused = 1;
        EntityTest::TearDown();
    }
    static std::string Strip() {
        std::vector<uint8_t> rgba;
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 16; ++x) {
                // The left 8 columns are red and form the first frame, the right 8 are green and
                // form the second.
                rgba.insert(rgba.end(), {static_cast<uint8_t>(x < 8 ? 0xFF : 0), static_cast<uint8_t>(x < 8 ? 0 : 0xFF),
                                         0, 0xFF});
            }
        }
        std::vector<uint8_t> png;
        EXPECT_TRUE(fontgen::EncodePng(16, 8, rgba, &png));
        return {png.begin(), png.end()};
    }
};

TEST_F(EntityAnimationTest, RunningDrawsAreRecordedAndTheFramesAdvanceOnlyWhileEnabled) {
    const CEntityState& state = entity->states.at(0);
    ASSERT_NE(state.keys[CEntityState::kActiveBody].desc, nullptr);
    // The missing inactive animation falls back on the active description, yet gets an index of
    // its own, so the two keys are separate instances of one animation.
    EXPECT_EQ(state.keys[CEntityState::kInactiveBody].desc, state.keys[CEntityState::kActiveBody].desc);
    EXPECT_NE(state.keys[CEntityState::kInactiveBody].index, state.keys[CEntityState::kActiveBody].index);

    // A draw is recorded only while the physics runs; the paused draw further down also has to
    // empty the list left by this one.
    g_physicsManager.paused = 0;
    Draw([&] { entity->DrawBodyLayer(true); });
    ExpectProbes({{44, 44, kRed}});
    ASSERT_EQ(entity->animationRecords.size(), 1u);
    EXPECT_FLOAT_EQ(entity->animationRecords[0].x, 40);

    g_physicsManager.paused = 1;
    Draw([&] { entity->DrawBodyLayer(true); });
    EXPECT_TRUE(entity->animationRecords.empty());

    entity->Update(0.0f);  // the first step starts the parts' clocks
    // At 10 fps a frame lasts 0.1 s. The first case leaves the clock at 0, red; the second moves
    // it to 0.12, the green frame; the third reaches 0.24, past the loop's 0.2 s, and shows red
    // again. Either flag, enabled or animate, is enough to advance it.
    const struct {
        bool enabled, animate;
        uint32_t colour;
    } cases[] = {{false, false, kRed}, {false, true, kGreen}, {true, false, kRed}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enabled * 2 + c.animate);
        body->m_enable = c.enabled;
        body->m_animate = c.animate;
        entity->Update(0.12f);
        // The case's flags matter to Update alone; enabling the body again makes each case draw
        // the active animation.
        body->m_enable = true;
        Draw([&] { entity->DrawBodyLayer(true); });
        ExpectProbes({{44, 44, c.colour}});
    }
}

}  // namespace

namespace {

// The entity's colour tints its animations whole, not only their alpha: a half grey entity
// shows the red frame dark red.
TEST_F(EntityAnimationTest, AnAnimationTakesTheEntitysWholeColour) {
    g_physicsManager.paused = 0;
    entity->colour = 0xFF808080;
    Draw([&] { entity->DrawBodyLayer(true); });
    // Channels multiply: red 255 * 128 / 255 = 128, which is 0x80, while green and blue stay 0.
    ExpectProbes({{44, 44, 0xFF800000}});
}

}  // namespace
