#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drag_game_fixture.h"
#include "minigames/drag_games/open_lock_game.h"

namespace {

// A piece of the lock: its kind, whether it counts, its rest angle; its target is a slot.
std::string LockPiece(const std::string& picture, float x, float needX, int kind, int counts, float rest) {
    return PieceXml(picture, x, 100, needX, 0, 20, "<mutex>" + std::to_string(kind) + "</mutex>",
                    "<need_state>" + std::to_string(counts) + "</need_state><rotate>" + std::to_string(rest) + "</rotate>");
}

// Two slots at (200, 0) and (264, 0); two pieces of kind 7 and a decoy of kind 8.
std::string Lock() {
    const std::string pieces =
        LockPiece("cell", 0, 200, 7, 1, 0.3f) + LockPiece("cell_over", 64, 264, 7, 1, 0) + LockPiece("cell", 128, 200, 8, 1, 0);
    return DragDescription(pieces, "<final_cells><v><x>200</x><y>0</y></v><v><x>264</x><y>0</y></v></final_cells>");
}

// The first piece into the first slot; the second dropped over that slot, then into the
// second; last a click on the first piece in its slot.
class LockTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(3, 108, 208) + MoveTo(6, 305, 105) + ClickAt(8, 305, 105) + ClickAt(11, 172, 208) +
               MoveTo(13, 310, 110) + ClickAt(15, 310, 110) + ClickAt(27, 172, 208) + MoveTo(29, 372, 108) +
               ClickAt(31, 372, 108) + ClickAt(35, 308, 108);
    }
};

TEST_F(LockTest, PiecesSnapIntoFreeSlotsFlyHomeOtherwiseAndTheLockOpensForOneKind) {
    Start(std::make_unique<COpenLockGame>(), Lock());
    TSpriteStates& first = Piece(0);
    TSpriteStates& second = Piece(1);
    Play(7);
    ASSERT_EQ(game_->CarriedPiece(), &first);
    EXPECT_FLOAT_EQ(first.current_angle, 0.0f) << "a carried piece turns upright";
    Play(2);
    EXPECT_EQ(first.position, hgeVector(200, 0)) << "judged by the pointer: it snaps";
    EXPECT_EQ(first.display_mode, 3);
    EXPECT_EQ(game_->m_carrying, 0);
    Play(6);
    EXPECT_EQ(game_->m_carrying, COpenLockGame::kFlyingHome) << "the slot under the pointer is taken";
    Play(11);
    EXPECT_EQ(second.position, second.home_position);
    EXPECT_EQ(game_->m_carrying, 0);
    Play(7);
    EXPECT_EQ(second.position, hgeVector(264, 0));
    EXPECT_TRUE(game_->m_fieldSolved) << "both slots hold kind 7";
    Play(14);
    EXPECT_EQ(first.position, first.home_position) << "a placed piece clicked flies home";
    EXPECT_FLOAT_EQ(first.current_angle, 0.3f) << "turned back to its rest angle";
    EXPECT_FALSE(game_->m_fieldSolved);
    Piece(2).position = hgeVector(200, 0);
    EXPECT_FALSE(game_->IsSolved()) << "a decoy of another kind keeps the lock closed";
    Piece(2).position = Piece(2).home_position;
    first.position = hgeVector(200, 0);
    EXPECT_TRUE(game_->IsSolved());
    first.need_state = 0;
    EXPECT_FALSE(game_->IsSolved()) << "a piece that does not count leaves its slot empty";
}

// A lock without slots asks for nothing: it is open whenever no piece is on the move.
TEST_F(DragGameTest, ALockWithoutSlotsOpensWhileNothingIsCarried) {
    Start(std::make_unique<COpenLockGame>(), DragDescription(PieceXml("cell", 0, 0, 0, 0, 1)));
    Play(1);
    EXPECT_TRUE(game_->m_fieldSolved);
    game_->m_carrying = COpenLockGame::kFlyingHome;
    EXPECT_FALSE(game_->IsSolved()) << "not while a piece flies home";
}

}  // namespace
