/*
 * Tests whether two pictures, or a picture and a click mask, overlap at pixels that are solid
 * enough. The fixture makes one small texture whose alpha rises from left to right, and the tests
 * slide the second shape sideways over it, so each offset pairs known columns. The expected hits
 * follow from those column pairs and the threshold, a share of full alpha.
 */
#include "services/media/alpha_overlap.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/headless_engine.h"
#include "data/records/world_object_desc.h"

namespace {

// Owns a running headless engine, the texture and a sprite over the whole of it, made anew for
// each test.
class AlphaOverlapTest : public HeadlessEngine {
protected:
    void SetUp() override {
        StartEngine();
        // 4x4: alpha 0 in the left half, 128 in column 2, 255 in column 3.
        texture_ = g_hge->Texture_Create(4, 4);
        uint32_t* texels = g_hge->Texture_Lock(texture_, false);
        // The texture is 4 wide and its texels lie row by row, so i % 4 is the column and all four
        // rows are alike.
        for (int i = 0; i < 16; ++i) {
            const int x = i % 4;
            texels[i] = x < 2 ? 0x00FFFFFFu : x == 2 ? 0x80FFFFFFu : 0xFFFFFFFFu;
        }
        g_hge->Texture_Unlock(texture_);
        sprite_ = std::make_unique<hgeSprite>(texture_, 0.0f, 0.0f, 4.0f, 4.0f);
    }
    void TearDown() override {
        // The sprite refers to the texture and the texture belongs to the engine, so they go in
        // this order.
        sprite_.reset();
        g_hge->Texture_Free(texture_);
        HeadlessEngine::TearDown();
    }

    HTEXTURE texture_ = nullptr;
    std::unique_ptr<hgeSprite> sprite_;
};

// At offset 2 the first picture's columns 2 and 3 lie over the second's clear columns 0 and 1, so
// nothing meets. At -1 its column 2 lies over the second's column 3: alpha 128 is about 0.5 of
// 255, which passes a threshold of 0.2 but not one of 0.6.
TEST_F(AlphaOverlapTest, TwoPicturesMeetWhereBothAreSolidEnough) {
    hgeSprite bare(nullptr, 0.0f, 0.0f, 4.0f, 4.0f);
    const struct {
        const char* name;
        hgeSprite* b;
        float bx, threshold;
        bool hit;
    } cases[] = {
        {"on top of each other", sprite_.get(), 0.0f, 0.2f, true},
        {"solid columns over clear ones", sprite_.get(), 2.0f, 0.2f, false},
        {"opaque over half-clear", sprite_.get(), -1.0f, 0.2f, true},
        {"half-clear not above the threshold", sprite_.get(), -1.0f, 0.6f, false},
        {"apart", sprite_.get(), 10.0f, 0.0f, false},
        {"no texture", &bare, 0.0f, 0.0f, false},
        {"no sprite", nullptr, 0.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BuildAlphaPolygon(sprite_.get(), 0.0f, 0.0f, c.b, c.bx, 0.0f, 0.0f, c.threshold), c.hit);
    }
}

// With the threshold at 0.6 only column 3 is solid. The mask's one solid pixel is at x 1, so
// offset 2 puts it on column 3 and hits, while offset 1 puts it on column 2, where about 0.5 is
// too little.
TEST_F(AlphaOverlapTest, StateMaskStandsForTheSecondPicture) {
    TClickMask solidAtOne;  // 2x2, solid at (1, 0) only
    solidAtOne.bytes = {0, 1, 0, 0};
    solidAtOne.width = 2.0f;
    solidAtOne.height = 2.0f;
    TClickMask truncated = solidAtOne;
    // The solid pixel is still among the two bytes left, so the miss comes from the size, which
    // asks for four.
    truncated.bytes = {0, 1};
    const TClickMask none;
    const struct {
        const char* name;
        const TClickMask& mask;
        const TClickMask& secondMask;
        float bx;
        bool hit;
    } cases[] = {
        {"mask pixel on the opaque column", solidAtOne, none, 2.0f, true},
        {"mask pixel on a clear column", solidAtOne, none, 1.0f, false},
        {"the second mask comes first", none, solidAtOne, 2.0f, true},
        {"no mask", none, none, 2.0f, false},
        {"too few bytes for its size", truncated, none, 2.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TStateHidingObjDesc state;
        state.mask = c.mask;
        // A state with only its second mask filled still hits, so an empty first mask does not end
        // the test.
        state.second_mask = c.secondMask;
        EXPECT_EQ(BuildAlphaPolygonEx(sprite_.get(), 0.0f, 0.0f, &state, c.bx, 0.0f, 0.0f, 0.6f), c.hit);
    }
    EXPECT_FALSE(BuildAlphaPolygonEx(sprite_.get(), 0.0f, 0.0f, nullptr, 2.0f, 0.0f, 0.0f, 0.6f));
}

}  // namespace
