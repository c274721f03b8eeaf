/*
 * Checks the counted sharing of sprites and textures behind AcquireSprite and ReleaseSprite, and
 * the alpha masks built from sprites. A test loads a location, acquires sprites by script name
 * into a slot, and then reads the counts straight from g_spriteCache. That cache is global, so
 * successful acquires are paired with releases that use the key handed out. World objects take
 * part as well: they hold sprites on behalf of their shared description and give them back through
 * ReleaseResources or their destructor.
 */
#include "game/sprite_cache.h"

#include <gtest/gtest.h>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "data/records/world_object_desc.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "world_fixture.h"

namespace {

class SpriteCacheTest : public WorldTest {
protected:
    // The empty list leaves the location without object descriptions, but LoadLocation still
    // brings in the sprite script. Without that step AcquireSprite finds nothing, as
    // NoLocationResourcesNoSprite shows.
    void SetUp() override {
        WorldTest::SetUp();
        ListDescriptions({});
        LoadLocation();
    }
    // The cache is keyed by the hash of the sprite's name. A missing entry counts as 0, so a freed
    // sprite and one that was never acquired look the same here.
    static int Refs(const char* name) {
        const auto found = g_spriteCache.sprites.find(hgeResourceManager::HashName(name));
        return found != g_spriteCache.sprites.end() ? found->second.refs : 0;
    }
};

TEST_F(SpriteCacheTest, AcquiringTwiceSharesAndTheSecondReleaseFrees) {
    hgeSprite* first = nullptr;
    hgeSprite* second = nullptr;
    uint32_t key = 0;
    ASSERT_TRUE(AcquireSprite("vase", &first, &key));
    ASSERT_TRUE(AcquireSprite("vase", &second, nullptr));
    EXPECT_EQ(key, hgeResourceManager::HashName("vase"));
    EXPECT_EQ(first, second);
    EXPECT_EQ(Refs("vase"), 2);
    EXPECT_EQ(first->GetWidth(), 32.0f);

    // Only the release that frees the sprite clears the caller's slot: going from 2 users to 1
    // leaves first as it was, going from 1 to 0 nulls second.
    ReleaseSprite(key, &first, 0);
    EXPECT_EQ(first, second) << "another user still holds it";
    ReleaseSprite(key, &second, 0);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(g_spriteCache.sprites.empty());
    EXPECT_TRUE(g_spriteCache.textures.empty());
    EXPECT_TRUE(g_spriteCache.textureKeys.empty());
}

TEST_F(SpriteCacheTest, SpritesOfOneTextureShareIt) {
    hgeSprite* lamp = nullptr;
    hgeSprite* lamp2 = nullptr;
    uint32_t lampKey = 0, lamp2Key = 0;
    ASSERT_TRUE(AcquireSprite("lamp", &lamp, &lampKey));
    ASSERT_TRUE(AcquireSprite("lamp2", &lamp2, &lamp2Key));
    EXPECT_EQ(lamp->GetTexture(), lamp2->GetTexture());
    ASSERT_EQ(g_spriteCache.textures.size(), 1u);
    // The texture has a count of its own: lamp and lamp2 are different quarters of tex_blue, so
    // one texture entry has 2 users.
    EXPECT_EQ(g_spriteCache.textures.begin()->second.refs, 2);
    ReleaseSprite(lampKey, &lamp, 0);
    EXPECT_EQ(g_spriteCache.textures.size(), 1u) << "lamp2 keeps the texture";
    // Asking the engine for the width shows that the texture itself is still alive, not merely
    // listed in the cache.
    EXPECT_EQ(hge_->Texture_GetWidth(lamp2->GetTexture()), 32);
    ReleaseSprite(lamp2Key, &lamp2, 0);
    EXPECT_TRUE(g_spriteCache.textures.empty());
}

TEST_F(SpriteCacheTest, FailuresAreRememberedAndLogged) {
    hgeSprite* slot = nullptr;
    // The first failure logs one line and puts the name's hash into failedSprites. The second
    // attempt stops at that entry, hence the empty log.
    std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(AcquireSprite("no_such_sprite", &slot, nullptr)); });
    EXPECT_EQ(log.size(), 1u);
    EXPECT_TRUE(g_spriteCache.failedSprites.contains(hgeResourceManager::HashName("no_such_sprite")));
    log = LogOf([&] { EXPECT_FALSE(AcquireSprite("no_such_sprite", &slot, nullptr)); });
    EXPECT_TRUE(log.empty()) << "not looked up again";

    // This sprite is in the script, but the file of its texture does not exist. The failure
    // therefore comes from the texture, and the log names the file; no half-made entry may stay in
    // sprites.
    log = LogOf([&] { EXPECT_FALSE(AcquireSprite("broken", &slot, nullptr)); });
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("t/gone.png"), std::string::npos) << log[0];
    EXPECT_EQ(slot, nullptr);
    EXPECT_TRUE(g_spriteCache.sprites.empty());
    EXPECT_FALSE(AcquireSprite("vase", nullptr, nullptr));
}

TEST_F(SpriteCacheTest, NoLocationResourcesNoSprite) {
    // Drops the resources that SetUp loaded. If the failure were remembered in this condition, the
    // name would stay refused after a location is loaded.
    g_worldObjectManager.Clear();
    hgeSprite* slot = nullptr;
    EXPECT_FALSE(AcquireSprite("vase", &slot, nullptr));
    EXPECT_TRUE(g_spriteCache.failedSprites.empty()) << "nothing remembered without resources";
}

TEST_F(SpriteCacheTest, MaskCoversTheSpriteRectangleClippedToTheTexture) {
    hgeSprite* sprite = nullptr;
    uint32_t key = 0;
    ASSERT_TRUE(AcquireSprite("vase_mask", &sprite, &key));
    sprite->SetTextureRect(2, 10, 20, 10, true);  // rows 10..19: 6 opaque rows, then clear
    TStateHidingObjDesc state;
    BuildSpriteAlphaMask(&state, sprite);
    // One byte a pixel: 20 x 10 gives 200. The index is row * 20 + column, and mask row 5 is
    // texture row 10 + 5 = 15, the last opaque one.
    ASSERT_EQ(state.mask.bytes.size(), 200u);
    EXPECT_EQ(state.mask.width, 20.0f);
    EXPECT_EQ(state.mask.bytes[5 * 20 + 19], 1) << "row 15 is opaque";
    EXPECT_EQ(state.mask.bytes[6 * 20], 0) << "row 16 is clear";
    BuildSpriteAlphaMask(&state, nullptr);
    EXPECT_EQ(state.mask.bytes.size(), 200u) << "a built mask stays";
    ReleaseSprite(key, &sprite, 0);

    ASSERT_TRUE(AcquireSprite("wide_mask", &sprite, &key));  // 100 x 50 from (16, 8) of 32 x 32
    TStateHidingObjDesc clipped;
    BuildMaskSpriteAlphaMask(&clipped, sprite);
    // The rectangle asks for 100 x 50, but from (16, 8) the 32 x 32 texture has only 32 - 16 = 16
    // columns and 32 - 8 = 24 rows left. The hot spot keeps the script's values and is not
    // clipped.
    EXPECT_EQ(clipped.second_mask.width, 16.0f);
    EXPECT_EQ(clipped.second_mask.height, 24.0f);
    EXPECT_EQ(clipped.second_mask.bytes.size(), 16u * 24u);
    EXPECT_EQ(clipped.second_mask.hot_spot, hgeVector(3.0f, 4.0f));
    ReleaseSprite(key, &sprite, 0);
}

TEST_F(SpriteCacheTest, FullMaskHasOneByteAPixelRowByRow) {
    // Width and height differ and 100 is no multiple of 3, so a wrong row length shows up. Index
    // 101 is pixel (1, 1) with sum 2, giving 0; read with rows of 50 it would be (1, 2) with sum
    // 3, giving 1.
    Files()["t/big.png"] = PatternPng(100, 50, [](int x, int y) { return (x + y) % 3 == 0 ? 0xFF000000u : 0u; });
    Files()[kRes] = std::string(R"(Texture big { filename = "t/big.png" }
Sprite big_mask { texture = big rect = 0,0,100,50 })");
    // SetUp has already loaded the fixture's script, so the replaced file takes effect only after
    // the location is cleared and loaded again.
    g_worldObjectManager.Clear();
    LoadLocation();
    hgeSprite* sprite = nullptr;
    uint32_t key = 0;
    ASSERT_TRUE(AcquireSprite("big_mask", &sprite, &key));
    TStateHidingObjDesc state;
    BuildSpriteAlphaMask(&state, sprite);
    ASSERT_EQ(state.mask.bytes.size(), 5000u);
    for (int i : {0, 1, 3, 100, 101, 4999}) {
        EXPECT_EQ(state.mask.bytes[static_cast<size_t>(i)], (i % 100 + i / 100) % 3 == 0 ? 1 : 0) << i;
    }
    ReleaseSprite(key, &sprite, 0);
}

TEST_F(SpriteCacheTest, DescriptionSpritesAreHeldOncePerObjectWithTheirMasks) {
    AddDescription("vase", States(State("<sprite>vase</sprite><over_sprite>vase_over</over_sprite>"
                                        "<mask_sprite>vase_mask</mask_sprite>")) +
                               "<sprite>vase</sprite>");
    ListDescriptions({"vase"});
    g_worldObjectManager.Clear();
    LoadLocation();
    THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc("vase");
    ASSERT_NE(desc, nullptr);
    {
        CSpriteWorldObject a;
        CSpriteWorldObject b;
        ASSERT_TRUE(a.SetDescriptor(desc));
        ASSERT_TRUE(b.SetDescriptor(desc));
        for (int draw = 0; draw < 3; ++draw) {
            // Repeated loading for the same object must not add users: object a counts 2 for vase,
            // its main and its state sprite, however often it is drawn. With b that makes 4.
            LoadObjectDescSprites(desc, &a);
        }
        LoadObjectDescSprites(desc, &b);
        EXPECT_EQ(Refs("vase"), 4) << "main and state sprite, once for each object";
        EXPECT_EQ(Refs("vase_over"), 2);
        EXPECT_EQ(Refs("vase_mask"), 0) << "held only while the mask was built";
        EXPECT_EQ(desc->states[0].mask.bytes.size(), 32u * 32u);
        EXPECT_EQ(desc->states[0].mask_sprite_slot, nullptr);
        // Object a gives back its 2 uses, but the slots belong to the shared description and must
        // stay filled while b still uses them. They become null once b is destroyed at the end of
        // the block.
        a.ReleaseResources();
        EXPECT_EQ(Refs("vase"), 2);
        EXPECT_NE(desc->states[0].sprite_slot, nullptr);
    }
    EXPECT_EQ(Refs("vase"), 0);
    EXPECT_EQ(desc->sprite_slot, nullptr);
    EXPECT_EQ(desc->states[0].over_sprite_slot, nullptr);
    EXPECT_TRUE(g_spriteCache.spriteHolders.empty());
}

TEST_F(SpriteCacheTest, FreedSpriteLeavesCrossFades) {
    hgeSprite* sprite = nullptr;
    uint32_t key = 0;
    ASSERT_TRUE(AcquireSprite("lamp", &sprite, &key));
    CSpriteWorldObject object;
    // These pointers are set without acquiring, so they add no user. The release that frees the
    // sprite has to null them in the living object, or a fade would draw a freed sprite.
    object.swapFrom = sprite;
    object.swapTo = sprite;
    ReleaseSprite(key, &sprite, 0);
    EXPECT_EQ(object.swapFrom, nullptr);
    EXPECT_EQ(object.swapTo, nullptr);
}

}  // namespace
