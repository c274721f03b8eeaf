/*
 * Builds movie scenes as XML text in memory, loads them through the movie library and checks how
 * layers appear, fade, move, turn and are drawn. A test declares its scenes, which become the
 * movies m0, m1 and so on, starts one by name and advances it with Updates in frames of 1/16 s.
 * Expected times are therefore frame counts, 16 to a second. Layer states are read straight from
 * the movie, while the drawing test probes pixels.
 */
#include "services/media/layered_movie.h"

#include <memory>
#include <string>

#include "data/records/globals.h"
#include "frame_clock.h"

namespace {

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kGreen = 0xFF00FF00;

std::string Vector(const char* tag, float x, float y) {
    return "<" + std::string(tag) + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" +
           tag + ">";
}

// The move becomes due onTime seconds into the layer's actions and is written with its duration as
// the coefficient; the position is the point to reach, not a distance.
std::string Move(float x, float y, float seconds, float onTime = 0.0f) {
    return "<action><on_time>" + std::to_string(onTime) + "</on_time><type>move</type><coeff>" +
           std::to_string(seconds) + "</coeff>" + Vector("move_position", x, y) + "</action>";
}

std::string Rotate(float radians, float seconds, float smooth, bool accOff) {
    return "<action><type>rotate</type><coeff>" + std::to_string(seconds) + "</coeff><rotation>" +
           std::to_string(radians) + "</rotation><smooth_start_value>" + std::to_string(smooth) +
           "</smooth_start_value><acc_off>" + (accOff ? "1" : "0") + "</acc_off></action>";
}

// The defaults give a layer that is enabled at once and outlives the tests, so each test names
// only the fields it is about. Designated initializers must follow the order of these members.
struct LayerRecipe {
    std::string image;
    float x = 0.0f, y = 0.0f;
    float enable = 0.0f;
    float life = 100.0f;
    float enableCoeff = 100.0f;
    std::string actions = {};
};

std::string Layer(const LayerRecipe& l) {
    return "<Layer><resource>" + l.image + "</resource>" + Vector("create_position", l.x, l.y) +
           "<hot_spot>0</hot_spot><enable_time>" + std::to_string(l.enable) + "</enable_time><life_time>" +
           std::to_string(l.life) + "</life_time><alpha_enable_coeff>" + std::to_string(l.enableCoeff) +
           "</alpha_enable_coeff><alpha_disable_coeff>100</alpha_disable_coeff><max_alpha>255</max_alpha>"
           "<affine_behavior>" +
           l.actions + "</affine_behavior></Layer>";
}

std::string Scene(float life, bool fastStop, const std::string& layers) {
    return "<Scene><life_time>" + std::to_string(life) + "</life_time><fast_stop>" + (fastStop ? "1" : "0") +
           "</fast_stop><Layers>" + layers + "</Layers></Scene>";
}

class LayeredMovieTest : public FrameClockTest {
protected:
    void SetUp() override {
        FrameClockTest::SetUp();
        g_gameParams = {};
        Files()["m/red.png"] = Png(8, 8, kRed);
        Files()["m/green.png"] = Png(8, 8, kGreen);
    }
    void TearDown() override {
        // The movie and then the library are released while the engine is still up; the base class
        // takes that down last.
        movie_.reset();
        library_ = {};
        FrameClockTest::TearDown();
    }

    // Declares the scenes as movies "m0", "m1", ... and loads the library.
    void Declare(const std::vector<std::string>& scenes) {
        std::string list = "<Movies><Movies_array>";
        for (size_t i = 0; i < scenes.size(); ++i) {
            const std::string name = "m" + std::to_string(i);
            // Each scene is stored under the same path that the list gives for its name, so the
            // index in the vector decides the name used with Start.
            Files()["m/" + name + ".xml"] = scenes[i];
            list += "<Movie><Name>" + name + "</Name><Dir>m/" + name + ".xml</Dir></Movie>";
        }
        Files()["m/Declared.xml"] = list + "</Movies_array></Movies>";
        ASSERT_TRUE(library_.Load("m/Declared.xml"));
    }
    void Start(const char* name) {
        // Destroys the movie started before, so references to its layers or actions must be taken
        // again after each Start.
        movie_.reset(library_.CreateMovie(name));
        ASSERT_NE(movie_, nullptr);
        movie_->Play();
    }
    // Frames add up over several calls, so a test that checks at given frames passes only the
    // difference since its last check.
    void Updates(int frames) {
        Frames(frames, [this](float dt) { movie_->Update(dt); });
    }

    // Movies are released by DestroyLayeredMovie, not by a plain delete.
    struct Destroy {
        void operator()(CLayeredMovie* movie) const { DestroyLayeredMovie(movie); }
    };
    CMovieLibrary library_;
    std::unique_ptr<CLayeredMovie, Destroy> movie_;
};

TEST_F(LayeredMovieTest, LibraryKeepsOnlyReadableScenes) {
    Files()["m/scenes.xml"] = "<Scenes><life_time>1</life_time><Layers/></Scenes>";
    Files()["m/good.xml"] = Scene(1.0f, false, Layer({.image = "m/red.png"}));
    Files()["m/timeless.xml"] = "<Scene><Layers size=\"0\"/></Scene>";  // life_time is required
    Files()["m/Declared.xml"] =
        "<Movies><Movies_array><Movie><Name>wrong_root</Name><Dir>m/scenes.xml</Dir></Movie>"
        "<Movie><Name>missing</Name><Dir>m/none.xml</Dir></Movie>"
        "<Movie><Name>timeless</Name><Dir>m/timeless.xml</Dir></Movie>"
        "<Movie><Name>good</Name><Dir>m/good.xml</Dir></Movie></Movies_array></Movies>";
    // Loading the list succeeds although three of its four scenes are unusable: one has the wrong
    // root element, one does not exist and one has no life time. These are left out and cannot be
    // created by name.
    ASSERT_TRUE(library_.Load("m/Declared.xml"));
    EXPECT_EQ(library_.movies.size(), 1u);
    EXPECT_NE(library_.FindDeclaration("good"), nullptr);
    EXPECT_EQ(library_.FindDeclaration("timeless"), nullptr) << "a file read in part is not kept";
    EXPECT_EQ(library_.CreateMovie("wrong_root"), nullptr);
    EXPECT_EQ(library_.CreateMovie(nullptr), nullptr);

    CMovieLibrary other;
    Files()["m/Other.xml"] = "<Movie><Movies_array/></Movie>";
    // A wrong root in the list itself, unlike one in a scene, makes the whole load fail.
    EXPECT_FALSE(other.Load("m/Other.xml"));
    EXPECT_TRUE(other.movies.empty());
}

TEST_F(LayeredMovieTest, SampleMovieLoadsWithoutComplaint) {
    for (const char* name :
         {"Declared.xml", "intro_movie.xml", "menu_gull.xml", "office_cut_scene.xml", "office_gull_flight.xml"}) {
        AddSampleFile(std::string("Data/Scripts/Objects/Tarvic_Movie/") + name);
    }
    for (const char* name : {"sky.png", "sun.png", "plate.png"}) {
        Files()[std::string("Data/Movies/Intro/") + name] = Png(8, 8);
    }
    const auto log = LogOf([&] {
        EXPECT_TRUE(library_.LoadDefault());
        Start("intro_movie");
    });
    // The message after the check is evaluated only if the check fails, so front() is not called
    // on an empty log.
    EXPECT_TRUE(log.empty()) << log.front();
    // Five files were added, but Declared.xml is the list, which leaves four movies.
    EXPECT_EQ(library_.movies.size(), 4u) << "every sample movie reads whole";
    ASSERT_EQ(movie_->layers.size(), 3u);
    for (const MovieLayer& layer : movie_->layers) {
        EXPECT_NE(layer.sprite, nullptr);
    }
}

// Frame 32 is 2 s: the layer is enabled there, still at alpha 0. It then gains 166.5 a second,
// about 10.4 a frame, so frame 40 is near 83 and 255 is reached after some 25 frames. Frame 80 is
// 2 + 3 = 5 s: the layer is marked disabled with its alpha untouched, and the fall shows from
// frame 81.
TEST_F(LayeredMovieTest, LayersEnableFadeInAndExpireOnTheirTimes) {
    // The second layer waits 2 s, fades in at 5 x 333 / 10 alpha per second and lives 3 s.
    Declare({Scene(100.0f, false,
                   Layer({.image = "m/red.png"}) +
                       Layer({.image = "m/green.png", .enable = 2.0f, .life = 3.0f, .enableCoeff = 5.0f}))});
    Start("m0");
    const MovieLayer& late = movie_->layers[1];
    const struct {
        int frame;  // of 1/16 s since the start
        bool enabled, disabled;
        float minAlpha, maxAlpha;
    } cases[] = {
        {31, false, false, 0.0f, 0.0f},    {32, true, false, 0.0f, 0.0f},    {40, true, false, 60.0f, 160.0f},
        {79, true, false, 255.0f, 255.0f}, {80, true, true, 255.0f, 255.0f}, {81, true, true, 1.0f, 254.0f},
        {100, true, true, 0.0f, 0.0f},
    };
    int done = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        Updates(c.frame - done);
        done = c.frame;
        EXPECT_EQ(late.enabled, c.enabled);
        EXPECT_EQ(late.disabled, c.disabled);
        EXPECT_GE(late.alpha, c.minAlpha);
        EXPECT_LE(late.alpha, c.maxAlpha);
        EXPECT_TRUE(movie_->layers[0].enabled);
        EXPECT_FALSE(movie_->layers[0].disabled);
    }
}

// Both movies live 1 s, 16 frames. With fast stop the movie is finished on frame 16 with its alpha
// still at 255. Without it the life time only begins a fade of the whole movie, which is still
// running 58 frames later and has reached 0 by 64.
TEST_F(LayeredMovieTest, FastStopEndsAtTheLifeTimeOtherwiseTheMovieFadesFirst) {
    Declare({Scene(1.0f, true, Layer({.image = "m/red.png"})),
             Scene(1.0f, false, Layer({.image = "m/red.png"}))});
    const struct {
        const char* name;
        int finishedBy;  // frames of 1/16 s
        int runningAt;
    } cases[] = {{"m0", 16, 15}, {"m1", 16 + 64, 16 + 58}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Start(c.name);
        Updates(c.runningAt);
        EXPECT_FALSE(movie_->IsFinished());
        Updates(c.finishedBy - c.runningAt);
        EXPECT_TRUE(movie_->IsFinished());
        EXPECT_EQ(movie_->alpha, c.name == std::string("m0") ? 255.0f : 0.0f);
    }
}

TEST_F(LayeredMovieTest, LoopingMovieStartsOverInsteadOfEnding) {
    Declare({Scene(1.0f, true, Layer({.image = "m/red.png", .enable = 0.5f}))});
    Start("m0");
    // Without the loop flag this fast-stop movie would be finished after the 16 frames below.
    movie_->SetFlags(CLayeredMovie::kLoop);
    Updates(16);
    EXPECT_FALSE(movie_->IsFinished());
    // Starting over resets the layers along with the clock: the layer enabled at 0.5 s is off
    // again and needs another 8 frames, which the 9 below cover.
    EXPECT_EQ(movie_->elapsed, 0.0f);
    EXPECT_FALSE(movie_->layers[0].enabled);
    Updates(9);
    EXPECT_TRUE(movie_->layers[0].enabled);
}

TEST_F(LayeredMovieTest, MovesOfOneLayerRunOneAfterTheOther) {
    const std::string moves = Move(40.0f, 0.0f, 1.0f) + Move(40.0f, 40.0f, 1.0f);
    Declare({Scene(100.0f, false, Layer({.image = "m/red.png", .actions = moves}))});
    // The same scene is run under both settings of the movie system, and the order and end points
    // of the moves must hold in each.
    for (const bool bySpeed : {false, true}) {
        SCOPED_TRACE(bySpeed ? "by speed" : "by time");
        g_gameParams.last_movie_system = bySpeed;
        Start("m0");
        const MovieLayer& layer = movie_->layers[0];
        const auto& actions = layer.actions;
        // Until the first move arrives the second one is not under way.
        for (int frame = 0; frame < 400 && !actions[0].done; ++frame) {
            EXPECT_NEAR(layer.position.y, 0.0f, 0.01f);
            Updates(1);
        }
        EXPECT_NEAR(layer.position.x, 40.0f, 1.0f);
        // The second move may have begun by now, but it must not be half way yet.
        EXPECT_LT(layer.position.y, 20.0f);
        for (int frame = 0; frame < 400 && !actions[1].done; ++frame) {
            Updates(1);
        }
        EXPECT_NEAR(layer.position.x, 40.0f, 1.0f);
        EXPECT_NEAR(layer.position.y, 40.0f, 1.0f);
    }
}

// One move runs at a time whatever the order of the list: a move that becomes due while the
// other runs waits at its start, be it listed before or after the running one.
TEST_F(LayeredMovieTest, AMoveDueWhileAnotherRunsWaitsForItInEitherOrder) {
    // The late move is due at 1 s, in the middle of the first one, and has to wait until 2 s. As
    // it then runs last, the layer ends at (40, 40) in either order.
    const std::string first = Move(0.0f, 40.0f, 2.0f);        // due at once, runs 2 s
    const std::string late = Move(40.0f, 40.0f, 1.0f, 1.0f);  // due after 1 s
    const struct {
        const char* name;
        std::string moves;
        size_t running, waiting;
    } cases[] = {{"the late move listed first", late + first, 1, 0},
                 {"the late move listed second", first + late, 0, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Declare({Scene(100.0f, false, Layer({.image = "m/red.png", .actions = c.moves}))});
        Start("m0");
        const auto& actions = movie_->layers[0].actions;
        const auto runs = [](const MovieAction& a) { return a.started && !a.done; };
        int frame = 0;
        for (; frame < 200 && !(actions[0].done && actions[1].done); ++frame) {
            Updates(1);
            ASSERT_FALSE(runs(actions[0]) && runs(actions[1])) << "two moves at once, frame " << frame;
            // The waiting move may start only once the running one is done; from then on this
            // check no longer applies.
            if (!actions[c.running].done) {
                EXPECT_FALSE(actions[c.waiting].started) << "frame " << frame;
            }
        }
        EXPECT_LT(frame, 200);
        EXPECT_NEAR(movie_->layers[0].position.x, 40.0f, 1.0f);
        EXPECT_NEAR(movie_->layers[0].position.y, 40.0f, 1.0f);
    }
}

// A turn that starts within its smooth span runs slowed from its first step.
TEST_F(LayeredMovieTest, ATurnWithinItsSmoothSpanIsSlowedFromTheStart) {
    const struct {
        float smooth;
        int doneBy, runningAt;  // frames of 1/16 s
    } cases[] = {{10.0f, 164, 150}, {0.0f, 18, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.smooth);
        Declare({Scene(100.0f, false,
                       Layer({.image = "m/red.png", .actions = Rotate(1.0f, 1.0f, c.smooth, true)}))});
        Start("m0");
        Updates(c.runningAt);
        EXPECT_FALSE(movie_->layers[0].actions[0].done);
        Updates(c.doneBy - c.runningAt);
        EXPECT_TRUE(movie_->layers[0].actions[0].done);
        EXPECT_NEAR(movie_->layers[0].rotation, 1.0f, 0.001f);
    }
}

TEST_F(LayeredMovieTest, EnabledLayerIsDrawnAtItsPosition) {
    Declare({Scene(100.0f, false,
                   Layer({.image = "m/red.png", .x = 20.0f, .y = 30.0f}) +
                       Layer({.image = "m/green.png", .x = 60.0f, .y = 30.0f, .enable = 50.0f}))});
    Start("m0");
    // At coefficient 100 a layer gains about 208 alpha a frame, so four frames bring it to full
    // colour before drawing.
    Updates(4);
    Draw([&] { movie_->Render(); });
    // The image is 8 by 8 with its corner at the position, covering 20 to 27 across and 30 to 37
    // down. The probes at 19 and 40 lie just outside. The one at 63 falls on the green layer,
    // which is not enabled until 50 s.
    ExpectProbes({{23, 33, kRed}, {19, 33, kBackground}, {23, 40, kBackground}, {63, 33, kBackground}});
    Draw([&] { movie_->Render(hgeVector(10.0f, 0.0f)); });
    // The offset of 10 moves the image to 30 to 37 across, so the pixel that was red before is
    // background now.
    ExpectProbes({{33, 33, kRed}, {23, 33, kBackground}});
}

// A layer's video is placed where its animation is: at the drawing position and the movie's offset.
TEST_F(LayeredMovieTest, TheVideoFollowsTheDrawingPositionAndTheOffset) {
    Declare({Scene(100.0f, false, Layer({.image = "m/red.png", .x = 5.0f, .y = 7.0f}))});
    Start("m0");
    Updates(4);
    MovieLayer& layer = movie_->layers[0];
    // Set by hand after the updates and far from the layer's own position, so the result shows
    // which of the two the video uses.
    layer.animPosition = hgeVector(300.0f, 200.0f);
    movie_->offsetX = 5.0f;
    movie_->offsetY = 7.0f;
    Draw([&] { movie_->Render(hgeVector(10.0f, 20.0f)); });
    // Three parts are added: 300 + 10 + 5 = 315 across and 200 + 20 + 7 = 227 down.
    EXPECT_EQ(layer.video->x, 315.0f);
    EXPECT_EQ(layer.video->y, 227.0f);
}

}  // namespace
