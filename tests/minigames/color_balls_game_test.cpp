// The colour balls game on the "cell" picture of the word-game screen (32 pixels square,
// opaque on its left half, hot spot at the corner), the field at (100, 100). A flat board of
// 4 x 3 cells of 40 pixels from (100, 50); the balls shrink to half their size on the last
// row. Ball R (id 1) starts at (0, 0) with its target at (3, 0); the exit ball E (id 2) starts
// at (0, 2), leaves rolled right from its exit cell (3, 2) to (400, 130) and comes back rolled
// left; a block stands on (2, 1). Below the board: the arrows left, down, right, up, R's
// selector and the indicator.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <memory>
#include <string>
#include <vector>

#include "minigames/click_games/color_balls_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// These are indices in the order in which Cells() writes its records: the two balls, the block,
// four arrows at 3 to 6, then the selector and the indicator. A record added or moved there shifts
// them.
constexpr size_t kR = 0;
constexpr size_t kE = 1;
constexpr size_t kBlock = 2;
constexpr size_t kSelector = 7;
constexpr size_t kIndicator = 8;

std::string BallsVector(const char* name, float x, float y) {
    return std::string("<") + name + "><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></" + name + ">";
}

// The members follow the record's order.
std::string BallsCell(int mutex, int id, int third, hgeVector position, const std::string& after = {},
                 const std::string& entries = {}) {
    // The mutex tells the kind of cell: 22 a ball, 24 a block, 2 an arrow, 1 a selector, 30 the
    // indicator. The second one is the ball's id, or an arrow's direction. Both states show the
    // same picture, so tests read the state number.
    return "<Sprite><States><action>cell</action><action>cell</action></States>" + entries + "<mutex>" +
           std::to_string(mutex) + "</mutex><second_mutex>" + std::to_string(id) + "</second_mutex><third_mutex>" +
           std::to_string(third) + "</third_mutex>" + BallsVector("position", position.x, position.y) + after + "</Sprite>";
}

std::string Cells() {
    // For a ball, position and need_position are board cells, while special_position is a point in
    // pixels. The block's need_position is in pixels too: cell (2, 1) lies at 100 + 2 * 40 = 180
    // and 50 + 40 = 90.
    std::string cells = BallsCell(22, 1, 0, {0, 0}, BallsVector("need_position", 3, 0)) +
                        BallsCell(22, 2, 3, {0, 2}, BallsVector("special_position", 400, 130) + BallsVector("need_position", 3, 2),
                             "<int_vec_array><v><int_value>1</int_value></v></int_vec_array>") +
                        BallsCell(24, 0, 0, {2, 1}, BallsVector("need_position", 180, 90));
    for (int direction = 0; direction < 4; ++direction) {
        // The directions count 0 left, 1 down, 2 right, 3 up, the same numbers that the tests pass
        // to Roll.
        cells += BallsCell(2, direction, 0, {static_cast<float>(40 * direction), 300});
    }
    return cells + BallsCell(1, 1, 0, {200, 300}) + BallsCell(30, 0, 0, {300, 300});
}

// The shape holds three numbers parted by blanks: the row factor, how much wider the last row's
// spacing is, and its shift in pixels. "1 1 0" is the flat board, where each cell is 40 pixels
// from the next.
std::string BallsDescription(const std::string& walls = {}, const std::string& shape = "1 1 0") {
    std::istringstream factors(shape);
    float rows = 0, widen = 0, shift = 0;
    factors >> rows >> widen >> shift;
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + Cells() + "</Sprites_Desc_States><int_vec_array><v>" + BallsVector("vec_value", 100, 50) +
           "<float_value>" + std::to_string(rows) + "</float_value><float_value2>" + std::to_string(widen) +
           "</float_value2><float_value3>" + std::to_string(shift) + "</float_value3>" + BallsVector("vec_value2", 0, 130) +
           "</v><v><float_value>1</float_value><float_value2>0.5</float_value2></v></int_vec_array><points>" + walls +
           "</points><width>4</width><height>3</height><width_segment>40</width_segment>"
           "<height_segment>40</height_segment>";
}

}  // namespace

class ColorBallsTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 72;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    // The ball rolled in the direction, then the frames run.
    void Roll(size_t ball, int direction, int frames = 30) {
        // Choosing the ball directly skips the click. The default of 30 frames lets a roll across
        // the board come to its end.
        game_->m_selectedBall = &At(ball);
        game_->Roll(direction);
        Play(*game_, frames);
    }
    // Returns a reference, so a test can also put a ball on another cell through it.
    hgeVector& Board(size_t j) { return game_->BoardCell(&At(j)); }

    // Made together with the fixture, so Start describes and loads this game and does not build a
    // new one.
    std::unique_ptr<CColorBallsGame> game_ = std::make_unique<CColorBallsGame>();
};

// A click on R, then on the right arrow.
class ColorBallsClickTest : public ColorBallsTest {
protected:
    // Screen points are the field's (100, 100) plus the cell's own place. R stands at (100, 50),
    // so it is drawn from (200, 150); the right arrow is at (80, 300), drawn from (180, 400). Both
    // clicks land in the opaque left half, 16 pixels wide.
    [[nodiscard]] std::string InputScript() const override { return ClickAt(2, 204, 160) + ClickAt(6, 184, 410); }
};

TEST_F(ColorBallsClickTest, AClickedBallRollsToTheArrowsSideAndLightsTheIndicator) {
    Start(BallsDescription());
    // Stops between the two clicks, on frames 2 and 6, to look at the choice before the arrow is
    // pressed.
    Play(*game_, 4);
    EXPECT_EQ(game_->m_selectedBall, &At(kR));
    EXPECT_EQ(At(kSelector).display_mode, 5) << "its selector shows it chosen";
    Play(*game_, 30);
    EXPECT_EQ(Board(kR), hgeVector(3, 0));
    EXPECT_EQ(At(kR).position, hgeVector(220, 50));
    EXPECT_EQ(At(kIndicator).current_state, 1) << "the only ordinary ball is on its target";
}

TEST_F(ColorBallsTest, BallsStopAtWallsBlocksBallsAndTheEdge) {
    Start(BallsDescription(BallsVector("v", 2, 2)));
    struct Case {
        const char* what;
        size_t ball;
        hgeVector from;
        int direction;
        hgeVector to;
    };
    // The cases share one board and run in order. The first needs E still on its start cell (0,
    // 2), so it has to come before the one that rolls E away.
    const Case cases[] = {
        {"down onto the other ball", kR, {0, 0}, 1, {0, 1}},
        {"right onto the block", kR, {0, 1}, 2, {1, 1}},
        {"right onto the wall", kE, {0, 2}, 2, {1, 2}},
        {"up to the edge", kR, {1, 1}, 3, {1, 0}},
        {"next to the block: no move", kR, {2, 0}, 1, {2, 0}},
        {"next to the edge: no move", kR, {0, 0}, 0, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Board(c.ball) = c.from;
        // The board cell and the pixel position are kept apart, so both are set. With the target
        // equal to the position the ball stands still before the roll.
        At(c.ball).position = At(c.ball).move_target = game_->BoardPoint(c.from);
        game_->m_selectedBall = &At(c.ball);
        game_->Roll(c.direction);
        // Roll settles the end cell and the target at once; the frames played afterwards only
        // bring the drawn ball there.
        EXPECT_EQ(Board(c.ball), c.to);
        EXPECT_EQ(At(c.ball).move_target, game_->BoardPoint(c.to));
        Play(*game_, 20);
        EXPECT_EQ(At(c.ball).position, game_->BoardPoint(c.to));
    }
}

TEST_F(ColorBallsTest, TheExitBallLeavesOnlyWhenLitAndItsWayIsFree) {
    Start(BallsDescription());
    Roll(kE, 2);
    EXPECT_EQ(Board(kE), hgeVector(3, 2)) << "dark: it stops at the edge, on its exit cell";
    // Back to (0, 2), so that the next roll right has to cross the whole row again.
    Roll(kE, 0);
    // R reaches its target (3, 0), which lights the indicator. That alone does not solve the game;
    // the exit ball still has to leave.
    Roll(kR, 2);
    ASSERT_EQ(At(kIndicator).current_state, 1);
    EXPECT_FALSE(game_->m_fieldSolved);

    // Put into the loaded description after Init, so the wall counts only because a roll reads the
    // list as it stands then.
    game_->m_wordsDesc.points = {hgeVector(2, 2)};
    Roll(kE, 2);
    EXPECT_EQ(Board(kE), hgeVector(1, 2)) << "the wall stops it in front of its exit cell";
    Roll(kE, 0);
    game_->m_wordsDesc.points.clear();

    game_->m_selectedBall = &At(kE);
    game_->Roll(2);
    // (-1, -1) marks a ball that is off the board. It is set as soon as the roll begins, while the
    // ball still glides to its point at (400, 130).
    EXPECT_EQ(Board(kE), hgeVector(-1, -1));
    EXPECT_EQ(At(kE).move_target, hgeVector(400, 130));
    Play(*game_, 1);
    EXPECT_GT(game_->m_rollSpeed, 1.0f) << "far from its end the ball speeds up";
    EXPECT_FALSE(game_->IsSolved()) << "not while the ball rolls";
    Play(*game_, 30);
    EXPECT_LT(game_->m_rollSpeed, 1.0f) << "it slowed down near its end";
    EXPECT_EQ(At(kE).position, hgeVector(400, 130));
    EXPECT_TRUE(game_->m_fieldSolved);
}

TEST_F(ColorBallsTest, ABallOffTheBoardComesBackOnlyThroughItsDirection) {
    Start(BallsDescription());
    // R has to roll first: only with the indicator lit does E leave the board instead of stopping
    // on (3, 2).
    Roll(kR, 2);
    Roll(kE, 2);
    ASSERT_EQ(Board(kE), hgeVector(-1, -1));
    for (int direction : {1, 2, 3}) {
        SCOPED_TRACE(direction);
        Roll(kE, direction, 2);
        EXPECT_EQ(Board(kE), hgeVector(-1, -1));
        EXPECT_EQ(At(kE).position, hgeVector(400, 130));
    }
    // The way back is the opposite of the way out. E enters at (3, 2), and with no wall or piece
    // in row 2 it runs on to the left edge.
    Roll(kE, 0);
    EXPECT_EQ(Board(kE), hgeVector(0, 2)) << "in through its exit cell and across the free row";
    EXPECT_EQ(At(kE).position, game_->BoardPoint({0, 2}));
}

TEST_F(ColorBallsTest, TheBoardWidensAndShiftsTowardTheLastRowAndBallsShrink) {
    Start(BallsDescription({}, "1 1.5 20"));
    // The first row keeps its spacing of 40: 100 + 2 * 40 = 180.
    EXPECT_EQ(game_->BoardPoint({2, 0}), hgeVector(180, 50));
    // The shift goes to the left. The middle row takes half of both changes: 100 + 2 * 50 - 10 =
    // 190.
    EXPECT_EQ(game_->BoardPoint({2, 1}), hgeVector(190, 90)) << "spacing 50, shifted by 10";
    // The last row takes them in full: 100 + 2 * 60 - 20 = 200.
    EXPECT_EQ(game_->BoardPoint({2, 2}), hgeVector(200, 130));
    EXPECT_FLOAT_EQ(At(kR).scale, 1.0f);
    EXPECT_FLOAT_EQ(At(kE).scale, 0.5f);
    // At half size the 32 pixel picture loses 16 pixels, 8 on each side.
    EXPECT_EQ(At(kE).draw_offset, hgeVector(8, 8)) << "it shrinks around its centre";
    Play(*game_, 1);
    const std::vector<TSpriteStates*> order = {&At(kR), &At(kBlock), &At(kE)};
    EXPECT_EQ(game_->m_drawnPieces, order) << "lower pieces are drawn later";
}

TEST_F(ColorBallsTest, SavedCellsAreRestoredAndCellsOffTheBoardAreRefused) {
    Start(BallsDescription());
    Roll(kR, 2);
    Roll(kE, 2);
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));

    const auto restore = [this](const std::string& text) {
        game_ = std::make_unique<CColorBallsGame>();
        Own(*game_, {});
        TLocationState saved;
        saved.stateText4 = text;
        // Activate gives false for an accepted save as well, so the checks look at m_restored. It
        // comes before Init, which must not deal over restored cells.
        EXPECT_FALSE(game_->Activate(&saved, false));
        EXPECT_TRUE(game_->Init());
    };
    restore(host.stateText4);
    EXPECT_TRUE(game_->m_restored);
    EXPECT_EQ(Board(kR), hgeVector(3, 0));
    EXPECT_EQ(Board(kE), hgeVector(-1, -1));
    // The exit point is not restored: on the flat board this is (60, 10) and not (400, 130).
    EXPECT_EQ(At(kE).position, game_->BoardPoint({-1, -1})) << "off the board: the point of cell (-1, -1)";

    // A cell off the board would make the cell-by-cell walk of the next roll endless.
    const size_t x = host.stateText4.find("<x>") + 3;
    // The columns are 0 to 3, so 4 is the first one past the edge. A nan compares false with
    // everything, so a test for "too small or too large" alone would let it through.
    for (const char* value : {"1e9", "nan", "-5", "4"}) {
        SCOPED_TRACE(value);
        std::string hostile = host.stateText4;
        // Each round edits a fresh copy of the good text, so the place found once stays right
        // although the values differ in length.
        hostile.replace(x, hostile.find("</x>", x) - x, value);
        restore(hostile);
        EXPECT_FALSE(game_->m_restored);
        EXPECT_EQ(Board(kR), hgeVector(0, 0)) << "the description's start";
        // E's own saved cell was valid, yet it is not taken either: one bad cell refuses the whole
        // save.
        EXPECT_EQ(Board(kE), At(kE).home_position) << "no other cell taken";
    }
}
