// The swap game: two clicked pieces exchange places and glide there at 333 pixels a second;
// a click on the chosen piece again or on nothing cancels the choice.
#include <gtest/gtest.h>

#include <string>

#include "lock_games_fixture.h"
#include "minigames/drag_games/collect_right_game.h"

namespace {

enum CollectCell : size_t { kLeft, kRight, kStill };

std::string Tile(float x, float y, float needX, float needY) {
    return PuzzleCell("<s>tile</s>", x, y, {},
                      "<need_position><x>" + std::to_string(needX) + "</x><y>" + std::to_string(needY) +
                          "</y></need_position>" + Member("min_length", 1.0f));
}

// Two tiles 333 pixels apart on each other's targets, a third on its own.
std::string Tiles() {
    return PuzzleDescription(Tile(0, 0, 333, 0) + Tile(333, 0, 0, 0) + Tile(0, 100, 0, 100));
}

// Left tile, right tile, then the still tile during the glide; later the still tile twice,
// and the still tile then nothing.
constexpr char kSwapScript[] =
    "2 click 120 120\n5 click 450 120\n8 click 120 220\n"
    "30 click 120 220\n33 click 120 220\n36 click 120 220\n39 click 700 700\n";

using SwapPlayTest = ScriptedLockTest<kSwapScript>;

}  // namespace

TEST_F(SwapPlayTest, TwoClickedPiecesExchangePlacesAndGlideThereInOneSecond) {
    auto& game = Start<CCollectRightGame>(Tiles(), 20);
    Play(3);
    EXPECT_EQ(game.m_swapState, 1);
    EXPECT_EQ(game.m_selectedCell, &At(kLeft));
    Play(9);
    ASSERT_EQ(game.m_swapState, 2) << "the third click is not read while the swap glides";
    EXPECT_EQ(At(kLeft).position, hgeVector(333, 0)) << "the places are exchanged at once";
    EXPECT_EQ(At(kRight).position, hgeVector(0, 0));
    EXPECT_GT(At(kLeft).work_position.x, 100.0f);
    EXPECT_LT(At(kLeft).work_position.x, 200.0f) << "drawn on the way, 333 pixels a second";
    EXPECT_FALSE(game.IsSolved()) << "the solving swap is seen to its end";
    Play(8);
    EXPECT_EQ(game.m_swapState, 2) << "still gliding just short of a second";
    Play(4);
    EXPECT_EQ(game.m_swapState, 0);
    EXPECT_TRUE(game.IsSolved()) << "the pieces are in their places";
    EXPECT_EQ(At(kLeft).work_position, At(kLeft).position);
    EXPECT_EQ(At(kRight).work_position, At(kRight).position);
    EXPECT_EQ(At(kStill).position, hgeVector(0, 100));

    Play(10);
    EXPECT_EQ(game.m_swapState, 0) << "the same piece twice cancels";
    EXPECT_EQ(At(kStill).position, hgeVector(0, 100));
    Play(6);
    EXPECT_EQ(game.m_swapState, 0) << "a click on nothing cancels";
    EXPECT_EQ(game.m_selectedCell, nullptr);
    EXPECT_EQ(At(kStill).position, hgeVector(0, 100));
}
