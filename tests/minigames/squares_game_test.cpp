// The squares game on the "cell" picture of the word-game screen (32 pixels square, opaque
// on its left half, hot spot at the corner), the field at (100, 100). The grid of 3 x 2 spots
// of 24 pixels has its corner at (200, 0); its map allows ids 1 2 3 on the top row and 2 1 3
// below. Pieces: A (id 1, kind 1) starts at (0, 100), B (id 2, kind 1) at (0, 150), C (id 3,
// kind 2) at (50, 100); the fixed piece F (id 3, kind 2) stands on spot (2, 1).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/globals.h"
#include "engine/hge.h"
#include "minigames/drag_games/squares_game.h"
#include "scenes/location_state.h"
#include "word_game_fixture.h"

namespace {

// Lays out a few pieces and a grid map as description text, loads them into CSquaersGame and
// checks where dropped pieces land, which conflict signs a refused drop leaves, when the field is
// solved and what a save brings back. Most tests skip the mouse: Drop puts a piece at a point and
// lets the next update judge it, while SquaresDragTest plays a real drag from an input script. The
// constants index the pieces in the order FourPieces writes them. Accepted pieces, refused ones
// and their home positions carry over from one drop to the next, so the order of drops within a
// test matters.
constexpr size_t kSquareA = 0;
constexpr size_t kSquareB = 1;
constexpr size_t kC = 2;
constexpr size_t kFixed = 3;

// Mutex 1 makes a piece movable and 2 fixed. For a movable piece x and y are pixels within the
// field; for a fixed one they are the column and row of its spot, so (2, 1) ends up at pixel (200
// + 2 * 24, 24) = (248, 24).
std::string SquarePiece(int mutex, int id, int kind, float x, float y) {
    return "<Sprite><States><action>cell</action></States><mutex>" + std::to_string(mutex) + "</mutex><second_mutex>" +
           std::to_string(id) + "</second_mutex><third_mutex>" + std::to_string(kind) +
           "</third_mutex><position><x>" + std::to_string(x) + "</x><y>" + std::to_string(y) +
           "</y></position></Sprite>";
}

constexpr char kGridOrigin[] = "<int_vec_array><v><vec_value><x>200</x><y>0</y></vec_value></v></int_vec_array>";

// The map is written row by row: the id for a column and row is at row * 3 + column. An empty
// origin leaves the element out altogether.
std::string SquaresDescription(const std::string& pieces, const std::string& origin = kGridOrigin,
                        const std::string& map = "1 2 3 2 1 3") {
    return "<Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<Sprites_Desc_States>" + pieces + "</Sprites_Desc_States>" + origin + "<words>" + map +
           "</words><width>3</width><height>2</height><width_segment>24</width_segment>"
           "<height_segment>24</height_segment>";
}

std::string FourPieces() {
    return SquarePiece(1, 1, 1, 0, 100) + SquarePiece(1, 2, 1, 0, 150) + SquarePiece(1, 3, 2, 50, 100) + SquarePiece(2, 3, 2, 2, 1);
}

}  // namespace

class SquaresTest : public WordGameTest {
protected:
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    // A failed ASSERT leaves only this helper, not the test that called it. The game is not made
    // here, so a test that wants a second one must assign game_ first.
    void Start(const std::string& description) {
        Describe("TWordsDesc", description);
        record_.game_type = 68;
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        ASSERT_TRUE(game_->Init());
    }
    TSpriteStates& At(size_t j) { return game_->Cells()[j]; }
    // The piece let go at a point (in the cells' coordinates); the drop is judged in the
    // next update, then the frames given run.
    void Drop(size_t piece, hgeVector at, int frames = 12) {
        At(piece).position = at;
        game_->m_selectedPiece = &At(piece);
        game_->m_dragState = CSquaersGame::kDragging;
        // The update reads the button as it was one update before, so clearing this flag is what
        // makes the very next Play take the piece as let go.
        game_->m_buttonWasDown = false;
        Play(*game_, 1);
        Play(*game_, frames);
    }
    [[nodiscard]] hgeVector Corner(int column, int row) const { return game_->SpotCorner(column, row); }

    std::unique_ptr<CSquaersGame> game_ = std::make_unique<CSquaersGame>();
};

// A is taken at (104, 210) and carried by (200, -100); the button goes up in frame 7 with a
// last move of 2 pixels, seen one update late.
class SquaresDragTest : public SquaresTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        // A stands at (0, 100) in a field at (100, 100), so the press at (104, 210) hits it 4
        // pixels in and 10 down, on the opaque half of the picture. Moving the mouse by (200,
        // -100) then brings the piece to (200, 0).
        return "2 move 104 210\n3 down LBUTTON\n5 move 304 110\n7 move 306 110\n7 up LBUTTON\n";
    }
};

TEST_F(SquaresDragTest, APieceCarriedOntoItsSpotLandsOnTheCorner) {
    Start(SquaresDescription(FourPieces()));
    EXPECT_EQ(At(kFixed).position, Corner(2, 1)) << "the fixed piece stands on the spot its position names";
    Play(*game_, 6);
    EXPECT_EQ(game_->m_dragState, CSquaersGame::kDragging);
    EXPECT_EQ(At(kSquareA).position, hgeVector(200, 0));
    Play(*game_, 1);
    EXPECT_EQ(At(kSquareA).position, hgeVector(202, 0)) << "the piece follows the mouse for one more update";
    EXPECT_EQ(game_->m_dragState, CSquaersGame::kDragging);
    Play(*game_, 1);
    EXPECT_EQ(game_->m_dragState, CSquaersGame::kIdle);
    EXPECT_EQ(At(kSquareA).position, Corner(0, 0));
    EXPECT_TRUE(game_->m_conflictSigns.empty());
}

TEST_F(SquaresTest, ConflictsOfTheSpotItsRowAndItsColumnEachGetASign) {
    Start(SquaresDescription(FourPieces()));
    Drop(kSquareA, Corner(0, 0));
    ASSERT_EQ(At(kSquareA).position, Corner(0, 0));
    struct Case {
        const char* what;
        size_t piece;
        int column, row;
        std::vector<hgeVector> signs;
    };
    // The first map row is 1 2 3 and the second 2 1 3. A wrong id or a taken spot puts the sign on
    // the target spot itself, while a clash of kinds puts it on the piece already there. In the
    // second case B's id 2 fits spot (1, 0), so the only sign is on A at (0, 0), which shares its
    // kind and row.
    const Case cases[] = {
        {"another id on the map, the spot empty", kSquareA, 1, 0, {Corner(1, 0)}},
        {"a piece of the kind in the row", kSquareB, 1, 0, {Corner(0, 0)}},
        {"a piece of the kind in the column", kSquareB, 0, 1, {Corner(0, 0)}},
        {"the fixed piece of the kind in the column", kC, 2, 0, {Corner(2, 1)}},
        {"another id on the map and the spot taken: one sign", kSquareB, 2, 1, {Corner(2, 1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const hgeVector home = At(c.piece).home_position;
        // The 3 pixels off the corner are still within the spot's reach, so the drop is judged for
        // that spot.
        Drop(c.piece, Corner(c.column, c.row) + hgeVector(3, 3));
        EXPECT_EQ(game_->m_conflictSigns, c.signs);
        EXPECT_EQ(game_->m_dragState, CSquaersGame::kIdle);
        EXPECT_NE(At(c.piece).position, Corner(c.column, c.row) + hgeVector(3, 3)) << "sent back";
        // The refused A has left the grid, but the next two cases need it on spot (0, 0) to clash
        // with B, so it is put back by hand with its old home.
        if (c.piece == kSquareA) {
            At(kSquareA).home_position = home;
            At(kSquareA).position = Corner(0, 0);
        }
    }
}

TEST_F(SquaresTest, ARefusedPieceFliesToTheNearestFreeStartPlace) {
    Start(SquaresDescription(FourPieces()));
    Drop(kSquareA, Corner(0, 0));
    // From (224, 0) it is about 245 pixels to (0, 100) and 270 to (0, 150). A is on the grid, so
    // its start place is free and B takes it; the two homes are exchanged, which leaves each start
    // place with one owner.
    Drop(kSquareB, Corner(1, 0), 0);
    EXPECT_EQ(game_->m_dragState, CSquaersGame::kFlyingBack);
    EXPECT_FALSE(game_->IsSolved()) << "never while a piece flies";
    EXPECT_EQ(At(kSquareB).home_position, hgeVector(0, 100)) << "A's start place is nearer than B's own";
    EXPECT_EQ(At(kSquareA).home_position, hgeVector(0, 150));
    Play(*game_, 4);
    EXPECT_EQ(At(kSquareB).position, hgeVector(0, 100));
    EXPECT_EQ(game_->m_dragState, CSquaersGame::kIdle);

    // B now rests on (0, 100), so the free places are C's own, 10 pixels away, and (0, 150), about
    // 78 away.
    Drop(kC, hgeVector(60, 100));
    EXPECT_TRUE(game_->m_conflictSigns.empty()) << "out of every spot's reach: no signs";
    EXPECT_EQ(At(kC).position, hgeVector(50, 100)) << "its own start place is the nearest";
    EXPECT_EQ(At(kC).home_position, hgeVector(50, 100));
}

TEST_F(SquaresTest, SolvedOnceEveryMovablePieceHasLeftItsStartPlace) {
    Start(SquaresDescription(SquarePiece(1, 1, 1, 0, 100) + SquarePiece(1, 3, 2, 50, 100) + SquarePiece(2, 3, 2, 2, 1)));
    Drop(kSquareA, Corner(0, 0));
    EXPECT_FALSE(game_->m_fieldSolved);
    Drop(1, Corner(2, 0));
    EXPECT_FALSE(game_->m_fieldSolved) << "refused: the fixed piece of its kind in the column";
    // The new map allows id 3 on spot (1, 0), where C shares neither row nor column with the fixed
    // piece of its kind.
    game_->m_gridMap = {1, 3, 3, 2, 1, 3};
    Drop(1, Corner(1, 0) + hgeVector(-4, 2));
    EXPECT_EQ(At(1).position, Corner(1, 0));
    EXPECT_TRUE(game_->m_fieldSolved);

    game_->ResetToStart();
    EXPECT_EQ(At(kSquareA).position, hgeVector(0, 100));
    // The description holds a column and row for this piece, so a reset has to work out its pixel
    // position anew.
    EXPECT_EQ(At(2).position, Corner(2, 1)) << "the fixed piece placed again";
    EXPECT_FALSE(game_->IsSolved());
}

// With no movable piece, "all have left their start places" would hold for nothing; such a field
// must not count as solved.
TEST_F(SquaresTest, NeverSolvedWithoutMovablePieces) {
    Start(SquaresDescription(SquarePiece(2, 3, 2, 2, 1)));
    Play(*game_, 2);
    EXPECT_FALSE(game_->IsSolved());
    EXPECT_FALSE(game_->m_fieldSolved);
}

TEST_F(SquaresTest, AShortGridMapAndNoOriginReadAsNoPieceAndTheFieldCorner) {
    Start(SquaresDescription(FourPieces(), "", "1 2"));
    EXPECT_EQ(game_->m_gridOrigin, hgeVector());
    EXPECT_EQ(game_->AllowedId(1, 0), 2);
    EXPECT_EQ(game_->AllowedId(2, 0), -1) << "past the map's end";
    // Spot (0, 1) is entry 1 * 3 + 0 = 3, past the two that were read. No piece has id -1, so a
    // drop there is refused with a sign on the spot itself.
    EXPECT_EQ(game_->AllowedId(0, 1), -1);
    EXPECT_EQ(game_->AllowedId(3, 0), -1) << "outside the grid";
    Drop(kSquareB, Corner(0, 1));
    EXPECT_EQ(game_->m_conflictSigns, std::vector<hgeVector>{Corner(0, 1)});
}

// The map is read a digit at a time; a map of another length than the grid's 6 spots is
// logged, and is used as read.
TEST_F(SquaresTest, AGridMapOfAnotherLengthThanTheGridIsLogged) {
    const struct {
        const char* map;
        size_t read;
        const char* logged;  // a part of the line, or null for none
    } maps[] = {
        {"1 2 3 2 1 3", 6, nullptr},
        {"1 2", 2, "has 2 of 6 spots"},
        {"1 2 3 2 1 12", 7, "has 7 ids for 6 spots"},
    };
    for (const auto& map : maps) {
        SCOPED_TRACE(map.map);
        // Each map gets a new game, since Start loads into whatever game_ holds.
        game_ = std::make_unique<CSquaersGame>();
        const auto log = LogOf([&] { Start(SquaresDescription(FourPieces(), kGridOrigin, map.map)); });
        EXPECT_EQ(game_->m_gridMap.size(), map.read);
        const auto squares = std::ranges::count_if(log, [](const std::string& l) { return l.starts_with("Squares:"); });
        EXPECT_EQ(squares, map.logged == nullptr ? 0 : 1);
        if (map.logged != nullptr) {
            EXPECT_TRUE(std::ranges::any_of(log, [&](const std::string& l) { return l.find(map.logged) != std::string::npos; }));
        }
    }
    // Spot (2, 1) is entry 5. This looks at the game left by the last row of the table, so a row
    // added after it would change what is checked.
    EXPECT_EQ(game_->AllowedId(2, 1), 12) << "the two digits of the last id read as 12 and 2";
}

TEST_F(SquaresTest, TheSaveKeepsPositionsAndTheStartPlacesLeftFree) {
    Start(SquaresDescription(FourPieces()));
    Drop(kSquareA, Corner(0, 0));
    Drop(kSquareB, Corner(1, 0));
    TLocationState host;
    ASSERT_TRUE(game_->StoreState(&host));
    EXPECT_NE(host.stateText4.find("<hge_vec_array size=\"4\">"), std::string::npos) << host.stateText4;

    // The new game gets no LoadDescription from the test: Activate takes the saved state and Init
    // then has to produce the saved layout.
    game_ = std::make_unique<CSquaersGame>();
    record_.game_type = 68;
    Own(*game_, {});
    EXPECT_FALSE(game_->Activate(&host, false)) << "the controller builds the rest";
    ASSERT_TRUE(game_->Init());
    EXPECT_EQ(At(kSquareA).position, Corner(0, 0));
    EXPECT_EQ(At(kSquareB).position, hgeVector(0, 100));
    EXPECT_EQ(At(kSquareB).home_position, hgeVector(0, 100)) << "B rests on A's start place, which is its home now";
    game_->m_gridMap = {1, 3, 3, 2, 1, 3};
    Drop(kC, Corner(1, 0));
    EXPECT_EQ(At(kC).position, Corner(1, 0));
    // Solving goes by the home a piece has now: B was moved to (0, 100), which was A's place in
    // the description, and still counts as waiting.
    EXPECT_FALSE(game_->m_fieldSolved) << "B still waits on a start place";

    // 1e30 is a finite number, so refusing only inf and nan would not be enough.
    for (const char* hostile : {"inf", "1e30", "nan"}) {
        SCOPED_TRACE(hostile);
        std::string text = host.stateText4;
        // Only the first x in the text is replaced; the 3 skips the tag itself.
        const size_t x = text.find("<x>") + 3;
        text.replace(x, text.find("</x>", x) - x, hostile);
        game_ = std::make_unique<CSquaersGame>();
        Own(*game_, {});
        ASSERT_TRUE(game_->LoadDescription(record_.path.c_str()));
        EXPECT_FALSE(game_->Deserialize(text));
        // A refused text must leave the layout untouched: A stays at (0, 100) and does not go to
        // its saved spot on the grid.
        EXPECT_EQ(At(kSquareA).position, hgeVector(0, 100)) << "the layout of the description";
    }
}
