// The ring-rotation game on the "cell" picture of the word-game screen (32 pixels square,
// opaque on its left half, hot spot at its corner); the field at (100, 100). Frames are
// 1/16 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "minigames/press_games/triangles_game.h"
#include "scenes/location_state.h"
#include "template_cell_text.h"
#include "word_game_fixture.h"

namespace {

// Turns rings of pieces by their buttons and checks where the pieces stand, whether the field is
// solved and which indicators light up. The helpers write the board as description text, and Start
// activates a game on it, with a saved text if one is given, before Init and a first frame. Tests
// then press buttons by cell index and read back the x places of the first three pieces, which
// tell the whole arrangement as these pieces share one row.
std::string TrianglePoint(float x, float y) {
    return "<x>" + std::to_string(x) + "</x><y>" + std::to_string(y) + "</y>";
}

// The kind decides which pieces may stand in for one another, the group which indicator watches
// the piece; needX is its home.
std::string TrianglePiece(float x, int kind, float needX, int group = 5) {
    return CellText(x, 0.0f, Roles(kind, group), "<need_position>" + TrianglePoint(needX, 0.0f) + "</need_position>");
}

// The order of the ring is the order of travel: a piece on one place moves to the next in the
// list, and from the last to the first.
std::string Button(float x, const std::vector<float>& ring) {
    std::string places;
    for (const float at : ring) {
        places += "<hge_vector>" + TrianglePoint(at, 0.0f) + "</hge_vector>";
    }
    return CellText(x, 200.0f, Tag("mutex", CTrianglesGame::kRotationButton) + "<dep_positions>" + places +
                                   "</dep_positions>");
}

// Pieces 0 (kind 0), 1 and 2 (kind 1) at home on 0, 64 and 128; button 3 turns the ring
// 0, 64, 128 (and an empty place at 400); button 4 turns 64 and 128; indicator 5 shows
// group 5, indicator 6 group 9 (a piece of its own at 600, at home).
std::string TrianglesBoard(const std::string& scramble) {
    // The order here fixes the cell indices: pieces 0 to 2, buttons 3 and 4, indicators 5 and 6,
    // and the lone piece 7.
    const std::string cells = TrianglePiece(0, 0, 0) + TrianglePiece(64, 1, 64) + TrianglePiece(128, 1, 128) + Button(0, {0, 64, 400, 128}) +
                              Button(64, {64, 128}) + CellText(200, 100, Roles(CTrianglesGame::kIndicator, 5)) +
                              CellText(300, 100, Roles(CTrianglesGame::kIndicator, 9)) + TrianglePiece(600, 2, 600, 9);
    // The scramble is a list of button cells, pressed in that order before play.
    return FieldWith(cells, "<pre_press_array>" + scramble + "</pre_press_array>");
}

class TrianglesTest : public WordGameTest {
protected:
    void Start(const std::string& scramble, const std::string& saved = {}) {
        Describe("TWordsDesc", TrianglesBoard(scramble));
        record_.game_type = 49;
        game_ = std::make_unique<CTrianglesGame>();
        Own(*game_, {});
        TLocationState host;
        host.stateText4 = saved;
        static_cast<void>(game_->Activate(&host, false));
        // A failure here ends only Start, not the test that called it.
        ASSERT_TRUE(game_->Init());
        Play(*game_, 1);
    }
    void TearDown() override {
        game_.reset();
        WordGameTest::TearDown();
    }
    std::vector<float> Places() {
        std::vector<float> places;
        // Piece 7 is left out, as no ring holds its place.
        for (size_t j = 0; j < 3; ++j) {
            places.push_back(game_->Cells()[j].position.x);
        }
        return places;
    }
    // The press, then frames until the glide is over.
    void Turn(int button) {
        game_->OnCellAction(button);
        Play(*game_, 40);
    }

    std::unique_ptr<CTrianglesGame> game_;
};

TEST_F(TrianglesTest, TheScrambleTurnsAtOnceAndThreeTurnsBringTheRingHome) {
    Start("<param>3</param>");
    // Button 3 lists 0, 64, 400, 128. No piece stands on 400, so the piece on 64 goes straight to
    // 128, the one on 128 to 0 and the one on 0 to 64.
    EXPECT_EQ(Places(), (std::vector<float>{64, 128, 0})) << "each piece one place on; the empty place left out";
    EXPECT_FALSE(game_->m_fieldSolved);
    EXPECT_FALSE(game_->Cells()[5].highlight);
    EXPECT_TRUE(game_->Cells()[6].highlight) << "group 9 is in place";
    game_->OnCellAction(3);
    EXPECT_TRUE(game_->Cells()[0].moving) << "a player's turn glides";
    game_->OnCellAction(4);
    Play(*game_, 40);
    // Had button 4 counted too, 64 and 128 would have changed places and given 64, 0, 128.
    EXPECT_EQ(Places(), (std::vector<float>{128, 0, 64})) << "a press while gliding does nothing";
    Turn(3);
    EXPECT_EQ(Places(), (std::vector<float>{0, 64, 128}));
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_TRUE(game_->Cells()[5].highlight);
}

TEST_F(TrianglesTest, PiecesOfOneKindTakeEachOthersTargets) {
    Start("<param>4</param>");
    // Button 4 swaps pieces 1 and 2. Both are of kind 1, so each is at home on the other's target.
    EXPECT_EQ(Places(), (std::vector<float>{0, 128, 64}));
    EXPECT_TRUE(game_->m_fieldSolved);
    EXPECT_TRUE(game_->Cells()[5].highlight);
    // This takes piece 0, the only one of its kind, from 0 to 64.
    Turn(3);
    EXPECT_FALSE(game_->m_fieldSolved);
}

TEST_F(TrianglesTest, EveryResetGivesTheSameStartEvenDuringAGlide) {
    Start("<param>3</param><param>4</param>");
    const std::vector<float> start = Places();
    // Button 3 gives 64, 128, 0, then button 4 swaps 64 and 128.
    EXPECT_EQ(start, (std::vector<float>{128, 64, 0}));
    game_->OnCellAction(3);
    Play(*game_, 2);
    ASSERT_TRUE(game_->AnyCellMoving());
    game_->ResetToStart();
    // Long enough for a glide that survived the reset to carry the pieces away from the start.
    Play(*game_, 40);
    EXPECT_EQ(Places(), start);
    Turn(4);
    game_->ResetToStart();
    Play(*game_, 2);
    EXPECT_EQ(Places(), start);
}

TEST_F(TrianglesTest, PositionsAreSavedWithGlidesFinishedAndALoadDoesNotScrambleTwice) {
    Start("<param>3</param>");
    game_->OnCellAction(3);
    Play(*game_, 2);
    const std::string saved = game_->Serialize();
    EXPECT_EQ(Places(), (std::vector<float>{128, 0, 64})) << "the glide is finished for the text";
    TLocationState host;
    host.stateText4 = saved;
    EXPECT_TRUE(game_->Activate(&host, false));
    EXPECT_EQ(Places(), (std::vector<float>{128, 0, 64})) << "a second activation reads nothing and turns nothing";

    Start("<param>3</param>", saved);
    // A scramble on top of the saved places would have turned the ring home to 0, 64, 128.
    EXPECT_EQ(Places(), (std::vector<float>{128, 0, 64}));
    Start("<param>3</param>", "<Serialize><hge_vec_array><hge_vector>" + TrianglePoint(1e9f, 0) +
                              "</hge_vector></hge_vec_array><float_val/><string_array/></Serialize>");
    // With the text refused, the board starts from its ordinary scramble.
    EXPECT_EQ(Places(), (std::vector<float>{64, 128, 0})) << "a place off the field refuses the text";
}

// Button 3 (screen 100..116, 300..332) clicked at frame 4.
class TrianglesClickTest : public TrianglesTest {
protected:
    // The point lies 8 pixels inside the button's corner, on the opaque half of its picture.
    [[nodiscard]] std::string InputScript() const override { return "2 move 108 308\n" + ClickAt(4, 108, 308); }
};

TEST_F(TrianglesClickTest, AClickOnAButtonTurnsItsRing) {
    Start("<param>3</param>");
    Play(*game_, 40);
    // One turn from the scramble and one from the click.
    EXPECT_EQ(Places(), (std::vector<float>{128, 0, 64}));
    EXPECT_FALSE(game_->IsCellActive(&game_->Cells()[0])) << "pieces take no clicks";
}

}  // namespace
