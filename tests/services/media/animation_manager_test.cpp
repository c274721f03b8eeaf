/*
 * Tests the animation manager from the loading of its lists to drawing. A declared name owns the
 * shared resources and parts, while each Create returns a handle with its own frame, part and
 * pause; the tests check which changes stay with a handle and which reach the whole name. Handles
 * are driven by Start and Update, and single parts, reached through a PartKey, by PlayPartOnce and
 * UpdateRunningParts. The later tests cover drawing, which can also leave draw records for the
 * physics pass and widen the drawn area.
 */
#include "services/media/animation_manager.h"

#include "core/engine/animation.h"
#include "fontgen/png_writer.h"
#include "media_fixture.h"
#include "physics/globals.h"
#include "physics/physics_renderer.h"
#include "services/media/sprite_drawing.h"

namespace {

// A strip of frames side by side, each w by h and of its own colour.
std::string Strip(int w, int h, const std::vector<uint32_t>& colours) {
    const int width = w * static_cast<int>(colours.size());
    std::vector<uint8_t> rgba;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < width; ++x) {
            // With w 8, x 0 to 7 takes the first colour and 8 to 15 the second.
            const uint32_t c = colours[static_cast<size_t>(x / w)];
            // Colours are given as 0xRRGGBB; the top byte is ignored and each pixel is written
            // opaque.
            rgba.insert(rgba.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                     static_cast<uint8_t>(c), 0xFF});
        }
    }
    std::vector<uint8_t> png;
    EXPECT_TRUE(fontgen::EncodePng(width, h, rgba, &png));
    return {png.begin(), png.end()};
}

// Loads the sample animations and adds a small set of its own under "t/", which a test switches to
// by calling LoadAnimations itself.
class AnimationManagerTest : public MediaTest {
protected:
    void SetUp() override {
        MediaTest::SetUp();
        for (const char* name : {"Animations.xml", "cursor_anim.xml", "cursor_sparkle.xml",
                                 "loading_spinner.xml", "cursor.res", "loading.res"}) {
            AddSampleFile(std::string("Data/Scripts/Animations/") + name);
        }
        // The pictures are made here; only the scripts come from the sample files.
        Files()["Data/Animations/Cursor/sparkle.png"] = Png(256, 32);
        Files()["Data/Animations/Loading/spinner.png"] = Png(512, 64);
        // A part that plays once, and a two-frame red-then-green strip.
        Files()["t/Animations.xml"] = R"(<Animations>
            <Animation><name>once</name><path>t/once.xml</path></Animation>
            <Animation><name>broken</name><path>t/broken.xml</path></Animation>
            <Animation><name>once</name><path>t/missing.xml</path></Animation></Animations>)";
        Files()["t/once.xml"] =
            R"(<Animation><Resource path="t/once.res"><part><name>flash</name></part></Resource></Animation>)";
        // Its part has no name, which makes the whole file unusable.
        Files()["t/broken.xml"] = R"(<Animation><Resource path="t/once.res"><part/></Resource></Animation>)";
        Files()["t/once.res"] = R"(Texture strip { filename = "t/strip.png" }
            Animation flash { texture = strip rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD,NOLOOP })";
        Files()["t/strip.png"] = Strip(8, 8, {0xFF0000, 0x00FF00});
        // Comes last, as it reads the files added above.
        InitAnimations();
    }
    void TearDown() override {
        // The manager is a global, so its instances and descriptions would otherwise reach the
        // next test.
        m.ReleaseAll();
        g_physicsRenderPaused = pausedAsLoaded_;
        MediaTest::TearDown();
    }
    // Throws for a handle without an instance, so call it only between Create and Release.
    PartState& State(int handle) { return *m.instances.at(handle).state; }

    CAnimationManager& m = g_animationManager;
    // Initialised when the fixture is built, before SetUp or a test can change the flag, and
    // written back in TearDown.
    const bool pausedAsLoaded_ = g_physicsRenderPaused;
};

TEST_F(AnimationManagerTest, SampleAnimationsAreDeclaredWithTheirParts) {
    ASSERT_EQ(m.descriptions.size(), 3u);
    EXPECT_EQ(m.descriptions.at("cursor_sparkle").parts,
              (std::vector<std::string>{"cursor_sparkle_grow", "cursor_sparkle_twinkle"}));
    EXPECT_EQ(m.descriptions.at("loading_spinner").path, "Data/Scripts/Animations/loading.res");
    // The cast gives the list one element type; a bare nullptr beside string literals would not
    // compile in this loop.
    for (const char* name : {static_cast<const char*>(nullptr), "", "nothing"}) {
        SCOPED_TRACE(name ? name : "null");
        EXPECT_EQ(m.Create(name), -1);
    }
    // Loading a list replaces the earlier descriptions: three before, one after.
    m.LoadAnimations("t/Animations.xml");
    ASSERT_EQ(m.descriptions.size(), 1u);  // the broken file is skipped, the repeated name kept once
    // The first "once" wins, as the second names t/missing.xml. The path kept is that of the
    // resource script, not of the animation's own XML.
    EXPECT_EQ(m.descriptions.at("once").path, "t/once.res");
}

TEST_F(AnimationManagerTest, InstancesOfOneNameAdvanceIndependently) {
    const int a = m.Create("loading_spinner");
    const int b = m.Create("loading_spinner");
    ASSERT_GE(a, 0);
    EXPECT_EQ(m.descriptions.at("loading_spinner").refCount, 2);
    m.Start(a, true, false, false);
    m.Start(b, true, false, false);
    // The first update after a start only shows frame 0, so four updates of 0.1 s advance three
    // frames.
    for (int i = 0; i < 4; ++i) {
        m.Update(a, 0.1f);
    }
    EXPECT_EQ(State(a).frame, 3);
    EXPECT_EQ(State(b).frame, 0);
    // Uses up b's first update without passing time, so the next one moves it by a frame.
    m.Update(b, 0.0f);
    m.Update(b, 0.1f);
    EXPECT_EQ(State(b).frame, 1);
    EXPECT_EQ(State(a).frame, 3);
}

TEST_F(AnimationManagerTest, TwoPartSequenceLoopsBackAfterAPause) {
    const int h = m.Create("cursor_sparkle");
    m.Start(h, true, false, false);
    std::vector<int> parts;
    float holdAfterLoop = -1.0f;
    // At most 400 steps of 1/64 s, or 6.25 s, so a sequence that never ends fails instead of
    // hanging.
    for (int step = 0; step < 400 && holdAfterLoop < 0.0f; ++step) {
        m.Update(h, 1.0f / 64.0f);
        // Notes the part only when it changes, which reduces the run to the order 0, 1, 0.
        if (parts.empty() || parts.back() != State(h).partIndex) {
            parts.push_back(State(h).partIndex);
        }
        // The flag may be set in one update only, the one that brings part 0 back.
        EXPECT_EQ(m.sequenceEnded, parts.size() == 3 && parts.back() == 0 && holdAfterLoop < 0.0f);
        if (m.sequenceEnded) {
            holdAfterLoop = State(h).hold;
        }
    }
    EXPECT_EQ(parts, (std::vector<int>{0, 1, 0}));
    // The pause lies between 0.2 and 0.6 s; the lower bound allows for one step already taken off
    // it.
    EXPECT_GE(holdAfterLoop, 0.2f - 1.0f / 64.0f);
    EXPECT_LE(holdAfterLoop, 0.6f);
}

// The next part plays in the mode of the part that ended: a looping second part after one
// that plays once stops on its last frame.
TEST_F(AnimationManagerTest, TheNextPartTakesTheEndedPartsMode) {
    Files()["t/PairList.xml"] =
        R"(<Animations><Animation><name>pair</name><path>t/pair.xml</path></Animation></Animations>)";
    Files()["t/pair.xml"] = R"(<Animation><Resource path="t/pair.res">
        <part><name>first</name></part><part><name>second</name></part></Resource></Animation>)";
    Files()["t/pair.res"] = R"(Texture strip { filename = "t/strip.png" }
        Animation first { texture = strip rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD,NOLOOP }
        Animation second { texture = strip rect = 0,0,8,8 frames = 2 fps = 10 mode = FORWARD,LOOP })";
    m.LoadAnimations("t/PairList.xml");
    const int h = m.Create("pair");
    m.Start(h, true, false, false);
    // Two seconds, while two frames at 10 a second take 0.2 s per part, so both parts are long
    // over.
    for (int i = 0; i < 20; ++i) {
        m.Update(h, 0.1f);
    }
    EXPECT_EQ(State(h).partIndex, 1);
    EXPECT_EQ(State(h).frame, 1) << "the second part stands on its last frame";
    EXPECT_FALSE(m.GetAnimationPart("pair", 1)->IsPlaying());
    // The loop flag is gone from the part's own animation, although its script says LOOP.
    EXPECT_EQ(m.GetAnimationPart("pair", 1)->GetMode() & HGEANIM_LOOP, 0);
}

TEST_F(AnimationManagerTest, RunEndIsReportedByTheUpdateThatEndsIt) {
    m.LoadAnimations("t/Animations.xml");
    const int h = m.Create("once");  // two frames at 10 per second, no loop
    m.Start(h, true, false, false);
    const struct {
        int handle;
        bool ended;
    } steps[] = {{h, false}, {-1, false}, {h, false}, {h, true}, {-1, true}};
    for (const auto& step : steps) {
        m.Update(step.handle, 0.1f);
        EXPECT_EQ(m.HasRunEnded(), step.ended) << "after an update of " << step.handle;
    }
}

// A playing case is first run to frame 3. Without restart the frame stays, even when the animation
// is stopped; with restart it goes back to 0, whether it then plays or not.
TEST_F(AnimationManagerTest, StartDoesWhatIsAsked) {
    const struct {
        bool playing, wanted, restart;
        bool playingAfter;
        int frameAfter;
    } cases[] = {
        {false, true, false, true, 0},   {true, true, false, true, 3},  {true, false, false, false, 3},
        {false, false, false, false, 0}, {true, false, true, false, 0}, {true, true, true, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.playing << c.wanted << c.restart);
        int h = m.Create("loading_spinner");
        if (c.playing) {
            m.Start(h, true, false, false);
            for (int i = 0; i < 4; ++i) {
                m.Update(h, 0.1f);
            }
        }
        m.Start(h, c.wanted, c.restart, false);
        EXPECT_EQ(State(h).playing, c.playingAfter);
        EXPECT_EQ(State(h).frame, c.frameAfter);
        // Each case gets an instance of its own, so the frame reached in one does not show in the
        // next.
        m.Release(h, false);
    }
}

TEST_F(AnimationManagerTest, StartFromTheFirstFrameHoldsItForASecond) {
    const int h = m.Create("loading_spinner");
    EXPECT_TRUE(m.Start(h, true, true, true));
    // 0.5 s is within the one-second hold, and the next 0.55 s brings the total to 1.05 s, just
    // past it.
    m.Update(h, 0.5f);
    EXPECT_EQ(State(h).frame, 0);
    m.Update(h, 0.55f);
    EXPECT_GT(State(h).frame, 0);
    EXPECT_FALSE(m.Start(-1, true, true, true));
}

TEST_F(AnimationManagerTest, LoopingBelongsToTheName) {
    const int a = m.Create("cursor_anim");
    m.Create("cursor_anim");
    // Called through one handle, but it changes the part shared by each instance of the name,
    // which is why the check below asks by name.
    m.SetLooping(a, false);
    EXPECT_EQ(m.GetAnimationPart("cursor_anim", 0)->GetMode() & HGEANIM_LOOP, 0);
    EXPECT_EQ(m.GetAnimationPart("cursor_anim", 1), nullptr);
}

TEST_F(AnimationManagerTest, HandlesCountUpAndReleasesKeepResourcesUnlessForced) {
    // Not const: Release takes the handle by reference and sets it to -1, so a second release of
    // the same variable finds nothing.
    int h = m.Create("cursor_anim");
    const int first = h;
    // The entry stays in the map through each release below, even the forced one, so the reference
    // holds.
    const AnimationDesc& desc = m.descriptions.at("cursor_anim");
    const hgeResourceManager* resources = desc.resources;
    EXPECT_TRUE(m.Release(h, false));
    EXPECT_EQ(h, -1);
    EXPECT_FALSE(m.Release(h, false));
    EXPECT_EQ(desc.resources, resources);
    int next = m.Create("cursor_anim");
    // Numbers are not used again after a release, so a stale handle cannot point at a newer
    // instance.
    EXPECT_EQ(next, first + 1);
    EXPECT_EQ(desc.resources, resources);
    // Forced, so the resources go as well; the next Create still works and counts on.
    m.Release(next, true);
    EXPECT_EQ(desc.resources, nullptr);
    EXPECT_EQ(m.Create("cursor_anim"), first + 2);
    m.Update(57, 0.1f);  // unknown handles do nothing
    m.Render(-1, 0, 0, 0, nullptr, nullptr);
}

TEST_F(AnimationManagerTest, ARunningPartThatEndsIsRemovedInTheFrameItStops) {
    m.LoadAnimations("t/Animations.xml");
    int owner = 0;
    PartKey key;
    m.AcquireInstance(&key, "once", 5.0f, 6.0f, 0.0f, &owner);
    EXPECT_EQ(key.index, 1000);
    EXPECT_TRUE(m.PlayPartOnce(key));
    // Refused while the part is already running.
    EXPECT_FALSE(m.PlayPartOnce(key));
    int frames = 0;
    while (!m.runningParts.empty() && frames < 100) {
        UpdateRunningParts(0.05f);
        ++frames;
        if (!m.runningParts.empty()) {
            // Whatever is still listed has to be playing. A part that stopped but stayed in the
            // list for one more update would fail here.
            EXPECT_TRUE(m.GetPartAnimation(key)->IsPlaying());
        }
    }
    EXPECT_LT(frames, 100);
    // The state goes together with the running entry, so the key leaves nothing behind.
    EXPECT_EQ(m.partStates.count(key), 0u);

    PartKey none;
    m.AcquireInstance(&none, "nothing", 0, 0, 0, &owner);
    // An unknown name leaves the key without a description, which is how a caller can tell.
    EXPECT_EQ(none.desc, nullptr);
}

TEST_F(AnimationManagerTest, RunningPartsAreDrawnAtTheirCurrentFrameAndRecorded) {
    m.LoadAnimations("t/Animations.xml");
    int owner = 0;
    PartKey key;
    m.AcquireInstance(&key, "once", 20.0f, 20.0f, 0.0f, &owner);
    m.PlayPartOnce(key);
    // The first update shows frame 0 without advancing; at 10 frames a second the next 0.12 s then
    // reaches the second frame.
    UpdateRunningParts(0.0f);
    UpdateRunningParts(0.12f);  // the second frame: green
    // Draw records are kept only while this flag is off.
    g_physicsRenderPaused = false;  // the physics world runs
    Draw([&] { m.UpdateParts(); });
    // The 8x8 frame is placed at 20, 20, so this pixel lies near its middle, clear of the edges.
    EXPECT_TRUE(Near(Pixel(24, 24), 0xFF00FF00));
    ASSERT_EQ(m.drawRecords.size(), 1u);
    EXPECT_EQ(m.drawRecords[0].frame, 1);
    // Also empties the draw records.
    TakeFrameChanged();
    EXPECT_TRUE(m.drawRecords.empty());
}

// Only the physics pass empties the draw records: anywhere else a record of every drawn
// animation would pile up frame after frame for as long as the game runs.
TEST_F(AnimationManagerTest, DrawRecordsAreKeptOnlyWhileThePhysicsPassDrainsThem) {
    m.LoadAnimations("t/Animations.xml");
    const int h = m.Create("once");
    m.Start(h, true, false, false);
    const auto renders = [&] {
        Draw([&] {
            for (int i = 0; i < 1000; ++i) {
                m.Render(h, 30.0f, 40.0f, 0.0f, nullptr, nullptr);
            }
        });
    };
    renders();
    EXPECT_TRUE(m.drawRecords.empty()) << "outside the physics mode, as the program loads";

    // Changing the manager's flag is not enough; recording begins once the renderer's pass has
    // copied it.
    g_physicsManager.paused = 0;
    g_physicsRenderer.Render();  // the physics world runs: the pass takes its pause flag
    renders();
    EXPECT_EQ(m.drawRecords.size(), 1000u);
    g_physicsRenderer.Render();
    EXPECT_TRUE(m.drawRecords.empty()) << "the physics pass drains what was recorded since the last";

    renders();
    // Leaving the mode has to drop the records and stop new ones, as no later pass would drain
    // them.
    g_physicsManager.DestroyWorlds(true);  // the physics mode is left while its world runs
    EXPECT_TRUE(m.drawRecords.empty());
    renders();
    EXPECT_TRUE(m.drawRecords.empty()) << "after the physics mode";
    g_physicsManager.paused = 1;
}

// The sub-game window shows only what its games drew: an animation counts like a sprite.
TEST_F(AnimationManagerTest, AnAnimationDrawnWhileTrackingGrowsTheDrawnArea) {
    m.LoadAnimations("t/Animations.xml");
    const int h = m.Create("once");
    m.Start(h, true, false, false);
    m.Update(h, 0.0f);
    // The area starts inside out, with its minimum above its maximum, so the first thing drawn
    // sets all four edges.
    g_drawnArea = {true, 1000.0f, 1000.0f, -1000.0f, -1000.0f};
    Draw([&] { m.Render(h, 30.0f, 40.0f, 0.0f, nullptr, nullptr); });
    const DrawnArea drawn = g_drawnArea;
    // Tracking is switched off before the checks, so it does not stay on for later tests.
    g_drawnArea = {};
    EXPECT_EQ(drawn.minX, 30.0f);
    EXPECT_EQ(drawn.minY, 40.0f);
    // 30 plus the frame's width of 8; the strip's full width of 16 would give 46.
    EXPECT_EQ(drawn.maxX, 38.0f);
    EXPECT_EQ(drawn.maxY, 48.0f);
}

}  // namespace
