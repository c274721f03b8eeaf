// The harbour's mini-games in the sample data: the quay's compass opens the picture puzzle
// (game 11) and its lifebuoy the sliding tiles (game 12), each cut from its own description;
// the boathouse's shelf opens the drag games 44 to 47 and its shell tray the match-3 board
// (game 50).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "hidden_object/controller/game_factory.h"
#include "minigame_fixture.h"
#include "minigames/drag_games/strange_puzzle_game.h"
#include "minigames/framework/minigame_classes.h"
#include "minigames/match3/match3.h"
#include "minigames/tile_puzzles/tag.h"

namespace {

using SampleGamesTest = MiniGameTest;

// Searches every sub-location in order and returns the first game with this number, or null. The
// number is the record's n, not its game_type. The pointer leads into the location passed in, so
// that location must outlive it.
const TGame* FindGame(const TLocation& location, int number) {
    for (const TSubLocation& sub : location.Location) {
        for (const TGame& game : sub.Games) {
            if (game.n == number) {
                return &game;
            }
        }
    }
    return nullptr;
}

TEST_F(SampleGamesTest, TheQuayOpensThePuzzleAndTheTagInTheMiniWindow) {
    // The sample file is added under the very path that is loaded next; the descriptions further
    // down follow the same order.
    AddSampleFile("Data/Maps/Harbour/main.xml");
    TLocation harbour;
    ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour));
    // Game 1 is the scene that holds the openers. Each of its subgames entries ties a clicked
    // object to a game number, and the record with that number is then looked up in the same
    // location.
    const TGame* quay = FindGame(harbour, 1);
    ASSERT_NE(quay, nullptr);
    // Registration comes before CreateGame, which turns a record's game_type into an object of the
    // matching class.
    RegisterMiniGameClasses();
    struct Case {
        const char* object;
        int game;
        int columns;
        int pieces;
    };
    // Both fields are square, so one number checks columns and rows: 3 by 3 gives 9 pieces, 4 by 4
    // gives 16.
    for (const Case& c : {Case{"compass", 11, 3, 9}, Case{"lifebuoy", 12, 4, 16}}) {
        SCOPED_TRACE(c.object);
        const auto link = std::ranges::find_if(quay->subgames,
                                               [&c](const TSubGameDesc& s) { return s.clk_object == c.object; });
        ASSERT_NE(link, quay->subgames.end());
        EXPECT_EQ(link->game, c.game);
        EXPECT_TRUE(link->mini_window);
        const TGame* record = FindGame(harbour, c.game);
        ASSERT_NE(record, nullptr);
        std::unique_ptr<CBaseGame> made(CreateGame(record->game_type));
        auto* puzzle = dynamic_cast<CPuzzleGame*>(made.get());
        ASSERT_NE(puzzle, nullptr);
        // The sliding tiles pass as a CPuzzleGame as well, so the cast above cannot tell the two
        // games apart. This check does: game 12 must be a CTag and game 11 must not.
        EXPECT_EQ(dynamic_cast<CTag*>(puzzle) != nullptr, c.game == 12);
        AddSampleFile(record->path);
        ASSERT_TRUE(puzzle->LoadDescription(record->path.c_str()));
        // The geometry is worked out from the field data just read, so it has to follow
        // LoadDescription.
        const FieldGeometry geometry = FieldGeometry::Of(puzzle->m_puzzleDesc.field_data);
        EXPECT_EQ(geometry.columns, c.columns);
        EXPECT_EQ(geometry.rows, c.columns);
        EXPECT_EQ(geometry.PieceCount(puzzle->m_puzzleDesc.field_data), c.pieces);
    }
}

// The boathouse's shelf: one opener per drag game, each description read in full.
TEST_F(SampleGamesTest, TheBoathouseShelfOpensADragGameOfEachKind) {
    AddSampleFile("Data/Maps/Harbour/main.xml");
    TLocation harbour;
    ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour));
    const TGame* boathouse = FindGame(harbour, 2);
    ASSERT_NE(boathouse, nullptr);
    RegisterMiniGameClasses();
    struct Case {
        const char* object;
        int game;
        size_t pieces;
        size_t slots;
    };
    // Slots are the description's final cells. Only the padlock lists any, two for its three
    // pieces; the other three games must have none.
    for (const Case& c : {Case{"driftwood", 44, 2, 0}, Case{"tide_gauge", 45, 2, 0}, Case{"padlock", 46, 3, 2},
                          Case{"tile_box", 47, 3, 0}}) {
        SCOPED_TRACE(c.object);
        const auto link = std::ranges::find_if(boathouse->subgames,
                                               [&c](const TSubGameDesc& s) { return s.clk_object == c.object; });
        ASSERT_NE(link, boathouse->subgames.end());
        EXPECT_EQ(link->game, c.game);
        EXPECT_TRUE(link->mini_window);
        const TGame* record = FindGame(harbour, c.game);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->sub_game);
        std::unique_ptr<CBaseGame> made(CreateGame(record->game_type));
        // One base class covers all four kinds, so this test checks the shared description and not
        // which drag game was made.
        auto* game = dynamic_cast<CStrangePuzzleGame*>(made.get());
        ASSERT_NE(game, nullptr);
        AddSampleFile(record->path);
        ASSERT_TRUE(game->LoadDescription(record->path.c_str()));
        // Init is never called here: the pieces and the unsolved state come from the loaded
        // description alone.
        EXPECT_EQ(game->Cells().size(), c.pieces);
        EXPECT_EQ(game->m_wordsDesc.final_cells.size(), c.slots);
        EXPECT_FALSE(game->IsSolved()) << "nothing starts in place";
    }
}

// The boathouse's shell tray opens the match-3 board (game 50): five by five cells, all laid
// by hand; the bottom row's pearls and starfish are fixed, never dealt at random.
TEST_F(SampleGamesTest, TheBoathouseTrayOpensTheMatch3Board) {
    AddSampleFile("Data/Maps/Harbour/main.xml");
    TLocation harbour;
    ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour));
    const TGame* boathouse = FindGame(harbour, 2);
    ASSERT_NE(boathouse, nullptr);
    const auto link = std::ranges::find_if(boathouse->subgames,
                                           [](const TSubGameDesc& s) { return s.clk_object == "m3_tray"; });
    ASSERT_NE(link, boathouse->subgames.end());
    EXPECT_EQ(link->game, 50);
    EXPECT_TRUE(link->mini_window);
    const TGame* record = FindGame(harbour, 50);
    ASSERT_NE(record, nullptr);
    RegisterMiniGameClasses();
    std::unique_ptr<CBaseGame> made(CreateGame(record->game_type));
    auto* match3 = dynamic_cast<CMatch3*>(made.get());
    ASSERT_NE(match3, nullptr);
    // The game gets no owner in this test, so the record's parameters are handed over directly.
    // GetGameParam at the end reads "game_accept" from them.
    match3->m_gameParams = record->game_params;
    AddSampleFile(record->path);
    ASSERT_TRUE(match3->LoadDescription(record->path.c_str()));
    EXPECT_EQ(match3->CellCount(), 25);
    // One entry for each of the 25 cells, so no cell is left without a description.
    EXPECT_EQ(match3->m_desc.special_counters_pos.size(), 25u);
    // Counts the entries whose random flag is false. Five of them make up one full row of the five
    // by five board.
    EXPECT_EQ(std::ranges::count(match3->m_desc.special_counters_pos, false, &TSpecialCounter::random), 5);
    // A set, so five fixed pieces of two kinds give just two names.
    EXPECT_EQ(match3->m_specialCounterTypes, (std::set<std::string>{"m3_pearl", "m3_star"}));
    EXPECT_EQ(match3->GetGameParam("game_accept"), "accepted_cells_cnt");
}

}  // namespace
