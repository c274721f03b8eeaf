// The chain-drag game on the word-game screen: a grid of 4 by 3 cells of 32 pixels at the
// field's corner (100, 100). A chain of two blocks of kind 1 starts on cells 0 and 1 and
// must rest on cells 2 and 3; a chain of three of kind 3 lies on cells 4 to 6 (cell 7 is
// closed); a lone block of kind 2 lies on cell 8.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/records/minigame_save.h"
#include "minigames/drag_games/pulse_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

std::string Maps(const std::string& goal, const std::string& start, const std::string& open, const std::string& order) {
    return "<words>" + goal + "</words><matrix_fill>" + start + "</matrix_fill><iterations_matrix>" + open +
           "</iterations_matrix><alpha_matrix>" + order + "</alpha_matrix>" + Tag("width", 4) + Tag("height", 3) +
           Tag("width_segment", 32) + Tag("height_segment", 32);
}

std::string PulseBoard() {
    const std::string blocks = CellText(0, 0, Roles(1)) + CellText(0, 0, Roles(1)) + CellText(0, 0, Roles(3)) +
                               CellText(0, 0, Roles(3)) + CellText(0, 0, Roles(3)) + CellText(0, 0, Roles(2));
    return FieldWith(blocks, Maps("0 0 1 1 3 3 3 0 2 0 0 0", "1 1 0 0 3 3 3 0 2 0 0 0", "1 1 1 1 1 1 1 0 1 1 1 1",
                                  "1 2 0 0 1 2 3 0 0 0 0 0"));
}

// A screen x on the opaque left half of a block in the column.
float X(int column) {
    return 100.0f + 32.0f * static_cast<float>(column) + 8.0f;
}

}  // namespace

class PulseTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    void Start(const std::string& saved = {}) {
        Describe("TWordsDesc", PulseBoard());
        record_.game_type = 56;
        game_ = std::make_unique<CPulseGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        if (!saved.empty()) {
            ASSERT_TRUE(game_->Deserialize(saved));
        }
        ASSERT_TRUE(game_->Init());
    }
    [[nodiscard]] int CellOf(size_t block) const { return game_->CellOf(game_->m_blocks[block]); }
    [[nodiscard]] const CPulseGame::Block& Block(size_t i) const { return game_->m_blocks[i]; }

    std::unique_ptr<CPulseGame> game_;
};

TEST_F(PulseTest, BlocksArePlacedAndLinkedInTheirChainOrder) {
    Start();
    const int cells[] = {0, 1, 4, 5, 6, 8};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(CellOf(i), cells[i]) << i;
    }
    EXPECT_EQ(Block(0).next, 1);
    EXPECT_EQ(Block(1).previous, 0);
    EXPECT_EQ(game_->LinkCount(Block(3)), 2) << "the middle of the three";
    EXPECT_EQ(game_->LinkCount(Block(5)), 0) << "the lone block";
    EXPECT_FALSE(game_->IsSolved());
}

TEST_F(PulseTest, TheFirstPixelsChooseTheAxisAndAClosedCellStopsTheBlock) {
    Start();
    game_->m_dragState = CPulseGame::kDragging;
    game_->m_dragged = 4;  // the end of the three on cell 6; cell 7 beyond it is closed
    game_->RecordChainCells(4, false);
    EXPECT_EQ(game_->ConstrainMove(hgeVector(1, 0)), hgeVector());
    EXPECT_EQ(game_->m_axis, CPulseGame::kNoAxis);
    EXPECT_EQ(game_->ConstrainMove(hgeVector(1.5f, 0.5f)), hgeVector());
    EXPECT_EQ(game_->m_axis, CPulseGame::kHorizontal);
    EXPECT_EQ(game_->ConstrainMove(hgeVector(5, 0)), hgeVector()) << "cell 7 is closed";
    EXPECT_EQ(game_->ConstrainMove(hgeVector(-5, 0)), hgeVector()) << "cell 5 is held by the chain";
    game_->m_dragged = 1;  // the free end of the two on cell 1, open cells ahead
    game_->m_axis = CPulseGame::kHorizontal;
    EXPECT_EQ(game_->ConstrainMove(hgeVector(5, 0)), hgeVector(5, 0));
    EXPECT_EQ(game_->ConstrainMove(hgeVector(40, 0)), hgeVector(16, 0)) << "at most half a cell a frame";
}

// The pointer presses the middle of the three, then the lone block (neither moves), then
// drags the end of the two right by two cells and lets go.
class PulseDragTest : public PulseTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        std::string script = "2 move " + std::to_string(X(1)) + " 148\n3 down LBUTTON\n6 move 156 148\n8 up LBUTTON\n";
        script += "10 move " + std::to_string(X(0)) + " 180\n11 down LBUTTON\n14 move 125 180\n16 up LBUTTON\n";
        script += "20 move " + std::to_string(X(1)) + " 116\n21 down LBUTTON\n";
        for (int step = 1; step <= 17; ++step) {
            script += std::to_string(21 + step) + " move " + std::to_string(X(1) + 4.0f * static_cast<float>(step)) + " 116\n";
        }
        return script + "45 up LBUTTON\n";
    }
};

TEST_F(PulseDragTest, OnlyAChainEndIsDraggedAndTheChainFollowsIntoItsGoal) {
    Start();
    Play(*game_, 18);
    EXPECT_EQ(game_->m_dragState, CPulseGame::kIdle) << "neither the middle nor the lone block is taken";
    EXPECT_EQ(CellOf(3), 5);
    EXPECT_EQ(CellOf(5), 8);
    Play(*game_, 26);
    EXPECT_EQ(game_->m_dragState, CPulseGame::kDragging);
    EXPECT_EQ(CellOf(1), 3);
    EXPECT_EQ(CellOf(0), 2) << "the follower took the head's cell";
    EXPECT_FALSE(game_->IsSolved()) << "never while dragging";
    Play(*game_, 30);
    EXPECT_EQ(game_->m_dragState, CPulseGame::kIdle);
    EXPECT_EQ(game_->m_blocks[1].cell->position, hgeVector(96, 0));
    EXPECT_EQ(game_->m_blocks[0].cell->position, hgeVector(64, 0));
    EXPECT_TRUE(game_->IsSolved());
    const std::string saved = game_->Serialize();
    Start(saved);
    EXPECT_EQ(CellOf(0), 2);
    EXPECT_EQ(CellOf(1), 3);
    EXPECT_EQ(Block(1).previous, 0) << "the chain order comes back with the placement";
    EXPECT_TRUE(game_->IsSolved());
}

TEST_F(PulseTest, ASaveTextOfAnotherBoardIsRefused) {
    Start();
    const std::vector<int> start = {1, 1, 0, 0, 3, 3, 3, 0, 2, 0, 0, 0};
    const std::vector<int> links(12, 0);
    const struct {
        const char* what;
        std::vector<int> blocks;
        std::vector<int> links;
    } cases[] = {
        {"another board's size", {1, 1, 0}, {1, 2, 0}},
        {"a block of a kind the board lacks", {1, 1, 0, 0, 3, 3, 3, 0, 2, 0, 0, 4}, links},
        {"a block missing", {1, 0, 0, 0, 3, 3, 3, 0, 2, 0, 0, 0}, links},
        {"a block twice", {1, 1, 0, 0, 3, 3, 3, 0, 2, 2, 0, 0}, links},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TPulseSerialize record;
        record.object_matrix = c.blocks;
        record.link_matrix = c.links;
        game_ = std::make_unique<CPulseGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        EXPECT_FALSE(game_->Deserialize(WriteSaveRecord(record)));
        EXPECT_FALSE(game_->m_stateLoaded);
    }
    EXPECT_FALSE(game_->Deserialize("<Other/>"));
    ASSERT_TRUE(game_->Init());
    EXPECT_EQ(CellOf(0), 0) << "the description's placement";

    // A chain place no chain reaches leaves its block out of every chain; the rest is read.
    for (int place : {7, -1}) {
        SCOPED_TRACE(place);
        TPulseSerialize record;
        record.object_matrix = start;
        record.link_matrix = {place, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        game_ = std::make_unique<CPulseGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        EXPECT_TRUE(game_->Deserialize(WriteSaveRecord(record)));
        EXPECT_TRUE(game_->m_stateLoaded);
        ASSERT_TRUE(game_->Init());
        EXPECT_EQ(Block(0).next, -1);
        EXPECT_EQ(Block(1).previous, -1);
    }
}
