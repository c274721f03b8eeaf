/*
 * Writes effect descriptions byte by byte, loads them and checks the particle simulation and its
 * drawing. Description lays out the bytes, Still fills them for simple particles, and Make saves
 * them and builds a system from the file. Systems emit after Fire, as Update advances time; rates
 * and steps are chosen so that their product is a known number of particles.
 */
#include "core/engine/particle_system.h"

#include <cstring>
#include <string>

#include "engine_fixture.h"

namespace {

// A description file: every field at its offset, the first word left as junk.
class Description {
public:
    Description() { Set(0, 0xDEADBEEFu); }
    Description& Int(size_t offset, int32_t v) { return Set(offset, static_cast<uint32_t>(v)); }
    Description& Real(size_t offset, float v) {
        uint32_t bits = 0;
        // Copies the float's bit pattern; converting the value instead would turn 2.5 into 2.
        std::memcpy(&bits, &v, 4);
        return Set(offset, bits);
    }
    [[nodiscard]] std::string Bytes() const { return bytes_; }

private:
    // Stores the low byte first whatever the host's byte order. The buffer stays 128 bytes long,
    // so offset can be at most 124.
    Description& Set(size_t offset, uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            bytes_[offset + i] = static_cast<char>(v >> (8 * i));
        }
        return *this;
    }
    std::string bytes_ = std::string(128, '\0');
};

// Still particles that live `life` seconds, red and opaque, size 1.
Description Still(int emission, float life, float systemLifetime = -1) {
    Description d;
    d.Int(4, emission).Real(8, systemLifetime).Real(12, life).Real(16, life).Real(64, 1).Real(68, 1);
    d.Real(88, 1).Real(100, 1).Real(104, 1).Real(116, 1);
    return d;
}

class ParticleSystemTest : public EngineTest {
protected:
    std::unique_ptr<hgeParticleSystem> Make(const Description& d, hgeSprite* sprite = nullptr) {
        return std::make_unique<hgeParticleSystem>(WriteFile("effect.psi", d.Bytes()).c_str(), sprite);
    }
};

TEST(ParticleSystemInfo, FieldsAtTheirOffsets) {
    Description d;
    d.Int(4, 75).Real(8, 2.5f).Real(12, 0.5f).Real(16, 1.5f).Real(20, 3).Real(24, 0.25f);
    d.Real(32, 10).Real(36, 20).Real(44, 9.5f).Real(60, -4).Real(72, 0.75f).Real(84, 0.125f);
    d.Real(88, -1).Real(100, 0.5f).Real(104, 0.2f).Real(116, 0.3f).Real(120, 0.6f).Real(124, 0.7f);
    std::string bytes = d.Bytes();
    // The relative flag is a single byte, so it is set directly; Int would write four.
    bytes[28] = 1;
    // A made-up address that is only compared, never followed; it shows that reading leaves the
    // caller's sprite alone.
    hgeSprite* sentinel = reinterpret_cast<hgeSprite*>(0x1234);
    hgeParticleSystemInfo info;
    info.sprite = sentinel;
    ASSERT_TRUE(ReadParticleSystemInfo(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &info));
    EXPECT_EQ(info.sprite, sentinel);  // the file's first word is never an address
    EXPECT_EQ(info.emission, 75);
    EXPECT_EQ(info.lifetime, 2.5f);
    EXPECT_EQ(info.particleLifeMax, 1.5f);
    EXPECT_EQ(info.spread, 0.25f);
    EXPECT_TRUE(info.relative);
    EXPECT_EQ(info.speedMax, 20);
    EXPECT_EQ(info.gravityMax, 9.5f);
    EXPECT_EQ(info.tangentialAccelMax, -4);
    EXPECT_EQ(info.sizeVar, 0.75f);
    EXPECT_EQ(info.spinVar, 0.125f);
    EXPECT_EQ(info.colorStart.r, -1);
    EXPECT_EQ(info.colorStart.a, 0.5f);
    EXPECT_EQ(info.colorEnd.r, 0.2f);
    EXPECT_EQ(info.colorEnd.a, 0.3f);
    EXPECT_EQ(info.colorVar, 0.6f);
    EXPECT_EQ(info.alphaVar, 0.7f);
    // One byte short of the full 128 must be refused.
    EXPECT_FALSE(ReadParticleSystemInfo(reinterpret_cast<const uint8_t*>(bytes.data()), 127, &info));
}

TEST_F(ParticleSystemTest, ShortOrMissingFilesEmitNothing) {
    // The second file is a description for 1000 particles a second cut to 100 bytes: the fields it
    // still holds must not be used, so emission stays 0.
    for (const std::string& bytes : {std::string(), Still(1000, 1).Bytes().substr(0, 100)}) {
        SCOPED_TRACE(bytes.size());
        hgeParticleSystem ps(WriteFile("short.psi", bytes).c_str(), nullptr);
        ps.Fire();
        ps.Update(1.0f);
        EXPECT_EQ(ps.GetParticlesAlive(), 0);
        EXPECT_EQ(ps.info.emission, 0);
    }
    hgeParticleSystem missing((Folder() + "/absent.psi").c_str(), nullptr);
    missing.Fire();
    missing.Update(1.0f);
    EXPECT_EQ(missing.GetParticlesAlive(), 0);
}

TEST_F(ParticleSystemTest, EmissionCarriesTheRoundingResidue) {
    // 156 per second over 1/60 s is 2.6: 3 now, then 2.6 - 0.4 = 2.2 gives 2.
    auto ps = Make(Still(156, 10));
    ps->Fire();
    const float dt = 1.0f / 60.0f;
    ps->Update(dt);
    EXPECT_EQ(ps->GetParticlesAlive(), 3);
    ps->Update(dt);
    EXPECT_EQ(ps->GetParticlesAlive(), 5);
}

TEST_F(ParticleSystemTest, AtMost500Particles) {
    auto ps = Make(Still(100000, 10));
    ps->Fire();
    // Half a second at this rate asks for 50000 particles, far above the cap.
    ps->Update(0.5f);
    EXPECT_EQ(ps->GetParticlesAlive(), hgeParticleSystem::kMaxParticles);
    ps->Update(0.5f);
    EXPECT_EQ(ps->GetParticlesAlive(), hgeParticleSystem::kMaxParticles);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheirLifetime) {
    auto ps = Make(Still(8, 0.5f));
    ps->Fire();
    ps->Update(0.125f);  // one particle
    ps->Stop();
    // The particle is not aged by the update that creates it. It is 0.125, 0.25 and 0.375 old
    // while alive and goes on reaching 0.5; these steps are exact in binary, so the last
    // comparison does not hang on rounding.
    const int alive[] = {1, 1, 1, 0};
    for (int expected : alive) {
        ps->Update(0.125f);
        EXPECT_EQ(ps->GetParticlesAlive(), expected);
    }
}

TEST_F(ParticleSystemTest, SystemLifetime) {
    auto limited = Make(Still(8, 10, 0.25f));
    limited->Fire();
    EXPECT_EQ(limited->GetAge(), 0);
    limited->Update(0.125f);
    EXPECT_EQ(limited->GetAge(), 0.125f);
    limited->Update(0.125f);
    // An age of 0.25 has reached the limit, and -2 marks a stopped system; -1, further down, marks
    // a running one without a limit.
    EXPECT_EQ(limited->GetAge(), -2);
    const int count = limited->GetParticlesAlive();
    limited->Update(0.125f);
    EXPECT_EQ(limited->GetParticlesAlive(), count);  // stopped: nothing new

    auto endless = Make(Still(8, 100, -1));
    endless->Fire();
    // 8 * 0.125 is one particle a step, and a life of 100 s outlasts the 12.5 s simulated, so all
    // 100 remain.
    for (int i = 0; i < 100; ++i) {
        endless->Update(0.125f);
    }
    EXPECT_EQ(endless->GetAge(), -1);
    EXPECT_EQ(endless->GetParticlesAlive(), 100);
}

TEST_F(ParticleSystemTest, StopWithKillClearsParticles) {
    auto ps = Make(Still(100, 10));
    ps->TrackBoundingBox(true);
    ps->Fire();
    ps->Update(0.1f);
    EXPECT_FALSE(ps->GetBoundingBox().IsClean());
    ps->Stop(true);
    EXPECT_EQ(ps->GetParticlesAlive(), 0);
    EXPECT_TRUE(ps->GetBoundingBox().IsClean());
}

TEST_F(ParticleSystemTest, MoveTo) {
    auto ps = Make(Still(60, 10));
    ps->Fire();
    ps->Update(1.0f / 60.0f);
    ASSERT_EQ(ps->GetParticlesAlive(), 1);
    const float x = ps->GetParticle(0).location.x;
    ps->MoveTo(100, 0, true);
    EXPECT_EQ(ps->GetParticle(0).location.x, x + 100);

    // Without moving them, new particles are spread along the path from the old position.
    auto spread = Make(Still(6000, 10));
    spread->Fire();
    spread->MoveTo(200, 0);
    spread->Update(1.0f / 60.0f);
    // 6000 / 60 gives 100 particles on a path from 0 to 200; finding one in each outer quarter
    // shows the spread without fixing random positions.
    float lowest = 1e9f, highest = -1e9f;
    for (int i = 0; i < spread->GetParticlesAlive(); ++i) {
        lowest = std::min(lowest, spread->GetParticle(i).location.x);
        highest = std::max(highest, spread->GetParticle(i).location.x);
    }
    EXPECT_LT(lowest, 50);
    EXPECT_GT(highest, 150);
}

TEST_F(ParticleSystemTest, RenderColours) {
    hgeSprite sprite(nullptr, 0, 0, 8, 8);
    sprite.SetHotSpot(4, 4);
    sprite.SetColor(0xFF00FF00);
    const int halfAlpha = 0x80;
    const struct {
        const char* name;
        // A negative start red turns the particle colours off, and the sprite's own green is
        // drawn.
        float startRed;
        // Alpha 0x80 over the black background halves the red, from 0xFF to 0x80.
        const int* alpha;
        uint32_t expected;
    } cases[] = {{"particle colour", 1, nullptr, 0xFFFF0000},
                 {"given alpha", 1, &halfAlpha, 0xFF800000},
                 {"sprite colour", -1, nullptr, 0xFF00FF00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Description d = Still(60, 10);
        d.Real(88, c.startRed);
        auto ps = Make(d, &sprite);
        // Moved before firing, so the one particle appears around (40, 40), where the 8 by 8
        // sprite is centred by its hot spot.
        ps->MoveTo(40, 40);
        ps->Fire();
        ps->Update(1.0f / 60.0f);
        Draw([&] { ps->Render(c.alpha); });
        ExpectProbes({{40, 40, c.expected}, {20, 20, kBackground}});
        // The particles share the caller's sprite, so its colour has to be put back after drawing.
        EXPECT_EQ(sprite.GetColor(), 0xFF00FF00u);
    }
}

TEST_F(ParticleSystemTest, CopyKeepsTheWholeState) {
    auto ps = Make(Still(600, 10));
    ps->Fire();
    ps->Update(0.1f);
    hgeParticleSystem copy(*ps);
    // The original is destroyed before the copy is used, so the copy cannot lean on it. 600 * 0.1
    // is 60 a step: 60 copied, then 120.
    ps.reset();
    EXPECT_EQ(copy.GetParticlesAlive(), 60);
    copy.Update(0.1f);
    EXPECT_EQ(copy.GetParticlesAlive(), 120);
}

}  // namespace
