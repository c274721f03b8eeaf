/*
 * Creates wind effects from declarations, set directly or read from XML, and checks which are
 * accepted and how their particles move. LoadWindDeclarations() fills the global
 * g_windDeclarations, and CreateWindEffect() looks a name up there, so a wind must be declared
 * before it is created. Files and images come from the fixture's Files() table, and the global
 * camera sets the size of the band the particles move in. A fixed random seed keeps the particle
 * tests repeatable.
 */
#include "services/media/wind_effect.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/hge.h"
#include "frame_clock.h"
#include "services/camera.h"

namespace {

TWindStruct Wind(int density, float gravityY, std::vector<std::string> sprites = {"w/leaf.png"}) {
    TWindStruct wind;
    wind.Sprites = std::move(sprites);
    wind.density = density;
    wind.gravity = hgeVector(0.0f, gravityY);
    wind.max_alpha = 200.0f;
    return wind;
}

// A 128 wide view whose band reaches down to 100.
class WindEffectTest : public FrameClockTest {
protected:
    void SetUp() override {
        // The base fixture goes first, since the engine pointer used on the next line belongs to
        // it.
        FrameClockTest::SetUp();
        hge_->Random_Seed(3);
        g_camera = {};
        g_camera.screenWidthF = 128.0f;
        g_camera.sceneHeight = 100.0f;
        Files()["w/leaf.png"] = Png(4, 4);
    }
    void TearDown() override {
        // Declarations are global and would otherwise still be found by name in the next test.
        g_windDeclarations.clear();
        g_camera = {};
        FrameClockTest::TearDown();
    }
};

TEST_F(WindEffectTest, UndeclaredNamesMissingImagesAndNoDensity) {
    EXPECT_EQ(CreateWindEffect("storm"), nullptr);
    g_windDeclarations["calm"] = Wind(0, 1.0f, {"w/leaf.png", "w/missing.png"});
    std::unique_ptr<CWindEffect> calm;
    // CreateWindEffect() returns a raw pointer that the caller owns. The missing image costs one
    // log line and is left out of the sprites, and a density of 0 still gives an effect, only
    // without particles.
    const auto log = LogOf([&] { calm.reset(CreateWindEffect("calm")); });
    ASSERT_NE(calm, nullptr);
    EXPECT_EQ(calm->sprites.size(), 1u);
    EXPECT_TRUE(calm->particles.empty());
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(WindEffectTest, SampleWindsAreDeclaredWithoutComplaint) {
    for (const char* name : {"Declaration.xml", "leaves.xml", "petals_rising.xml", "lighthouse_leaves.xml"}) {
        AddSampleFile(std::string("Data/Scripts/Wind/") + name);
    }
    EXPECT_TRUE(LogOf(LoadWindDeclarations).empty());
    EXPECT_EQ(g_windDeclarations.size(), 3u) << "every sample wind reads whole";
    EXPECT_EQ(g_windDeclarations["leaves"].density, 12);
    // Negative y is upwards, so these petals rise.
    EXPECT_LT(g_windDeclarations["petals_rising"].gravity.y, 0.0f);
}

TEST_F(WindEffectTest, OnlyAWindFileReadWholeIsDeclared) {
    Files()["Data/Scripts/Wind/Declaration.xml"] =
        "<Declarations><declaration_array>"
        "<declaration><Name>calm</Name><Dir>w/calm.xml</Dir></declaration>"
        "<declaration><Name>thin</Name><Dir>w/thin.xml</Dir></declaration>"
        "</declaration_array></Declarations>";
    const std::string sprites = "<Wind><Sprites><action>w/leaf.png</action></Sprites>";
    const std::string gravity = "<gravity><x>0</x><y>1</y></gravity></Wind>";
    Files()["w/calm.xml"] = sprites + "<density>3</density>" + gravity;
    // The faulty file drops only its own wind; "calm" from the same list is still declared.
    Files()["w/thin.xml"] = sprites + gravity;  // density is required
    LoadWindDeclarations();
    EXPECT_EQ(g_windDeclarations.count("calm"), 1u);
    EXPECT_EQ(g_windDeclarations.count("thin"), 0u);
}

// Particles that leave the band come back on the side they entered from; without gravity
// they stay where they are.
TEST_F(WindEffectTest, ParticlesLeavingTheBandAreRecycled) {
    TWindStruct inArea = Wind(4, 30.0f);
    inArea.nostandart = true;
    inArea.rect = {.left = 0, .top = 10, .right = 128, .bottom = 60};
    const struct {
        const char* name;
        TWindStruct wind;
        float lowest, highest;  // screen y after any update
        bool recycles;
    } cases[] = {
        {"falling", Wind(4, 30.0f), -100.0f, 120.0f, true},
        {"rising", Wind(4, -30.0f), 0.0f, 200.0f, true},
        {"in its area", inArea, -10.0f, 80.0f, true},
        {"still", Wind(4, 0.0f), -100.0f, 0.0f, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_windDeclarations["w"] = c.wind;
        std::unique_ptr<CWindEffect> wind(CreateWindEffect("w"));
        ASSERT_NE(wind, nullptr);
        ASSERT_EQ(wind->particles.size(), 4u);
        std::vector<int> recycled(4, 0);
        std::vector<WindParticle> before = wind->particles;
        // Gravity is the distance moved per update, whatever dt is: 60 updates at 30 cover 1800
        // units, far more than the widest range of 220, so each moving particle must be recycled
        // at least once.
        Frames(60, [&](float dt) {
            wind->Update(dt);
            for (size_t i = 0; i < 4; ++i) {
                const WindParticle& p = wind->particles[i];
                EXPECT_GE(p.y, c.lowest);
                EXPECT_LT(p.y, c.highest);
                // The sideways drift is at most 0.05 an update, with a little room for float
                // rounding. It is checked on recycled particles too, so coming back must not move
                // one to another column.
                EXPECT_LE(std::abs(p.x - before[i].x), 0.05f + 1e-4f);
                EXPECT_GE(p.rotation, 0.0f);
                EXPECT_LE(p.rotation, 6.2832f);
                const float step = p.y - before[i].y;
                // A plain step equals the gravity: 30 for the falling wind. A particle sent back
                // to the other side jumps by a different amount, which counts as recycling.
                if (std::abs(step - c.wind.gravity.y) > 0.01f) {
                    ++recycled[i];
                }
            }
            before = wind->particles;
        });
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(recycled[i] > 0, c.recycles) << i;
            EXPECT_EQ(wind->particles[i].alpha, 200.0f);
        }
    }
}

}  // namespace
