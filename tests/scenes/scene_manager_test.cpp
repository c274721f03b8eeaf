/*
 * Tests how the scene manager switches scenes and how the menu scene starts, times and stops the
 * content of its layer files. SceneTest puts the scripts and pictures into the in-memory file
 * table, loads the animation, particle and movie managers from them, and makes each scene kind a
 * plain scene. A test then asks for a scene with SetScene, immediately or deferred, and steps time
 * through Update. The manager and the media services are globals, so whatever a test leaves in
 * them has to be undone in TearDown.
 */
#include "scenes/scene_manager.h"

#include <string>
#include <vector>

#include "core/globals.h"
#include "services/media/animation_manager.h"
#include "services/media/frame_clock.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"

namespace {

// An alias of the program's one global manager, not a copy: scene, kind and state carry over from
// test to test unless they are reset.
CSceneManager& manager = g_sceneManager;

// The main menu's three layer files (members in the records' order): an animation and a movie, a particle effect low, and a
// movie in the middle.
constexpr char kAnimations[] = R"(<Animations><Objects>
    <object><name>once</name><position><x>10</x><y>20</y></position><rotation>0</rotation><hide>0</hide>
        <type>1</type><anim_idle>2</anim_idle><anim_begin>3</anim_begin></object>
    <object><name>undeclared</name><position><x>0</x><y>0</y></position><rotation>0</rotation><hide>0</hide>
        <type>1</type></object>
    <object><name>intro_movie</name><loop>1</loop><position><x>5</x><y>6</y></position><rotation>0</rotation>
        <hide>0</hide><type>3</type></object></Objects></Animations>)";
constexpr char kParticles[] = R"(<ParticlesScene><lower_layer><instance><name>cursor_sparks</name>
    </instance></lower_layer></ParticlesScene>)";
// The second name has no movie file behind it, to show what the layer does with an entry it cannot
// resolve.
constexpr char kMovies[] = R"(<MoviesScene><middle_layer><instance><name>intro_movie</name></instance>
    <instance><name>no_such_movie</name></instance></middle_layer></MoviesScene>)";

// Gives each test loaded media services and an empty manager. The menu's layer files are left out,
// so a test that wants them calls AddMenuLayerFiles before it asks for kind 1.
class SceneTest : public FrameClockTest {
protected:
    void SetUp() override {
        FrameClockTest::SetUp();
        Files()["t/Animations.xml"] = R"(<Animations><Animation><name>once</name><path>t/once.xml</path>
            </Animation></Animations>)";
        Files()["t/once.xml"] =
            R"(<Animation><Resource path="t/once.res"><part><name>flash</name></part></Resource></Animation>)";
        Files()["t/once.res"] = R"(Texture strip { filename = "t/strip.png" }
            Animation flash { texture = strip rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD,NOLOOP })";
        Files()["t/strip.png"] = Png(16, 8);
        for (const char* file : {"Data/Scripts/Particles/magic.xml", "Data/Particles/Magic/sparks.ptc",
                                 "Data/Scripts/Objects/Tarvic_Movie/Declared.xml",
                                 "Data/Scripts/Objects/Tarvic_Movie/intro_movie.xml"}) {
            AddSampleFile(file);
        }
        // The loaders read from the file table filled above, so they have to come after it.
        g_animationManager.LoadAnimations("t/Animations.xml");
        g_particleManager.Init();
        g_particleManager.LoadDeclarations("Data/Scripts/Particles/magic.xml");
        g_movieLibrary.LoadDefault();
        // The manager's own steps, on plain scenes of every kind.
        for (int kind = kFirstSceneKind; kind <= kLastSceneKind; ++kind) {
            // A null maker stands for a plain CBaseScene. The program's own classes for these
            // kinds would otherwise be made and bring their own behaviour into the tests.
            RegisterSceneKind(kind, nullptr);
        }
    }
    void TearDown() override {
        // Puts back the makers that SetUp replaced, for tests that run later in the same process.
        RegisterOwnSceneKinds();
        // The scene goes first: it stops its effects and animations when released, and needs their
        // managers alive for that.
        manager.Release();
        // A test may end with a deferred request still pending; without these two resets the next
        // test's first updates could carry it out.
        manager.requestedKind = 0;
        manager.state = CSceneManager::kRunning;
        g_eventDispatcher.Clear();
        g_particleManager.Shutdown();
        g_animationManager.ReleaseAll();
        g_movieLibrary = {};
        FrameClockTest::TearDown();
    }
    void AddMenuLayerFiles() {
        Files()["Data/Scripts/Scenes/AuthorizeAnim.xml"] = kAnimations;
        Files()["Data/Scripts/Scenes/AuthorizeParticles.xml"] = kParticles;
        Files()["Data/Scripts/Scenes/AuthorizeMovies.xml"] = kMovies;
    }
};

// Counts the updates it gets.
class CountingScene : public CBaseScene {
public:
    // Does not call the base class, so the count is the only effect of an update.
    void Update(float) override { ++updates; }
    int updates = 0;
};

TEST_F(SceneTest, ADeferredRequestSwitchesOnTheSecondUpdate) {
    auto* old = new CountingScene;
    // The manager owns the scene from here on. The pointer may be dereferenced only until the
    // second update, which deletes it.
    manager.scene.reset(old);
    // Set by hand, because the scene was put in without SetScene and the manager has no kind for
    // it yet.
    manager.kind = 3;
    EXPECT_EQ(manager.SetScene(1, false), nullptr);
    manager.Update(kDt);
    EXPECT_EQ(manager.scene.get(), old) << "still drawn, not updated";
    EXPECT_EQ(old->updates, 0);
    manager.Update(kDt);
    EXPECT_NE(manager.scene.get(), old);
    EXPECT_EQ(manager.kind, 1);
    EXPECT_EQ(manager.state, CSceneManager::kRunning);
}

TEST_F(SceneTest, ARegisteredKindIsMadeByItsClass) {
    RegisterSceneKind(6, [] { return std::unique_ptr<CBaseScene>(new CountingScene); });
    manager.SetScene(6, true);
    EXPECT_NE(dynamic_cast<CountingScene*>(manager.scene.get()), nullptr);
    RegisterSceneKind(6, nullptr);
    // Asking for the kind that is already shown makes a new scene; otherwise the counting one
    // would still be there.
    manager.SetScene(6, true);
    EXPECT_EQ(dynamic_cast<CountingScene*>(manager.scene.get()), nullptr) << "back to a plain scene";
}

TEST_F(SceneTest, UnknownKindsChangeNothing) {
    CBaseScene* splash = manager.SetScene(3, true);
    ASSERT_NE(splash, nullptr);
    for (int kind : {0, 7, -1}) {
        SCOPED_TRACE(kind);
        EXPECT_EQ(manager.SetScene(kind, true), splash);
        // A deferred request takes two updates to switch, so both are run before checking that
        // nothing changed.
        manager.SetScene(kind, false);
        manager.Update(kDt);
        manager.Update(kDt);
        EXPECT_EQ(manager.scene.get(), splash);
        EXPECT_EQ(manager.kind, 3);
    }
}

// An immediate request drops a pending deferred one: the kind is made once.
TEST_F(SceneTest, AnImmediateRequestCancelsAPendingOne) {
    manager.SetScene(1, false);
    CBaseScene* intro = manager.SetScene(6, true);
    ASSERT_NE(intro, nullptr) << "the intro needs no resource script";
    // Two updates are enough for the dropped request to have switched to kind 1 if it were still
    // pending.
    manager.Update(kDt);
    manager.Update(kDt);
    EXPECT_EQ(manager.scene.get(), intro);
    EXPECT_EQ(manager.kind, 6);
}

TEST_F(SceneTest, ASwitchClearsEverySubscription) {
    // Static, so that the lambda below can count without a capture.
    static int calls = 0;
    manager.SetScene(3, true);
    int sender = 0;
    // Subscribed after the first switch, so it is the second one that has to clear it.
    g_eventDispatcher.Subscribe(0, 0, &sender, nullptr, [](void*, void*) { ++calls; });
    manager.SetScene(1, true);
    g_eventDispatcher.Fire(0, 0, &sender);
    EXPECT_EQ(calls, 0);
}

TEST_F(SceneTest, TheMenuStartsItsLayerFilesAndStopsThemOnRelease) {
    AddMenuLayerFiles();
    CBaseScene* menu = manager.SetScene(1, true);
    ASSERT_NE(menu, nullptr);
    // Of the three objects in the file, "once" becomes an animation, "undeclared" is dropped, and
    // "intro_movie" with type 3 goes to sceneMovies instead.
    ASSERT_EQ(menu->animations.size(), 1u) << "an undeclared animation makes no instance";
    ASSERT_EQ(menu->sceneMovies.size(), 1u);
    EXPECT_EQ(menu->sceneMovies[0]->flags & CLayeredMovie::kLoop, CLayeredMovie::kLoop);
    EXPECT_EQ(menu->sceneMovies[0]->offsetX, 5.0f);
    ASSERT_EQ(menu->particlesLower.size(), 1u);
    // Copied out, like the animation handle below, because the switch to kind 3 destroys the menu
    // and its lists while the handles are still to be checked.
    const int emitter = menu->particlesLower[0].emitter;
    EXPECT_GT(emitter, 0);
    EXPECT_TRUE(g_particleManager.IsPlaying(emitter));
    // Unlike an undeclared animation, an unknown movie keeps its entry, with a null movie. Code
    // that walks this list has to expect that.
    ASSERT_EQ(menu->moviesMiddle.size(), 2u);
    EXPECT_NE(menu->moviesMiddle[0].movie, nullptr);
    EXPECT_EQ(menu->moviesMiddle[1].movie, nullptr);
    const int animation = menu->animations[0].handle;
    manager.SetScene(3, true);
    EXPECT_FALSE(g_particleManager.IsPlaying(emitter));
    EXPECT_EQ(g_animationManager.instances.count(animation), 0u);
}

// A countdown ends once within 1.0 of zero: anim_begin 3 after about two seconds (32 frames
// of 1/16 s), anim_begin 0.5 on the first update.
TEST_F(SceneTest, AnAnimationWaitsForItsStart) {
    AddMenuLayerFiles();
    CBaseScene* menu = manager.SetScene(1, true);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->animations.size(), 1u);
    int frame = 0;
    int startFrame = 0;
    Frames(40, [&](float dt) {
        ++frame;
        manager.Update(dt);
        // Only the first frame in phase 1 is kept; 0 means not started yet, which works because
        // frames count from 1.
        if (startFrame == 0 && menu->animations[0].phase == 1) {
            startFrame = frame;
        }
    });
    // The countdown goes from 3 to 1.0 in 32 frames; one frame either side is allowed for
    // rounding.
    EXPECT_GE(startFrame, 31);
    EXPECT_LE(startFrame, 33);
    // Winds the same animation back to waiting. 0.5 is already within 1.0 of zero, so a single
    // update has to start it.
    menu->animations[0].phase = 0;
    menu->animations[0].countdown = 0.5f;
    Frames(1, [&](float dt) { manager.Update(dt); });
    EXPECT_EQ(menu->animations[0].phase, 1);
}

// A finished effect waits a random time within its limits, then starts again.
TEST_F(SceneTest, AFinishedEffectWaitsWithinItsLimitsAndStartsAgain) {
    Files()["Data/Scripts/Scenes/AuthorizeParticles.xml"] = R"(<ParticlesScene><lower_layer><instance>
        <name>cursor_sparks</name><loop>0</loop><period_time_min_limit>0.5</period_time_min_limit>
        <period_time_max_limit>1</period_time_max_limit></instance></lower_layer></ParticlesScene>)";
    CBaseScene* menu = manager.SetScene(1, true);
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->particlesLower.size(), 1u);
    // A reference into the menu's list, so it shows each change the updates make. It holds as long
    // as the menu is the current scene.
    const TMagicParticleDescStruct& effect = menu->particlesLower[0];
    int frames = 0;
    Frames(1000, [&](float dt) {
        // Updates stop as soon as the effect waits, which keeps the countdown as it was first
        // drawn for the checks below. The 1000 frames are only a cap of 62.5 s.
        if (!effect.waiting) {
            ++frames;
            manager.Update(dt);
        }
    });
    ASSERT_TRUE(effect.waiting) << "the effect never finished";
    EXPECT_FALSE(g_particleManager.IsPlaying(effect.emitter));
    EXPECT_GE(effect.countdown, 0.5f);
    EXPECT_LE(effect.countdown, 1.0f);
    int waited = 0;
    Frames(40, [&](float dt) {
        if (effect.waiting) {
            ++waited;
            manager.Update(dt);
        }
    });
    EXPECT_FALSE(effect.waiting);
    EXPECT_TRUE(g_particleManager.IsPlaying(effect.emitter));
    EXPECT_GE(waited, 8);   // 0.5 s of 1/16 s frames, and the frame that saw it end
    // The upper limit of 1 s is 16 frames, which leaves two to spare.
    EXPECT_LE(waited, 18);
}

TEST_F(SceneTest, WrongRootsAndMissingFilesLeaveTheLayersEmpty) {
    Files()["Data/Scripts/Scenes/AuthorizeAnim.xml"] = "<Particles/>";
    // A well-formed file with the wrong root: its middle_layer must not be taken for particles.
    // The movies file is not added at all, which covers the missing case.
    Files()["Data/Scripts/Scenes/AuthorizeParticles.xml"] = kMovies;
    CBaseScene* menu = manager.SetScene(1, true);
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->animationDescriptions.empty());
    EXPECT_TRUE(menu->particlesLower.empty());
    EXPECT_TRUE(menu->moviesMiddle.empty());
}

}  // namespace
