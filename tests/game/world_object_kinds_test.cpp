/*
 * Checks the sprite, animation and movie kinds of world object, mostly by drawing a frame and
 * probing its pixels. The sprite and animation tests write descriptions to memory, load the
 * location and give the object its descriptor before it is positioned, updated and drawn; a movie
 * object is loaded by name instead. Hits, hover, cross-fades, the vanishing flight and clipped
 * drawing are checked against positions worked out from the small test pictures. The camera, the
 * open sub-view, the particle manager and the movie library are global, so the tests that change
 * them put them back.
 */
#include <gtest/gtest.h>

#include "data/records/world_object_desc.h"
#include "game/anim_world_object.h"
#include "game/movie_world_object.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "services/media/animation_manager.h"
#include "services/camera.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_manager.h"
#include "world_fixture.h"

namespace {

// The vase is drawn at (20, 20): its left half (x 20..35) is opaque red.
class SpriteKindTest : public WorldTest {
protected:
    // State 0 has an over sprite, state 1 shows the solid green vase_open, and state 2 shows the
    // vase again but is hit through a mask. The mouse is parked at (120, 120), outside the vase,
    // so that no hover fade starts unasked.
    void SetUp() override {
        WorldTest::SetUp();
        AddDescription("vase", States(State("<sprite>vase</sprite><over_sprite>vase_over</over_sprite>") +
                                      State("<sprite>vase_open</sprite>") +
                                      State("<sprite>vase</sprite><mask_sprite>vase_mask</mask_sprite>")) +
                                   "<sprite>vase</sprite>");
        ListDescriptions({"vase"});
        LoadLocation();
        object_ = std::make_unique<CSpriteWorldObject>();
        ASSERT_TRUE(object_->SetDescriptor(g_worldObjectManager.FindObjectDesc("vase")));
        object_->SetPosition(20.0f, 20.0f);
        hge_->Input_SetMousePos(120.0f, 120.0f);
    }
    void TearDown() override {
        // The object goes first, while the manager still has the description it was built from.
        object_.reset();
        WorldTest::TearDown();
    }
    // This member hides the base's Draw, so the call inside has to be qualified.
    void Draw() {
        EngineTest::Draw([this] { object_->Render(); });
    }
    // Frames of update and drawing, as the game runs them.
    void Run(int frames) {
        Frames(frames, [this](float dt) {
            object_->Update(dt);
            object_->Render();
        });
    }

    std::unique_ptr<CSpriteWorldObject> object_;
};

TEST_F(SpriteKindTest, DrawsItsStateSpriteAtItsPosition) {
    Draw();
    // A 32 x 32 sprite at (20, 20) covers 20..51 both ways. (35, 51) is its last red column and
    // last row, (40, 30) lies in the clear half, and (19, 30) and (22, 52) are one pixel outside.
    ExpectProbes({{22, 22, kRed}, {35, 51, kRed}, {40, 30, kBackground}, {19, 30, kBackground}, {22, 52, kBackground}});
    object_->hidden = true;
    Draw();
    ExpectProbes({{22, 22, kBackground}});
    EXPECT_FALSE(object_->HitTest(22.0f, 22.0f));
}

TEST_F(SpriteKindTest, PixelTestUnlessTheStateHasAMask) {
    // Nothing has been drawn yet, so the sprites are loaded by hand; the hit test needs their
    // pixels.
    object_->LoadSprites();
    // Relative to the sprite, (22, 40) is (2, 20): red in the vase, but below the 16 opaque rows
    // of the mask. (45, 25) is (25, 5): past the red columns 0..15, but inside the mask.
    const struct {
        float x, y;
        bool pixelHit, maskHit;
    } cases[] = {
        {22.0f, 40.0f, true, false},  // opaque pixel, lower half of the mask
        {45.0f, 25.0f, false, true},  // clear pixel, upper half of the mask
        {22.0f, 25.0f, true, true},
        {60.0f, 60.0f, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(object_->HitTest(c.x, c.y), c.pixelHit) << c.x << "," << c.y;
    }
    // Two immediate advances lead from state 0 over state 1 to state 2, the one with the mask,
    // without waiting for a fade.
    object_->AdvanceState(true);
    object_->AdvanceState(true);
    for (const auto& c : cases) {
        EXPECT_EQ(object_->HitTest(c.x, c.y), c.maskHit) << "mask " << c.x << "," << c.y;
    }
}

TEST_F(SpriteKindTest, HoverFadesTheOverSpriteIn) {
    // (24, 30) is on the vase's opaque half; over the clear half the pixel test would not count it
    // as a hover.
    hge_->Input_SetMousePos(24.0f, 30.0f);
    Run(8);
    // The exact 255 here and the exact 0 below show that the fade stops at its limits and does not
    // overshoot in the 8 frames. The over sprite is solid blue, so (40, 30) is covered too,
    // although the vase is clear there.
    EXPECT_EQ(object_->overAlpha, 255.0f);
    Draw();
    ExpectProbes({{22, 22, kBlue}, {40, 30, kBlue}}, 16);
    hge_->Input_SetMousePos(120.0f, 120.0f);
    Run(8);
    EXPECT_EQ(object_->overAlpha, 0.0f);
    Draw();
    ExpectProbes({{22, 22, kRed}, {40, 30, kBackground}});
}

TEST_F(SpriteKindTest, AdvancingCrossFadesToTheNextSprite) {
    object_->LoadSprites();
    object_->AdvanceState(false);
    // The object stays busy for as long as the cross-fade runs.
    ASSERT_TRUE(object_->IsBusy());
    Draw();
    ExpectProbes({{22, 22, kRed}});  // the outgoing sprite first
    // Partway through the fade, red from the outgoing sprite and green from the incoming one must
    // both be visible in one pixel. Ten more frames, 16 in total, are enough to finish it.
    Run(6);
    Draw();
    const Argb mixed = Split(Pixel(22, 22));
    EXPECT_GT(mixed.r, 40);
    EXPECT_GT(mixed.g, 40);
    Run(10);
    EXPECT_FALSE(object_->IsBusy());
    Draw();
    ExpectProbes({{22, 22, kGreen}, {40, 30, kGreen}});
}

TEST_F(SpriteKindTest, ImmediateOrFastAdvanceSwitchesAtOnce) {
    object_->LoadSprites();
    // With true no update is needed: the object is not busy, and the very next draw shows the
    // green of state 1.
    object_->AdvanceState(true);
    EXPECT_FALSE(object_->IsBusy());
    Draw();
    ExpectProbes({{22, 22, kGreen}});
}

TEST_F(SpriteKindTest, SilhouetteWithoutSpriteDrawsNothingForOneFrame) {
    // The request lasts for one draw. Render clears the flag even though there is no silhouette to
    // show, and the second draw is back to the normal sprite.
    object_->showSilhouette = true;
    Draw();
    ExpectProbes({{22, 22, kBackground}});
    EXPECT_FALSE(object_->showSilhouette);
    Draw();
    ExpectProbes({{22, 22, kRed}});
}

TEST_F(SpriteKindTest, FoundPulseEndsAndVanishingLeavesPlay) {
    object_->LoadSprites();
    object_->StartFoundEffect();
    // effectKind is 2 during the found pulse, 1 during the vanishing flight and 0 when no effect
    // runs.
    EXPECT_EQ(object_->effectKind, 2);
    Run(1);
    EXPECT_EQ(object_->effectKind, 0);

    object_->Vanish();
    EXPECT_EQ(object_->effectKind, 1);
    // The loop ends as soon as the object enters toDelete; the 400 frames only keep a flight that
    // never ends from hanging the test. No UpdateObjects is called here, because object_ still
    // owns the object that toDelete names.
    for (int frame = 0; frame < 400 && !g_worldObjectManager.toDelete.contains(object_.get()); ++frame) {
        Run(1);
    }
    EXPECT_TRUE(g_worldObjectManager.toDelete.contains(object_.get()));
}

// An object of the open sub-view is drawn at its screen place, and so is its flight.
TEST_F(SpriteKindTest, AFlightInTheSubViewIsDrawnWithoutTheCamera) {
    const SubViewRecord view{.key = 3};
    const float savedOffsetX = g_camera.offsetX;
    // The global points to a local record, so it has to be reset before the test returns.
    g_currentSubView = &view;
    g_camera.offsetX = 30.0f;
    // Matches the key of the open view, which puts the object in that view and not in the scrolled
    // scene.
    object_->sub_object = 3;
    object_->LoadSprites();
    object_->Vanish();
    Draw();
    // With the camera applied, the red columns 20..35 would move left by 30 to -10..5. Then (2,
    // 36) would be red and (26, 36) would not. The probes are repeated after two updates, because
    // the flight draws the object once it is under way.
    ExpectProbes({{26, 36, kRed}, {2, 36, kBackground}});
    Run(2);
    Draw();
    ExpectProbes({{26, 36, kRed}, {2, 36, kBackground}});
    g_currentSubView = nullptr;
    g_camera.offsetX = savedOffsetX;
}

// A state's find effect, a streak emitted to the right from (80, 80) in the scene.
TStateHidingObjDesc* StartFindStreak(CSpriteWorldObject* object) {
    ResourceTestFiles()["t/magic.xml"] =
        "<magic_particles><array><particle><name>streak</name><dir>t/streak.ptc</dir></particle></array>"
        "</magic_particles>";
    // A speed of 200 over a life of 0.2 carries a particle 40 to the right, so from (80, 80) the
    // streak reaches to about x = 120.
    ResourceTestFiles()["t/streak.ptc"] =
        "magic_particles 1\nfolder t { emitter streak { image square 4 rate 400 life 0.2 0.2 "
        "speed 200 200 direction 0 spread 0 size 4 4 } }";
    // The declarations must be loaded before the emitter can be created by name. A caller has to
    // take the emitter off the state and shut the particle manager down when it is done.
    g_particleManager.Init();
    g_particleManager.LoadDeclarations("t/magic.xml");
    object->LoadSprites();
    TStateHidingObjDesc* state = object->GetCurrentState();
    // The object's position (20, 20) plus this offset gives (80, 80), the point the emitter is
    // moved to below.
    state->hidden_delta = hgeVector(60.0f, 60.0f);
    state->hidden_fx_emitter = g_particleManager.CreateEmitter("streak", nullptr, nullptr);
    const float at[2] = {80.0f, 80.0f};
    g_particleManager.MoveTo(state->hidden_fx_emitter, at, true);
    g_particleManager.Start(state->hidden_fx_emitter);
    return state;
}

// The find effect follows the flight's turn, not the object's: a streak emitted to the right
// stays to the right of an object turned a quarter.
TEST_F(SpriteKindTest, TheStateFindEffectTurnsWithTheFlight) {
    TStateHidingObjDesc* state = StartFindStreak(object_.get());
    object_->rotation = 1.5708f;
    object_->Vanish();
    Run(16);
    Draw();
    // The object is turned a quarter, yet the flight has added no turn of its own, and the effect
    // takes its angle from the flight.
    EXPECT_EQ(object_->vanishEffect.GetAddedRotation(), 0.0f);
    EXPECT_NE(Pixel(100, 80), kBackground);
    // These two points are where the streak would run if it took over the object's quarter turn,
    // one for either direction of turning.
    ExpectProbes({{80, 100, kBackground}, {80, 60, kBackground}});
    // object_ outlives the test body and is destroyed in TearDown, so the state lets go of the
    // emitter before the particle manager shuts down.
    state->hidden_fx_emitter = -1;
    g_particleManager.Shutdown();
}

// In a scrolled room the find effect stays at its object, which is drawn through the camera.
TEST_F(SpriteKindTest, TheStateFindEffectScrollsWithTheRoom) {
    const float savedOffsetX = g_camera.offsetX;
    g_camera.offsetX = 30.0f;
    TStateHidingObjDesc* state = StartFindStreak(object_.get());
    object_->Vanish();
    Run(16);
    Draw();
    // The offset of 30 shifts the streak from 80..120 to 50..90. (60, 80) lies in the shifted
    // streak only, and (110, 80) would be lit only if the camera were ignored.
    EXPECT_NE(Pixel(60, 80), kBackground) << "the streak from (50, 80) on screen";
    EXPECT_EQ(Pixel(110, 80), kBackground);
    state->hidden_fx_emitter = -1;
    g_particleManager.Shutdown();
    g_camera.offsetX = savedOffsetX;
}

class AnimKindTest : public WorldTest {
protected:
    // Glow is green and sky is blue, both with frames of 16 x 16, so a pixel tells which of them
    // was drawn. They are declared before a test calls SetDescriptor, which makes instances by
    // these names.
    void SetUp() override {
        WorldTest::SetUp();
        Files()["a/Animations.xml"] =
            "<Animations><Animation><name>glow</name><path>a/glow.xml</path></Animation>"
            "<Animation><name>sky</name><path>a/sky.xml</path></Animation></Animations>";
        Files()["a/glow.xml"] =
            R"(<Animation><Resource path="a/glow.res"><part><name>glow</name></part></Resource></Animation>)";
        Files()["a/glow.res"] = R"(Texture strip { filename = "t/green.png" }
Animation glow { texture = strip rect = 0,0,16,16 frames = 2 fps = 10 mode = FORWARD,LOOP })";
        Files()["a/sky.xml"] =
            R"(<Animation><Resource path="a/sky.res"><part><name>sky</name></part></Resource></Animation>)";
        Files()["a/sky.res"] = R"(Texture sheet { filename = "t/blue.png" }
Animation sky { texture = sheet rect = 0,0,16,16 frames = 1 fps = 10 mode = FORWARD,LOOP })";
        g_animationManager.LoadAnimations("a/Animations.xml");
    }
    // The tests keep their animation objects as locals, so these have given back their instances
    // before ReleaseAll runs.
    void TearDown() override {
        g_animationManager.ReleaseAll();
        WorldTest::TearDown();
    }
};

TEST_F(AnimKindTest, LastIdleBindingIsDrawnAndNothingIsHit) {
    AddDescription("tile", "<animation_descs><animation><name>idle</name><states><s>glow</s></states></animation>"
                           "<animation><name>idle</name><states><s>glow</s></states></animation>"
                           "<animation><name>other</name><states><s>missing</s></states></animation>"
                           "</animation_descs><animation>glow</animation>");
    AddDescription("plain", "<animation>glow</animation>");
    ListDescriptions({"tile", "plain"});
    LoadLocation();
    CAnimWorldObject tile;
    ASSERT_TRUE(tile.SetDescriptor(g_worldObjectManager.FindObjectDesc("tile")));
    // Entries are stored by name, so the second idle entry replaces the first, and the main
    // instance is the first one in its list. The unknown animation in the entry other does not
    // make SetDescriptor fail.
    EXPECT_EQ(tile.mainAnim, tile.bindings.at("idle").first.at(0)) << "the second idle binding";
    EXPECT_NE(tile.bindings.size(), 0u);
    tile.SetPosition(40.0f, 40.0f);
    EngineTest::Draw([&tile] { tile.Render(); });
    ExpectProbes({{44, 44, kGreen}, {60, 60, kBackground}});
    // The point was just seen to be green: even a drawn pixel of an animation object is no hit.
    EXPECT_FALSE(tile.HitTest(44.0f, 44.0f));

    CAnimWorldObject plain;
    // This description names an animation but has no animation_descs, so there is no idle entry to
    // take the main instance from.
    EXPECT_FALSE(plain.SetDescriptor(g_worldObjectManager.FindObjectDesc("plain"))) << "no main instance";
}

// A name given twice keeps only the later entry's lists; the earlier entry's instances are
// still the object's to give back.
TEST_F(AnimKindTest, InstancesOfABindingNamedAgainAreGivenBack) {
    AddDescription("tile", "<animation_descs><animation><name>idle</name><states><s>sky</s></states></animation>"
                           "<animation><name>idle</name><states><s>glow</s></states></animation>"
                           "</animation_descs><animation>glow</animation>");
    ListDescriptions({"tile"});
    LoadLocation();
    // Taken before the object exists, so that the later comparisons measure only the object's own
    // use of sky, the animation in the replaced idle entry.
    const int skyUsers = g_animationManager.descriptions.at("sky").refCount;
    {
        CAnimWorldObject tile;
        ASSERT_TRUE(tile.SetDescriptor(g_worldObjectManager.FindObjectDesc("tile")));
        EXPECT_EQ(g_animationManager.descriptions.at("sky").refCount, skyUsers + 1);
        // Building again has to give back the earlier instances first, including the one no
        // binding lists any more; otherwise the count would rise to skyUsers + 2.
        tile.BuildAnimations();
        EXPECT_EQ(g_animationManager.descriptions.at("sky").refCount, skyUsers + 1) << "rebuilt, not doubled";
    }
    EXPECT_EQ(g_animationManager.descriptions.at("sky").refCount, skyUsers);
}

// The match-3 board draws the parts of a sliding tile on either side of its edge this way.
TEST_F(AnimKindTest, ClippedDrawLeavesOutTheAskedShareOnTheAskedSide) {
    AddDescription("tile", "<animation_descs><animation><name>idle</name><states><s>glow</s></states></animation>"
                           "</animation_descs><animation>glow</animation>");
    ListDescriptions({"tile"});
    LoadLocation();
    CAnimWorldObject tile;
    ASSERT_TRUE(tile.SetDescriptor(g_worldObjectManager.FindObjectDesc("tile")));
    tile.SetPosition(40.0f, 40.0f);  // the frame covers 40..55 both ways
    // The names tell the part left out. A positive x direction drops the left side, while a
    // positive y direction drops the bottom. Of 16 pixels, 50 percent is 8, so columns 40..47 go;
    // 25 percent is 4, so rows 52..55 go. A direction of 0.005 is too small to choose a side, and
    // the frame stays whole.
    const struct {
        const char* name;
        float percentX, percentY;
        hgeVector direction;
        std::initializer_list<Probe> probes;
    } cases[] = {
        {"the left half", 50.0f, 0.0f, {1.0f, 0.0f}, {{44, 44, kBackground}, {52, 44, kGreen}}},
        {"the right half", 50.0f, 0.0f, {-1.0f, 0.0f}, {{44, 44, kGreen}, {52, 44, kBackground}}},
        {"the bottom quarter", 0.0f, 25.0f, {0.0f, 1.0f}, {{44, 50, kGreen}, {44, 53, kBackground}}},
        {"the top quarter", 0.0f, 25.0f, {0.0f, -1.0f}, {{44, 42, kBackground}, {44, 45, kGreen}}},
        {"nothing within the dead zone", 50.0f, 50.0f, {0.005f, -0.005f}, {{41, 41, kGreen}, {54, 54, kGreen}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EngineTest::Draw([&] { tile.RenderClipped(c.percentX, c.percentY, c.direction); });
        ExpectProbes(c.probes);
        EngineTest::Draw([&tile] { tile.Render(); });
        ExpectProbes({{41, 41, kGreen}, {54, 54, kGreen}});  // the shared frame is whole again
    }
}

// The second frame has no dead zone: a slight direction cuts it while the main frame stays
// whole.
TEST_F(AnimKindTest, ClippedDrawCutsTheSecondFrameWithinTheMainFramesDeadZone) {
    AddDescription("tile", "<animation_descs><animation><name>idle</name><states><s>glow</s></states>"
                           "<states_second><s>sky</s></states_second></animation></animation_descs>"
                           "<animation>glow</animation>");
    ListDescriptions({"tile"});
    LoadLocation();
    CAnimWorldObject tile;
    ASSERT_TRUE(tile.SetDescriptor(g_worldObjectManager.FindObjectDesc("tile")));
    // The states_second list must have produced an instance, or the blue probe below would have
    // nothing to show.
    ASSERT_NE(tile.secondAnim, -1);
    tile.SetPosition(40.0f, 40.0f);  // both frames cover 40..55 both ways, the second on top
    // The main frame ignores the direction 0.005 and is drawn whole. The second frame loses its
    // left 8 columns, so green shows through at x = 44 and blue lies on top at x = 52.
    EngineTest::Draw([&tile] { tile.RenderClipped(50.0f, 0.0f, {0.005f, 0.0f}); });
    ExpectProbes({{44, 44, kGreen}, {52, 44, kBlue}});
}

TEST_F(WorldTest, MovieKindPlaysADeclaredMovieOnly) {
    Files()["m/red.xml"] =
        "<Scene><life_time>10</life_time><fast_stop>0</fast_stop><Layers><Layer><resource>t/blue.png</resource>"
        "<create_position><x>0</x><y>0</y></create_position><hot_spot>0</hot_spot><enable_time>0</enable_time>"
        "<life_time>10</life_time><alpha_enable_coeff>100</alpha_enable_coeff><alpha_disable_coeff>100"
        "</alpha_disable_coeff><max_alpha>255</max_alpha></Layer></Layers></Scene>";
    Files()["m/Declared.xml"] =
        "<Movies><Movies_array><Movie><Name>show</Name><Dir>m/red.xml</Dir></Movie></Movies_array></Movies>";
    ASSERT_TRUE(g_movieLibrary.Load("m/Declared.xml"));
    CMovieWorldObject unknown;
    EXPECT_FALSE(unknown.LoadByName("absent"));
    EXPECT_FALSE(unknown.LoadByName(nullptr));

    CMovieWorldObject movie;
    ASSERT_TRUE(movie.LoadByName("show"));
    std::string name;
    movie.GetMovieName(&name);
    EXPECT_EQ(name, "show");
    // No location was loaded: the movie object supplies a descriptor of its own, without states.
    EXPECT_TRUE(movie.GetDescriptor()->states.empty());
    movie.SetPosition(50.0f, 50.0f);
    Frames(4, [&movie](float dt) { movie.Update(dt); });
    EngineTest::Draw([&movie] { movie.Render(); });
    // (100, 100) lies well outside a 32-pixel picture placed at (50, 50).
    ExpectProbes({{60, 60, kBlue}, {100, 100, kBackground}}, 16);
    // The object is destroyed only at the end of the test, so it lets go of its movie before the
    // library is emptied.
    movie.ReleaseResources();
    g_movieLibrary = {};
}

}  // namespace
