// The boathouse's magic circles (games 63 and 64) and imprints (65) in the sample data: each
// opener opens its game in the mini window, the description reads every cell and the rings
// start out of line; the skip action lines them up.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "hidden_object/controller/game_factory.h"
#include "hidden_object/controller/location_data.h"
#include "minigame_fixture.h"
#include "minigames/dials_and_locks/imprints_game.h"
#include "minigames/dials_and_locks/magic_circles.h"
#include "minigames/framework/minigame_classes.h"

namespace {

using MagicCirclesSampleTest = MiniGameTest;

TEST_F(MagicCirclesSampleTest, TheBoathouseOpensTheRingsAndTheImprints) {
    AddSampleFile("Data/Maps/Harbour/main.xml");
    TLocation harbour;
    ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour));
    // A reference, not a copy: the records found below are pointers into this list and stay valid
    // while harbour lives.
    std::vector<TGame>& games = harbour.Location.at(0).Games;
    const TGame* boathouse = FindGameDesc(games, 2);
    ASSERT_NE(boathouse, nullptr);
    RegisterMiniGameClasses();
    // Each row ties an opener to the game number its link must name, the type number of that
    // game's record and the number of cells its description must give.
    const struct {
        const char* opener;
        int game;
        int type;
        size_t cells;
    } cases[] = {
        {"opener_magic", 63, 23, 3}, {"opener_magic_linked", 64, 30, 3}, {"opener_imprints", 65, 50, 9}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.opener);
        const auto link = std::ranges::find_if(
            boathouse->subgames, [&c](const TSubGameDesc& s) { return s.clk_object == c.opener; });
        ASSERT_NE(link, boathouse->subgames.end());
        EXPECT_EQ(link->game, c.game);
        EXPECT_TRUE(link->mini_window);
        const TGame* record = FindGameDesc(games, c.game);
        ASSERT_NE(record, nullptr);
        EXPECT_TRUE(record->sub_game);
        EXPECT_EQ(record->game_type, c.type);
        std::unique_ptr<CBaseGame> made(CreateGame(record->game_type));
        // The imprints game passes this cast too, so all three types can be loaded and counted
        // through the same base class.
        auto* game = dynamic_cast<CMagicCircles*>(made.get());
        ASSERT_NE(game, nullptr);
        AddSampleFile(record->path);
        ASSERT_TRUE(game->LoadDescription(record->path.c_str()));
        ASSERT_EQ(game->Cells().size(), c.cells);
        // The imprints are checked only for their cell count and for the frame being the first
        // cell; the ring checks below are for the other two types.
        if (c.type == 50) {
            EXPECT_EQ(game->Cells()[0].mutex, CImPrintsGame::kFrame);
            continue;
        }
        EXPECT_FALSE(game->IsSolved()) << "the rings start out of line";
        // Of the two ring games, only type 30 reports a ring that is linked to another.
        EXPECT_EQ(game->HasLinkedRing(), c.type == 30);
        // SyncRings applies the solution at once, so IsSolved can be asked without playing a
        // frame.
        game->SyncRings();
        EXPECT_TRUE(game->IsSolved());
    }
}

}  // namespace
