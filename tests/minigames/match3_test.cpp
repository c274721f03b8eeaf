// The match-3 board: its description, the first board, lines by difficulty, removal and
// points, swaps, gravity on the turned board, spawning and blocks.
#include <gtest/gtest.h>

#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "match3_fixture.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "scenes/score_keeper.h"

namespace {

// With spaces each number is a cell. Without them each character starts a cell, whose number runs
// to the end of the text: "111" gives 111, 11 and 1. Missing hits are filled up with 0, but a fill
// text that is too short is dropped whole.
TEST_F(Match3Test, MatricesAreReadPositionByPosition) {
    CMatch3 game;
    game.BuildMatrices("1 1 1", "", "", "", "", "1 1 1");
    EXPECT_EQ(game.m_cellKinds, (std::vector<int32_t>{1, 1, 1}));
    EXPECT_EQ(game.m_fill, (std::vector<int32_t>{1, 1, 1}));
    game.BuildMatrices("111", "2", "", "", "", "1");
    EXPECT_EQ(game.m_cellKinds, (std::vector<int32_t>{111, 11, 1})) << "one cell per character";
    EXPECT_EQ(game.m_requiredHits, (std::vector<int32_t>{2, 0, 0}));
    EXPECT_TRUE(game.m_fill.empty()) << "a fill text shorter than the words fills nothing";
}

// No board is started; the size, the matrices and two hit counts are enough. Cell 1 has taken 9
// hits of 4 and has 0 left, not -5. Cell 3 is a block that needs no hits and so reads as plain, as
// do kinds 7 and 9. Cells off the board give kind -1.
TEST_F(Match3Test, EffectiveKindsAndRemainingHits) {
    CMatch3 game;
    game.m_desc.width = 9;
    game.m_desc.height = 1;
    game.BuildMatrices("0 1 2 2 3 5 6 7 9", "0 4 2 0 1 1 3 0 0", "", "", "", "");
    game.m_doneHits[2] = 1;
    game.m_doneHits[1] = 9;
    const struct {
        int cell, kind, hits;
    } cases[] = {{-1, -1, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 1}, {3, 1, 0}, {4, 3, 1},
                 {5, 5, 1},   {6, 6, 0}, {7, 1, 0}, {8, 1, 0}, {9, -1, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.cell);
        EXPECT_EQ(game.EffectiveKind(c.cell), c.kind);
        EXPECT_EQ(game.RemainingHits(c.cell), c.hits);
    }
    // Column 9 lies just past the width of 9. The third argument turns the bounds check off and
    // gives the bare index.
    EXPECT_EQ(game.CellIndex(9, 0), -1);
    EXPECT_EQ(game.CellIndex(9, 0, true), 9);
}

TEST_F(Match3Test, AFreshBoardHasNoLineAfterItsFirstSettle) {
    for (int seed : {1, 7, 42, 1234}) {
        SCOPED_TRACE(seed);
        // Fixed seeds make each deal repeatable, so a failing one can be run again.
        g_hge->Random_Seed(seed);
        WriteBoard(5, 5, Digits(25, '1'), Digits(25, '1'));
        StartBoard();
        EXPECT_EQ(match3_->m_tiles.size(), 25u);
        EXPECT_FALSE(match3_->FindMatches());
        EXPECT_EQ(match3_->m_fallSpeed, 1.0f) << "the first settle is over";
        match3_ = nullptr;
        game_.reset();
        g_worldObjectManager.DestroyAllObjects();
    }
}

TEST_F(Match3Test, TheFirstSettleRemovesALineLeftAtOnce) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    StartBoard();
    Lay({"RRR", "GBG", "BGB"});
    // The high fall speed puts the board back into its first settle, which ends at speed 1. The
    // line is in the top row, so no tile falls when it goes and the two lower rows must stay as
    // they were.
    match3_->m_fallSpeed = 1000.0f;
    Settle();
    const auto rows = Picture();
    EXPECT_EQ(rows[1], "GBG");
    EXPECT_EQ(rows[2], "BGB");
    EXPECT_EQ(rows[0].find('.'), std::string::npos) << "new tiles came in";
    EXPECT_EQ(match3_->m_acceptedCounter, 3);
}

TEST_F(Match3Test, OffBoardColoursReadAsNone) {
    WriteBoard(3, 2, Digits(6, '1'), Digits(6, '0'));
    StartBoard();
    Lay({"RGB", "YRG"});
    EXPECT_EQ(match3_->ColourAt(2, 0), 2);
    // Taken as plain indices, some of these would land on another row's tile: (3, 0) on cell 3 and
    // (-1, 1) on cell 2. Each coordinate therefore has to be checked by itself.
    for (auto [x, y] : {std::pair{3, 0}, std::pair{5, 0}, std::pair{-1, 1}, std::pair{0, 2}, std::pair{0, -1}}) {
        SCOPED_TRACE(x * 10 + y);
        EXPECT_EQ(match3_->ColourAt(x, y), -1);
    }
}

// A line needs three tiles at difficulty 0, four at 1 and five at 2, so "RRRR" counts at 1 but not
// at 2. In the last case a row and a column share the corner R and still count as two runs.
TEST_F(Match3Test, RunsFollowTheDifficulty) {
    WriteBoard(5, 4, Digits(20, '1'), Digits(20, '0'));
    StartBoard();
    const struct {
        int difficulty;
        std::vector<std::string> board;
        int runs;
    } cases[] = {
        {0, {"RRRGB", "GBYRG", "BYGBY", "YGBYR"}, 1},
        {1, {"RRRGB", "GBYRG", "BYGBY", "YGBYR"}, 0},
        {1, {"RRRRB", "GBYRG", "BYGBY", "YGBYR"}, 1},
        {2, {"RRRRB", "GBYRG", "BYGBY", "YGBYR"}, 0},
        {0, {"RGBYR", "RBYRG", "RYGBY", "YGBYR"}, 1},
        {0, {"RRRGB", "RBYRG", "RYGBY", "YGBYR"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.difficulty * 100 + c.board[0][3]);
        SetDifficulty(c.difficulty);
        Lay(c.board);
        EXPECT_EQ(match3_->MinimumRun(), c.difficulty + 3);
        EXPECT_EQ(match3_->FindMatches(), c.runs > 0);
        EXPECT_EQ(static_cast<int>(match3_->m_runs.size()), c.runs);
    }
}

TEST_F(Match3Test, ALineOfFiveScoresForItsExtraTiles) {
    WriteBoard(5, 2, Digits(10, '1'), Digits(10, '0'));
    StartBoard();
    Lay({"RRRRR", "GBYGB"});
    // The score is cleared after the start, so points from the board's first settle cannot count.
    // Five tiles give 250, and the two beyond the third add 5 each.
    g_scoreKeeper.score = 0;
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    EXPECT_EQ(g_scoreKeeper.score, 5 * 50 + 2 * 5);
    EXPECT_EQ(match3_->m_score, 260);
    EXPECT_EQ(match3_->m_moveState, CMatch3::kRemoved);
    EXPECT_EQ(Picture()[0], ".....");
}

TEST_F(Match3Test, NoProfileMatchesNothingAndPlaysOn) {
    WriteBoard(3, 2, Digits(6, '1'), Digits(6, '0'));
    StartBoard();
    Lay({"RRR", "GBG"});
    // The profile is taken away while the board is running, with a line ready to go. The minimum
    // run is then 0, which must mean no match at all and not that any tile is a line.
    ResetProfileStore();
    ASSERT_EQ(g_profileManager.GetCurrentProfile(), nullptr);
    EXPECT_FALSE(match3_->FindMatches());
    EXPECT_EQ(match3_->MinimumRun(), 0);
    Play(30);
    EXPECT_EQ(Picture()[0], "RRR");
}

TEST_F(Match3Test, ABlockInALineLosesAHitAndKeepsItsTile) {
    // The middle cell is a block that needs three hits. The line takes one and leaves two, and the
    // same tile object stays there. The block earns 100 where a plain tile earns 50, so the line
    // is worth 200.
    WriteBoard(3, 2, "1 2 1 1 1 1", Digits(6, '0'), "0 3 0 0 0 0");
    StartBoard();
    Lay({"RRR", "GBG"});
    CMatch3WorldObject* block = match3_->TileAt(1);
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(match3_->FindMatches());
    g_scoreKeeper.score = 0;
    match3_->RemoveMatches();
    EXPECT_EQ(match3_->TileAt(1), block);
    EXPECT_EQ(match3_->m_doneHits[1], 1);
    EXPECT_EQ(match3_->RemainingHits(1), 2);
    EXPECT_EQ(block->m_currentState, CMatch3WorldObject::kBlockedFree);
    EXPECT_EQ(block->m_counter, 2) << "the look for the hits it had";
    EXPECT_EQ(g_scoreKeeper.score, 2 * 50 + 100) << "two tiles and the block";
    EXPECT_EQ(match3_->TileAt(0), nullptr);
    EXPECT_EQ(match3_->TileAt(2), nullptr);
}

// Picture() shows the board's own rows and columns, not the screen, so a turn appears as another
// direction of fall: rotation 0 goes to the last row, 1 to the first column, 2 to the first row
// and 3 to the last column.
TEST_F(Match3Test, GravityFollowsTheTurnedBoard) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    StartBoard();
    match3_->m_noSpawn = true;
    const std::vector<std::string> row = {"...", "RGB", "..."};
    const std::vector<std::string> column = {".R.", ".G.", ".B."};
    const struct {
        int rotation;
        std::vector<std::string> before, after;
    } cases[] = {
        {0, row, {"...", "...", "RGB"}},
        {1, column, {"R..", "G..", "B.."}},
        {2, row, {"RGB", "...", "..."}},
        {3, column, {"..R", "..G", "..B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        Lay(c.before);
        match3_->m_rotation = c.rotation;
        Run(120);
        EXPECT_EQ(Picture(), c.after);
        EXPECT_EQ(match3_->m_moveState, CMatch3::kIdleState);
    }
}

TEST_F(Match3Test, SpawningFillsTheFirstUsableCellOfEachLine) {
    // A cell without a board at the top middle and a hole at the bottom right.
    WriteBoard(3, 3, "1 0 1 1 1 1 1 1 6", Digits(9, '0'));
    StartBoard();
    // One call brings one tile into each line, from the side that is now up. At rotation 0 the
    // middle column skips its missing top cell and fills (1, 1); at rotation 1 the bottom row
    // comes from the right, skips the hole and fills (1, 2).
    const struct {
        int rotation;
        std::vector<std::string> filled;
    } cases[] = {
        {0, {"x.x", ".x.", "..."}},
        {1, {"..x", "..x", ".x."}},
        {2, {"...", "..x", "xx."}},
        {3, {"x..", "x..", "x.."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        Lay({"...", "...", "..."});
        match3_->m_rotation = c.rotation;
        match3_->SpawnTop();
        std::vector<std::string> filled = Picture();
        for (std::string& row : filled) {
            // The colours that come in are not fixed, so the letters are made alike and just the
            // places are compared.
            std::ranges::replace_if(row, [](char letter) { return letter != '.'; }, 'x');
        }
        EXPECT_EQ(filled, c.filled);
    }
}

}  // namespace

namespace {

// The swaps played by clicks: (0, 1) with (1, 1), which makes no line, and later (2, 0) with
// (2, 1), which makes "RRR" in the top row. The cells are 32 pixels from (100, 100).
class Match3Swaps : public Match3Test {
protected:
    std::string InputScript() const override {
        // Each entry begins with its frame. The points are cell centres: column 0 is at 100 + 16 =
        // 116, and row 1 at 100 + 32 + 16 = 148.
        return "200 click 116 148\n210 click 148 148\n400 click 180 116\n410 click 180 148\n";
    }
    void StartSwaps(std::vector<std::string> params) {
        WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
        StartBoard(std::move(params));
        // The clicks come at fixed frames, so the known picture must be laid before frame 200.
        // Otherwise the first click would strike the board as it was dealt.
        ASSERT_LT(framesPlayed_, 190) << "the board settled before the first click";
        Lay({"RRG", "BYR", "YGB"});
        match3_->m_noSpawn = true;
    }
};

TEST_F(Match3Swaps, ASwapWithoutALineIsUndoneAndOneWithALineRemovesIt) {
    StartSwaps({});
    PlayTo(202);
    ASSERT_NE(match3_->m_selected, nullptr);
    EXPECT_EQ(match3_->m_selected, match3_->TileAt(3));
    EXPECT_EQ(match3_->m_selected->m_currentState, CMatch3WorldObject::kSelected);
    // Each stop is placed between the clicks: a tile is selected after frame 200, the swap runs
    // after 210, and by 390 it has been undone, ahead of the next click at 400. The undone swap
    // still counts as a click.
    PlayTo(212);
    EXPECT_EQ(match3_->m_moveState, CMatch3::kSwapping);
    PlayTo(390);
    EXPECT_EQ(match3_->m_moveState, CMatch3::kIdleState);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RRG", "BYR", "YGB"})) << "swapped back";
    EXPECT_EQ(match3_->m_currentClicks, 1);
    PlayTo(600);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"...", "BYG", "YGB"}));
    EXPECT_EQ(match3_->m_currentClicks, 2);
    EXPECT_EQ(match3_->m_acceptedCounter, 3);
}

TEST_F(Match3Swaps, WithAClickLimitAFruitlessSwapStays) {
    StartSwaps({"click_limit:2"});
    PlayTo(390);
    // B and Y in the middle row stay exchanged. One of the two clicks is spent, so the input is
    // still open.
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RRG", "YBR", "YGB"}));
    EXPECT_EQ(match3_->m_currentClicks, 1);
    EXPECT_FALSE(match3_->IsInputLocked());
}

// The second of two moves lines up "RRR" and takes the last click: the board is judged once
// its line has gone and it has come to rest. One whose goal the line meets is won, never
// reported as out of moves; one whose goal it misses is reported out of moves then, not
// while its line goes.
class Match3LastMove : public Match3Swaps {
protected:
    // Plays the last move to its end; whether the input was reported locked while it ran.
    bool LockedBeforeTheBoardRests(const char* goal) {
        StartSwaps({"click_limit:2", "game_accept:accepted_cells_cnt", goal});
        PlayTo(400);
        EXPECT_EQ(match3_->m_currentClicks, 1);
        bool early = false;
        while (framesPlayed_ < 600) {
            Run(1);
            // The move counts as running until its three tiles are gone and the board is idle
            // again. A lock seen after any such frame is remembered in "early", even if it is
            // lifted later.
            const bool playing = match3_->m_acceptedCounter < 3 || match3_->m_moveState != CMatch3::kIdleState;
            early = early || (match3_->IsInputLocked() && playing);
        }
        // Makes sure the line really went within the 600 frames; without that the returned value
        // would say little about the end of the move.
        EXPECT_EQ(match3_->m_acceptedCounter, 3);
        return early;
    }
};

TEST_F(Match3LastMove, ALastMoveThatMeetsTheGoalWins) {
    // The line brings exactly the three tiles asked for; the next test asks for four, one more
    // than the last move can give.
    EXPECT_FALSE(LockedBeforeTheBoardRests("game_accept_param:3"));
    EXPECT_TRUE(match3_->IsJustCompleted());
    EXPECT_FALSE(match3_->IsInputLocked());
}

TEST_F(Match3LastMove, ALastMoveThatMissesTheGoalLocksTheInputOnceTheBoardRests) {
    EXPECT_FALSE(LockedBeforeTheBoardRests("game_accept_param:4"));
    EXPECT_FALSE(match3_->IsJustCompleted());
    EXPECT_TRUE(match3_->IsInputLocked());
}

}  // namespace

namespace {

// The location keeps the mode of its first play: a later "game_type" gives way to it.
TEST_F(Match3Test, TheLocationKeepsItsMode) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    CProfile* profile = g_profileManager.GetCurrentProfile();
    ASSERT_NE(profile, nullptr);
    int& kept = profile->progress.GetItemStore(g_currentLocationIndex).trailing3;
    // Sets the stored mode to -1 so that the first start finds none kept. The reference reads the
    // profile's own field, so it shows what the game stores there.
    kept = -1;
    StartBoard({"game_type:2"});
    EXPECT_EQ(match3_->m_mode, CMatch3::kSpend);
    EXPECT_EQ(kept, CMatch3::kSpend);
    // The first game is dropped but the profile stays, so the mode can reach the second game
    // through the profile alone.
    game_.reset();
    match3_ = nullptr;
    StartBoard({"game_type:0"});
    EXPECT_EQ(match3_->m_mode, CMatch3::kSpend);
}

TEST_F(Match3Test, AMissingDescriptionLeavesAnEmptyBoard) {
    Files()[kBoardPath] = "<Puzzle><field_data/></Puzzle>";
    StartBoard();
    EXPECT_EQ(match3_->CellCount(), 0);
    EXPECT_TRUE(match3_->m_tiles.empty());
    // Frames must run without any cells, and a board with nothing on it must not pass for a
    // finished one.
    Run(10);
    EXPECT_FALSE(match3_->IsCompleted());
}

TEST_F(Match3Test, AQuarterTurnLeftMakesTilesFallTowardLowColumns) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '0'));
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({".R.", ".G.", ".B."});
    match3_->RotateField(true);
    EXPECT_EQ(match3_->m_rotation, 1);
    EXPECT_FLOAT_EQ(match3_->m_targetAngle, -1.5707964f);
    // The 200 frames cover both the turn and the fall. The angle has then reached its target, the
    // scale is back at 1 and the tiles rest in column 0.
    Run(200);
    EXPECT_FLOAT_EQ(match3_->m_angle, match3_->m_targetAngle);
    EXPECT_FLOAT_EQ(match3_->m_boardScale, 1.0f);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"R..", "G..", "B.."}));
}

}  // namespace

// Before the pop-in every tile waits at the screen corner of its quarter; an odd board's
// centre column and row count as the right and lower halves.
TEST_F(Match3Test, TilesWaitForThePopInAtTheCornerOfTheirQuarter) {
    WriteBoard(3, 3, Digits(9, '1'), Digits(9, '1'));
    auto game = std::make_unique<CMatch3>();
    // The pointer is taken before the game is moved away. The game is started through Resume and
    // not StartBoard, so no frames run and the tiles are still where they wait.
    match3_ = game.get();
    Resume(std::move(game), {}, nullptr);
    ASSERT_EQ(match3_->m_tiles.size(), 9U);
    for (const auto& [cell, tile] : match3_->m_tiles) {
        SCOPED_TRACE(cell);
        // On a board of three, column 0 waits on the left and columns 1 and 2 on the right, and
        // rows do the same: cell 3 waits at (-10, 1034) and the centre cell 4 at (1034, 1034).
        EXPECT_EQ(tile->position.x, cell % 3 < 1 ? -10.0f : 1034.0f);
        EXPECT_EQ(tile->position.y, cell / 3 < 1 ? -10.0f : 1034.0f);
    }
}
