// The match-3 board beyond plain tiles: bonus items from the inventory, bonus cells, pairs,
// hard blocks, the goal kinds and the saved state.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "data/records/game_desc.h"
#include "game/world_object_manager.h"
#include "gui/multi_element.h"
#include "gui/play_hooks.h"
#include "match3_fixture.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"
#include "core/engine/animation.h"
#include "services/media/animation_manager.h"

namespace {

// Adds two steps to the shared board fixture: laying a known picture of letters with nothing
// coming in, and applying an inventory item at a cell. The goal and save suites further down are
// aliases of this class, so a change here reaches them too.
class Match3SpecialTest : public Match3Test {
protected:
    // A board of plain cells without a line, nothing coming in.
    void StartPlain(int width, int height, const std::vector<std::string>& rows) {
        // The description has to be written before StartBoard, which builds the board from it. The
        // first matrix gives each cell kind 1.
        WriteBoard(width, height, Digits(width * height, '1'), Digits(width * height, '0'));
        StartBoard();
        // With spawning off, the holes a test makes stay holes, so Picture() can be compared
        // letter by letter.
        match3_->m_noSpawn = true;
        // This goes before Lay because the rows given here may hold the letters P and A, which
        // other boards in these tests do not use.
        AddSpecialColours();
        Lay(rows);
    }
    // The item's effect from the cell under the mouse, applied as on its release.
    CMatch3::TileSet Drop(const char* item, int x, int y, CMultiElement& strip) {
        const THidingObjectDesc* desc = g_worldObjectManager.FindObjectDesc(item);
        EXPECT_NE(desc, nullptr);
        // PickAffected gets the item but no cell: it works from m_mouse, so the mouse must stand
        // on the cell's centre before the call.
        match3_->m_mouse = match3_->CellCentre(match3_->CellIndex(x, y));
        CMatch3::TileSet hit = match3_->PickAffected(*desc);
        // ApplyItem gets nothing but the strip, so the item and its picked cells must be stored in
        // the game first. The local copy of the set is returned, so a test can still count the
        // cells after the item has been applied.
        match3_->m_item = desc;
        match3_->m_affected = hit;
        match3_->ApplyItem(strip);
        return hit;
    }
    // Counts the cells that hold a tile. Picture() writes '.' for an empty cell, so {"R.G", "..."}
    // gives 2.
    static int Tiles(const std::vector<std::string>& rows) {
        int count = 0;
        for (const std::string& row : rows) {
            count += static_cast<int>(std::ranges::count_if(row, [](char c) { return c != '.'; }));
        }
        return count;
    }
};

// The bomb reaches one cell around (2, 2), that is columns and rows 1 to 3: nine tiles at 50
// points make 450, and the outer ring stays. The score keeper is global, so the tests compare the
// score before and after instead of its absolute value.
TEST_F(Match3SpecialTest, ABombHitsTheSquareOfItsRadius) {
    StartPlain(5, 5, {"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"});
    const int score = g_scoreKeeper.score;
    const int accepted = match3_->m_acceptedCounter;
    CMultiElement strip;
    EXPECT_EQ(Drop("big_bomb", 2, 2, strip).size(), 9u);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RGBYR", "G...G", "B...B", "Y...Y", "RGBYR"}));
    EXPECT_EQ(g_scoreKeeper.score - score, 9 * 50);
    EXPECT_EQ(match3_->m_acceptedCounter - accepted, 9);

    // The corner tile outlived the first blast, so the second item has something to hit. Its
    // neighbour at cell 1 shows that the hit does not spread.
    EXPECT_EQ(Drop("bomb", 0, 0, strip).size(), 1u) << "a bomb without a radius hits its own cell";
    EXPECT_EQ(match3_->TileAt(0), nullptr);
    EXPECT_NE(match3_->TileAt(1), nullptr);
}

// Where new tiles come in, the tiles above a blast fall into it and new ones fill the board
// until it rests again.
TEST_F(Match3SpecialTest, ABlastIsFilledAgainOnABoardWhereTilesComeIn) {
    StartPlain(5, 5, {"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"});
    // StartPlain has turned spawning off, so it is turned on again before the blast. Otherwise the
    // nine holes could not all be filled.
    match3_->m_noSpawn = false;
    CMultiElement strip;
    Drop("big_bomb", 2, 2, strip);
    Settle(900);
    // An idle state alone would not prove the refill, so each row is also searched for a gap.
    // Which colours came in is left open.
    EXPECT_EQ(match3_->m_moveState, CMatch3::kIdleState);
    for (const std::string& row : Picture()) {
        EXPECT_EQ(row.find('.'), std::string::npos) << row;
    }
}

// Three in ten of the tiles under it, the spared count rounded down: 15 tiles lose 5, not 4.
TEST_F(Match3SpecialTest, ADestroyerDestroysThreeInTenOfTheTilesUnderIt) {
    struct Case {
        std::vector<std::string> rows;
        int under;
        int destroyed;
    };
    // Seven tenths are spared, rounded down. Of 10 tiles 7 stay and 3 go; of 15, 10.5 becomes 10
    // and 5 go; of 25, 17.5 becomes 17 and 8 go.
    const Case cases[] = {
        {{"RGBYR", "GBYRG"}, 10, 3},
        {{"RGBYR", "GBYRG", "BYRGB"}, 15, 5},
        {{"RGBYR", "GBYRG", "BYRGB", "YRGBY", "RGBYR"}, 25, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.under);
        StartPlain(5, static_cast<int>(c.rows.size()), c.rows);
        const int score = g_scoreKeeper.score;
        CMultiElement strip;
        // The item is aimed at the middle column and at row 1, 1 or 2 for boards of two, three and
        // five rows, from where it covers the whole board. The returned set holds the tiles under
        // the item, not just the destroyed ones, so its size is compared with "under".
        EXPECT_EQ(Drop("destroyer", 2, static_cast<int>(c.rows.size()) / 2, strip).size(),
                  static_cast<size_t>(c.under));
        EXPECT_EQ(Tiles(Picture()), c.under - c.destroyed);
        EXPECT_EQ(g_scoreKeeper.score - score, c.destroyed * 50);
    }
}

TEST_F(Match3SpecialTest, ARocketOnATurnedBoardHitsAColumnThatIsAScreenRow) {
    StartPlain(3, 3, {"RGB", "GBY", "BYR"});
    // The turn is set by hand. Making both angles equal leaves no rotation still to play, so the
    // cells are already at their final places on the screen.
    match3_->m_rotation = 1;
    match3_->m_angle = match3_->m_targetAngle = -std::numbers::pi_v<float> / 2.0f;
    const THidingObjectDesc* rocket = g_worldObjectManager.FindObjectDesc("rocket");
    // CellCentre follows the board's angle, so the mouse position must be taken after the turn is
    // set. Cell (1, 2) is in column 1, whose cells 1, 4 and 7 now lie side by side on the screen.
    match3_->m_mouse = match3_->CellCentre(match3_->CellIndex(1, 2));
    const CMatch3::TileSet hit = match3_->PickAffected(*rocket);
    ASSERT_EQ(hit.size(), 3u);
    for (int y = 0; y < 3; ++y) {
        SCOPED_TRACE(y);
        const int cell = match3_->CellIndex(1, y);
        EXPECT_TRUE(hit.contains(cell));
        EXPECT_NEAR(match3_->CellCentre(cell).y, match3_->m_mouse.y, 0.5f) << "one row on the screen";
        // Picking already changes the tiles' look to the hover state, although nothing has been
        // applied or destroyed yet.
        EXPECT_EQ(hit.at(cell)->m_currentState, CMatch3WorldObject::kOver);
    }
}

TEST_F(Match3SpecialTest, TheItemIsUsedUpOnlyWhenItHitsSomething) {
    StartPlain(3, 3, {"RGB", "GBY", "..."});
    CInventoryItemStore& store =
        g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex);
    // Two bombs are stored so that the outcomes differ: the count stays 2 after a drop on an empty
    // cell and becomes 1 after a hit.
    ASSERT_TRUE(store.AddItem("bomb", -1, 2, 0, CInventoryItemStore::kMainList));
    CMultiElement strip;
    Drop("bomb", 1, 2, strip);
    EXPECT_EQ(store.FindInventoryItem("bomb", CInventoryItemStore::kMainList)->count, 2)
        << "an empty cell: kept";

    Drop("bomb", 1, 1, strip);
    // An item that is used up leaves the list altogether, so the lookup can give null. The check
    // stops the test here before the next line reads the count.
    ASSERT_NE(store.FindInventoryItem("bomb", CInventoryItemStore::kMainList), nullptr);
    EXPECT_EQ(store.FindInventoryItem("bomb", CInventoryItemStore::kMainList)->count, 1)
        << "one bomb taken from the location's list, once";
    EXPECT_EQ(match3_->TileAt(match3_->CellIndex(1, 1)), nullptr);
    // A hit ends the use of the item: the game no longer holds it, so the next drop has to pick
    // one again.
    EXPECT_EQ(match3_->m_item, nullptr);
}

// A sub-game played as the location's game keeps what is picked up in it in a list of its
// own, which the strip shows: a bomb from there is taken from that list.
TEST_F(Match3SpecialTest, AnItemFromASubGamesOwnListIsTakenFromThatList) {
    // Static storage lets the lambda below name this record without a capture, and keeps the
    // record alive after the test has returned.
    static TGame cellar;
    cellar.n = 57;
    cellar.sub_game = true;
    // The hook is shared by the whole program, so the former one is kept here and put back on the
    // last line.
    const auto saved = g_playHooks.currentGameRecord;
    // The hook is replaced before the board starts, so the board sees the sub-game's record from
    // its beginning.
    g_playHooks.currentGameRecord = [] { return static_cast<const TGame*>(&cellar); };
    StartPlain(3, 3, {"RGB", "GBY", "BYR"});
    CInventoryItemStore& store =
        g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex);
    // The bomb goes into the list numbered by the sub-game, 57, and not into kMainList. An item
    // taken from the wrong list would leave this entry in place.
    ASSERT_TRUE(store.AddItem("bomb", -1, 1, 0, cellar.n));
    CMultiElement strip;
    Drop("bomb", 1, 1, strip);
    // It was the last bomb, so the entry is gone instead of staying with a count of 0, and the
    // strip has no element for it either.
    EXPECT_EQ(store.FindInventoryItem("bomb", cellar.n), nullptr);
    EXPECT_EQ(strip.FindElementIndex("bomb"), -1);
    g_playHooks.currentGameRecord = saved;
}

// P lies at cells 0, 1 and 5. Cells 0 and 1 share a side and vanish; cell 5 touches cell 1 only at
// a corner and stays. CheckPairs is called directly and no frame runs, so no tile moves before the
// cells are looked at.
TEST_F(Match3SpecialTest, SidePairsVanishTogetherDiagonalOnesStay) {
    StartPlain(3, 3, {"PPR", "GBP", "RGB"});
    match3_->CheckPairs();
    EXPECT_EQ(match3_->TileAt(0), nullptr);
    EXPECT_EQ(match3_->TileAt(1), nullptr);
    EXPECT_NE(match3_->TileAt(match3_->CellIndex(2, 1)), nullptr) << "only diagonal to a pair";
    EXPECT_EQ(match3_->m_acceptedCounter, 2);
}

// The second argument of DestroyTileAt is the force. Cells 0 and 1 hold the two pinned kinds, A
// and P, and the plain hit is tried first because the forced one removes the tile.
TEST_F(Match3SpecialTest, PinnedTilesResistPlainItemsButNotForce) {
    StartPlain(3, 1, {"APR"});
    for (int cell : {0, 1}) {
        match3_->DestroyTileAt(cell, false);
        EXPECT_NE(match3_->TileAt(cell), nullptr) << cell;
        match3_->DestroyTileAt(cell, true);
        EXPECT_EQ(match3_->TileAt(cell), nullptr) << cell;
    }
}

// The bonuses of the description (40 points each, with an animation) lie under the middle
// cell of the top row, which needs no hit, and of the bottom row, which needs two. Hidden,
// they block nothing; a cell cleared of its hits hands its bonus over at once.
TEST_F(Match3SpecialTest, AHiddenBonusBlocksNothingAndIsHandedOverOnceItsCellIsCleared) {
    WriteBoard(3, 2, Digits(6, '1'), Digits(6, '0'), "0 0 0 0 2 0");
    std::string& board = Files()[kBoardPath];
    // WriteBoard leaves the bonus tags out, so they are spliced into the stored text before
    // StartBoard reads it. If the marker tag were missing, find would give npos and insert would
    // throw.
    board.insert(board.find("<time_spawn_period>"),
                 "<bonuses_desc_array><b><index>1</index><type>0</type><animation>m3_base</animation>"
                 "<param1>40</param1></b></bonuses_desc_array><bonus_matrix>0 1 0 0 1 0</bonus_matrix>");
    StartBoard({"game_accept:find_bonus"});
    match3_->m_noSpawn = true;
    // The description has a single bonus entry, but two cells use it, and each cell gets an
    // animation of its own.
    ASSERT_EQ(match3_->m_bonusAnimations.size(), 2u);
    // The G at cell 1 has a hole below it at cell 4. The fall plan maps the cell a tile leaves to
    // the cell it lands on, so it should read 1 to 4, although both cells hide a bonus.
    Lay({".G.", "R.B"});
    ASSERT_TRUE(match3_->ApplyGravity());
    EXPECT_EQ(match3_->m_fallPlan, (std::map<int, int>{{1, 4}})) << "a tile falls onto a hidden bonus";
    EXPECT_FALSE(match3_->RevealBonus(4)) << "nothing to collect by a click";

    // A new picture replaces the planned fall. The top row is now a line through cell 1, whose
    // bonus needs no hits: three tiles at 50 and the bonus of 40 make 190.
    Lay({"RRR", "GBY"});
    const int score = g_scoreKeeper.score;
    ASSERT_TRUE(match3_->FindMatches()) << "the bonus cell is no break in the line";
    match3_->RemoveMatches();
    // State 2 is a bonus that has been handed over, and 0 is one still hidden.
    EXPECT_EQ(match3_->m_bonusState[1], 2);
    EXPECT_EQ(g_scoreKeeper.score - score, 3 * 50 + 40);
    EXPECT_FALSE(match3_->FindBonusTest()) << "one bonus still hidden";

    match3_->DestroyTileAt(4, false);
    EXPECT_EQ(match3_->m_bonusState[4], 0) << "one hit of two";
    // Cell 4 is given a tile again so that the second hit has something to strike. That hit clears
    // the cell and adds the second 40, for 230 in all.
    Lay({"...", ".B."});
    match3_->DestroyTileAt(4, false);
    EXPECT_EQ(match3_->m_bonusState[4], 2);
    EXPECT_EQ(g_scoreKeeper.score - score, 3 * 50 + 40 + 40);
    EXPECT_TRUE(match3_->FindBonusTest());
}

// A bonus index without an entry gives nothing but still counts as found.
TEST_F(Match3SpecialTest, ABonusWithoutAnEntryIsFoundAndGivesNothing) {
    StartPlain(2, 1, {"RG"});
    // The board was started without bonus entries, so index 7 refers to nothing. The unchanged
    // score also shows that DestroyTileAt itself gives no points for a tile; the 50 a tile seen
    // elsewhere come with ApplyItem and RemoveMatches.
    match3_->m_bonus = {7, 0};
    const int score = g_scoreKeeper.score;
    match3_->DestroyTileAt(0, false);
    EXPECT_EQ(match3_->m_bonusState[0], 2);
    EXPECT_EQ(g_scoreKeeper.score - score, 0);
}

// A line over a trap cell (two hits) and a cell hiding a bonus of 40 points.
TEST_F(Match3SpecialTest, ALineShowsItsTrapsHitAndHandsOverTheBonusOfACellItClears) {
    WriteBoard(3, 1, "4 1 1", Digits(3, '0'), "2 0 0");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"RRR"});
    // The trap's animation and the bonus entry are put straight into the loaded description
    // instead of the file. RemoveMatches has to find them there, so they are set before the line
    // is removed.
    match3_->m_desc.back_translate_2 = "m3_trap";
    match3_->m_desc.bonuses_desc_array = {{1, 0, "m3_base", "", "40"}};
    match3_->m_bonus = {0, 0, 1};
    match3_->m_bonusState = {0, 0, 0};
    const int score = g_scoreKeeper.score;
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    ASSERT_EQ(match3_->m_specialAnimations.size(), 1u);
    EXPECT_EQ(match3_->m_specialAnimations.front().first, 0) << "the trap shows it has one hit left";
    // Two frames at 10 per second: past its first run, a looping animation comes back to frame 0.
    const int trap = match3_->m_specialAnimations.front().second;
    bool backAtTheStart = false;
    // Twenty steps of 0.03 seconds cover 0.6 seconds, while one run of the animation takes 0.2.
    // From step 8 on at least 0.27 seconds have passed, so a frame 0 seen there belongs to a later
    // run and not to the first. The step is shorter than a frame's 0.1 seconds, so no frame is
    // skipped.
    for (int step = 0; step < 20; ++step) {
        g_animationManager.Update(trap, 0.03f);
        const hgeAnimation* shown = g_animationManager.GetInstanceFrameSprite(trap, nullptr);
        ASSERT_NE(shown, nullptr);
        backAtTheStart = backAtTheStart || (step >= 8 && shown->GetFrame() == 0);
    }
    EXPECT_TRUE(backAtTheStart) << "the trap's animation loops, even one made to play once";
    EXPECT_EQ(match3_->m_bonusState[2], 2);
    // The trap's own tile counts like the others in the line: three times 50, plus the bonus at
    // cell 2.
    EXPECT_EQ(g_scoreKeeper.score - score, 3 * 50 + 40);
}

// The animation a hit trap shows runs with the board's frames and goes with the game.
TEST_F(Match3SpecialTest, AHitTrapsAnimationRunsWithTheBoardAndGoesWithTheGame) {
    WriteBoard(3, 1, "4 1 1", Digits(3, '0'), "2 0 0");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"RRR"});
    match3_->m_desc.back_translate_2 = "m3_trap";
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    ASSERT_EQ(match3_->m_specialAnimations.size(), 1u);
    const int trap = match3_->m_specialAnimations.front().second;
    // Gives -1 when the manager has no picture for the instance, so a missing animation can pass
    // neither for frame 0 nor for one that has moved on.
    const auto frame = [trap] {
        const hgeAnimation* shown = g_animationManager.GetInstanceFrameSprite(trap, nullptr);
        return shown != nullptr ? shown->GetFrame() : -1;
    };
    ASSERT_EQ(frame(), 0);
    bool played = false;
    // The animation manager is not updated by hand here. If the frame moves on, it is the board's
    // own frames that drive it.
    for (int step = 0; step < 10; ++step) {
        Run(1);
        played = played || frame() > 0;
    }
    EXPECT_TRUE(played) << "the trap's animation plays on its cell";
    // match3_ points into the game that game_ owns, so it is cleared along with it. The handle was
    // copied before, which lets the global manager still be asked about it.
    game_.reset();
    match3_ = nullptr;
    EXPECT_FALSE(g_animationManager.instances.contains(trap)) << "released with the game";
}

// A hard block keeps no hole: its tile taken away in a line is replaced at once.
TEST_F(Match3SpecialTest, AHardBlocksTileTakenInALineIsReplacedAtOnce) {
    WriteBoard(3, 1, "1 3 1", Digits(3, '0'), "0 2 0");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"RRR"});
    // The old tile is remembered because the cell holds another object right after the removal.
    // The old one still exists then, marked kAccepted. Spawning is off, so the replacement does
    // not depend on tiles coming in.
    CMatch3WorldObject* old = match3_->TileAt(1);
    ASSERT_TRUE(match3_->FindMatches());
    match3_->RemoveMatches();
    EXPECT_EQ(old->m_currentState, CMatch3WorldObject::kAccepted);
    ASSERT_NE(match3_->TileAt(1), nullptr);
    EXPECT_NE(match3_->TileAt(1), old);
    // The line took the tile but none of the block's two hits.
    EXPECT_EQ(match3_->RemainingHits(1), 2) << "a hard block takes its hits from its neighbours";
}

TEST_F(Match3SpecialTest, AHardBlockWaitsForEveryNeighbourToTakeAsManyHits) {
    // The block in the middle needs four hits; its eight neighbours are plain.
    WriteBoard(3, 3, "1 1 1 1 3 1 1 1 1", Digits(9, '0'), "0 0 0 0 4 0 0 0 0");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"RGB", "GSY", "BYR"});
    ASSERT_TRUE(match3_->m_hardBlocks.contains(4));
    // The block at index 4 has one hit, and the lowest count among its eight neighbours is 2. A
    // block may take hit n once each neighbour has at least n, so it goes to 2.
    match3_->m_doneHits = {2, 3, 2, 5, 1, 4, 2, 3, 2};
    match3_->UpdateHardBlocks();
    EXPECT_EQ(match3_->m_doneHits[4], 2) << "the second hit";
    // The freed look has run its course.
    match3_->TileAt(4)->m_currentState = CMatch3WorldObject::kBaseBlockNoImage;
    match3_->UpdateHardBlocks();
    EXPECT_EQ(match3_->m_doneHits[4], 2) << "no third before every neighbour has three";
    // Now the lowest neighbour has 3, so the third hit is allowed. The tile's state needs no reset
    // this time, because the update before took no hit and started no freed look.
    match3_->m_doneHits = {3, 3, 3, 5, 2, 4, 3, 3, 3};
    match3_->UpdateHardBlocks();
    EXPECT_EQ(match3_->m_doneHits[4], 3);
}

// The hard block in the middle carries an overlay object, as "special_objects_up" places one.
TEST_F(Match3SpecialTest, AnOverlayFollowsItsBlockAndLeavesWithItsLastHit) {
    WriteBoard(3, 1, "1 3 1", Digits(3, '0'), "0 2 0");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"RSB"});
    CMatch3WorldObject* tile = match3_->TileAt(1);
    auto* overlay = dynamic_cast<CMatch3WorldObject*>(
        g_worldObjectManager.CreateObject("stone", CWorldObject::kMatch3Tile, match3_->m_tileField, 0, 1));
    ASSERT_NE(overlay, nullptr);
    // The overlay is entered under its cell, which is how SetCellTileLook finds it when the tile
    // of cell 1 changes its look.
    match3_->m_overlays[1] = overlay;
    const int before = overlay->m_currentState;

    match3_->SetCellTileLook(1, tile, CMatch3WorldObject::kOver, 0);
    EXPECT_EQ(overlay->m_currentState, before) << "a hover look stays with the tile";
    // The last argument is the number of hits left. With 1 the overlay takes over the freed look
    // and stays registered for its cell.
    match3_->SetCellTileLook(1, tile, CMatch3WorldObject::kBlockedFree, 1);
    EXPECT_EQ(overlay->m_currentState, CMatch3WorldObject::kBlockedFree);
    ASSERT_TRUE(match3_->m_overlays.contains(1));

    // Both freed runs have run their course; the last hit frees the block.
    tile->m_currentState = overlay->m_currentState = CMatch3WorldObject::kBaseBlock;
    // With 0 hits left the overlay leaves the cell's list, is marked accepted and is linked to the
    // tile instead, so the tile can still be recognised as having one.
    match3_->SetCellTileLook(1, tile, CMatch3WorldObject::kBlockedFree, 0);
    EXPECT_FALSE(match3_->m_overlays.contains(1));
    EXPECT_EQ(overlay->m_currentState, CMatch3WorldObject::kAccepted);
    EXPECT_EQ(match3_->m_overlayLinks.at(tile), overlay);

    // A tile linked to its overlay is left alone by the hard-block rule.
    tile->m_currentState = CMatch3WorldObject::kBaseBlock;
    // Both neighbours have three hits and the block has one, so the usual rule would give it a
    // second. The tile's state is back at the base look too, which leaves the link as the thing
    // that holds the hit back.
    match3_->m_doneHits = {3, 1, 3};
    match3_->UpdateHardBlocks();
    EXPECT_EQ(match3_->m_doneHits[1], 1);
}

// Both cells are hard blocks and each is the other's sole neighbour. Under the neighbour rule both
// would wait at 0 for ever, so enclosed blocks count down by themselves: 1, 2 and 3 hits over
// three updates.
TEST_F(Match3SpecialTest, AnEnclosedHardBlockWearsAwayOneHitAnIdleFrame) {
    WriteBoard(2, 1, "3 3", Digits(2, '0'), "3 3");
    StartBoard();
    match3_->m_noSpawn = true;
    Lay({"SS"});
    match3_->m_doneHits = {0, 0};
    for (int frame = 1; frame <= 3; ++frame) {
        // No board frame runs in this loop to end the freed look, so the state is put back by hand
        // before each update.
        for (int cell : {0, 1}) {
            if (CMatch3WorldObject* tile = match3_->TileAt(cell)) {
                tile->m_currentState = CMatch3WorldObject::kBaseBlockNoImage;
            }
        }
        match3_->UpdateHardBlocks();
        EXPECT_EQ(match3_->m_doneHits, (std::vector<int32_t>{frame, frame})) << frame;
    }
    // The third hit of three was the last one, and the cell no longer counts as a block.
    EXPECT_FALSE(match3_->IsBlockKind(0)) << "freed";
}

}  // namespace

namespace {

using Match3GoalTest = Match3SpecialTest;

TEST_F(Match3GoalTest, EachGoalKindHasItsTest) {
    // One row for each situation: the goal kind and its number, the tiles, a change made to the
    // otherwise clean board, and whether CheckGoal should then report it solved. Kind -1 stands
    // for no goal and is not solved by a quiet board.
    const struct {
        const char* name;
        int kind, number;
        std::vector<std::string> rows;
        std::function<void(CMatch3&)> prepare;
        bool solved;
    } cases[] = {
        {"scores at 0", 0, 0, {"RG", "GR"}, [](CMatch3&) {}, true},
        {"scores short", 0, 100, {"RG", "GR"}, [](CMatch3&) {}, false},
        {"clear cells with a block",
         1,
         0,
         {"RG", "GR"},
         [](CMatch3& g) {
             // Kind 2 with a hit outstanding is a cell still to be cleared, so the goal is open.
             g.m_cellKinds[0] = 2;
             g.m_requiredHits[0] = 1;
         },
         false},
        {"clear cells with a wall",
         1,
         0,
         {"RG", "GR"},
         [](CMatch3& g) {
             // Kind 5 also has a hit outstanding, but a wall is not among the cells this goal asks
             // for, so the goal is met.
             g.m_cellKinds[0] = 5;
             g.m_requiredHits[0] = 1;
         },
         true},
        {"find objects without counters", 2, 0, {"RG", "GR"}, [](CMatch3&) {}, true},
        {"find objects short",
         2,
         0,
         {"RG", "GR"},
         [](CMatch3& g) {
             // A counter is a pair of found and wanted: one of two is short.
             g.m_counters["red"] = {1, 2};
         },
         false},
        {"find objects done",
         2,
         0,
         {"RG", "GR"},
         [](CMatch3& g) {
             // CountObject raises the counter from one to two of two, which meets the goal.
             g.m_counters["red"] = {1, 2};
             g.CountObject("red");
         },
         true},
        {"accepted 29 of 30", 3, 30, {"RG", "GR"}, [](CMatch3& g) { g.m_acceptedCounter = 29; }, false},
        {"accepted 30", 3, 30, {"RG", "GR"}, [](CMatch3& g) { g.m_acceptedCounter = 30; }, true},
        {"fallen cells none", 4, 0, {"RG", "GR"}, [](CMatch3&) {}, true},
        {"pair cells with a relic", 5, 0, {"RA", "GR"}, [](CMatch3&) {}, false},
        {"pair cells with a pair", 5, 0, {"RP", "GR"}, [](CMatch3&) {}, false},
        {"pair cells none", 5, 0, {"RG", "GR"}, [](CMatch3&) {}, true},
        {"bonus not found", 6, 0, {"RG", "GR"}, [](CMatch3& g) { g.m_bonus[0] = 1; }, false},
        {"bonus found",
         6,
         0,
         {"RG", "GR"},
         [](CMatch3& g) {
             // State 1 already counts as found; the goal does not wait for state 2.
             g.m_bonus[0] = 1;
             g.m_bonusState[0] = 1;
         },
         true},
        {"all but a relic", 7, 0, {"RA", "GR"}, [](CMatch3&) {}, false},
        {"all", 7, 0, {"RG", "GR"}, [](CMatch3&) {}, true},
        {"a move runs", 0, 0, {"RG", "GR"}, [](CMatch3& g) { g.m_moveState = CMatch3::kFalling; }, false},
        {"no goal", -1, 0, {"RG", "GR"}, [](CMatch3&) {}, false},
    };
    // A board two cells wide and high has no room for a run of three, so a waiting line cannot
    // hold back a win in these cases.
    StartPlain(2, 2, {"RG", "GR"});
    SetDifficulty(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Lay(c.rows);
        // One board serves the whole table, so the fields a prepare function may change are put
        // back first. Without this a solved flag or a counter would carry over into the next case.
        match3_->m_cellKinds = {1, 1, 1, 1};
        match3_->m_requiredHits = {0, 0, 0, 0};
        match3_->m_bonus = {0, 0, 0, 0};
        match3_->m_bonusState = {0, 0, 0, 0};
        match3_->m_counters.clear();
        match3_->m_acceptedCounter = 0;
        match3_->m_moveState = CMatch3::kIdleState;
        match3_->m_fieldSolved = false;
        match3_->m_goalKind = c.kind;
        match3_->m_goalNumber = c.number;
        c.prepare(*match3_);
        match3_->CheckGoal();
        EXPECT_EQ(match3_->m_fieldSolved, c.solved);
    }
}

// A score goal of 0 is met from the start, as the table above shows, so the line in the top row is
// the one thing that keeps the board from being won.
TEST_F(Match3GoalTest, NoWinWhileALineWaits) {
    StartPlain(3, 2, {"RRR", "GBG"});
    match3_->m_goalKind = 0;
    match3_->m_goalNumber = 0;
    match3_->CheckGoal();
    EXPECT_FALSE(match3_->m_fieldSolved) << "three in a row still to go";
}

TEST_F(Match3GoalTest, TheClickLimitLocksTheInput) {
    WriteBoard(2, 2, Digits(4, '1'), Digits(4, '0'));
    StartBoard({"click_limit:5"});
    for (int click = 1; click <= 5; ++click) {
        EXPECT_FALSE(match3_->IsInputLocked()) << click;
        match3_->ChargeClick();
    }
    // Locking has two stages. The fifth charge sets m_inputLocked, but IsInputLocked stays false
    // until CheckGoal has judged the resting board, so a last move can still win.
    EXPECT_TRUE(match3_->m_inputLocked);
    EXPECT_FALSE(match3_->IsInputLocked()) << "told once the fifth move has played out";
    match3_->CheckGoal();
    EXPECT_TRUE(match3_->IsInputLocked()) << "the board rests";
}

// Each counter's "base_default" animation plays from the start, is made once however often
// the gauges are set up again (a restart does), and goes with the game.
TEST_F(Match3GoalTest, ACountersAnimationIsMadeOnceAndFreedWithTheGame) {
    WriteBoard(2, 2, Digits(4, '1'), Digits(4, '0'));
    StartBoard({"finds:red#4"});
    ASSERT_TRUE(match3_->m_counterAnims.contains("red"));
    const int handle = match3_->m_counterAnims.at("red");
    ASSERT_TRUE(g_animationManager.instances.contains(handle));
    const PartState* state = g_animationManager.instances.at(handle).state;
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->playing);
    // The number of instances is compared along with the handle, since an extra animation left in
    // the manager would not show in the handle.
    const size_t made = g_animationManager.instances.size();
    match3_->SetUpGauges();
    EXPECT_EQ(match3_->m_counterAnims.at("red"), handle);
    EXPECT_EQ(g_animationManager.instances.size(), made);

    game_.reset();
    match3_ = nullptr;
    EXPECT_FALSE(g_animationManager.instances.contains(handle));
}

}  // namespace

namespace {

using Match3SaveTest = Match3SpecialTest;

TEST_F(Match3SaveTest, ASavedBoardComesBackAsItWasLeft) {
    WriteBoard(3, 2, Digits(6, '1'), Digits(6, '0'), "0 0 0 0 0 2");
    StartBoard({"finds:red#4"});
    match3_->m_noSpawn = true;
    Lay({"RGB", "GBY"});
    // The hits are saved cell by cell as they stand: cells 0 and 3 need none, yet their 1 and 3
    // must come back unchanged.
    match3_->m_doneHits = {1, 0, 0, 3, 0, 1};
    match3_->CountObject("red");
    match3_->m_currentClicks = 7;
    match3_->m_acceptedCounter = 12;
    ASSERT_EQ(match3_->m_counters.at("red"), (std::pair{1, 4}));
    TLocationState state;
    state.stateText4 = match3_->Serialize();
    ASSERT_NE(state.stateText4.find("<Serialize>"), std::string::npos);

    // The game goes first and then its world objects, so the picture checked below can come from
    // nothing but the saved text.
    game_.reset();
    match3_ = nullptr;
    g_worldObjectManager.DestroyAllObjects();
    StartBoard({"finds:red#4"}, &state);
    EXPECT_EQ(Picture(), (std::vector<std::string>{"RGB", "GBY"}));
    EXPECT_EQ(match3_->m_doneHits, (std::vector<int32_t>{1, 0, 0, 3, 0, 1}));
    EXPECT_EQ(match3_->m_counters.at("red"), (std::pair{1, 4}));
    EXPECT_EQ(match3_->m_currentClicks, 7);
    EXPECT_EQ(match3_->m_acceptedCounter, 12);
}

TEST_F(Match3SaveTest, ARefusedSaveDealsAfreshAndColoursOfAnotherBoardAreDealtAnew) {
    WriteBoard(3, 1, Digits(3, '1'), Digits(3, '0'));
    // Builds a save from its three matrices. The clicks (3) and accepted tiles (4) are fixed and
    // differ from a fresh board's 0, so they tell whether the save was used.
    const auto text = [](const std::string& hits, const std::string& bonus, const std::string& colours) {
        return "<?xml version=\"1.0\" ?><Serialize><iteration_matrix>" + hits +
               "</iteration_matrix><bonus_iteration_matrix>" + bonus +
               "</bonus_iteration_matrix><objects_matrix>" + colours +
               "</objects_matrix><counters_finding/><counters_finding_int/><current_clicks>3"
               "</current_clicks><accepted_counters>4</accepted_counters><open_hints/></Serialize>";
    };
    const auto list = [](std::initializer_list<int> values) {
        std::string out;
        for (int v : values) {
            out += "<param>" + std::to_string(v) + "</param>";
        }
        return out;
    };
    // The replaced part must occur in the save: when find gives npos, std::string::replace throws.
    const auto Replaced = [](std::string save, const std::string& from, const std::string& to) {
        return save.replace(save.find(from), from.size(), to);
    };
    // A save with restored false must be dropped as a whole, not read up to its bad value. "cut
    // short" ends after 90 characters, just behind the third opening param tag of the hits. The
    // colour -2 is refused because -1 is the lowest value in use, for no colour.
    const struct {
        const char* name;
        std::string save;
        bool restored;
    } cases[] = {
        {"whole", text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1, 2})), true},
        // Hits for fewer cells restore the first cells; hits past the cells are ignored.
        {"short hits", text(list({0, 1}), list({0, 0, 0}), list({0, 1, 2})), true},
        {"long hits", text(list({0, 1, 0, 5}), list({0, 0, 0}), list({0, 1, 2})), true},
        {"negative hits past the cells", text(list({0, 1, 0, -5}), list({0, 0, 0}), list({0, 1, 2})), true},
        {"negative hits", text(list({0, -1, 0}), list({0, 0, 0}), list({0, 1, 2})), false},
        {"bonus state 3", text(list({0, 0, 0}), list({0, 3, 0}), list({0, 1, 2})), false},
        {"a found bonus where none is", text(list({0, 0, 0}), list({0, 1, 0}), list({0, 1, 2})), false},
        {"cut short", text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1, 2})).substr(0, 90), false},
        {"another root", "<?xml version=\"1.0\" ?><Save/>", false},
        // The hits of these would be kept over a board the text does not describe.
        {"a colour the board lacks", text(list({0, 1, 0}), list({0, 0, 0}), list({0, 99, 2})), false},
        {"a colour below none", text(list({0, 1, 0}), list({0, 0, 0}), list({0, -2, 2})), false},
        // Colours for another number of cells are left out and dealt afresh; the rest stays.
        {"colours for too few cells", text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1})), true},
        {"colours for too many cells", text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1, 2, 0})), true},
        // A name without a count, or a count without a name, is left out; the rest stays.
        {"a name without its count",
         Replaced(text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1, 2})), "<counters_finding/><counters_finding_int/>",
                  "<counters_finding><param>red</param><param>blue</param></counters_finding>"
                  "<counters_finding_int><param>2</param></counters_finding_int>"),
         true},
        {"a count without its name",
         Replaced(text(list({0, 1, 0}), list({0, 0, 0}), list({0, 1, 2})), "<counters_finding/><counters_finding_int/>",
                  "<counters_finding/><counters_finding_int><param>2</param></counters_finding_int>"),
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TLocationState state;
        state.stateText4 = c.save;
        StartBoard({}, &state);
        EXPECT_EQ(match3_->m_currentClicks, c.restored ? 3 : 0);
        // The restored cases share one result: {0, 1} is filled up with a 0 for the third cell,
        // and a fourth value is dropped even when it is negative.
        EXPECT_EQ(match3_->m_doneHits,
                  c.restored ? (std::vector<int32_t>{0, 1, 0}) : (std::vector<int32_t>{0, 0, 0}));
        EXPECT_EQ(match3_->m_tiles.size(), 3u) << "a full board either way";
        // The game and its objects are cleared at the end of each round, so the next save starts
        // on an empty world.
        game_.reset();
        match3_ = nullptr;
        g_worldObjectManager.DestroyAllObjects();
    }
}

}  // namespace

// An item's hit on a block shows the freed look of the block it hit, for the hits now left,
// as a line's hit does.
TEST_F(Match3SpecialTest, AnItemsHitOnABlockShowsTheLookForTheHitsNowLeft) {
    struct Case {
        const char* kind;
        const char* hits;
        int look;
        int counter;
    };
    // Kind 2 with three hits keeps two and shows the freed look with counter 2. Kind 3 loses its
    // last hit and shows the look without an image, counter 0. An item strikes a hard block
    // directly, whereas a line leaves its hits alone.
    const Case cases[] = {
        {"2", "3", CMatch3WorldObject::kBlockedFree, 2},
        {"3", "1", CMatch3WorldObject::kBlockedNoImageFree, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        WriteBoard(3, 1, std::string("1 ") + c.kind + " 1", Digits(3, '0'), std::string("0 ") + c.hits + " 0");
        StartBoard();
        match3_->m_noSpawn = true;
        Lay({"RGB"});
        CMatch3WorldObject* block = match3_->TileAt(1);
        ASSERT_NE(block, nullptr);
        match3_->DestroyTileAt(1, false);
        // The tile object itself stays on the cell: the hit changes its look and counter and does
        // not replace it.
        EXPECT_EQ(match3_->TileAt(1), block);
        EXPECT_EQ(block->m_currentState, c.look);
        EXPECT_EQ(block->m_counter, c.counter);
    }
}
