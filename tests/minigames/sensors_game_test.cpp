// The sensors and runner game on the word-game screen, the field at (100, 100), grid cells of
// 32 pixels: the runner's path runs right along y 200 from x 0 through x 128 to x 256 at 333
// pixels per second. Module 1's sensor lies on the path at x 128, its needle above it; module
// 2 stands off the path.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "minigames/click_games/sensors_game.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// Writes a small board as description text, loads it into a fresh CSensorsGame and plays it frame
// by frame, to check when a needle catches the runner, when a run counts as solved and how two
// modules trade places. The tests reach the cells by index, so these constants must follow the
// order in which Board appends them. Init may leave the modules swapped, so a test that depends on
// which one stands on the path calls Unshuffle after Start and before it acts.
constexpr size_t kStart = 0;
constexpr size_t kStop = 1;
constexpr size_t kRunner = 2;
constexpr size_t kSensor1 = 3;
constexpr size_t kSensor2 = 4;
constexpr size_t kNeedle1 = 5;
constexpr size_t kNeedle2 = 6;
constexpr size_t kHandle1 = 7;
constexpr size_t kHandle2 = 8;

std::string Number(const char* name, float value) {
    return "<" + std::string(name) + ">" + std::to_string(value) + "</" + name + ">";
}

std::string Vec(const char* name, float x, float y) {
    return "<" + std::string(name) + ">" + Number("x", x) + Number("y", y) + "</" + name + ">";
}

// A needle of the module whose danger range is [low, high], standing at angle.
std::string Needle(float x, int module, float low, float high, float angle) {
    // The range goes into the first link's float_value and float_value2, the fields the range test
    // later overwrites as int_vec_array[0].
    return CellText(x, 150, Links(Entry(Number("float_value", low) + Number("float_value2", high))) + Roles(3, module),
                    Number("rotate", angle));
}

// With buttons = 1 the stop button is left out and every later cell moves down one index, so the k
// constants fit only the board with two buttons. The two Roles(4, ...) cells come last, where they
// shift no named index.
std::string Board(float needleAngle, int buttons = 2) {
    std::string cells = CellText(0, 0, Roles(2, 0));
    if (buttons == 2) {
        cells += CellText(64, 0, Roles(2, 1));
    }
    cells += CellText(0, 200, Roles(10)) + CellText(128, 200, Roles(0, 1)) + CellText(400, 400, Roles(0, 2)) +
             Needle(128, 1, 0.5f, 1.5f, needleAngle) + Needle(400, 2, 0.5f, 1.5f, 0.0f) +
             CellText(128, 250, Roles(1, 1)) + CellText(400, 450, Roles(1, 2)) + CellText(120, 240, Roles(4, 1)) +
             CellText(392, 440, Roles(4, 2));
    // The first entry gives the path's origin in pixels, the later ones are offsets in grid cells:
    // 8 cells of 32 pixels put the end at x 256.
    const std::string path = "<int_vec_array>" + Entry(Tag("int_value", 4) + Vec("vec_value", 0, 200) + Number("float_value", 1)) +
                             Entry(Vec("vec_value", 0, 0)) + Entry(Vec("vec_value", 4.7f, 0)) + Entry(Vec("vec_value", 8, 0)) +
                             "</int_vec_array>";
    return FieldWith(cells, path + Tag("width_segment", 32) + Tag("height_segment", 32));
}

}  // namespace

class SensorsTest : public WordGameTest {
protected:
    // The game goes before the base fixture takes down what the game was set up on.
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    // Each call makes a new game, so one test can start several boards in turn. Init's result is
    // returned rather than asserted, because a board with one button is expected to fail there.
    bool Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 67;
        game_ = std::make_unique<CSensorsGame>();
        Own(*game_, {});
        EXPECT_TRUE(game_->LoadDescription(record_.path.c_str()));
        return game_->Init();
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    // The shuffle at Init is undone: module 1 back on the path.
    void Unshuffle() {
        if (At(kSensor1).second_mutex != 1) {
            // With only two modules a single swap undoes the shuffle, whichever handle is named
            // first.
            game_->SwapModules(&At(kHandle1), &At(kHandle2));
        }
    }

    std::unique_ptr<CSensorsGame> game_;
};

TEST_F(SensorsTest, TheNeedleCatchesOnlyWellInsideItsRange) {
    ASSERT_TRUE(Start(Board(0.0f)));
    Unshuffle();
    struct Case {
        float low;
        float high;
        float angle;
        bool danger;
    };
    // In the range 0 to 2 an angle of 0.15 is still free and 0.16 is caught, while 1.9 is free
    // again though it is below 2: the needle must be inside by a margin at both ends. A low end
    // above the high end means a range through zero, so 5.5 to 0.5 holds both 6.2 and 0.0 but not
    // 3.0.
    const Case cases[] = {
        {0.0f, 2.0f, 0.15f, false}, {0.0f, 2.0f, 0.16f, true}, {0.0f, 2.0f, 1.9f, false}, {0.0f, 2.0f, 2.5f, false},
        {5.5f, 0.5f, 0.0f, true},   {5.5f, 0.5f, 6.2f, true},  {5.5f, 0.5f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.low << " " << c.high << " " << c.angle);
        TSpriteStates& needle = At(kNeedle1);
        needle.int_vec_array[0].float_value = c.low;
        needle.int_vec_array[0].float_value2 = c.high;
        needle.current_angle = c.angle;
        EXPECT_EQ(game_->NeedleInDanger(&At(kSensor1)), c.danger);
    }
}

TEST_F(SensorsTest, TheRunnerIsCaughtInDangerAndOtherwiseSolvesForOneFrame) {
    struct Case {
        float needle;
        bool caught;
    };
    // Against needle 1's range of 0.5 to 1.5, angle 1.0 is in danger and 3.0 is not, so the same
    // run ends once in a catch and once in a solution.
    for (const Case& c : {Case{1.0f, true}, Case{3.0f, false}}) {
        SCOPED_TRACE(c.needle);
        ASSERT_TRUE(Start(Board(c.needle)));
        Unshuffle();
        Play(*game_, 1);
        EXPECT_EQ(At(kRunner).position, hgeVector(16, 200)) << "half a cell right of the start";
        EXPECT_TRUE(At(kStart).input_enabled);
        EXPECT_FALSE(At(kStop).input_enabled);
        game_->OnCellAction(static_cast<int>(kStart));
        int caughtFrames = 0;
        int solvedFrames = 0;
        // The path takes 256 / 333, about 0.77 s, so the loop goes on well past the end of the run
        // and also sees the return to idle.
        for (int frame = 0; frame < 90; ++frame) {
            Play(*game_, 1);
            caughtFrames += game_->m_runState == CSensorsGame::kCaught ? 1 : 0;
            // The flag is counted frame by frame because it holds for one frame only; a single
            // look after the loop would miss it.
            solvedFrames += game_->m_solved ? 1 : 0;
            if (frame == 5 && !c.caught) {
                EXPECT_FALSE(At(kStart).input_enabled) << "the stop button shows while running";
                EXPECT_TRUE(At(kStop).input_enabled);
            }
        }
        EXPECT_EQ(caughtFrames > 0, c.caught);
        EXPECT_LE(caughtFrames, 13) << "back to the start 0.2 s later";
        EXPECT_EQ(solvedFrames, c.caught ? 0 : 1);
        EXPECT_EQ(game_->m_runState, CSensorsGame::kIdle);
        EXPECT_EQ(At(kRunner).position, hgeVector(16, 200));
    }
}

TEST_F(SensorsTest, SwappedModulesTradePlacesAndTheirSensors) {
    ASSERT_TRUE(Start(Board(1.0f)));
    Unshuffle();
    game_->OnCellAction(static_cast<int>(kHandle1));
    EXPECT_EQ(game_->m_selectedHandle, &At(kHandle1));
    Play(*game_, 1);
    EXPECT_EQ(game_->m_selectedHandle, &At(kHandle1)) << "the release that took it keeps it";
    game_->OnCellAction(static_cast<int>(kHandle2));
    EXPECT_EQ(game_->m_selectedHandle, nullptr);
    // Both needles stand at y 150, so only their x changes. Handle 1 sits 50 below its sensor and
    // goes from 200 + 50 to 400 + 50.
    EXPECT_EQ(At(kNeedle1).position, hgeVector(400, 150));
    EXPECT_EQ(At(kNeedle2).position, hgeVector(128, 150));
    EXPECT_EQ(At(kHandle1).position, hgeVector(400, 450)) << "the handle keeps its offset to its module";
    EXPECT_EQ(At(kSensor1).position, hgeVector(128, 200)) << "sensors stay";
    EXPECT_EQ(At(kSensor1).second_mutex, 2);
    EXPECT_EQ(At(kSensor2).second_mutex, 1);
    // The sensor finds its needle through second_mutex, now 2. Needle 2 stands at 0.0, outside 0.5
    // to 1.5, whereas needle 1 at 1.0 would have caught the runner.
    EXPECT_FALSE(game_->NeedleInDanger(&At(kSensor1))) << "module 2's needle now stands on the path";
}

TEST_F(SensorsTest, InitNeedsTwoButtonsAndShufflesNothingWithOneHandle) {
    EXPECT_FALSE(Start(Board(1.0f, 1)));
    const std::string lone = FieldWith(CellText(0, 0, Roles(2, 0)) + CellText(64, 0, Roles(2, 1)) +
                                       CellText(128, 250, Roles(1, 1)) + CellText(120, 240, Roles(4, 1)));
    ASSERT_TRUE(Start(lone));
    // Cell 2 is the handle on this shorter board; it is still where the description put it, as
    // there is no second module to trade with.
    EXPECT_EQ(At(2).position, hgeVector(128, 250));
    Play(*game_, 2);
    game_->OnCellAction(0);
    Play(*game_, 2);
    EXPECT_EQ(game_->m_runState, CSensorsGame::kIdle) << "no runner: nothing runs";
    EXPECT_FALSE(game_->m_fieldSolved);
}

TEST_F(SensorsTest, TheNeedlesStillTurnOnTheFrameTheRunnerReachesTheEnd) {
    ASSERT_TRUE(Start(Board(3.0f)));
    Unshuffle();
    // float_value3 sets needle 2 turning. Its module is off the path, so the turning cannot get
    // the runner caught.
    At(kNeedle2).int_vec_array[0].float_value3 = 1.0f;
    game_->OnCellAction(static_cast<int>(kStart));
    // The loop stops at the solving frame, the only one where the angle is compared. The check
    // after it makes sure that such a frame came at all.
    for (int frame = 0; frame < 90 && !game_->m_solved; ++frame) {
        const float before = At(kNeedle2).current_angle;
        Play(*game_, 1);
        if (game_->m_solved) {
            EXPECT_NE(At(kNeedle2).current_angle, before);
        }
    }
    EXPECT_TRUE(game_->m_solved);
}
