// The mirror and beam game on the word-game screen: a grid of 5 by 3 cells of 32 pixels
// whose origin lies at the field's corner (100, 100); the beam picture is "cell".
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/records/minigame_save.h"
#include "described_game_fixture.h"
#include "minigames/click_games/mirror_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "template_cell_text.h"

namespace {

constexpr int kColumns = 5;

std::string MirrorPoint(float x, float y) {
    return "<hge_vector><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y></hge_vector>";
}

// A grid object at column, row.
std::string MirrorPiece(int role, int column, int row, int state = 0) {
    return CellText(static_cast<float>(column), static_cast<float>(row), Roles(role), Tag("first_state", state));
}

// A wall or door between the two cells.
std::string Between(int role, int a, int b) {
    return CellText(static_cast<float>(a), static_cast<float>(b), Roles(role));
}

std::string Grid(const std::string& cells, int points = 2) {
    std::string list = "<points>";
    for (int i = 0; i < points; ++i) {
        list += i == 0 ? MirrorPoint(0, 0) : MirrorPoint(32, 32);
    }
    list += "</points>";
    return FieldWith(cells, Links(Entry("<string_value>cell</string_value>")) + list + Tag("width", kColumns) +
                                Tag("height", 3));
}

int Index(int column, int row) {
    return column + row * kColumns;
}

// The source at (0, 1) shines right into a splitter that sends one branch up to the target
// and the other down, round two mirrors and up into the receiver at (3, 1).
std::string SplitBoard(int lastMirror) {
    return Grid(MirrorPiece(CMirrorGame::kSource, 0, 1, CMirrorGame::kRight) + MirrorPiece(CMirrorGame::kSplitter, 2, 1, 2) +
                MirrorPiece(CMirrorGame::kTarget, 2, 0) + MirrorPiece(CMirrorGame::kMirror, 2, 2, 2) +
                MirrorPiece(CMirrorGame::kMirror, 3, 2, lastMirror) + MirrorPiece(CMirrorGame::kReceiver, 3, 1) +
                MirrorPiece(CMirrorGame::kLitSign, 4, 0));
}

}  // namespace

class MirrorTest : public DescribedGameTest<CMirrorGame, 69> {
protected:
    [[nodiscard]] bool Reached(int index) const {
        return std::ranges::any_of(game_->m_traced, [index](const BeamSegment& s) { return s.to == index; });
    }
    TSpriteStates& Cell(size_t i) { return game_->Cells()[i]; }

};

TEST_F(MirrorTest, TheBeamCompletesOnlyWithTheTargetAndTheReceiverLitFromBelow) {
    struct Case {
        int lastMirror;
        bool litFromBelow;
    };
    for (const Case& c : {Case{1, true}, Case{2, false}}) {
        SCOPED_TRACE(c.lastMirror);
        Start(SplitBoard(c.lastMirror));
        EXPECT_TRUE(Reached(Index(2, 0))) << "the upper branch reaches the target";
        EXPECT_EQ(game_->m_litFromBelow, c.litFromBelow);
        EXPECT_EQ(game_->m_complete, c.litFromBelow);
        EXPECT_EQ(Cell(6).input_enabled, c.litFromBelow) << "the sign shows while the receiver is lit";
        if (!c.litFromBelow) {
            EXPECT_EQ(game_->m_traced.back().exitDirection, CMirrorGame::kDown) << "the beam leaves the grid";
        }
    }
}

TEST_F(MirrorTest, TheGameIsSolvedOneSecondAfterTheBeamCompletes) {
    Start(SplitBoard(1));
    Play(*game_, 14);
    EXPECT_FALSE(game_->IsSolved());
    Play(*game_, 3);
    EXPECT_TRUE(game_->IsSolved());
    game_->TurnCell(Index(3, 2));
    Play(*game_, 1);
    EXPECT_FALSE(game_->IsSolved()) << "a turn that breaks the beam ends it";
}

// Four splitters that only turn the beam send it round a square for ever; the trace ends the
// branch when it comes back into a splitter the way it came before.
TEST_F(MirrorTest, ABeamRunningRoundSplittersEnds) {
    Start(Grid(MirrorPiece(CMirrorGame::kSource, 0, 2, CMirrorGame::kRight) + MirrorPiece(CMirrorGame::kSplitter, 1, 2, 3) +
               MirrorPiece(CMirrorGame::kSplitter, 1, 0, 2) + MirrorPiece(CMirrorGame::kSplitter, 3, 0, 1) +
               MirrorPiece(CMirrorGame::kSplitter, 3, 2, 2)));
    EXPECT_FALSE(game_->m_complete);
    for (int corner : {Index(1, 2), Index(1, 0), Index(3, 0), Index(3, 2)}) {
        EXPECT_TRUE(Reached(corner)) << corner;
    }
}

// Column and row are tested apart: at the right edge the beam leaves the grid instead of
// running on into the next row's first cell.
TEST_F(MirrorTest, ABeamLeavingTheRightEdgeDoesNotWrapIntoTheNextRow) {
    Start(Grid(MirrorPiece(CMirrorGame::kSource, 2, 0, CMirrorGame::kRight) + MirrorPiece(CMirrorGame::kClear, 3, 0) +
               MirrorPiece(CMirrorGame::kTarget, 0, 1)));
    EXPECT_TRUE(Reached(Index(3, 0)));
    EXPECT_FALSE(Reached(Index(0, 1)));
    ASSERT_FALSE(game_->m_traced.empty());
    EXPECT_EQ(game_->m_traced.back().exitDirection, CMirrorGame::kRight);
    EXPECT_EQ(game_->CellAt(hgeVector(100 + 5 * 32 + 1, 101)), -1);
    EXPECT_EQ(game_->CellAt(hgeVector(99, 101)), -1) << "left of the grid is outside too";
}

// The upper branch lights the switch; the lower one meets the door (or the wall) on its way
// right to the target at (3, 2).
TEST_F(MirrorTest, ASwitchOpensTheDoorsButNoWall) {
    for (int role : {static_cast<int>(CMirrorGame::kDoor), static_cast<int>(CMirrorGame::kWall)}) {
        SCOPED_TRACE(role);
        Start(Grid(MirrorPiece(CMirrorGame::kSource, 0, 1, CMirrorGame::kRight) + MirrorPiece(CMirrorGame::kSplitter, 1, 1, 2) +
                   MirrorPiece(CMirrorGame::kSwitch, 1, 0) + MirrorPiece(CMirrorGame::kMirror, 1, 2, 2) +
                   Between(role, Index(2, 2), Index(3, 2)) + MirrorPiece(CMirrorGame::kTarget, 3, 2)));
        const bool door = role == CMirrorGame::kDoor;
        EXPECT_FALSE(game_->m_doorsClosed);
        EXPECT_EQ(Reached(Index(3, 2)), door);
        EXPECT_EQ(Cell(4).input_enabled, !door) << "an open door is hidden";
    }
}

TEST_F(MirrorTest, AClickTurnsOnlyMirrorsAndSplittersAndFourTurnsComeBack) {
    Start(SplitBoard(1));
    game_->TurnCell(Index(3, 2));
    EXPECT_EQ(Cell(4).first_state, 2);
    EXPECT_FALSE(game_->m_complete);
    for (int turn = 0; turn < 3; ++turn) {
        game_->TurnCell(Index(3, 2));
        Play(*game_, 12);
    }
    EXPECT_EQ(Cell(4).first_state, 1);
    EXPECT_TRUE(game_->m_complete);
    Play(*game_, 12);
    EXPECT_FLOAT_EQ(Cell(4).current_angle, 0.0f) << "a full turn wraps to 0";
    EXPECT_FLOAT_EQ(Cell(4).target_angle, 0.0f);
}

class MirrorClickTest : public MirrorTest {
protected:
    // Presses on the receiver, an empty cell and the last mirror.
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(2, 100 + 3 * 32 + 16, 100 + 32 + 16) + ClickAt(6, 100 + 4 * 32 + 16, 100 + 2 * 32 + 16) +
               ClickAt(14, 100 + 3 * 32 + 16, 100 + 2 * 32 + 16);
    }
};

TEST_F(MirrorClickTest, APressTurnsTheMirrorUnderThePointerAtOnce) {
    Start(SplitBoard(1));
    Play(*game_, 10);
    EXPECT_EQ(Cell(4).first_state, 1) << "the receiver and an empty cell take no turn";
    EXPECT_EQ(game_->m_lastTurned, -1);
    Play(*game_, 8);
    EXPECT_EQ(Cell(4).first_state, 2);
    EXPECT_EQ(game_->m_lastTurned, Index(3, 2));
    EXPECT_FALSE(game_->m_complete);
}

TEST_F(MirrorTest, AGridWithoutItsTwoPointsIsRefusedAndTracesNothing) {
    for (int points : {0, 1}) {
        SCOPED_TRACE(points);
        const auto log = LogOf([&] { Start(Grid(MirrorPiece(CMirrorGame::kSource, 0, 0, CMirrorGame::kRight) +
                                                    MirrorPiece(CMirrorGame::kTarget, 2, 0),
                                                points)); });
        EXPECT_TRUE(std::ranges::any_of(log, [](const std::string& l) { return l.find("Mirror game") != std::string::npos; }));
        EXPECT_TRUE(game_->m_traced.empty());
        EXPECT_EQ(game_->CellAt(hgeVector(101, 101)), -1);
        Play(*game_, 2);
        EXPECT_FALSE(game_->IsSolved());
    }
}

TEST_F(MirrorTest, TheSaveTextKeepsOrientationsAndRefusesOnesNoTableHolds) {
    Start(SplitBoard(1));
    game_->TurnCell(Index(3, 2));
    const std::string text = game_->Serialize();
    Start(SplitBoard(1));
    ASSERT_TRUE(game_->Deserialize(text));
    EXPECT_EQ(Cell(4).first_state, 2);
    game_->BuildGrid();
    EXPECT_FALSE(game_->m_complete);
    TSerializeFloatArray record;
    ASSERT_TRUE(ReadSaveRecordWith(text, &record, ReadSerializeFloatArray));
    record.float_array[4 * 3 + 2] = 7.0f;
    const std::string hostile = WriteSaveRecordWith(record, WriteSerializeFloatArray);
    Start(SplitBoard(1));
    EXPECT_FALSE(game_->Deserialize(hostile));
    EXPECT_EQ(Cell(4).first_state, 1);
    EXPECT_FALSE(game_->Deserialize("<Other/>"));
}
