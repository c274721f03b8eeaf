// The memory game on the word-game screen: two pairs on a grid of 2 by 2 places 40 pixels
// apart from the field's corner (100, 100): the "shell" cards and the "pearl_card" cards
// (whose description's type is "pearl"), each a 16-pixel blue picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/records/world_object_desc.h"
#include "game/sprite_world_object.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "minigames/click_games/memory_game.h"
#include "minigames/save/mini_game_serialize.h"
#include "scenes/location_state.h"
#include "scenes/score_keeper.h"
#include "word_game_fixture.h"

namespace {

// The deck is one pair of each kind, four cards in all, whatever the height. A height of 1
// therefore leaves a grid of two places for four cards, which the saved-board test uses.
std::string Deck(int height = 2) {
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Memory_Desc><object_pair><name>shell</name><cnt>1</cnt></object_pair>"
           "<object_pair><name>pearl_card</name><cnt>1</cnt></object_pair></Memory_Desc>"
           "<width>2</width><height>" + std::to_string(height) + "</height><width_segment>40</width_segment><height_segment>40</height_segment>";
}

// The card must be a sprite object and not null, since the result of the cast is used at once. A
// selector other than 0 counts as face up.
bool FaceUp(const CWorldObject* card) {
    return dynamic_cast<const CSpriteWorldObject*>(card)->wantedSelector;
}

// A place whose card has left holds null and gives an empty name, so PlacesOf passes over it.
std::string NameOf(const CWorldObject* card) {
    return card != nullptr ? card->GetDescriptor()->name : std::string();
}

}  // namespace

// The fixture offers two ways into a game: Deal loads the record and deals at random, Resume hands
// a save text to Activate. Both end with Init. As a deal is random, tests find cards by
// description through PlacesOf and not by fixed places.
class MemoryTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        const std::string look = States(State("<sprite>lamp</sprite>")) + "<sprite>lamp</sprite>";
        AddDescription("shell", "<type>shell</type>" + look);
        // Both kinds share one picture and differ in name and type. Here the type also differs
        // from the name, so code that mixed up the two would not find this description again.
        AddDescription("pearl_card", "<type>pearl</type>" + look);
        ListDescriptions({"shell", "pearl_card"});
        // The descriptions are loaded before any game is made, since the game creates its cards
        // from them.
        ASSERT_TRUE(g_worldObjectManager.LoadDescriptionList(kList, false));
        Describe("TWordsDesc", Deck());
        record_.game_type = 16;
        // The score keeper is global, so points from an earlier test would otherwise carry over.
        g_scoreKeeper.score = 0;
    }
    // Cards taken away vanish over frames of the object manager, which these tests do not run.
    void TearDown() override {
        // The game goes first because its m_cards point to objects that the next call destroys.
        game_.reset();
        g_worldObjectManager.DestroyAllObjects();
        WordGameTest::TearDown();
    }
    // A fresh game dealt at random.
    void Deal() {
        // On a second deal the new game is built before the assignment destroys the old one, so
        // for a moment both exist.
        game_ = std::make_unique<CMemoryGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadSceneFromGame(&record_));
        ASSERT_TRUE(game_->Init());
        // Drawing loads the cards' pictures, which picking needs.
        g_worldObjectManager.LoadGameObjectSprites(game_.get());
    }
    // A game resumed from the text; whether the text was taken.
    bool Resume(const std::string& text) {
        game_ = std::make_unique<CMemoryGame>();
        Own(*game_, {});
        TLocationState state;
        state.stateText4 = text;
        // Activate comes before Init, so that Init finds the saved board if the text was taken.
        const bool restored = game_->Activate(&state, true);
        // Init has to succeed after a refused text too. An ASSERT cannot be used here, as it
        // returns no value and this method returns a bool.
        EXPECT_TRUE(game_->Init());
        return restored;
    }
    // The places of the cards of that description.
    [[nodiscard]] std::vector<size_t> PlacesOf(const std::string& name) const {
        // Places are gathered in rising order, so two results can be compared directly.
        std::vector<size_t> places;
        for (size_t i = 0; i < game_->m_cards.size(); ++i) {
            if (NameOf(game_->m_cards[i]) == name) {
                places.push_back(i);
            }
        }
        return places;
    }
    CWorldObject* Card(size_t place) { return game_->m_cards[place]; }

    std::unique_ptr<CMemoryGame> game_;
};

TEST_F(MemoryTest, AFreshDealPutsEveryCardFaceDownOnItsPlace) {
    Deal();
    ASSERT_EQ(game_->m_cards.size(), 4u);
    EXPECT_EQ(PlacesOf("shell").size(), 2u);
    EXPECT_EQ(PlacesOf("pearl_card").size(), 2u);
    for (size_t place = 0; place < 4; ++place) {
        SCOPED_TRACE(place);
        // Places run row by row: place 3 is column 1, row 1, and so lies at (140, 140).
        const hgeVector expected(100.0f + 40.0f * static_cast<float>(place % 2), 100.0f + 40.0f * static_cast<float>(place / 2));
        EXPECT_EQ(Card(place)->GetPosition(), expected);
        EXPECT_FALSE(FaceUp(Card(place)));
    }
    // Place 7 would be in row 3 of a grid of two rows. Such a place gets column -1 and row -1,
    // which is 100 - 40 = 60 both ways.
    EXPECT_EQ(game_->PlacePosition(7), hgeVector(60, 60)) << "a place beyond the grid";
}

TEST_F(MemoryTest, TwoCardsOfOneKindLeaveForAHundredPointsAndAMismatchTurnsTheFirstDown) {
    Deal();
    CWorldObject* shell = Card(PlacesOf("shell")[0]);
    CWorldObject* otherShell = Card(PlacesOf("shell")[1]);
    CWorldObject* pearl = Card(PlacesOf("pearl_card")[0]);
    game_->ClickCard(shell);
    // The second click on the same card turns it down but leaves it in m_openCard, so a card is
    // never paired with itself.
    game_->ClickCard(shell);
    EXPECT_FALSE(FaceUp(shell)) << "the open card turns down again";
    EXPECT_EQ(game_->m_openCard, shell);
    game_->ClickCard(shell);
    EXPECT_TRUE(FaceUp(shell));
    // On a mismatch the first card turns down and the second stays up as the new open card, so the
    // next click is compared with the pearl.
    game_->ClickCard(pearl);
    EXPECT_FALSE(FaceUp(shell));
    EXPECT_TRUE(FaceUp(pearl));
    EXPECT_EQ(game_->m_openCard, pearl);
    // This is a mismatch with the open pearl, which makes the shell the open card. The click after
    // it then completes the pair.
    game_->ClickCard(shell);
    game_->ClickCard(otherShell);
    EXPECT_EQ(game_->m_openCard, nullptr);
    EXPECT_TRUE(PlacesOf("shell").empty());
    EXPECT_EQ(game_->m_score, 100);
    // The solved flag is looked at after a frame has run, here to show that one pair of two is not
    // enough.
    Play(*game_, 1);
    EXPECT_FALSE(game_->m_fieldSolved);
    const std::vector<size_t> pearls = PlacesOf("pearl_card");
    game_->ClickCard(Card(pearls[0]));
    game_->ClickCard(Card(pearls[1]));
    Play(*game_, 1);
    EXPECT_TRUE(game_->m_fieldSolved);
}

class MemoryClickTest : public MemoryTest {
protected:
    // Place 1 is at (140, 100), so the press lands 8 pixels inside its 16-pixel picture and clear
    // of the card at place 0.
    [[nodiscard]] std::string InputScript() const override { return ClickAt(3, 148, 108); }
};

TEST_F(MemoryClickTest, APressOnACardTurnsItUp) {
    Deal();
    Play(*game_, 5);
    EXPECT_TRUE(FaceUp(Card(1)));
    EXPECT_EQ(game_->m_openCard, Card(1));
    EXPECT_FALSE(FaceUp(Card(0)));
}

// The cards are saved by the description they are made from, so a kind whose type differs
// from its name comes back too.
TEST_F(MemoryTest, ASavedGameComesBackWithItsCardsAtTheirPlaces) {
    Deal();
    // The places are noted before the pair leaves, as they differ from deal to deal and PlacesOf
    // no longer finds cards that are gone.
    const std::vector<size_t> shells = PlacesOf("shell");
    const std::vector<size_t> pearls = PlacesOf("pearl_card");
    game_->ClickCard(Card(shells[0]));
    game_->ClickCard(Card(shells[1]));
    const std::string text = game_->Serialize();
    // Resume replaces the game, so card pointers from before are of no use here. Only places and
    // names are compared.
    ASSERT_TRUE(Resume(text));
    EXPECT_EQ(PlacesOf("pearl_card"), pearls);
    EXPECT_TRUE(PlacesOf("shell").empty());
    EXPECT_FALSE(FaceUp(Card(pearls[0])));
}

namespace {

// A save text of the cards given as (description, place) with the place written as is.
std::string SavedCards(const std::vector<std::pair<std::string, std::string>>& cards) {
    std::string text = "<Serialize size=\"" + std::to_string(cards.size()) + "\">";
    for (const auto& [name, place] : cards) {
        text += "<block><type_obj>" + name + "</type_obj><index>" + place + "</index></block>";
    }
    return text + "</Serialize>";
}

struct SavedBoardCase {
    const char* what;
    std::string text;
    bool kept;  // the saved board comes back; else the cards are dealt afresh
};

}  // namespace

// The grid of the deck is 2 by 2 here; the last case narrows it to 2 by 1, so places 2 and 3
// lie past the grid but inside the deck of four.
TEST_F(MemoryTest, ASavedBoardWithACardOffTheDeckOnATakenPlaceOrWithoutAPairIsDealtAfresh) {
    // A board is kept when its places are distinct and within 0 to 3, the four cards of the deck,
    // and its kinds come in whole pairs, no more of each than the deck deals. Place 4 is the first
    // one off the deck.
    const SavedBoardCase cases[] = {
        {"a repeated place", SavedCards({{"shell", "0"}, {"shell", "1"}, {"pearl_card", "2"}, {"pearl_card", "2"}}),
         false},
        {"a place at the deck size", SavedCards({{"shell", "0"}, {"shell", "1"}, {"pearl_card", "2"}, {"pearl_card", "4"}}),
         false},
        {"a negative place", SavedCards({{"shell", "-1"}, {"shell", "1"}}), false},
        {"a non-number place, refused before it could read as the taken place 0",
         SavedCards({{"shell", "0"}, {"shell", "1"}, {"pearl_card", "2"}, {"pearl_card", "x"}}), false},
        {"a kind the deck does not deal", SavedCards({{"crab", "0"}, {"crab", "1"}}), false},
        {"a card without its pair", SavedCards({{"shell", "0"}, {"shell", "1"}, {"pearl_card", "2"}}), false},
        {"more of a kind than the deck deals",
         SavedCards({{"shell", "0"}, {"shell", "1"}, {"shell", "2"}, {"shell", "3"}}), false},
        {"places past the grid inside the deck",
         SavedCards({{"shell", "0"}, {"shell", "1"}, {"pearl_card", "2"}, {"pearl_card", "3"}}), true},
    };
    for (const SavedBoardCase& board : cases) {
        SCOPED_TRACE(board.what);
        if (board.kept) {
            // The game reads the deck when it resumes, so the narrower one is described first. It
            // stays in force afterwards, which is why the kept case is the last.
            Describe("TWordsDesc", Deck(1));
        }
        bool restored = false;
        const auto log = LogOf([&] { restored = Resume(board.text); });
        EXPECT_EQ(restored, board.kept);
        // A refusal leaves exactly one line with either of the two phrases, and a kept board
        // leaves none.
        EXPECT_EQ(std::ranges::count_if(log,
                                        [](const std::string& l) {
                                            return l.find("Memory game") != std::string::npos ||
                                                   l.find("save text is refused") != std::string::npos;
                                        }),
                  board.kept ? 0 : 1);
        // These hold in both outcomes: a refused board is replaced by a full deal of four cards,
        // with none of its saved places left empty.
        ASSERT_EQ(game_->m_cards.size(), 4u);
        EXPECT_EQ(std::ranges::count(game_->m_cards, nullptr), 0) << "every card has a partner";
        EXPECT_EQ(PlacesOf("shell").size(), 2u);
        if (board.kept) {
            EXPECT_EQ(PlacesOf("pearl_card"), (std::vector<size_t>{2, 3}));
            // With one row, place 3 would be in row 1, past the grid, so it gets the same (60, 60)
            // as other places beyond it.
            EXPECT_EQ(Card(3)->GetPosition(), hgeVector(60, 60)) << "column -1, row -1";
        }
    }
}

TEST_F(MemoryTest, ATextThatDoesNotReadDealsAfresh) {
    // The second text never closes its root and the third has a different root.
    for (const char* text : {"", "<Serialize><block/>", "<Other/>"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Resume(text));
        EXPECT_EQ(std::ranges::count(game_->m_cards, nullptr), 0) << "dealt afresh";
        // The frame gives the game the chance to judge the board, so a board left without cards
        // could not pass unnoticed as solved.
        Play(*game_, 1);
        EXPECT_FALSE(game_->m_fieldSolved);
    }
}

TEST_F(MemoryTest, DealingLeavesOtherGamesObjectsAlone) {
    // This second game is never started. Its address only marks the owner of the field and of the
    // card in it.
    CMemoryGame other;
    TWorldField corner;
    corner.rect = {0, 0, 50, 50};
    WorldField* field = g_worldObjectManager.AddField(corner, &other);
    CWorldObject* kept = g_worldObjectManager.CreateObject("shell", CWorldObject::kSpriteObject, field, -1, 0);
    ASSERT_NE(kept, nullptr);
    Deal();
    // The second deal also clears away the first deal's cards, and that clearing must stay within
    // its own game.
    Deal();
    EXPECT_TRUE(g_worldObjectManager.IsRegisteredObject(kept));
    EXPECT_EQ(game_->m_cards.size(), 4u);
    // The other game is a local object, so its registration is taken back before it goes out of
    // scope.
    g_worldObjectManager.UnregisterGame(&other);
}
