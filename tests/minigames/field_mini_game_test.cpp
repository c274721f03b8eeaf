// The field: the deal, the cell under a point, the save text and the two phases.
#include <gtest/gtest.h>

#include <set>

#include "core/globals.h"
#include "data/records/minigame_cells_desc.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "minigame_fixture.h"
#include "minigames/tile_puzzles/puzzle_game.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// The segment count is independent of the size, so a test can ask for fewer pieces than the grid
// has cells, for more, or for none.
TMiniGameField Field(int width, int height, int segments) {
    TMiniGameField field;
    field.width = width;
    field.height = height;
    field.segments = segments;
    field.position = hgeVector(100.0f, 100.0f);
    return field;
}

// With shuffling off, BuildFieldLayout puts each piece in its own cell, which gives the tests a
// known layout.
class SolvedField : public CPuzzleGame {
public:
    bool ShufflesField() override { return false; }
};

// The save text of a 2 by 2 field with the pieces given in row-major cell order.
std::string SaveText(const int (&pieces)[4]) {
    // The loop index becomes column i % 2 and row i / 2: {3, 2, 1, 0} puts piece 3 at (0, 0), 2 at
    // (1, 0), 1 at (0, 1) and 0 at (1, 1).
    std::string text = R"(<?xml version="1.0" ?><Serialize size="4">)";
    for (int i = 0; i < 4; ++i) {
        text += "<coords><x>" + std::to_string(i % 2) + "</x><y>" + std::to_string(i / 2) + "</y><i>" +
                std::to_string(pieces[i]) + "</i></coords>";
    }
    return text + "</Serialize>";
}

using FieldTest = MiniGameTest;

TEST_F(FieldTest, DealsEveryPieceOnceAndNoneAtHome) {
    struct Case {
        int width, height, segments, pieces;
    };
    // 100 x 100 in 15 segments is a 4 x 4 grid of 25-pixel cells: 15 pieces, the last cell
    // empty. 64 x 64 in 5 segments is a 2 x 2 grid: 4 pieces, none beyond it.
    const Case cases[] = {{64, 64, 4, 4}, {96, 96, 9, 9}, {128, 128, 16, 16}, {64, 32, 2, 2},
                          {100, 100, 15, 15}, {64, 64, 5, 4}};
    // The field is passed to BuildFieldLayout with each call, so one game serves cases of
    // different sizes.
    CPuzzleGame game;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + "/" + std::to_string(c.segments));
        const TMiniGameField field = Field(c.width, c.height, c.segments);
        const FieldGeometry geometry = FieldGeometry::Of(field);
        // A shuffled deal could meet the rules by luck, so each case is dealt 25 times. The
        // two-piece field has only one valid deal, the swap.
        for (int deal = 0; deal < 25; ++deal) {
            const FieldLayout layout = game.BuildFieldLayout(field);
            ASSERT_EQ(static_cast<int>(layout.size()), c.pieces);
            std::set<int> ids;
            for (const auto& [key, id] : layout) {
                // A piece is at home when its id equals the index of its cell, so the two must
                // differ; the index must also stay below the piece count, which keeps surplus
                // cells empty.
                EXPECT_LT(geometry.IndexOf(key.first, key.second), c.pieces);
                EXPECT_NE(geometry.IndexOf(key.first, key.second), id);
                ids.insert(id);
            }
            // The set drops duplicates: a full count means no id was dealt twice, and the largest
            // id shows that none lies past the last piece.
            EXPECT_EQ(static_cast<int>(ids.size()), c.pieces);
            EXPECT_EQ(*ids.rbegin(), c.pieces - 1);
        }
    }
}

TEST_F(FieldTest, AFieldThatDoesNotShuffleIsDealtSolved) {
    SolvedField game;
    const FieldLayout layout = game.BuildFieldLayout(Field(96, 96, 9));
    ASSERT_EQ(layout.size(), 9u);
    for (const auto& [key, id] : layout) {
        // Keys are (column, row) on a three-column grid, so cell (1, 2) holds piece 1 + 3 * 2 = 7.
        EXPECT_EQ(id, key.first + 3 * key.second);
    }
}

TEST_F(FieldTest, CellAtPoint) {
    struct Case {
        float x, y;
        int column, row;
    };
    // The field is a 2 x 2 grid of 32-pixel cells from (100, 100). x 131.9 is 31.9 pixels in,
    // still column 0, while 132 starts column 1. The far edge is outside: 164 is 64 pixels in,
    // past both columns. A point off the field on one axis gets -1 for both column and row.
    const Case cases[] = {{100, 100, 0, 0}, {131.9f, 100, 0, 0}, {132, 140, 1, 1}, {163, 163, 1, 1},
                          {99, 120, -1, -1}, {120, 99, -1, -1}, {164, 120, -1, -1}, {120, 170, -1, -1}};
    const TMiniGameField field = Field(64, 64, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        const GridCell cell = CFieldMiniGame::CellAtPoint(c.x, c.y, field);
        EXPECT_EQ(cell.column, c.column);
        EXPECT_EQ(cell.row, c.row);
    }
    // The point lies inside the rectangle, but a field of zero segments has no cell to return.
    EXPECT_EQ(CFieldMiniGame::CellAtPoint(120, 120, Field(64, 64, 0)).column, -1);
}

TEST_F(FieldTest, TheSaveTextRoundTrips) {
    WritePuzzle(64, 64, 4);
    Start(std::make_unique<CPuzzleGame>());
    TLocationState saved;
    // The pieces are stored in reverse order, so a restore that mixed up columns, rows or ids
    // would show in the comparison.
    saved.stateText4 = SaveText({3, 2, 1, 0});
    ASSERT_TRUE(game_->Activate(&saved, true));
    const std::string text = game_->Serialize();
    EXPECT_NE(text.find("<Serialize size=\"4\">"), std::string::npos) << text;

    // The second game gets no record or description: Deserialize fills m_savedLayout from the text
    // alone.
    CPuzzleGame restored;
    ASSERT_TRUE(restored.Deserialize(text));
    const FieldLayout expected = {{{0, 0}, 3}, {{1, 0}, 2}, {{0, 1}, 1}, {{1, 1}, 0}};
    EXPECT_EQ(restored.m_savedLayout, expected);
}

TEST_F(FieldTest, ForeignSaveTextsAreRefused) {
    const std::string good = SaveText({3, 2, 1, 0});
    // In order: no text, a text cut off before its end, a root in the wrong case, a root that
    // merely begins with the right name, and a piece without its id.
    const std::string texts[] = {
        "",
        "<Serialize><coords><x>0</x>",
        R"(<serialize size="1"><coords><x>0</x><y>0</y><i>1</i></coords></serialize>)",
        R"(<SerializeX size="1"><coords><x>0</x><y>0</y><i>1</i></coords></SerializeX>)",
        R"(<Serialize size="1"><coords><x>0</x><y>0</y></coords></Serialize>)",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // A new game for each text, so an empty layout afterwards can't hide what an earlier text
        // left behind.
        CPuzzleGame game;
        EXPECT_FALSE(game.Deserialize(text));
        EXPECT_TRUE(game.m_savedLayout.empty());
    }
}

TEST_F(FieldTest, ASavedLayoutWithBadPiecesIsDealtAfresh) {
    WritePuzzle(64, 64, 4);
    // A layout is accepted only if it fills the 2 x 2 field with pieces 0 to 3, once each. The
    // fourth text has four distinct valid ids but puts one in column 2, beyond the grid.
    const std::string texts[] = {
        SaveText({3, 2, 1, 4}),   // beyond the pieces
        SaveText({3, 2, 1, -1}),  // negative
        SaveText({3, 3, 1, 0}),   // twice
        R"(<Serialize size="4"><coords><x>0</x><y>0</y><i>1</i></coords><coords><x>1</x><y>0</y><i>0</i></coords>
           <coords><x>0</x><y>1</y><i>3</i></coords><coords><x>2</x><y>1</y><i>2</i></coords></Serialize>)",
        R"(<Serialize size="1"><coords><x>0</x><y>0</y><i>1</i></coords></Serialize>)",  // too few
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        // Each text meets a newly started game, so no cells or layout carry over from the round
        // before.
        Start(std::make_unique<CPuzzleGame>());
        TLocationState saved;
        saved.stateText4 = text;
        EXPECT_FALSE(game_->Activate(&saved, true));
        // The controller then deals afresh from the record.
        EXPECT_TRUE(game_->LoadSceneFromGame(&record_));
        // The refused save must not stop the ordinary load from laying out the full field.
        EXPECT_EQ(game_->m_cells.size(), 4u);
    }
}

TEST_F(FieldTest, TheFieldPhaseThenTheObjectPhaseThenTheEnd) {
    // Two pieces with none at home leave only the swapped deal, so a dealt field can't be whole by
    // chance.
    WritePuzzle(64, 32, 2);
    Start(std::make_unique<CPuzzleGame>());
    CWorldObject* lever = g_worldObjectManager.CreateObject("lever", CWorldObject::kSpriteObject, field_, -1, 0);
    ASSERT_NE(lever, nullptr);
    EXPECT_TRUE(game_->m_objectsDone);  // until the first frame
    Play(2);
    EXPECT_FALSE(game_->IsRunning());
    EXPECT_FALSE(game_->IsJustCompleted());

    // The picture is whole while a frame of the objects left them undone (a stored game's
    // state): the objects are played next.
    game_->m_objectsDone = false;
    // Piece 0 in cell (0, 0) and piece 1 in cell (1, 0) are both at home, so the activation alone
    // completes the field without any clicks.
    TLocationState saved;
    saved.stateText4 = R"(<Serialize size="2"><coords><x>0</x><y>0</y><i>0</i></coords>)"
                       R"(<coords><x>1</x><y>0</y><i>1</i></coords></Serialize>)";
    ASSERT_TRUE(game_->Activate(&saved, true));
    Play(2);
    EXPECT_TRUE(game_->IsRunning());
    EXPECT_FALSE(game_->m_objectsDone);

    // This puts the lever in its last state; the frames that follow find no object left to do and
    // end the game.
    lever->AdvanceState(true);
    Play(2);
    EXPECT_TRUE(game_->m_objectsDone);
    EXPECT_FALSE(game_->IsRunning());
    EXPECT_TRUE(game_->IsCompleted());
}

TEST_F(FieldTest, TheTopViewIsPlayedUntilItsObjectsAreDoneThenThePlayFrameFollows) {
    WritePuzzle(64, 32, 2);
    // The top view's path has to be in the record before Start.
    record_.path_top = "data/Maps/Test/top.xml";
    g_currentSubLocationNumber = 0;
    // The value is cleared in the location state whose index matches the sub-location number set
    // above, also ahead of Start.
    g_profileManager.GetCurrentProfile()->progress.locationStates[0].gameValues2[record_.n] = 0;
    Start(std::make_unique<CPuzzleGame>());
    CWorldObject* lever = g_worldObjectManager.CreateObject("lever", CWorldObject::kSpriteObject, field_, -1, 0);
    ASSERT_NE(lever, nullptr);
    // The frames go through UpdateMiniWindow here, the call that moves the game from the top view
    // to the play frame.
    const auto play = [this](int frames) { Frames(frames, [this](float dt) { game_->UpdateMiniWindow(dt); }); };
    play(3);
    EXPECT_EQ(GetGameFrame(record_.n), 0);
    EXPECT_FALSE(IsGameOnPlayFrame(game_.get()));

    // Frame 0 lasted through three updates with the lever undone; once it is done, the game moves
    // on to frame 1.
    lever->AdvanceState(true);
    play(2);
    EXPECT_EQ(GetGameFrame(record_.n), 1);
    EXPECT_TRUE(IsGameOnPlayFrame(game_.get()));
}

// The debug request only sets the state index: no step of the object runs (no sound, no hint
// note).
TEST_F(FieldTest, TheDebugFinishPutsEveryObjectInItsLastStateWithoutStepping) {
    WritePuzzle(64, 32, 2);
    Start(std::make_unique<CPuzzleGame>());
    CWorldObject* lever = g_worldObjectManager.CreateObject("lever", CWorldObject::kSpriteObject, field_, -1, 0);
    ASSERT_NE(lever, nullptr);
    // Cleared first, so that an empty value after the update shows that no step noted the object.
    g_hintIteratedObject.clear();
    g_debugFlags.finishObjects = true;
    // One update is enough to serve the request, and it also resets the flag, so a request acts
    // once.
    Frames(1, [this](float dt) { game_->UpdateMiniWindow(dt); });
    EXPECT_EQ(lever->stateIndex, 1);
    EXPECT_TRUE(g_hintIteratedObject.empty()) << "no step was taken";
    EXPECT_FALSE(g_debugFlags.finishObjects);
}

}  // namespace
