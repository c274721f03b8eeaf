// The location-load thread acquires sprites while the main thread acquires and releases
// others of the same textures.
#include <gtest/gtest.h>

#include <thread>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "game/sprite_cache.h"
#include "world_fixture.h"

namespace {

using SpriteCacheThreads = WorldTest;

// Lamp and lamp2 share a texture, so the main thread's releases of lamp2 compete with the loader's
// acquires for one texture count, while vase's own texture comes and goes beside them.
TEST_F(SpriteCacheThreads, LoaderThreadMakesTexturesWhileTheMainThreadReleases) {
    ListDescriptions({});
    LoadLocation();
    constexpr int kRounds = 200;
    // Sized before the thread starts and not resized later, so the slot addresses the loader
    // writes to stay valid. The main thread reads the slots only after the join.
    std::vector<hgeSprite*> loaded(kRounds, nullptr);
    std::thread loader([&loaded] {
        for (hgeSprite*& slot : loaded) {
            AcquireSprite("lamp", &slot, nullptr);
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        hgeSprite* slot = nullptr;
        uint32_t key = 0;
        ASSERT_TRUE(AcquireSprite(round % 2 == 0 ? "lamp2" : "vase", &slot, &key));
        ReleaseSprite(key, &slot, 0);
        EXPECT_EQ(slot, nullptr);
    }
    loader.join();
    const uint32_t lampKey = hgeResourceManager::HashName("lamp");
    ASSERT_NE(loaded.back(), nullptr);
    // One count for each of the 200 rounds; an increment lost between the threads would leave
    // fewer, and the releases below would free the sprite too early.
    EXPECT_EQ(g_spriteCache.sprites.at(lampKey).refs, kRounds);
    EXPECT_EQ(hge_->Texture_GetWidth(loaded.back()->GetTexture()), 32);
    for (hgeSprite*& slot : loaded) {
        ReleaseSprite(lampKey, &slot, 0);
    }
    EXPECT_TRUE(g_spriteCache.sprites.empty());
    EXPECT_TRUE(g_spriteCache.textures.empty());
}

}  // namespace
