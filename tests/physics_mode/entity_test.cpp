#include "physics_mode/entity.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/engine/sprite.h"
#include "core/services/camera.h"
#include "fontgen/png_writer.h"
#include "mode_fixture.h"
#include "physics_mode/object_library.h"
#include "physics_mode/globals.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kGreen = 0xFF00FF00;

// A 16 pixels wide PNG whose rows take the colours of the bands, top first.
std::string Bands(const std::vector<std::pair<int, uint32_t>>& bands) {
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
        g_camera = {};
        // "plain" starts at the top of its texture, "atlas" eight rows down; both show 10 red
        // rows over 22 blue ones.
        Files()["plain.png"] = Bands({{10, kRed}, {22, kBlue}});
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

class DrawCounter : public CBaseAbility {
public:
    explicit DrawCounter(int* draws) : draws_(draws) {}
    void Draw() override { ++*draws_; }

private:
    int* draws_;
};

TEST_F(EntityTest, TheSinkCutsTheTopRowsOfTheBodySprite) {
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
    EXPECT_EQ(entity->currentState, -1);
    entity->Update(0.1f);
    Draw([&] { entity->DrawState(true); });
    ExpectProbes({{48, 45, kBackground}});
    entity->bodySpriteName = "none";
    g_physObjectLibrary->resources.reset();
    entity->Init();
    EXPECT_EQ(entity->bodySprite, nullptr);
    EXPECT_EQ(entity->spritesResolved, 0);
}

}  // namespace
