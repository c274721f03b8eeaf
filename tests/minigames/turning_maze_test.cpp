// The turning maze on the word-game screen, the field at (100, 100): the maze is the "cell"
// picture (32 pixels square, its left half opaque, hot spot at the corner) at (200, 200), so
// at angle 0 its wall covers x 200..215, y 200..231 of the field; the turn buttons lie at
// (4, 0) and (40, 0), the reset button at (80, 0).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "minigames/dials_and_locks/turning_maze.h"
#include "word_game_fixture.h"

namespace {

std::string MazeCell(int mutex, float x, float y, const std::string& mask = {}) {
    return "<Sprite><States><action>cell</action></States><mutex>" + std::to_string(mutex) + "</mutex>" +
           (mask.empty() ? "" : "<mask_spt>" + mask + "</mask_spt>") + "<position><x>" + std::to_string(x) +
           "</x><y>" + std::to_string(y) + "</y></position></Sprite>";
}

std::string MazeDescription(const std::string& cells, bool points = true) {
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" +
           cells + "</Sprites_Desc_States>" +
           (points ? "<points><hge_vector><x>1</x><y>1</y></hge_vector></points>" : "");
}

std::string Maze(float ballX, float ballY) {
    return MazeDescription(MazeCell(0, 200, 200) + MazeCell(1, ballX, ballY) + MazeCell(3, 4, 0) + MazeCell(5, 40, 0) +
                       MazeCell(6, 80, 0));
}

}  // namespace

class MazeTest : public WordGameTest {
protected:
    bool Start(const std::string& description) {
        game_ = std::make_unique<CMaze>();
        Describe("TWordsDesc", description);
        record_.game_type = 34;
        Own(*game_, {});
        const bool loaded = game_->LoadDescription(record_.path.c_str());
        game_->Init();
        return loaded;
    }
    hgeVector Ball() { return game_->m_ball->position; }

    // The game lets its pictures go while the engine still runs.
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }

    std::unique_ptr<CMaze> game_;
};

TEST_F(MazeTest, TheBallFallsThreePixelsAFrameUntilAWallIsUnderIt) {
    ASSERT_TRUE(Start(Maze(205, 150)));
    Play(*game_, 1);
    EXPECT_EQ(Ball(), hgeVector(205, 153));
    Play(*game_, 30);
    EXPECT_EQ(Ball(), hgeVector(205, 201)) << "it stops inside the wall's top row, never sideways";
    EXPECT_FALSE(game_->IsSolved());
}

// The walls are the maze's picture: a hit mask (here opaque all over) stops no ball.
TEST_F(MazeTest, TheWallsAreTheMazePictureNotItsMask) {
    ASSERT_TRUE(Start(MazeDescription(MazeCell(0, 200, 200, "spt_words_active") + MazeCell(1, 225, 150) +
                                      MazeCell(3, 4, 0) + MazeCell(5, 40, 0) + MazeCell(6, 80, 0))));
    Play(*game_, 30);
    EXPECT_EQ(Ball(), hgeVector(225, 240)) << "through the picture's clear half";
}

TEST_F(MazeTest, TheBallBelowSevenHundredSolves) {
    const struct {
        float y;
        bool solved;
    } cases[] = {{697, false}, {698, true}};  // after one fall: 700 is not yet out, 701 is
    for (const auto& c : cases) {
        SCOPED_TRACE(c.y);
        ASSERT_TRUE(Start(Maze(50, c.y)));
        Play(*game_, 1);
        EXPECT_EQ(game_->IsSolved(), c.solved);
    }
}

TEST_F(MazeTest, AMazeWithoutItsPartsIsNotLoaded) {
    const struct {
        const char* what;
        std::string description;
    } cases[] = {
        {"no ball", MazeDescription(MazeCell(0, 200, 200))},
        {"no maze", MazeDescription(MazeCell(1, 200, 200))},
        {"no points", MazeDescription(MazeCell(0, 200, 200) + MazeCell(1, 50, 50), false)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Start(c.description));
        Play(*game_, 2);
        EXPECT_FALSE(game_->IsSolved());
    }
}

TEST_F(MazeTest, AResumedMazeStartsAsDescribed) {
    ASSERT_TRUE(Start(Maze(205, 150)));
    const std::string text = game_->Serialize();
    game_->m_ball->position = hgeVector(10, 10);
    const std::string moved = game_->Serialize();
    ASSERT_TRUE(Start(Maze(205, 150)));
    EXPECT_TRUE(game_->Deserialize(moved));
    EXPECT_EQ(Ball(), hgeVector(205, 150)) << "the stored ball place is not applied";
    EXPECT_FALSE(text.empty());
}

// The button that turns forward is held from frame 2 to frame 7.
class MazeTurnTest : public MazeTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 105 110\n2 down LBUTTON\n7 up LBUTTON\n";
    }
};

TEST_F(MazeTurnTest, TheButtonTurnsTheMazeAStepAFrame) {
    ASSERT_TRUE(Start(Maze(50, 50)));
    Play(*game_, 4);
    const float angle = game_->m_maze->current_angle;
    EXPECT_GT(angle, 0.0f);
    const float steps = angle / 0.03f;
    EXPECT_NEAR(steps, static_cast<float>(static_cast<int>(steps + 0.5f)), 1e-3f)
        << "whole steps of 0.03 a frame";
    EXPECT_FALSE(game_->Cells()[2].input_enabled) << "the held button is hidden";
    Play(*game_, 6);
    EXPECT_TRUE(game_->Cells()[2].input_enabled) << "and shown again once the button is up";
}

TEST_F(MazeTurnTest, ATurnThatBringsAWallOverTheBallIsRefused) {
    // Deep in the wall both points above the ball stay in it, however the maze turns.
    ASSERT_TRUE(Start(Maze(210, 230)));
    Play(*game_, 6);
    EXPECT_EQ(game_->m_maze->current_angle, 0.0f);
    EXPECT_EQ(Ball(), hgeVector(210, 230));
}
