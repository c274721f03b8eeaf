// The net loft's mini-games in the sample data (games 110 to 114), each opened from its
// opener in the loft (game 3) and read from its own description: the mirror and beam, the
// chain drag, the memory cards, the wheels and the terminal keypad. The loft's pictures are
// not among this screen's resources, so nothing here depends on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/binding/document_loader.h"
#include "data/records/location_desc.h"
#include "hidden_object/controller/game_factory.h"
#include "minigame_fixture.h"
#include "minigames/click_games/memory_game.h"
#include "minigames/click_games/mirror_game.h"
#include "minigames/click_games/terminal_game.h"
#include "minigames/dials_and_locks/wheel_game.h"
#include "minigames/drag_games/pulse_game.h"
#include "minigames/framework/minigame_classes.h"

namespace {

// Keeps the parsed location for the whole test, because FindGame returns pointers into it. Open
// goes from the opener's link to the game's record, makes the game and reads its description, but
// leaves Init to the test.
class LoftGamesSampleTest : public MiniGameTest {
protected:
    void SetUp() override {
        MiniGameTest::SetUp();
        AddSampleFile("Data/Maps/Harbour/main.xml");
        ASSERT_TRUE(LoadXmlWithPackFallback("Data/Maps/Harbour/main.xml", "Location_Desc", &harbour_));
        // The classes are registered before Open asks CreateGame for a game by its type number.
        RegisterMiniGameClasses();
    }
    void TearDown() override {
        // The game holds the address of record_ as its owner, so it is released before the base
        // fixture is taken down.
        made_.reset();
        MiniGameTest::TearDown();
    }
    // Searches the games of all sub-locations and returns the first with this number, or null when
    // there is none. The pointer is valid as long as harbour_ is left unchanged.
    [[nodiscard]] const TGame* FindGame(int number) const {
        for (const TSubLocation& sub : harbour_.Location) {
            for (const TGame& game : sub.Games) {
                if (game.n == number) {
                    return &game;
                }
            }
        }
        return nullptr;
    }
    // The game the loft's opener opens, made by the factory, its description read.
    template <class Game>
    Game* Open(const std::string& opener, int number) {
        const TGame* loft = FindGame(3);
        EXPECT_NE(loft, nullptr);
        const auto link = std::ranges::find_if(loft->subgames, [&](const TSubGameDesc& s) { return s.clk_object == opener; });
        EXPECT_NE(link, loft->subgames.end());
        // A missing link, another game number or a link that does not use the mini window ends in
        // null, which the tests stop on with their own assertion.
        if (link == loft->subgames.end() || link->game != number || !link->mini_window) {
            return nullptr;
        }
        record_ = *FindGame(number);
        EXPECT_TRUE(record_.sub_game);
        made_.reset(CreateGame(record_.game_type));
        // The cast checks that the record's type number yields the class the test expects. On a
        // mismatch the caller gets null, while made_ still owns the object.
        auto* game = dynamic_cast<Game*>(made_.get());
        EXPECT_NE(game, nullptr);
        if (game != nullptr) {
            AddSampleFile(record_.path);
            game->SetOwner(&record_);
            EXPECT_TRUE(game->LoadDescription(record_.path.c_str()));
        }
        return game;
    }

    TLocation harbour_;
    std::unique_ptr<CBaseGame> made_;
};

TEST_F(LoftGamesSampleTest, OneTurnOfTheLastMirrorCompletesTheBeam) {
    auto* game = Open<CMirrorGame>("opener_mirror", 110);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Init());
    EXPECT_FALSE(game->m_complete);
    // The sample has to be exactly one turn away from its solution: the beam is incomplete before
    // this call and complete right after it, without a frame being played.
    game->TurnCell(game->CellIndex(2, 2));
    EXPECT_TRUE(game->m_complete);
}

TEST_F(LoftGamesSampleTest, TheChainOfTwoStartsAwayFromItsMarks) {
    auto* game = Open<CPulseGame>("opener_pulse", 111);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Init());
    ASSERT_EQ(game->m_blocks.size(), 2u);
    EXPECT_EQ(game->CellOf(game->m_blocks[0]), 0);
    EXPECT_EQ(game->CellOf(game->m_blocks[1]), 1);
    // The second block names block 0 as its predecessor, which makes the two separate blocks a
    // chain.
    EXPECT_EQ(game->m_blocks[1].previous, 0);
    EXPECT_FALSE(game->IsSolved());
}

TEST_F(LoftGamesSampleTest, TheMemoryDeckHoldsTwoPairsOfTheLoftsCards) {
    auto* game = Open<CMemoryGame>("opener_memory", 112);
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->PlaceCount(), 4);
    AddSampleFile("Data/Maps/Harbour/Objects.xml");
    const std::string listed = Files()["Data/Maps/Harbour/Objects.xml"];
    // Only the description is examined, so Init is not called. Each card kind must be named as an
    // object file in the location's object list, which is searched as plain text.
    for (const TMemoryDesc& kind : game->m_wordsDesc.Memory_Desc) {
        EXPECT_NE(listed.find("Objects/" + kind.name + ".xml"), std::string::npos) << kind.name;
    }
}

TEST_F(LoftGamesSampleTest, TheWheelsCarryOnePairBetweenThem) {
    auto* game = Open<CWheelGame>("opener_wheel", 113);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Init());
    EXPECT_EQ(game->m_wheels.size(), 2u);
    ASSERT_EQ(game->m_pairPegs.size(), 2u);
    // Two pegs with the same third_mutex form a pair. The counts below show that each wheel holds
    // one of them, so the pair is split at the start.
    EXPECT_EQ(game->m_pairPegs[0]->third_mutex, game->m_pairPegs[1]->third_mutex);
    EXPECT_EQ(game->m_records[0].pegs.size(), 1u);
    EXPECT_EQ(game->m_records[1].pegs.size(), 1u);
}

TEST_F(LoftGamesSampleTest, TheKeypadTakesItsCode) {
    auto* game = Open<CTerminalGame>("opener_terminal", 114);
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(game->Init());
    Frames(3, [game](float dt) { game->Update(dt); });
    // The order of these cell indexes is the code. They go straight to OnCellAction, so the test
    // needs no pointer input and does not depend on where the keys are drawn.
    for (int cell : {2, 0, 3, 1, 4}) {
        game->OnCellAction(cell);
    }
    EXPECT_TRUE(game->IsSolved());
}

}  // namespace
