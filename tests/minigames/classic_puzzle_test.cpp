// The image jigsaw on the word-game screen with a current player: a 40 by 40 picture cut by
// masks whose black lines split it into four regions (mode 0) or two (mode 1), the picture's
// frame at (300, 200), the pieces scattered over one area.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "core/engine/sprite.h"
#include "data/records/common_records.h"
#include "minigames/save/mini_game_serialize.h"
#include "minigames/tile_puzzles/classic_puzzle.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "scenes/score_keeper.h"
#include "word_game_fixture.h"

namespace {

// Also written as a literal 40 in the width and height that Puzzle() gives, so the two have to
// change together.
constexpr int kSide = 40;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

// The text of rects goes between the rects tags unchanged. The default is one area, x 600 to 700
// and y 100 to 200; an empty string leaves the puzzle without areas to scatter over.
std::string Puzzle(const std::string& rects =
                       "<rect><left>600</left><top>100</top><right>700</right><bottom>200</bottom></rect>") {
    return "<back>t/back.png</back><back_delta><x>0</x><y>0</y></back_delta><Name_Puzzle>t/picture.png</"
           "Name_Puzzle>"
           "<mask_alghorithm1>t/mask4.png</mask_alghorithm1><mask_blur1></mask_blur1>"
           "<mask_alghorithm2>t/mask2.png</mask_alghorithm2><mask_blur2></mask_blur2>"
           "<position><x>300</x><y>200</y></position><width>40</width><height>40</height>"
           "<position_mini><x>0</x><y>0</y></position_mini><scale_mini>0.5</scale_mini><alpha_back>10</"
           "alpha_back>"
           "<particle></particle><particle_time>0</particle_time><rects>" +
           rects + "</rects>";
}

// Dereferences without a check; SetUp asserts that there is a current profile before the first
// use.
CProfile& Player() {
    return *g_profileManager.GetCurrentProfile();
}

}  // namespace

class ClassicPuzzleTest : public WordGameTest {
protected:
    void SetUp() override {
        WordGameTest::SetUp();
        // Points count only while the game has time left.
        savedHooks_ = g_progressHooks;
        // The hooks are a global, so the copy has to be taken before this assignment, and TearDown
        // puts it back for the tests that follow.
        g_progressHooks.currentGameRemainingTime = [] { return std::optional<float>(600.0f); };
        // Red grows with x and blue with y. The highest value is 39 * 6 = 234, which fits in a
        // byte, so no channel spills into the next and no two pixels are alike.
        Files()["t/picture.png"] =
            PatternPng(kSide, kSide, [](int x, int y) { return 0xFF000000u | (x * 6u) << 16 | y * 6u; });
        Files()["t/back.png"] = PatternPng(4, 4, [](int, int) { return kBlue; });
        // The black cross lies on column 20 and row 20, off the exact middle: 20 pixels are left
        // before it and 19 after it. The tests look up the lower right piece under (20, 20), not
        // (21, 21).
        Files()["t/mask4.png"] =
            PatternPng(kSide, kSide, [](int x, int y) { return x == 20 || y == 20 ? kBlack : kWhite; });
        Files()["t/mask2.png"] =
            PatternPng(kSide, kSide, [](int x, int) { return x == 20 ? kBlack : kWhite; });
        ASSERT_NE(g_profileManager.GetCurrentProfile(), nullptr);
        // Each test begins in mode 0; those that want mode 1 set it themselves and then start or
        // reload the game.
        Player().settings.puzzleSetting = 0;
    }
    // May be called again within a test: the new game replaces the old one, so pieces have to be
    // looked up anew with Piece(). A failed ASSERT in here leaves only this helper, not the test
    // that called it.
    void Start(const std::string& body = Puzzle()) {
        game_ = std::make_unique<CClassicPuzzle>();
        Describe("Puzzle", body);
        record_.game_type = 13;
        // The 7 is what one snapped piece adds to the score in the drop test.
        Own(*game_, {"bonus_scores_true:7"});
        ASSERT_TRUE(game_->LoadSceneFromGame(&record_));
        game_->Init();
    }
    // The loose piece with the given mask offset.
    hgeSprite* Piece(int x, int y) { return game_->m_pieces.at({x, y}); }
    // Where the piece snaps: the frame's corner plus its offset plus half its size.
    hgeVector Place(int x, int y) {
        // Piece() uses at(), so an offset that no piece has throws instead of adding an empty
        // entry. A piece of 20 by 20 pixels at offset (20, 20) would have its place at (330, 230),
        // since a loose piece's position is its centre.
        hgeSprite* piece = Piece(x, y);
        return hgeVector(300.0f + x + piece->GetWidth() / 2, 200.0f + y + piece->GetHeight() / 2);
    }

    void TearDown() override {
        // The game goes first, while what the base fixture set up is still there.
        game_.reset();
        g_progressHooks = savedHooks_;
        WordGameTest::TearDown();
    }

    std::unique_ptr<CClassicPuzzle> game_;
    ProgressHooks savedHooks_;
};

TEST_F(ClassicPuzzleTest, FourMaskRegionsGiveFourLoosePieces) {
    Start();
    ASSERT_EQ(game_->m_pieces.size(), 4u);
    EXPECT_EQ(game_->m_loosePieces.size(), 4u);
    for (const auto& [piece, loose] : game_->m_loosePieces) {
        EXPECT_GE(loose.x, 600.0f);
        EXPECT_LE(loose.x, 700.0f);
        // The start orientation is one of four quarter turns; 4 is the upright one, as the drop
        // test shows.
        EXPECT_GE(loose.orientation, 1);
        EXPECT_LE(loose.orientation, 4);
    }
    EXPECT_FALSE(game_->IsCompleted());
    EXPECT_NE(game_->m_gridSprite, nullptr);
}

TEST_F(ClassicPuzzleTest, WithoutAreasThePiecesWaitAtTheFrame) {
    Start(Puzzle(""));
    ASSERT_EQ(game_->m_loosePieces.size(), 4u);
    for (const auto& [piece, loose] : game_->m_loosePieces) {
        // This is the frame's corner itself, the same for all four, and not each piece's own
        // place.
        EXPECT_EQ(hgeVector(loose.x, loose.y), hgeVector(300, 200));
    }
}

TEST_F(ClassicPuzzleTest, APuzzleThatCannotBeCutIsNotSolved) {
    const struct {
        const char* what;
        const char* file;
        // Empty means that the file is removed; other bytes replace it. The last case passes its
        // length of 6 because it holds zero bytes: a plain literal would end after three
        // characters.
        std::string bytes;
    } cases[] = {
        {"no picture", "t/picture.png", ""},
        {"no mask", "t/mask4.png", ""},
        {"a mask that is no PNG", "t/mask4.png", std::string("BM\x36\0\0\0", 6)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy, not a reference, because the entry may be erased below. It is put back at the
        // end of the round, so that each case spoils just one file.
        const std::string kept = Files()[c.file];
        if (c.bytes.empty()) {
            Files().erase(c.file);
        } else {
            Files()[c.file] = c.bytes;
        }
        Start();
        EXPECT_TRUE(game_->m_loosePieces.empty());
        // No loose pieces are left in a solved puzzle either, so an empty list alone must not
        // count as solved.
        EXPECT_FALSE(game_->IsCompleted());
        EXPECT_FALSE(game_->IsJustCompleted());
        Files()[c.file] = kept;
    }
}

TEST_F(ClassicPuzzleTest, AnUprightPieceNearItsPlaceSnapsAndScores) {
    const struct {
        const char* what;
        int orientation;
        // Measured from the exact place. (12, -12) is about 17 pixels away in a straight line and
        // still snaps, while 20 along one axis does not, so the limit lies between them.
        hgeVector offset;
        bool snaps;
    } cases[] = {
        {"upright and near", 4, {12, -12}, true},
        {"turned", 2, {0, 0}, false},
        {"upright but 20 pixels away", 4, {20, 0}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Start();
        hgeSprite* piece = Piece(20, 20);
        const hgeVector at = Place(20, 20) + c.offset;
        // Overwrites the place and turn that the deal gave the piece, so the result does not
        // depend on the scatter. Setting m_heldPiece then stands for picking it up, as DropPiece
        // works on the held piece.
        game_->m_loosePieces[piece] = {at.x, at.y, c.orientation};
        game_->m_heldPiece = piece;
        // The score keeper is a global that runs on from case to case, so the difference is
        // compared and not the total.
        const int score = g_scoreKeeper.score;
        game_->DropPiece();
        // A snapped piece moves from one map to the other, and their keys differ: placed pieces
        // are found by mask offset, loose ones by sprite.
        EXPECT_EQ(game_->m_placedPieces.count({20, 20}), c.snaps ? 1u : 0u);
        EXPECT_EQ(game_->m_loosePieces.count(piece), c.snaps ? 0u : 1u);
        EXPECT_EQ(g_scoreKeeper.score - score, c.snaps ? 7 : 0);
    }
}

TEST_F(ClassicPuzzleTest, TheLastPlacedPieceSolves) {
    Start();
    // Walks m_pieces, which keeps every piece. DropPiece takes the snapped piece out of
    // m_loosePieces, which would break a loop over that map.
    for (const auto& [offset, piece] : game_->m_pieces) {
        const hgeVector at = Place(offset.first, offset.second);
        game_->m_loosePieces[piece] = {at.x, at.y, 4};
        game_->m_heldPiece = piece;
        game_->DropPiece();
    }
    EXPECT_TRUE(game_->IsCompleted());
}

// The controller's solve key sets the flag and pays for the board itself: the frame puts
// every piece in its place, without the pieces' own points.
TEST_F(ClassicPuzzleTest, TheSolveKeysFlagPlacesEveryPieceOnTheNextFrame) {
    Start();
    const int score = g_scoreKeeper.score;
    // A frame without the flag must leave the puzzle unsolved, so that the result of the second
    // frame can only come from the flag.
    game_->Update(0.02f);
    EXPECT_FALSE(game_->IsCompleted());
    game_->m_debugSolve = true;
    game_->Update(0.02f);
    EXPECT_TRUE(game_->IsCompleted());
    EXPECT_EQ(game_->m_placedPieces.size(), game_->m_pieces.size());
    EXPECT_EQ(g_scoreKeeper.score, score);
}

TEST_F(ClassicPuzzleTest, ASavedLayoutOfAnotherModeIsIgnored) {
    Start();
    const hgeVector at = Place(0, 0);
    game_->m_loosePieces[Piece(0, 0)] = {at.x, at.y, 4};
    game_->m_heldPiece = Piece(0, 0);
    game_->DropPiece();
    TLocationState state;
    EXPECT_TRUE(game_->StoreState(&state)) << "the window keeps only a text given with true";
    ASSERT_NE(state.stateText4.find("<mode>0</mode>"), std::string::npos) << state.stateText4;
    EXPECT_EQ(state.stateText1, state.stateText4);

    Start();
    EXPECT_TRUE(game_->Deserialize(state.stateText4));
    EXPECT_EQ(game_->m_placedPieces.size(), 1u) << "the same mode: the piece is placed again";
    EXPECT_EQ(game_->m_loosePieces.size(), 3u);

    TPairStrExVec foreign;
    ASSERT_TRUE(ReadSaveRecord(state.stateText4, &foreign));
    // The picture is 40 pixels wide and high, so no piece can have this offset.
    foreign.vector.push_back({999, 999});
    Start();
    EXPECT_TRUE(game_->Deserialize(WriteSaveRecord(foreign))) << "a piece the picture does not have is left out";
    EXPECT_EQ(game_->m_placedPieces.size(), 1u) << "the picture's own piece is placed again";
    EXPECT_EQ(game_->m_loosePieces.size(), 3u);

    // The mode is changed before Start, so this game is cut with the other mask while the saved
    // text still says mode 0.
    Player().settings.puzzleSetting = 1;
    Start();
    ASSERT_EQ(game_->m_pieces.size(), 2u) << "mode 1 cuts with its own mask";
    // Refused as a whole: although a piece was saved as placed, both pieces of the new cut stay
    // loose.
    EXPECT_FALSE(game_->Deserialize(state.stateText4));
    EXPECT_TRUE(game_->m_placedPieces.empty());
    EXPECT_EQ(game_->m_loosePieces.size(), 2u);
    EXPECT_EQ(game_->m_builtMode, 1);
}

TEST_F(ClassicPuzzleTest, ANewModeDealsAfreshAndTheSameKeepsThePuzzle) {
    Start();
    const hgeVector at = Place(0, 0);
    game_->m_loosePieces[Piece(0, 0)] = {at.x, at.y, 4};
    game_->m_heldPiece = Piece(0, 0);
    game_->DropPiece();
    // The setting is still 0 here, so the placed piece has to survive the call.
    game_->ReloadIfModeChanged();
    EXPECT_EQ(game_->m_placedPieces.size(), 1u);
    Player().settings.puzzleSetting = 1;
    game_->ReloadIfModeChanged();
    EXPECT_TRUE(game_->m_placedPieces.empty());
    EXPECT_EQ(game_->m_loosePieces.size(), 2u);
}

TEST_F(ClassicPuzzleTest, APieceIsPickedByItsTurnedPixels) {
    Start();
    hgeSprite* piece = Piece(0, 0);
    // The other pieces were scattered by the deal; without them only this one can be hit.
    game_->m_loosePieces.clear();
    game_->m_loosePieces[piece] = {500.0f, 500.0f, 4};
    EXPECT_EQ(game_->PieceAt({500, 500}), piece);
    // The position is the centre, so one full width to the right is half a width past the piece's
    // edge.
    EXPECT_EQ(game_->PieceAt({500 + piece->GetWidth(), 500}), nullptr);
    game_->m_loosePieces[piece].orientation = 1;
    EXPECT_EQ(game_->PieceAt({500, 500}), piece) << "the centre stays under the pointer when turned";
}
