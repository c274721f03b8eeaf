// The harbour's mini-games in the sample data: the quay's compass opens the picture puzzle
// (game 11) and its lifebuoy the sliding tiles (game 12), each cut from its own description.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "hidden_object/game_factory.h"
#include "minigame_fixture.h"
#include "minigames/minigame_classes.h"
#include "minigames/tag.h"

namespace {

using SampleGamesTest = MiniGameTest;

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
    AddSampleFile("Data/Maps/Harbour/main.xml");
    TLocation harbour;
    ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour));
    const TGame* quay = FindGame(harbour, 1);
    ASSERT_NE(quay, nullptr);
    RegisterMiniGameClasses();
    struct Case {
        const char* object;
        int game;
        int columns;
        int pieces;
    };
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
        EXPECT_EQ(dynamic_cast<CTag*>(puzzle) != nullptr, c.game == 12);
        AddSampleFile(record->path);
        ASSERT_TRUE(puzzle->LoadDescription(record->path.c_str()));
        const FieldGeometry geometry = FieldGeometry::Of(puzzle->m_puzzleDesc.field_data);
        EXPECT_EQ(geometry.columns, c.columns);
        EXPECT_EQ(geometry.rows, c.columns);
        EXPECT_EQ(geometry.PieceCount(puzzle->m_puzzleDesc.field_data), c.pieces);
    }
}

}  // namespace
