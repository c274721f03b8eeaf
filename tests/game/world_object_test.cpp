/*
 * Runs sprite world objects through their states and checks what a state starts, shares and gives
 * back: particles, transition movies, mode movies and videos. The fixture puts small effect and
 * movie files in place, loads them into the global particle manager and movie library, and builds
 * an object from a description made of the states a test passes in. Movies, videos and emitters
 * are kept in the description's states, so many checks look there as well as at the object. Tests
 * move time on by calling Update themselves, directly or through Frames.
 */
#include "game/world_object.h"

#include <gtest/gtest.h>

#include <utility>

#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "game/globals.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "services/media/theora_object.h"
#include "world_fixture.h"

namespace {

// A mode is found when its name occurs anywhere in the text, with upper and lower case told apart.
// "ClickToInventory" begins with "Click" and still gives kModeToInventory, because the order of
// the table decides and not the place in the text. A text without a known name, the empty one
// included, gives -1.
TEST(StateModeNumber, EarlierTableEntryWinsWhateverTheTextOrder) {
    const struct {
        const char* text;
        int mode;
    } cases[] = {
        {"Click", kModeClick},
        {"ClickToInventory", kModeToInventory},
        {"x_AviPlay_y", kModeAviPlay},
        {"KorumMemory", kModeKorumMemory},
        {"click", -1},
        {"", -1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetStateModeNumber(c.text), c.mode) << c.text;
    }
    // The mode constants also index the table of names, so the two must keep the same order.
    EXPECT_STREQ(StateModeNames[kModeLantern], "Lantern");
}

// An effect that emits white squares for as long as it plays.
constexpr char kGlintMagic[] = R"(<magic_particles><array>
    <particle><name>glint</name><dir>t/glint.ptc</dir></particle></array></magic_particles>)";
// With a life of 0.1 the squares are soon gone, so a stopped emitter runs dry within the five
// frames a test waits for it.
constexpr char kGlint[] = R"(magic_particles 1
folder t { emitter glint { image square 4 rate 100 life 0.1 0.1 speed 0 0 size 4 4 } })";

class WorldObjectTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Files()["t/magic.xml"] = kGlintMagic;
        Files()["t/glint.ptc"] = kGlint;
        // The manager is brought up first and then reads its declarations from the files put in
        // place above.
        g_particleManager.Init();
        g_particleManager.LoadDeclarations("t/magic.xml");
        // The movie and its one layer both last 0.25, which the eight frames run by the tests are
        // enough to finish.
        Files()["m/red.xml"] =
            "<Scene><life_time>0.25</life_time><fast_stop>1</fast_stop><Layers><Layer><resource>t/red.png"
            "</resource><hot_spot>0</hot_spot><enable_time>0</enable_time><life_time>0.25</life_time>"
            "<alpha_enable_coeff>1000</alpha_enable_coeff><alpha_disable_coeff>1000</alpha_disable_coeff>"
            "<max_alpha>255</max_alpha></Layer></Layers></Scene>";
        Files()["m/Declared.xml"] =
            "<Movies><Movies_array><Movie><Name>flash</Name><Dir>m/red.xml</Dir></Movie></Movies_array></Movies>";
        ASSERT_TRUE(g_movieLibrary.Load("m/Declared.xml"));
    }
    void TearDown() override {
        // The object goes first, while the movie library and the particle manager that its states
        // draw on are still there.
        object_.reset();
        g_movieLibrary = {};
        g_particleManager.Shutdown();
        WorldTest::TearDown();
    }

    // An object of a description with the given states, each named by its members.
    CSpriteWorldObject& Make(const std::string& states) {
        AddDescription("thing", States(states) + "<sprite>vase</sprite>");
        ListDescriptions({"thing"});
        LoadLocation();
        object_ = std::make_unique<CSpriteWorldObject>();
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a function
        // returning a reference cannot do.
        EXPECT_TRUE(object_->SetDescriptor(g_worldObjectManager.FindObjectDesc("thing")));
        return *object_;
    }

    std::unique_ptr<CSpriteWorldObject> object_;
};

// The index itself is not held back: three advances over two states take it from 0 to 3. The
// lookups limit it instead, so the current state (3) and the previous one (2) both come out as
// states[1]. At index 0 there is no previous state, and the answer is null.
TEST_F(WorldObjectTest, AdvancingPastTheLastStateKeepsAnsweringTheLast) {
    CSpriteWorldObject& o = Make(State("<mode>Click</mode><mode_param>a</mode_param>") +
                                 State("<mode>Nothing</mode><mode_param>b</mode_param><cursor>hand</cursor>"));
    EXPECT_EQ(o.GetStateMode(), kModeClick);
    EXPECT_EQ(o.GetPreviousState(), nullptr);
    for (int step = 0; step < 3; ++step) {
        o.AdvanceState(false);
    }
    EXPECT_EQ(o.stateIndex, 3);
    EXPECT_EQ(o.GetCurrentState(), &o.descriptor->states[1]);
    EXPECT_EQ(o.GetPreviousState(), &o.descriptor->states[1]);
    EXPECT_EQ(o.GetStateMode(), -1) << "a mode text naming no mode";
    EXPECT_EQ(o.GetModeParam(), "b");
    std::string cursor;
    EXPECT_TRUE(o.GetCursor(cursor));
    EXPECT_EQ(cursor, "hand");
    EXPECT_EQ(g_hintIteratedObject, o.descriptor->type);
    EXPECT_TRUE(o.LoadResources());

    // Without a description the getters must answer null, empty or false, even for a state number
    // such as 3, and a null description is refused.
    CSpriteWorldObject bare;
    EXPECT_EQ(bare.GetCurrentState(), nullptr);
    EXPECT_EQ(bare.GetModeParam(3), "");
    EXPECT_FALSE(bare.GetCursor(cursor));
    EXPECT_FALSE(bare.SetDescriptor(nullptr));
}

// Both cases force the wait to be over and then differ in their ranges: with a wait of 0 to 0 the
// emitter keeps running, while with a fire time of 0 to 0 it is stopped on the frame after its
// start.
TEST_F(WorldObjectTest, StateParticleFiresAndWaitsByItsRanges) {
    const struct {
        const char* name;
        const char* limits;
        bool runningAfterFrames;
    } cases[] = {
        {"no wait: never stopped", "<particle_wait_min_limit>0</particle_wait_min_limit>"
                                   "<particle_wait_max_limit>0</particle_wait_max_limit>", true},
        {"no fire time: stopped a frame after it starts",
         "<particle_wait_min_limit>5</particle_wait_min_limit><particle_wait_max_limit>5</particle_wait_max_limit>"
         "<particle_fire_min_limit>0</particle_fire_min_limit><particle_fire_max_limit>0</particle_fire_max_limit>",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CSpriteWorldObject& o = Make(State(std::string("<particle>glint</particle>") + c.limits));
        // Zero stands in for a wait that has run out, so the test does not depend on a time picked
        // from the range.
        o.particleWait = 0.0f;
        const int none = 255;
        o.RenderStateEffects({10.0f, 10.0f}, &none);
        const int emitter = o.GetCurrentState()->particle_emitter;
        ASSERT_NE(emitter, -1);
        EXPECT_FALSE(g_particleManager.IsPlaying(emitter)) << "made stopped";
        // Set again just before the update, so that this update finds the wait over and starts the
        // emitter.
        o.particleWait = 0.0f;
        o.Update(kDt);
        EXPECT_TRUE(g_particleManager.IsPlaying(emitter));
        for (int frame = 0; frame < 5; ++frame) {
            o.Update(kDt);  // a stopped emitter plays on until its particles are gone
        }
        EXPECT_EQ(g_particleManager.IsPlaying(emitter), c.runningAfterFrames);
        // This matters most for the first case, whose emitter is still running here and has no
        // other reason to stop.
        o.active = false;
        for (int frame = 0; frame < 5; ++frame) {
            o.Update(kDt);
        }
        EXPECT_FALSE(g_particleManager.IsPlaying(emitter)) << "an inactive object's particle stops";
        // The object points into the manager's description, so it is released before the manager
        // is cleared. The next pass then adds "thing" anew.
        object_.reset();
        g_worldObjectManager.Clear();
    }
}

TEST_F(WorldObjectTest, ParticleArrayEntryWithoutAnEffectGetsNoEmitter) {
    CSpriteWorldObject& o = Make(State("<particles_array><particle><particle>glint</particle></particle>"
                                       "<particle><particle></particle></particle></particles_array>"));
    o.RenderStateEffects({0.0f, 0.0f}, nullptr);
    // A reference to the description's own array, so the reset made by ReleaseResources below
    // shows through it.
    const auto& entries = o.GetCurrentState()->particles_array;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_NE(entries[0].emitter, -1);
    EXPECT_EQ(entries[1].emitter, -1);
    o.ReleaseResources();
    EXPECT_EQ(entries[0].emitter, -1);
}

// The second state is empty and there just to be advanced to. Eight frames outlast both the
// movie's 0.25 and the particle's 0.1.
TEST_F(WorldObjectTest, TransitionMovieAndParticlePlayWithTheStateChange) {
    CSpriteWorldObject& o = Make(State("<trans_particle>glint</trans_particle><trans_particle_time>0.1"
                                       "</trans_particle_time><translate_movie>flash</translate_movie>") +
                                 State(""));
    o.AdvanceState(false);
    ASSERT_NE(o.transitionMovie, nullptr);
    // The object and the state left behind point to one and the same movie, so both pointers have
    // to be null once it is destroyed.
    EXPECT_EQ(o.transitionMovie, o.descriptor->states[0].transition_movie);
    ASSERT_NE(o.transitionEmitter, -1);
    EXPECT_TRUE(g_particleManager.IsPlaying(o.transitionEmitter));
    Frames(8, [&o](float dt) { o.Update(dt); });
    EXPECT_EQ(o.transitionMovie, nullptr) << "destroyed once finished";
    EXPECT_EQ(o.descriptor->states[0].transition_movie, nullptr);
    EXPECT_EQ(o.transitionEmitter, -1) << "stopped after its time";
}

// Objects of one name share their description's states: one leaving play while another is
// in its state change must not free what that other still plays.
TEST_F(WorldObjectTest, ReleasingOneObjectLeavesAnotherOfItsNameSafeInItsStateChange) {
    CSpriteWorldObject& o = Make(State("<trans_particle>glint</trans_particle><trans_particle_time>5"
                                       "</trans_particle_time><translate_movie>flash</translate_movie>") +
                                 State(""));
    o.AdvanceState(false);
    ASSERT_NE(o.transitionMovie, nullptr);
    {
        // The twin takes the same description and is destroyed at the end of the block, in the
        // middle of o's state change. After that o must hold neither the movie nor the emitter.
        CSpriteWorldObject twin;
        ASSERT_TRUE(twin.SetDescriptor(o.descriptor));
    }
    EXPECT_EQ(o.transitionMovie, nullptr);
    EXPECT_EQ(o.transitionEmitter, -1);
    // By its particle time of 5 the state change would still be going on, so these updates and the
    // draw show that o can carry on without its movie and emitter.
    Frames(4, [&o](float dt) { o.Update(dt); });
    o.RenderStateEffects({0.0f, 0.0f}, nullptr);
}

TEST_F(WorldObjectTest, ModeMovieDrawsAloneUntilItEnds) {
    CSpriteWorldObject& o = Make(State("<mode>MoviePlay</mode><mode_param>flash</mode_param>"));
    o.PlayStateMovie();
    CLayeredMovie* movie = o.GetCurrentState()->mode_movie;
    ASSERT_NE(movie, nullptr);
    Frames(8, [&o](float dt) { o.Update(dt); });
    EXPECT_TRUE(movie->IsFinished());
    // A second call finds the finished movie in the state and rewinds that same object instead of
    // making another.
    o.PlayStateMovie();
    EXPECT_EQ(o.GetCurrentState()->mode_movie, movie);
    EXPECT_FALSE(movie->IsFinished()) << "started again";
}

// A state video vanishes with its object: it takes the vanish effect's scale, turn and alpha
// while the effect runs.
TEST_F(WorldObjectTest, AVanishingStateVideoShrinksTurnsAndFadesWithTheEffect) {
    // The setting is global, so its old value is kept and put back after the frames.
    const bool alphaKill = std::exchange(g_gameParams.alpha_kill, true);
    CSpriteWorldObject& o = Make(State("<mode>AviPlay</mode><mode_param>v.ogv</mode_param>"));
    o.StartStateVideo(true);
    o.Vanish();
    int turning = 0;
    // The frame count is an upper limit. Once the effect has ended or ten vanishing frames are
    // counted, the remaining calls do nothing, which leaves the effect partway with its values
    // still readable.
    Frames(400, [&](float dt) {
        if (o.effectKind != 1 || turning == 10) {
            return;
        }
        o.Update(dt);
        o.Render();
        turning += o.vanishEffect.GetState() == CScaleFadeEffect::kVanish ? 1 : 0;
    });
    // Put back before the first ASSERT, which would otherwise leave the test with the setting
    // still on.
    g_gameParams.alpha_kill = alphaKill;
    ASSERT_EQ(turning, 10) << "the effect reaches its vanish";
    const CTheoraObject* video = o.GetCurrentState()->mode_video;
    ASSERT_NE(video, nullptr);
    EXPECT_GT(o.vanishEffect.GetAddedRotation(), 0.0f);
    EXPECT_FLOAT_EQ(video->rotation, o.vanishEffect.GetAddedRotation());
    // The effect counts in percent and the video in fractions, so 40 percent is a scale of 0.4.
    // The alpha below loses its fraction, so 200.7 would become 200.
    EXPECT_FLOAT_EQ(video->GetScale(), o.vanishEffect.GetPercent() / 100.0f);
    EXPECT_EQ(video->maxAlpha, static_cast<int>(o.vanishEffect.GetAlpha()));
    EXPECT_LT(video->maxAlpha, 255);
}

// States 0 and 1 name the same clip and state 2 another. On the first change the video object
// moves on: state 1 holds the very same pointer and state 0 is set to null, so one state owns it
// at a time.
TEST_F(WorldObjectTest, StateVideoContinuesFromThePreviousStateOfTheSameClip) {
    CSpriteWorldObject& o = Make(State("<mode>AviPlay</mode><mode_param>v.ogv</mode_param>") +
                                 State("<mode>AviPlay</mode><mode_param>v.ogv</mode_param>") +
                                 State("<mode>AviPlay</mode><mode_param>w.ogv</mode_param>"));
    o.StartStateVideo(true);
    CTheoraObject* clip = o.GetCurrentState()->mode_video;
    ASSERT_NE(clip, nullptr);
    o.AdvanceState(false);
    o.StartStateVideo(false);
    EXPECT_EQ(o.GetCurrentState()->mode_video, clip);
    EXPECT_EQ(o.descriptor->states[0].mode_video, nullptr);
    o.AdvanceState(false);
    o.StartStateVideo(false);
    EXPECT_NE(o.GetCurrentState()->mode_video, clip) << "another clip opens on its own";

    o.videoSuppressed = true;
    o.descriptor->states[2].mode_video->Stop(true);
    // The pointer is nulled along with the delete, so the start below finds no video in the state
    // and would have to open one, which videoSuppressed prevents.
    delete std::exchange(o.descriptor->states[2].mode_video, nullptr);
    o.StartStateVideo(false);
    EXPECT_EQ(o.GetCurrentState()->mode_video, nullptr);
}

TEST_F(WorldObjectTest, UnregisterLeavesTheObjectToTheManager) {
    CSpriteWorldObject& o = Make(State(""));
    // The qualified call runs the base class's version whatever the sprite class does in its own.
    // It puts the object in the manager's toDelete set, and the object itself is still alive for
    // the check.
    o.CWorldObject::Vanish();
    EXPECT_TRUE(g_worldObjectManager.toDelete.contains(&o));
}

}  // namespace
