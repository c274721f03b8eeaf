// The block box: drags along each block's axis stopped by the other blocks, the walls and
// the box; arrow nudges stopped the same way; the escape through the exit; the save text.
#include <gtest/gtest.h>

#include <string>

#include "lock_games_fixture.h"
#include "minigames/drag_games/game_box.h"

namespace {

enum BoxCell : size_t { kRunner, kGate, kScenery };

// On the screen: the box (100, 100)-(500, 400), the exit (400, 180)-(500, 260) at its right
// edge and a wall (290, 330)-(350, 340) under the gate. The runner (an escaping horizontal
// block) starts at the left; the gate (a vertical block) stands in its way.
std::string Box(bool withPoints = true) {
    const std::string cells = PuzzleCell("<s>block_h</s>", 20, 90, Member("mutex", 4)) +
                              PuzzleCell("<s>block_v</s>", 200, 60, Member("mutex", 1)) +
                              PuzzleCell("<s>tile</s>", 300, 250, Member("mutex", 0));
    const std::string points =
        withPoints ? Points({{100, 100}, {500, 400}, {400, 180}, {500, 260}, {290, 330}, {350, 340}}) : "";
    return PuzzleDescription(cells, points + Member("user_sound1", std::string("box_drag")));
}

// A fast drag of the runner into the gate; arrow keys on the runner (right into the gate, up
// across its axis, left), and on the scenery; the gate dragged down onto the wall; the runner
// dragged out through the exit.
constexpr char kBoxScript[] =
    "2 move 150 210\n4 down LBUTTON\n6 move 400 210\n8 move 300 210\n10 move 320 210\n12 up LBUTTON\n"
    "14 move 250 210\n15 down RIGHT\n35 up RIGHT\n37 down UP\n40 up UP\n41 down LEFT\n51 up LEFT\n"
    "53 move 420 370\n54 down RIGHT\n60 up RIGHT\n"
    "62 move 320 200\n64 down LBUTTON\n66 move 320 250\n68 move 320 300\n70 up LBUTTON\n"
    "72 move 250 210\n74 down LBUTTON\n76 move 300 210\n78 move 350 210\n80 move 400 210\n82 move 430 210\n"
    "84 up LBUTTON\n";

using BoxPlayTest = ScriptedLockTest<kBoxScript>;
using GameBoxTest = LockGameTest;

}  // namespace

TEST_F(BoxPlayTest, BlocksStopAtWhatTheyMeetByDragAndByArrowsAndTheRunnerEscapes) {
    auto& game = Start<CGameBox>(Box(), 63);
    Play(7);
    EXPECT_FLOAT_EQ(At(kRunner).position.x, 70.0f) << "a drag moves at most 50 pixels a frame";
    EXPECT_EQ(Mouse(), hgeVector(200, 210)) << "the pointer is pulled back by the rest";
    EXPECT_EQ(game.m_dragSound.name, "box_drag");
    Play(4);
    EXPECT_FLOAT_EQ(At(kRunner).position.x, 130.0f) << "flush with the gate";
    EXPECT_FLOAT_EQ(Mouse().x, 260.0f);

    Play(25);
    EXPECT_FLOAT_EQ(At(kRunner).position.x, 130.0f) << "the arrow key does not push it into the gate";
    Play(5);
    EXPECT_FLOAT_EQ(At(kRunner).position.y, 90.0f) << "nor across its axis";
    Play(11);
    EXPECT_NEAR(At(kRunner).position.x, 127.0f, 0.01f) << "away from the gate it moves 0.3 a frame";
    Play(10);
    EXPECT_EQ(At(kScenery).position, hgeVector(300, 250)) << "scenery never moves";

    Play(8);
    EXPECT_FLOAT_EQ(At(kGate).position.y, 155.0f) << "flush with the wall";
    EXPECT_FLOAT_EQ(Mouse().y, 295.0f);
    EXPECT_FALSE(game.IsSolved());

    Play(16);
    EXPECT_FLOAT_EQ(At(kRunner).position.x, 307.0f);
    EXPECT_TRUE(game.m_escaped);
    EXPECT_TRUE(game.IsSolved());

    const std::string text = game.Serialize();
    CGameBox copy;
    Own(copy, {});
    ASSERT_TRUE(copy.LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(copy.Deserialize(text)) << text;
    EXPECT_FLOAT_EQ(copy.Cells()[kRunner].position.x, 307.0f);
    EXPECT_FLOAT_EQ(copy.Cells()[kGate].position.y, 155.0f);
}

TEST_F(GameBoxTest, MovesAreCutBackToTheObstacleThatStoppedThem) {
    auto& game = Start<CGameBox>(Box(), 63);
    struct Case {
        const char* what;
        size_t block;
        hgeVector motion;
        hgeVector place;
        hgeVector rest;
    };
    const Case cases[] = {
        {"free", kRunner, {40, 0}, {60, 90}, {0, 0}},
        {"into the gate", kRunner, {150, 0}, {130, 90}, {40, 0}},
        {"out of the box", kGate, {0, -70}, {200, -5}, {0, -5}},
        {"onto the wall", kGate, {0, 120}, {200, 155}, {0, 25}},
        {"across its axis", kGate, {30, 0}, {200, 60}, {0, 0}},
        {"scenery", kScenery, {0, 30}, {300, 250}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const hgeVector start = At(c.block).position;
        EXPECT_EQ(game.MoveBlock(&At(c.block), c.motion), c.rest);
        EXPECT_EQ(At(c.block).position, c.place);
        At(c.block).position = start;
    }
    EXPECT_FALSE(game.m_escaped);
}

TEST_F(GameBoxTest, WithoutTheBoxNoBlockMoves) {
    auto& game = Start<CGameBox>(Box(false), 63);
    EXPECT_EQ(game.MoveBlock(&At(kRunner), {20, 0}), hgeVector(0, 0));
    EXPECT_EQ(At(kRunner).position, hgeVector(20, 90));
    EXPECT_FALSE(game.IsSolved());
}
