/*
 * Covers who owns a particle system handed out by the cache. A kept system is stored under its
 * owner's address and an id and is returned again for that pair; one not kept is a new object that
 * the caller must give back. The cache is a global, set up after its files and shut down after
 * each test.
 */
#include "services/media/particle_system_cache.h"

#include "core/engine/particle_system.h"
#include "media_fixture.h"

namespace {

class ParticleSystemCacheTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        Files()["data/Scripts/Particles/main.res"] = R"(Texture t { filename = "t.png" }
            Sprite s { texture = t rect = 0,0,8,8 }
            Particle a { filename = "a.psi" sprite = s }
            Particle b { filename = "a.psi" sprite = s })";
        Files()["t.png"] = Png(8, 8);
        Files()["a.psi"] = std::string(128, '\0');
        cache.Init();
    }
    void TearDown() override {
        cache.Shutdown();
        MediaTest::TearDown();
    }

    CParticleSystemCache& cache = g_particleSystemCache;
    // Only its address is used, as half of the key.
    int owner = 0;
};

TEST_F(ParticleSystemCacheTest, KeptSystemsAreFoundByOwnerAndIdWhateverTheName) {
    hgeParticleSystem* a = cache.Get("a", &owner, 0, true);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(cache.Get("a", &owner, 0, true), a);
    EXPECT_EQ(cache.Get("b", &owner, 0, true), a);
    EXPECT_NE(cache.Get("a", &owner, 1, true), a);
    EXPECT_EQ(cache.Get("none", &owner, 2, true), nullptr);
    // A null name is refused even though a system is already kept for this owner and id.
    EXPECT_EQ(cache.Get(nullptr, &owner, 0, true), nullptr);
    EXPECT_EQ(cache.systems.size(), 2u);
}

TEST_F(ParticleSystemCacheTest, SystemsNotKeptBelongToTheCaller) {
    hgeParticleSystem* first = cache.Get("a", &owner, 0, false);
    hgeParticleSystem* second = cache.Get("a", &owner, 0, false);
    EXPECT_NE(first, second);
    EXPECT_TRUE(cache.systems.empty());
    cache.Release(&first);
    EXPECT_EQ(first, nullptr);
    cache.Release(&second);
}

TEST_F(ParticleSystemCacheTest, ReleasingAKeptSystemLeavesItAliveAndOutOfTheCache) {
    hgeParticleSystem* kept = cache.Get("a", &owner, 0, true);
    hgeParticleSystem* held = kept;
    cache.Release(&held);
    // For a kept system Release only drops the cache entry and leaves the pointer as it was, so
    // deleting the object falls to the test.
    EXPECT_EQ(held, kept);
    EXPECT_TRUE(cache.systems.empty());
    hgeParticleSystem* fresh = cache.Get("a", &owner, 0, true);
    // The old system is still allocated, so the new one cannot have reused its address.
    EXPECT_NE(fresh, kept);
    delete kept;
}

TEST_F(ParticleSystemCacheTest, NothingBeforeInit) {
    // TearDown calls Shutdown a second time, which it has to tolerate.
    cache.Shutdown();
    EXPECT_EQ(cache.Get("a", &owner, 0, true), nullptr);
}

}  // namespace
