// The picture puzzle and the tag puzzle played by scripted clicks.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigame_fixture.h"
#include "minigames/tile_puzzles/tag.h"
#include "scenes/location_state.h"
#include "scenes/score_keeper.h"

namespace {

// A save text of a field of the given columns whose cells hold the pieces in row-major order.
std::string Layout(int columns, const std::vector<int>& pieces) {
    std::string text = "<Serialize>";
    for (size_t i = 0; i < pieces.size(); ++i) {
        text += "<coords><x>" + std::to_string(static_cast<int>(i) % columns) + "</x><y>" +
                std::to_string(static_cast<int>(i) / columns) + "</y><i>" + std::to_string(pieces[i]) + "</i></coords>";
    }
    return text + "</Serialize>";
}

const std::vector<std::string> kScoring = {"click_score:10", "double_swap_bonus:5", "time_per_click:2",
                                           "best_time:10",   "best_bonus:1000",     "second_best_time:20",
                                           "second_best_bonus:500", "no_bonus:100",  "effect_coeff:0.5"};

class PuzzleTest : public MiniGameTest {
protected:
    // The game started on the 2 by 2 picture with the saved layout.
    void StartWith(std::unique_ptr<CPuzzleGame> game, int width, int height, int segments, const std::string& text,
                   const std::vector<std::string>& params = kScoring) {
        WritePuzzle(width, height, segments);
        Start(std::move(game), params);
        TLocationState saved;
        saved.stateText4 = text;
        ASSERT_TRUE(game_->Activate(&saved, true));
        puzzle_ = dynamic_cast<CPuzzleGame*>(game_.get());
    }

    CPuzzleGame* puzzle_ = nullptr;
};

class PuzzleClicks : public PuzzleTest {
protected:
    // Two swaps that each bring two pieces home, the second completing the picture.
    std::string InputScript() const override {
        return "5 click " + CellPoint(0, 0) + "\n10 click " + CellPoint(1, 0) + "\n20 click " + CellPoint(0, 1) +
               "\n25 click " + CellPoint(1, 1) + "\n";
    }
};

TEST_F(PuzzleClicks, SwapsGlideAndScoreWithTheMultiplierAndTheTimeBonus) {
    StartWith(std::make_unique<CPuzzleGame>(), 64, 64, 4, Layout(2, {1, 0, 3, 2}));
    Play(6);
    EXPECT_EQ(puzzle_->m_selectedId, 1);
    Play(5);  // the release of the second click
    EXPECT_EQ(puzzle_->m_selectedId, -1);
    ASSERT_EQ(puzzle_->m_movingPieces.size(), 2u);
    // Both came home: twice the multiplier's growth, its score and the double-swap bonus.
    EXPECT_EQ(g_scoreKeeper.score, 2 * 10 + 5);
    EXPECT_EQ(puzzle_->m_clickMultiplier, 3);
    EXPECT_EQ(puzzle_->CountPiecesInPlace(), 0);  // both still glide
    const hgeVector start = puzzle_->m_movingPieces[0].position;
    Play(1);
    ASSERT_FALSE(puzzle_->m_movingPieces.empty());
    EXPECT_GT(puzzle_->m_movingPieces[0].position.x, start.x);
    Play(8);
    EXPECT_TRUE(puzzle_->m_movingPieces.empty());
    EXPECT_EQ(puzzle_->CountPiecesInPlace(), 2);
    EXPECT_FALSE(puzzle_->IsJustCompleted());

    Play(7);  // the last swap, within time_per_click of the first
    EXPECT_EQ(g_scoreKeeper.score, 25 + 4 * 10 + 5 + 1000);
    Play(1);
    EXPECT_TRUE(puzzle_->IsJustCompleted());
    EXPECT_EQ(puzzle_->GetProgressText(), "(4/4)");
}

class PuzzleSelection : public PuzzleTest {
protected:
    std::string InputScript() const override {
        return "5 click " + CellPoint(0, 0) + "\n10 click " + CellPoint(0, 0) + "\n15 click " + CellPoint(1, 1) +
               "\n20 click " + CellPoint(0, 0) + "\n";
    }
};

TEST_F(PuzzleSelection, AgainClearsTheSelectionAndAPieceAtHomeCannotBePicked) {
    StartWith(std::make_unique<CPuzzleGame>(), 64, 64, 4, Layout(2, {1, 0, 2, 3}));
    Play(6);
    EXPECT_EQ(puzzle_->m_selectedId, 1);
    Play(5);
    EXPECT_EQ(puzzle_->m_selectedId, -1);
    Play(5);  // piece 3 is at home
    EXPECT_EQ(puzzle_->m_selectedId, -1);
    EXPECT_EQ(puzzle_->m_hoverId, -1);
    Play(5);
    EXPECT_EQ(puzzle_->m_selectedId, 1);
    EXPECT_EQ(g_scoreKeeper.score, 0);
}

class PuzzleSlowSwaps : public PuzzleTest {
protected:
    // Two swaps of one piece home each, the second 3 s after the first.
    std::string InputScript() const override {
        return "5 click " + CellPoint(0, 0) + "\n10 click " + CellPoint(1, 0) + "\n70 click " + CellPoint(0, 0) +
               "\n75 click " + CellPoint(0, 1) + "\n";
    }
};

TEST_F(PuzzleSlowSwaps, TheMultiplierFallsBackAfterTimePerClick) {
    StartWith(std::make_unique<CPuzzleGame>(), 64, 64, 4, Layout(2, {1, 2, 0, 3}));
    Play(11);
    EXPECT_EQ(g_scoreKeeper.score, 10);  // piece 1 home: 1 x 10
    EXPECT_EQ(puzzle_->m_clickMultiplier, 2);
    Play(40);
    EXPECT_EQ(puzzle_->m_clickMultiplier, 1);
    Play(25);
    EXPECT_EQ(g_scoreKeeper.score, 10 + 2 * 10 + 5 + 1000);  // both home with the multiplier at 1 again
}

// The time bonus by the play time when the picture is completed.
class TimeBonus : public PuzzleTest, public ::testing::WithParamInterface<std::pair<float, int>> {
protected:
    std::string InputScript() const override {
        return "5 click " + CellPoint(0, 0) + "\n10 click " + CellPoint(1, 0) + "\n";
    }
};

TEST_P(TimeBonus, IsPaidOnTheCompletingClick) {
    StartWith(std::make_unique<CPuzzleGame>(), 64, 32, 2, Layout(2, {1, 0}));
    game_->m_playTime = GetParam().first;
    Play(11);
    EXPECT_EQ(g_scoreKeeper.score, 2 * 10 + 5 + GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Seconds, TimeBonus,
                         ::testing::Values(std::pair{3.0f, 1000}, std::pair{15.0f, 500}, std::pair{40.0f, 100}));

TEST_F(PuzzleTest, AMissingDescriptionIsNotASolvedPuzzle) {
    Start(std::make_unique<CPuzzleGame>(), kScoring);
    EXPECT_FALSE(game_->LoadSceneFromGame(&record_));
    Play(3);
    EXPECT_TRUE(game_->m_cells.empty());
    EXPECT_FALSE(game_->IsCompleted());
    EXPECT_FALSE(game_->IsJustCompleted());
}

// Closing the mini window keeps the one text the game stores and hands it back in every slot
// of the record: the layout comes back, and the text is not read as a scene of objects.
TEST_F(PuzzleTest, TheLayoutTheWindowKeepsComesBack) {
    const std::string layout = Layout(2, {1, 0, 3, 2});
    StartWith(std::make_unique<CPuzzleGame>(), 64, 64, 4, layout);
    TLocationState kept;
    ASSERT_TRUE(game_->StoreState(&kept));
    EXPECT_EQ(kept.stateText1, kept.stateText4);
    TLocationState handedBack;
    handedBack.stateText1 = handedBack.stateText2 = handedBack.stateText3 = handedBack.stateText4 = kept.stateText1;
    Start(std::make_unique<CPuzzleGame>(), kScoring);
    ASSERT_TRUE(game_->Activate(&handedBack, true));
    EXPECT_EQ(game_->Serialize(), kept.stateText4);
}

// The 4 by 4 tag; the gap (15) at cell (1, 1).
const std::vector<int> kTagLayout = {0, 1, 2, 3, 4, 15, 6, 7, 8, 9, 10, 11, 12, 13, 14, 5};

TEST_F(PuzzleTest, TheTagSlidesOnlyANeighbourOfTheGap) {
    struct Case {
        int piece;  // the piece clicked
        bool slides;
    };
    const Case cases[] = {
        {1, true},    // above
        {4, true},    // left
        {6, true},    // right
        {9, true},    // below
        {0, false},   // diagonal
        {10, false},  // diagonal
        {7, false},   // two to the right
        {13, false},  // two below
        {15, false},  // the gap itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.piece);
        StartWith(std::make_unique<CTag>(), 128, 128, 16, Layout(4, kTagLayout));
        EXPECT_EQ(game_->SwapCells(-1, c.piece, puzzle_->m_puzzleDesc.field_data), 0);
        EXPECT_EQ(game_->m_cells.at({1, 1}).pieceId, c.slides ? c.piece : CTag::kGapPiece);
        EXPECT_EQ(game_->m_movingPieces.size(), c.slides ? 2u : 0u);
    }
}

// A 4 by 4 tag layout from its pieces in row-major cell order.
FieldLayout TagGrid(const std::vector<int>& pieces) {
    FieldLayout layout;
    for (size_t i = 0; i < pieces.size(); ++i) {
        layout[{static_cast<int>(i) % 4, static_cast<int>(i) / 4}] = pieces[i];
    }
    return layout;
}

TEST(TagLayout, IsSolvableWhenThePermutationAndTheGapsWayAgree) {
    struct Case {
        const char* what;
        std::vector<int> pieces;
        bool solvable;
    };
    const Case cases[] = {
        {"solved", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}, true},
        {"one slide off", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 12, 13, 14, 11}, true},
        {"two slides off", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 10, 12, 13, 14, 11}, true},
        {"13 and 14 exchanged", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 13, 15}, false},
        {"the gap exchanged across the board", kTagLayout, false},
    };
    const FieldGeometry geometry{32, 4, 4};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TagLayoutSolvable(TagGrid(c.pieces), geometry), c.solvable);
    }
}

TEST_F(PuzzleTest, TheTagDealsOnlySolvableLayoutsWithNoPieceAtHome) {
    TMiniGameField field;
    field.width = field.height = 128;
    field.segments = 16;
    const FieldGeometry geometry = FieldGeometry::Of(field);
    CPuzzleGame plain;
    CTag tag;
    int unsolvablePlainDeals = 0;
    for (int seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        g_hge->Random_Seed(seed);
        unsolvablePlainDeals += TagLayoutSolvable(plain.BuildFieldLayout(field), geometry) ? 0 : 1;
        g_hge->Random_Seed(seed);
        const FieldLayout layout = tag.BuildFieldLayout(field);
        ASSERT_EQ(layout.size(), 16u);
        EXPECT_TRUE(TagLayoutSolvable(layout, geometry));
        std::set<int> pieces;
        for (const auto& [key, piece] : layout) {
            EXPECT_NE(geometry.IndexOf(key.first, key.second), piece);
            pieces.insert(piece);
        }
        EXPECT_EQ(pieces.size(), 16u);
    }
    // The plain deal of the same seeds would leave many of them unsolvable.
    EXPECT_GT(unsolvablePlainDeals, 100);
}

class TagClicks : public PuzzleTest {
protected:
    // Piece 11, below the gap, slides up into it and completes the picture.
    std::string InputScript() const override { return "5 click 212 212\n"; }
};

TEST_F(TagClicks, TheCompletingSlideScoresOnlyTheTimeBonus) {
    StartWith(std::make_unique<CTag>(), 128, 128, 16,
              Layout(4, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 15, 12, 13, 14, 11}));
    Play(6);
    EXPECT_EQ(game_->m_cells.at({3, 2}).pieceId, 11);
    EXPECT_EQ(g_scoreKeeper.score, 1000);
    Play(1);
    EXPECT_TRUE(game_->IsJustCompleted());
}

}  // namespace
