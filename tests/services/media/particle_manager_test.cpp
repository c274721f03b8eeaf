/*
 * Exercises the particle manager from declaration to drawing, with effects served from memory.
 * LoadDeclarations fills a table by name; CreateEmitter looks a name up there, loads the effect
 * once as a master kept in loadedEffects, and returns the handle of a copy, or -1. Start, Update,
 * Stop and Render then work on that handle, and ReleaseEmitter sets it to -1. The manager is a
 * global, so each test initialises it and shuts it down again to leave nothing for the next.
 */
#include "services/media/particle_manager.h"

#include "core/globals.h"
#include "media_fixture.h"
#include "particles/magic.h"
#include "scenes/profile_manager.h"

namespace {

// Of the six entries only five can be declared, as the last has no name. active_object leaves out
// both loop and need_level to show the defaults, and broken and missing are declared normally but
// fail when their effect is loaded.
constexpr char kDeclarations[] = R"(<magic_particles><array>
    <particle><name>puff</name><dir>t/puff.ptc</dir><loop>0</loop><need_level>1</need_level></particle>
    <particle><name>rare</name><dir>t/puff.ptc</dir><need_level>0</need_level></particle>
    <particle><name>active_object</name><dir>t/puff.ptc</dir></particle>
    <particle><name>broken</name><dir>t/broken.ptc</dir></particle>
    <particle><name>missing</name><dir>t/missing.ptc</dir></particle>
    <particle><dir>t/puff.ptc</dir></particle>
    </array></magic_particles>)";

// 1000 white squares a second, each living 0.1 s, for 0.2 s when not looping.
constexpr char kPuff[] = R"(magic_particles 1
folder t { emitter puff { image square 8 duration 0.2 rate 1000 life 0.1 0.1 speed 0 0 size 8 8 } })";

class ParticleManagerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        // The files have to be in the map before LoadDeclarations reads them.
        Files()["t/magic.xml"] = kDeclarations;
        Files()["t/puff.ptc"] = kPuff;
        Files()["t/broken.ptc"] = "magic_particles 1\nfolder t { emitter puff { rate -3 } }";
        p.Init();
        p.LoadDeclarations("t/magic.xml");
    }
    void TearDown() override {
        p.Shutdown();
        MediaTest::TearDown();
    }
    void RunFor(int handle, float seconds) {
        // Rounding in the float sum can add a step, so callers keep their limits well away from
        // the moment they test.
        for (float t = 0.0f; t < seconds; t += 0.01f) {
            p.Update(0.01f, handle);
        }
    }

    CParticleManager& p = g_particleManager;
};

TEST_F(ParticleManagerTest, SampleEffectsAreDeclaredAndLoad) {
    AddSampleFile("Data/Scripts/Particles/magic.xml");
    AddSampleFile("Data/Particles/Magic/sparks.ptc");
    AddSampleFile("Data/Particles/Magic/burst.ptc");
    p.LoadDeclarations("Data/Scripts/Particles/magic.xml");
    // The two effects whose files this test serves, beside the notebook's, the hint's and the
    // mirror game's.
    ASSERT_EQ(p.declarations.size(), 5u);
    EXPECT_FALSE(p.declarations.at("list_accept").loop);
    for (const char* name : {"cursor_sparks", "list_accept"}) {
        SCOPED_TRACE(name);
        EXPECT_GT(p.CreateEmitter(name, nullptr, nullptr), 0);
    }
}

TEST_F(ParticleManagerTest, CreationsShareOneMasterUnlessAnImageIsGiven) {
    const int a = p.CreateEmitter("puff", nullptr, nullptr);
    const int b = p.CreateEmitter("puff", nullptr, nullptr);
    EXPECT_GT(a, 0);
    EXPECT_NE(a, b);
    const int master = p.loadedEffects.at("puff");
    EXPECT_NE(master, a);
    // Giving an image name loads the master afresh, even though no sprite of that name exists.
    p.CreateEmitter("puff", "no_such_sprite", nullptr);
    EXPECT_NE(p.loadedEffects.at("puff"), master);
    for (const char* name : {"broken", "missing", "undeclared", ""}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(p.CreateEmitter(name, nullptr, nullptr), -1);
    }
}

TEST_F(ParticleManagerTest, EffectsLevelSuppressesEffects) {
    CProfile* profile = g_profileManager.CreateProfile(L"effects", "");
    // puff (need_level 1) and rare (need_level 0) are made while the level is no higher than their
    // need_level: puff at 1 but not at 2, rare at 0 but not at 1. active_object does not follow
    // that rule: its need_level defaults to 2, yet level 1 already suppresses it.
    const struct {
        int level;
        const char* name;
        bool made;
    } cases[] = {
        {0, "active_object", true}, {1, "active_object", false}, {1, "rare", false},
        {1, "puff", true},          {2, "puff", false},          {0, "rare", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.level << c.name);
        profile->settings.effectsLevel = c.level;
        EXPECT_EQ(p.CreateEmitter(c.name, nullptr, nullptr) != -1, c.made);
    }
    g_profileManager.DeleteProfile(L"effects");
}

TEST_F(ParticleManagerTest, StopAtOnceOrLetTheParticlesRunOut) {
    const struct {
        bool immediate;
        bool playingRightAfter;
    } cases[] = {{true, false}, {false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.immediate);
        int h = p.CreateEmitter("puff", nullptr, nullptr);
        // Overrides the declared loop of 0, so only Stop can end the effect and not its 0.2 s
        // duration.
        p.SetLoopMode(h, 1);
        p.Start(h);
        p.Update(0.016f, h);
        // 1000 particles a second for 0.016 s makes 16, and none has yet reached its 0.1 s life.
        EXPECT_EQ(Magic_GetParticleCount(h), 16);
        p.Stop(h, c.immediate);
        EXPECT_EQ(p.IsPlaying(h), c.playingRightAfter);
        // A gentle stop ends emission only; the last particles live 0.1 s more, so 0.2 s is enough
        // for them to run out.
        RunFor(h, 0.2f);
        EXPECT_FALSE(p.IsPlaying(h));
        p.ReleaseEmitter(h);
        EXPECT_EQ(h, -1);
    }
    EXPECT_FALSE(p.IsPlaying(12345));
}

TEST_F(ParticleManagerTest, ANonLoopingEffectEnds) {
    const int h = p.CreateEmitter("puff", nullptr, nullptr);
    p.Start(h);
    // Emission ends at 0.2 s and the last particle dies about 0.1 s later. At 0.25 s the effect
    // therefore still counts as playing, and at 0.35 s it is over.
    RunFor(h, 0.25f);
    EXPECT_TRUE(p.IsPlaying(h));
    RunFor(h, 0.1f);
    EXPECT_FALSE(p.IsPlaying(h));
}

TEST_F(ParticleManagerTest, AChangedImageOffsetsEveryMoveByHalfItsClippedSize) {
    const HTEXTURE texture = MakeTexture(100, 50, [](int x, int) { return static_cast<uint32_t>(x) << 24; });
    // The rectangle is left, top, right, bottom. The first is 64 x 32, so half is 32 and 16; the
    // second is cut to the 100 x 50 texture, leaving 10 x 10 and an offset of 5 each way.
    const struct {
        float rect[4];
        float dx, dy;
    } cases[] = {
        {{10, 10, 74, 42}, 32, 16}, {{90, 40, 300, 200}, 5, 5},  // clipped to the texture
    };
    for (const auto& c : cases) {
        const int h = p.CreateEmitter("puff", nullptr, nullptr);
        p.ChangeImageFromTexture(h, texture, c.rect);
        const float to[2] = {100.0f, 100.0f};
        // The offset has to be applied both when the emitter jumps and when it moves.
        for (const bool jump : {true, false}) {
            SCOPED_TRACE(testing::Message() << c.rect[0] << " jump " << jump);
            p.MoveTo(h, to, jump);
            float at[2] = {};
            ASSERT_NE(p.GetPosition(h, at), nullptr);
            EXPECT_FLOAT_EQ(at[0], 100.0f + c.dx);
            EXPECT_FLOAT_EQ(at[1], 100.0f + c.dy);
        }
    }
    // The texture was only read: it is still the caller's, whole.
    EXPECT_EQ(hge_->Texture_GetWidth(texture), 100);
    float at[2];
    EXPECT_EQ(p.GetPosition(-1, at), nullptr);
}

TEST_F(ParticleManagerTest, ARunningEffectIsDrawnWhereItsEmitterIs) {
    const int h = p.CreateEmitter("puff", nullptr, nullptr);
    p.SetLoopMode(h, 1);
    const float at[2] = {40.0f, 80.0f};
    p.MoveTo(h, at, true);
    p.Start(h);
    // About 50 particles exist by now, and with speed 0 they all sit on the emitter, which leaves
    // the far pixel untouched.
    p.Update(0.05f, h);
    Draw([&] { p.Render(h, nullptr, false, nullptr, nullptr); });
    EXPECT_NE(Pixel(40, 80), kBackground);
    EXPECT_EQ(Pixel(100, 20), kBackground);
    // A null cap sets no limit, while a cap of 0 draws nothing although the effect is still
    // running.
    const int cap = 0;
    Draw([&] { p.Render(h, &cap, false, nullptr, nullptr); });
    EXPECT_EQ(Pixel(40, 80), kBackground);
}

TEST_F(ParticleManagerTest, DeclarationsDefaultAndABadFileDeclaresNothing) {
    // This refers into the table itself, which the loads further down empty, so it must not be
    // used after them.
    const ParticleDecl& plain = p.declarations.at("active_object");
    EXPECT_TRUE(plain.loop);
    EXPECT_EQ(plain.need_level, 2);
    EXPECT_EQ(p.declarations.size(), 5u) << "the particle without a name is skipped";

    Files()["t/wrong_root.xml"] = "<particles><array><particle><name>puff</name><dir>t/puff.ptc</dir>"
                                  "</particle></array></particles>";
    // The puff entry is complete but the document is cut off after it; the whole file is rejected
    // rather than read up to the break.
    Files()["t/cut.xml"] = "<magic_particles><array><particle><name>puff</name>";
    for (const char* path : {"t/wrong_root.xml", "t/cut.xml", "t/absent.xml"}) {
        SCOPED_TRACE(path);
        p.LoadDeclarations(path);
        EXPECT_TRUE(p.declarations.empty());
        EXPECT_EQ(p.CreateEmitter("puff", nullptr, nullptr), -1);
    }
}

TEST_F(ParticleManagerTest, ReleasingAMasterForgetsItsEffect) {
    p.PreloadEffect("puff");
    // Not const, because ReleaseEmitter writes -1 back into the handle it is given.
    int master = p.loadedEffects.at("puff");
    int copy = p.CreateEmitter("puff", nullptr, nullptr);
    EXPECT_EQ(p.loadedEffects.at("puff"), master) << "a preloaded effect is not loaded again";

    p.ReleaseEmitter(copy);
    EXPECT_EQ(copy, -1);
    EXPECT_EQ(p.loadedEffects.count("puff"), 1u) << "a copy is not the master";
    p.ReleaseEmitter(master);
    EXPECT_EQ(master, -1);
    EXPECT_EQ(p.loadedEffects.count("puff"), 0u);
    EXPECT_GT(p.CreateEmitter("puff", nullptr, nullptr), 0) << "the next creation loads the effect again";
}

}  // namespace
