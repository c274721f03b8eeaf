#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drag_game_fixture.h"
#include "minigames/tile_puzzles/swap_counters.h"

namespace {

// Three pieces in a row, 64 apart: the first two lie on each other's targets, the third
// 64 short of its own. The glide is slow (0.05 x 333 pixels per second).
std::string Row() {
    return DragDescription(PieceXml("cell", 0, 0, 64, 0, 1) + PieceXml("cell", 64, 0, 0, 0, 1) +
                               PieceXml("cell", 128, 0, 192, 0, 1),
                           "<coeff_swap>0.05</coeff_swap>");
}

// The first piece clicked, then the second; the third clicked during the swap; later the
// third selected and the button held on it.
class SwapTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return MoveTo(2, 108, 108) + ClickAt(8, 108, 108) + MoveTo(30, 172, 108) + ClickAt(36, 172, 108) +
               MoveTo(53, 236, 108) + ClickAt(54, 236, 108) + MoveTo(100, 236, 108) + ClickAt(106, 236, 108) +
               "130 down LBUTTON\n132 up LBUTTON\n";
    }
    CSwapCounters& Game() { return static_cast<CSwapCounters&>(*game_); }
};

TEST_F(SwapTest, TwoClickedPiecesGlideToEachOthersPlacesAndASaveFinishesTheSwap) {
    Start(std::make_unique<CSwapCounters>(), Row());
    Play(29);
    EXPECT_EQ(Game().m_first, 0);
    EXPECT_EQ(Piece(0).display_mode, 3) << "shown selected";
    Play(46);
    ASSERT_EQ(Game().m_swapping, 1);
    EXPECT_EQ(Game().m_second, 1);
    EXPECT_EQ(Game().m_first, 0) << "the third click is ignored during the swap";
    EXPECT_EQ(Piece(2).position, hgeVector(128, 0));
    EXPECT_GT(Piece(0).position.x, 0.0f);
    EXPECT_LT(Piece(0).position.x, 64.0f);

    const std::string text = Game().Serialize();
    CSwapCounters copy;
    Own(copy, {});
    ASSERT_TRUE(copy.LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(copy.Deserialize(text)) << text;
    EXPECT_EQ(copy.Cells()[0].position, hgeVector(64, 0)) << "saved as the finished exchange";
    EXPECT_EQ(copy.Cells()[1].position, hgeVector(0, 0));
    Play(20);
    EXPECT_EQ(Game().m_swapping, 0);
    EXPECT_EQ(Game().m_first, -1);
    EXPECT_EQ(Piece(0).position, hgeVector(64, 0));
    EXPECT_EQ(Piece(1).display_mode, 0);

    Play(32);
    ASSERT_EQ(Game().m_first, 2);
    Play(3);
    EXPECT_EQ(Game().m_first, -1) << "holding the button on the selected piece lets it go";
    EXPECT_EQ(Piece(2).display_mode, 0);
}

// The first two pieces lie on each other's targets, the third on its own; the glide is quick.
class SwapSolvedTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return MoveTo(2, 108, 108) + ClickAt(8, 108, 108) + MoveTo(30, 172, 108) + ClickAt(36, 172, 108);
    }
    CSwapCounters& Game() { return static_cast<CSwapCounters&>(*game_); }
};

// The window closes as the board is solved: every piece shows its locked look at once, none
// left washed out in the middle of a fade.
TEST_F(SwapSolvedTest, TheSolvingSwapShowsEveryPieceLockedAndWhole) {
    Start(std::make_unique<CSwapCounters>(),
          DragDescription(PieceXml("cell", 0, 0, 64, 0, 1) + PieceXml("cell", 64, 0, 0, 0, 1) +
                              PieceXml("cell", 128, 0, 128, 0, 1),
                          "<coeff_swap>1</coeff_swap>"));
    Play(29);
    ASSERT_EQ(Game().m_first, 0);
    EXPECT_EQ(Piece(0).display_mode, 3);
    EXPECT_EQ(Piece(0).previous_display_mode, 0) << "the selected look fades in from the plain one";
    for (int frame = 29; frame < 80 && !Game().m_fieldSolved; ++frame) {
        Play(1);
    }
    ASSERT_TRUE(Game().m_fieldSolved);
    for (int j = 0; j < 3; ++j) {
        SCOPED_TRACE(j);
        EXPECT_EQ(Piece(j).display_mode, 3);
        EXPECT_EQ(Piece(j).previous_display_mode, 3);
        EXPECT_EQ(Piece(j).alpha, Piece(j).target_alpha) << "shown whole";
    }
}

}  // namespace
