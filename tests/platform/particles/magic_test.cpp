/*
 * Drives the particle manager with a fake device and fake atlases that draw nothing and note each
 * request in a shared Recorded. The fixture initialises the single manager, loads a two-emitter
 * effect and destroys the manager again after each test. The tests set an emitter's state, step it
 * with Update in milliseconds, and read the particles back through the Magic_ functions. State
 * must be set to update before stepping, since loaded emitters start stopped.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "particles/mp_manager.h"

namespace {

// Remembers what the kit asks of its atlases.
struct Recorded {
    // Kept in call order, so a test can tell the first image loaded from the second.
    std::vector<MAGIC_CHANGE_ATLAS> loads, cleans;
    int created = 0;
    int drawn = 0;
};

// Does not own the Recorded it writes to. That belongs to the fixture, whose TearDown destroys the
// manager while the record still exists.
class RecordingAtlas : public MP_Atlas {
public:
    RecordingAtlas(int w, int h, Recorded* r) : MP_Atlas(w, h, ""), r_(r) { ++r_->created; }
    void Destroy() override {}
    void LoadImage(const MAGIC_CHANGE_ATLAS& image) override { r_->loads.push_back(image); }
    void CleanRectangle(const MAGIC_CHANGE_ATLAS& rect) override { r_->cleans.push_back(rect); }
    void Draw(const MAGIC_VERTEX_RECTANGLE&, const int*) override { ++r_->drawn; }
    void SetIntense(bool) override {}

private:
    Recorded* r_;
};

// Creation succeeds and the device is never reported lost. Its atlases write to the same Recorded
// as the device was given.
class RecordingDevice : public MP_Device {
public:
    explicit RecordingDevice(Recorded* r) : MP_Device(800, 600), r_(r) {}
    bool Create() override { return true; }
    void Destroy() override {}
    bool IsLost() override { return false; }
    std::unique_ptr<MP_Atlas> NewAtlas(int w, int h, const std::string&) override {
        return std::make_unique<RecordingAtlas>(w, h, r_);
    }

private:
    Recorded* r_;
};

// A rate of 100 a second means one birth every 10 ms. The first emitter has speed 0, so its
// particles stay where they were born and their positions can be checked exactly.
constexpr char kEffect[] = R"(magic_particles 1
folder fx {
    emitter once { image disc 8 loop 0 duration 0.5 rate 100 life 0.2 0.2 speed 0 0 }
    emitter forever { image file star.png 16 loop 1 duration 0.5 rate 100 life 0.2 0.2 speed 50 50 }
})";

class MagicTest : public ::testing::Test {
protected:
    void SetUp() override {
        MP_Settings settings;
        settings.loopMode = 2;
        Kit().Initialization(settings, std::make_unique<RecordingDevice>(&recorded_),
                             std::make_unique<MP_Platform_WINDOWS>());
        // The size leaves out the literal's terminating null, which is not part of the effect
        // text.
        file_ = Kit().LoadEmittersFromFileInMemory(kEffect, sizeof kEffect - 1);
        ASSERT_NE(file_, MAGIC_ERROR);
        // The last emitter loaded is "forever". Ids follow file order without gaps here, so "once"
        // is one below it.
        forever_ = Kit().GetLastLoaded();
        once_ = forever_ - 1;
    }
    void TearDown() override { Kit().Destroy(); }
    static MP_Manager& Kit() { return MP_Manager::GetInstance(); }
    // The id must belong to an existing emitter: GetEmitter gives null for a deleted one, and this
    // dereferences the result.
    static MP_Emitter& E(HM_EMITTER id) { return *Kit().GetEmitter(id); }
    // Collects the horizontal centre of each particle, taking the midpoint of corners 1 and 3,
    // until Magic_GetVertices reports no particle at that index.
    static std::vector<float> Xs(HM_EMITTER id) {
        std::vector<float> xs;
        MAGIC_VERTEX_RECTANGLE v;
        for (int i = 0; Magic_GetVertices(id, i, &v); ++i) {
            xs.push_back((v.x1 + v.x3) / 2.0f);
        }
        return xs;
    }

    Recorded recorded_;
    HM_FILE file_ = 0;
    HM_EMITTER once_ = 0, forever_ = 0;
};

TEST_F(MagicTest, FoldersLoadEveryEmitterStoppedInFileOrder) {
    EXPECT_EQ(Magic_GetEmitterName(once_), "once");
    EXPECT_EQ(Magic_GetEmitterName(forever_), "forever");
    EXPECT_EQ(E(once_).GetState(), MAGIC_STATE_STOP);
    // The 25 bytes end right after the word emitter, with no name or body, so the load has to
    // fail.
    EXPECT_EQ(Kit().LoadEmittersFromFileInMemory("magic_particles 1 emitter", 25), MAGIC_ERROR);
}

TEST_F(MagicTest, NonLoopingEmitterEndsOnceItsLastParticleDies) {
    E(once_).SetState(MAGIC_STATE_UPDATE);
    int frames = 0;
    // The cap keeps an emitter that never stops from hanging the test; the frame count check then
    // fails instead.
    while (E(once_).GetState() != MAGIC_STATE_STOP && frames < 1000) {
        E(once_).Update(10.0);
        ++frames;
    }
    // 0.5 s of births, then 0.2 s for the last particles to die (a step either way for the
    // rounding of 10 ms steps).
    EXPECT_NEAR(frames, 70, 1);
    EXPECT_EQ(Magic_GetParticleCount(once_), 0);
}

TEST_F(MagicTest, StopAndInterrupt) {
    // Stop drops the particles at once, interrupt ends the births but lets living particles run
    // out, and update carries on.
    const struct {
        int state;
        bool particlesRightAfter;
        int stateAfterOneSecond;
    } cases[] = {
        {MAGIC_STATE_STOP, false, MAGIC_STATE_STOP},
        {MAGIC_STATE_INTERRUPT, true, MAGIC_STATE_STOP},
        {MAGIC_STATE_UPDATE, true, MAGIC_STATE_UPDATE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        E(forever_).SetState(MAGIC_STATE_UPDATE);
        E(forever_).Update(100.0);
        E(forever_).SetState(c.state);
        EXPECT_EQ(Magic_GetParticleCount(forever_) > 0, c.particlesRightAfter);
        // One second in all: longer than the 0.2 s life, so an interrupted emitter has time to
        // stop, and longer than the 0.5 s duration, so the looping one must have started over.
        for (int i = 0; i < 100; ++i) {
            E(forever_).Update(10.0);
        }
        EXPECT_EQ(E(forever_).GetState(), c.stateAfterOneSecond);
        // The cases share one emitter, so each leaves it stopped for the next.
        E(forever_).SetState(MAGIC_STATE_STOP);
    }
}

TEST_F(MagicTest, DuplicatesAreIndependentAndTheSameRunGivesTheSameParticles) {
    const HM_EMITTER a = Kit().DuplicateEmitter(forever_);
    const HM_EMITTER b = Kit().DuplicateEmitter(forever_);
    ASSERT_NE(a, 0);
    ASSERT_NE(a, b);
    E(a).SetState(MAGIC_STATE_UPDATE);
    E(a).Update(50.0);
    EXPECT_GT(Magic_GetParticleCount(a), 0);
    EXPECT_EQ(Magic_GetParticleCount(b), 0);
    // Taken before the emitter is deleted, to compare with the second run.
    const std::vector<float> first = Xs(a);
    Kit().DeleteEmitter(a);
    EXPECT_EQ(Kit().GetEmitter(a), nullptr);
    EXPECT_EQ(Kit().DuplicateEmitter(a), 0);

    // The library is started again from nothing: the same calls give the same particles.
    TearDown();
    // Loads the effect again and overwrites the fixture's ids, so ids from before this point are
    // no longer to be used.
    SetUp();
    const HM_EMITTER again = Kit().DuplicateEmitter(forever_);
    E(again).SetState(MAGIC_STATE_UPDATE);
    E(again).Update(50.0);
    // Compared exactly, with no tolerance: the random sequence must begin anew with the manager.
    EXPECT_EQ(Xs(again), first);
}

TEST_F(MagicTest, TailSpreadsBirthsAlongTheMove) {
    for (const bool tail : {false, true}) {
        SCOPED_TRACE(tail);
        // A fresh duplicate each round starts from the origin, not from where the last round moved
        // it.
        const HM_EMITTER id = Kit().DuplicateEmitter(once_);
        E(id).SetState(MAGIC_STATE_UPDATE);
        const MAGIC_POSITION to{100.0f, 0.0f};
        if (tail) {
            Magic_SetEmitterPositionWithTail(id, &to);
        } else {
            Magic_SetEmitterPosition(id, &to);
        }
        E(id).Update(100.0);  // ten births, speed 0
        const std::vector<float> xs = Xs(id);
        ASSERT_EQ(xs.size(), 10u);
        // With a tail the ten births lie at 10, 20, up to 100 along the move from 0 to 100.
        // Without one they are all born at 100, so the lowest x tells the two apart.
        EXPECT_NEAR(*std::min_element(xs.begin(), xs.end()), tail ? 10.0f : 100.0f, 0.01f);
        EXPECT_NEAR(*std::max_element(xs.begin(), xs.end()), 100.0f, 0.01f);
        Kit().DeleteEmitter(id);
    }
}

TEST_F(MagicTest, AJumpTakesTheParticlesAlongWhateverTheMode) {
    E(once_).SetState(MAGIC_STATE_UPDATE);
    E(once_).Update(50.0);
    // Move shifts living particles with the emitter, even though the position mode checked below
    // is the one that moves the emitter only.
    E(once_).Move({30.0f, 0.0f});
    for (const float x : Xs(once_)) {
        EXPECT_NEAR(x, 30.0f, 0.01f);
    }
    EXPECT_EQ(Magic_GetEmitterPositionMode(once_), MAGIC_CHANGE_EMITTER_ONLY);
    const MAGIC_POSITION back{0.0f, 0.0f};
    // The same mode does apply here: the emitter goes back to 0 and its particles stay at 30.
    Magic_SetEmitterPosition(once_, &back);
    for (const float x : Xs(once_)) {
        EXPECT_NEAR(x, 30.0f, 0.01f);
    }
}

TEST_F(MagicTest, AtlasesGetEveryImageAndAChangedImageReplacesItsPlace) {
    Kit().RefreshAtlas();
    // Both images share one atlas.
    EXPECT_EQ(recorded_.created, 1);
    ASSERT_EQ(recorded_.loads.size(), 2u);
    EXPECT_FALSE(recorded_.loads[0].data.empty());  // the drawn disc, as a PNG
    // The bare star.png of the effect reaches the atlas as a full path.
    EXPECT_EQ(recorded_.loads[1].file, "Data/Sprites/fx_textures/star.png");
    EXPECT_EQ(recorded_.loads[1].width, 16);

    // One alpha byte per pixel, 3 wide and 2 high.
    const uint8_t alpha[6] = {0, 255, 0, 255, 0, 255};
    EXPECT_EQ(Magic_ChangeImage(once_, -1, 3, 2, alpha, 1), MAGIC_SUCCESS);
    Kit().RefreshAtlas();
    // The old place is cleaned and only the changed image is loaded, making three loads in total;
    // the star is not loaded again.
    ASSERT_EQ(recorded_.cleans.size(), 1u);
    EXPECT_EQ(recorded_.cleans[0].x, recorded_.loads[0].x);
    ASSERT_EQ(recorded_.loads.size(), 3u);
    EXPECT_EQ(recorded_.loads[2].width, 3);
    EXPECT_EQ(recorded_.loads[2].height, 2);

    E(once_).SetState(MAGIC_STATE_UPDATE);
    E(once_).Update(50.0);
    E(once_).Render(Kit().GetDevice(), nullptr);
    // Each living particle costs one Draw call.
    EXPECT_EQ(recorded_.drawn, Magic_GetParticleCount(once_));
}

}  // namespace
