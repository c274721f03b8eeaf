/*
 * Plays a drag puzzle and two of its variants frame by frame under scripted mouse input, then
 * checks where the pieces end up, what the hint points at and what a save brings back. A script
 * names absolute frames and screen points, while a test advances by Play counts, so the running
 * sum of those counts must pass a scripted click before its result is checked; moving one means
 * recounting the other. Piece positions are relative to the field at (100, 100), so a mouse at
 * (108, 108) grips a piece at (0, 0) by its point (8, 8). The save tests load further games from
 * the same description and feed them text, either written by Serialize or put together by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "data/records/minigame_save.h"
#include "drag_game_fixture.h"
#include "minigames/drag_games/strange_puzzle_variants.h"
#include "minigames/save/mini_game_serialize.h"

namespace {

// One right click turns a carried piece by this much; it is kept as a float because current_angle
// is compared with EXPECT_FLOAT_EQ.
constexpr float kQuarter = std::numbers::pi_v<float> / 2.0f;

// The opening click is held over the first piece; then the piece is carried off its target
// and back, carried onto it, and clicked once more; last, a click on the fixed cell.
std::string CarryScript() {
    // With the grip (8, 8), mouse x 150 puts the piece at 150 - 100 - 8 = 42, clear of its target
    // at 100, and mouse x 208 puts it exactly on 100. The last two clicks try the snapped piece
    // and then the fixed cell at (0, 200).
    return MoveTo(1, 108, 108) + "1 down LBUTTON\n2 up LBUTTON\n" + ClickAt(5, 108, 108) + MoveTo(8, 150, 108) +
           ClickAt(10, 150, 108) + ClickAt(13, 108, 108) + MoveTo(15, 208, 108) + ClickAt(17, 208, 108) +
           ClickAt(20, 208, 108) + ClickAt(23, 108, 308);
}

// Two pieces on one place, need (100, 0); the second is carried off and kept, then the first
// is kept further on and comes to the front; the second is carried near its target.
std::string KeepScript() {
    // The third pick, at mouse x 150, is field x 50: 8 pixels into the piece kept at 42 and left
    // of the one kept at 60, so only the former can be meant. Carried to (205, 110) with the grip
    // (8, 8) it lies at (97, 2), 3 pixels left of and 2 below its target (100, 0).
    return ClickAt(3, 108, 108) + MoveTo(5, 150, 108) + ClickAt(7, 150, 108) + ClickAt(10, 108, 108) +
           MoveTo(12, 168, 108) + ClickAt(14, 168, 108) + ClickAt(17, 150, 108) + MoveTo(19, 205, 110) +
           ClickAt(21, 205, 110);
}

// The first piece (home (0, 100)) dropped onto a grid slot taken by the second, then carried
// again, turned four times, laid on the slot; the second carried off the grid.
std::string GridScript() {
    // The grip is again (8, 8), so mouse (142, 110) lays the piece at (34, 2), two pixels off the
    // slot at (32, 0). Landing exactly on (32, 0) later therefore shows that the grid pulled it
    // there.
    std::string script = ClickAt(3, 108, 208) + MoveTo(5, 142, 110) + ClickAt(7, 142, 110) + ClickAt(10, 108, 208);
    // The turns come three frames apart, which leaves room for the test to stop at frame 13, after
    // the first turn and before the second.
    for (int frame : {12, 15, 18, 21}) {
        script += std::to_string(frame) + " key RBUTTON\n";
    }
    // The right click at frame 29 comes after the drop at 26, when nothing is carried. The second
    // piece, gripped at its home (0, 150), is then taken to field x 400, while the grid ends at 3
    // x 32 = 96.
    return script + MoveTo(24, 142, 110) + ClickAt(26, 142, 110) + "29 key RBUTTON\n" + ClickAt(32, 108, 258) +
           MoveTo(34, 508, 258) + ClickAt(36, 508, 258);
}

class CarryTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return CarryScript(); }
};

class KeepTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return KeepScript(); }
};

// The first piece, gripped 8 pixels into its picture, is carried to the screen's left edge and
// let go there.
class EdgeTest : public DragGameTest {
protected:
    // Mouse x 0 less the field's 100 and the grip's 8 leaves the piece at field x -108, which is 8
    // pixels left of the screen.
    [[nodiscard]] std::string InputScript() const override {
        return ClickAt(3, 108, 108) + MoveTo(5, 0, 108) + ClickAt(7, 0, 108);
    }
};

class GridTest : public DragGameTest {
protected:
    [[nodiscard]] std::string InputScript() const override { return GridScript(); }
};

TEST_F(CarryTest, APieceSnapsOntoItsTargetGoesBackOtherwiseAndStaysOnceSnapped) {
    // The pieces at index 0 and 2 share the place (0, 0), so the first pick has to choose between
    // them. The one at index 1 is the fixed cell and already lies on its own target, so it never
    // holds up the solution until the test moves that target.
    const std::string pieces = PieceXml("cell", 0, 0, 100, 0, 1) + PieceXml("cell", 0, 200, 0, 200, 0, "", "<mutex>666</mutex>") +
                               PieceXml("cell_over", 0, 0, 300, 300, 1);
    // The opening click is down when the game starts.
    Frames(1, [](float) {});
    // One frame has already run, so script frame 2, the release of the opening click, is the first
    // frame this game plays. The totals below therefore start from 1: after Play(3) the script
    // stands at frame 4.
    Start(std::make_unique<CStrangePuzzleGame>(), DragDescription(pieces));
    Play(3);
    EXPECT_EQ(game_->m_carrying, 0) << "the click that opened the game picks nothing";
    Play(2);
    ASSERT_EQ(game_->CarriedPiece(), &Piece(0)) << "the first of two pieces under the mouse";
    Play(3);
    EXPECT_EQ(Piece(0).position, hgeVector(42, 0)) << "the piece follows the mouse with its grip";
    Play(2);
    EXPECT_EQ(game_->m_carrying, 0);
    EXPECT_EQ(Piece(0).position, hgeVector(0, 0)) << "no overlap with the target: back to its place";
    // These seven frames, 12 to 18, hold a whole carry: the pick at 13, the move at 15 and the
    // drop at 17.
    Play(7);
    EXPECT_EQ(Piece(0).position, hgeVector(100, 0)) << "snapped";
    EXPECT_EQ(game_->m_carrying, 0);
    Play(4);
    EXPECT_EQ(game_->m_carrying, 0) << "a snapped piece is never picked again";
    Play(4);
    EXPECT_EQ(game_->m_carrying, 0) << "a fixed cell is never picked";
    // No scripted input is left by now, so these frames only give the placed piece time to reach
    // its locked look.
    Play(30);
    EXPECT_EQ(Piece(0).display_mode, 3) << "a placed piece locks";
    EXPECT_FALSE(game_->m_fieldSolved);
    // The last open piece is put on its target by hand; m_fieldSolved is expected to follow only
    // once a frame has been played.
    Piece(2).position = Piece(2).need_position;
    Play(1);
    EXPECT_TRUE(game_->m_fieldSolved);
    // No frame runs between this change and the check, so IsSolved has to look at the pieces
    // themselves: m_fieldSolved was true a moment ago and nothing has updated it.
    Piece(1).need_position = hgeVector(50, 200);
    EXPECT_FALSE(game_->IsSolved()) << "the fixed cell counts as well";
}

// Dropping a piece off its target reorders the cells: it moves to the last index, which is the
// front. An index therefore does not stay with one piece in this test.
TEST_F(KeepTest, TheEditVariantTakesTheTopmostPieceAndKeepsItWhereDroppedInFront) {
    const std::string pieces = PieceXml("cell", 0, 0, 100, 0, 5) + PieceXml("cell_over", 0, 0, 100, 0, 5);
    Start(std::make_unique<CStrangePuzzleGameTryEdit>(), DragDescription(pieces));
    // Looks a piece up by its picture's name, since the index changes with each reordering; the
    // two pieces have different names for this reason.
    const auto name = [this](int index) { return Piece(index).States.front(); };
    Play(4);
    ASSERT_EQ(game_->CarriedPiece(), &Piece(1)) << "the topmost first";
    Play(4);
    EXPECT_EQ(game_->m_carrying, 0);
    EXPECT_EQ(Piece(1).position, hgeVector(42, 0)) << "kept where let go";
    Play(7);
    EXPECT_EQ(name(1), "cell") << "the piece dropped last comes to the front";
    EXPECT_EQ(Piece(1).position, hgeVector(60, 0));
    // The snapped piece is still found at index 0, so snapping, unlike keeping a piece where it
    // was dropped, does not bring it to the front.
    Play(8);
    EXPECT_EQ(name(0), "cell_over");
    EXPECT_EQ(Piece(0).position, hgeVector(100, 0)) << "within its tolerance it snaps";
}

// The frames add up to 8, 13, 22, 27, 31 and 39, each sum just past the scripted step that is
// checked next.
TEST_F(GridTest, TheGridVariantLaysPiecesOnSlotsTurnsThemAndRefusesCollisions) {
    const std::string pieces = PieceXml("cell", 0, 100, 32, 0, 1) + PieceXml("cell_over", 0, 150, 64, 0, 1);
    const std::string grid = "<width>3</width><height>1</height><width_segment>32</width_segment>"
                             "<height_segment>32</height_segment>";
    record_.uni_struct.resize(1);
    Start(std::make_unique<CStrangePuzzleStaticPosGame>(), DragDescription(pieces, grid));
    // The second piece is laid on the slot by hand. Its own target is (64, 0), so a slot counts as
    // taken even by a piece that does not belong there.
    Piece(1).position = hgeVector(32, 0);
    Play(8);
    EXPECT_EQ(game_->m_carrying, 0);
    EXPECT_EQ(Piece(0).position, hgeVector(0, 100)) << "a slot covered by a laid piece sends it home";
    // Sending the second piece home frees the slot, so the same drop can succeed the next time.
    Piece(1).position = Piece(1).home_position;
    Play(5);
    ASSERT_EQ(game_->CarriedPiece(), &Piece(0));
    EXPECT_FLOAT_EQ(Piece(0).current_angle, kQuarter);
    Play(9);
    // The angle comes back to 0 and does not grow to a full turn of two pi.
    EXPECT_FLOAT_EQ(Piece(0).current_angle, 0.0f) << "four quarter turns";
    Play(5);
    EXPECT_EQ(game_->m_carrying, 0);
    EXPECT_EQ(Piece(0).position, hgeVector(32, 0)) << "laid on its slot";
    Play(4);
    EXPECT_FLOAT_EQ(Piece(0).current_angle, 0.0f) << "a right click without a piece turns nothing";
    Play(8);
    EXPECT_EQ(Piece(1).position, hgeVector(0, 150)) << "off the grid: home";
}

TEST_F(DragGameTest, TheHintPointsFromAnOpenPieceToItsTargetAndIsRefusedWhenAllArePlaced) {
    // The first piece already lies on its target (0, 0), so the hint has to pass over it and
    // choose the second.
    Start(std::make_unique<CStrangePuzzleGame>(),
          DragDescription(PieceXml("cell", 0, 0, 0, 0, 1) + PieceXml("cell", 40, 10, 200, 50, 1)));
    ASSERT_TRUE(game_->ShowHint());
    // The start is the middle of the piece: field 100, position 40 and half a picture, 16, give
    // 156, and likewise 126 downwards. The end has no such half added: 100 + 200 and 100 + 50.
    EXPECT_EQ(game_->m_hintStart, hgeVector(100 + 40 + 16, 100 + 10 + 16));
    EXPECT_EQ(game_->m_hintEnd, hgeVector(300, 150));
    EXPECT_FLOAT_EQ(game_->m_hintTimer, 3.0f);
    Piece(1).position = Piece(1).need_position;
    EXPECT_FALSE(game_->ShowHint());
}

TEST_F(DragGameTest, PiecesComeBackByNameWithTheirAnglesAndAnEntryOutOfReachIsLeftOut) {
    const std::string pieces = PieceXml("cell", 0, 0, 100, 0, 1) + PieceXml("cell", 0, 40, 100, 0, 1) +
                               PieceXml("cell_over", 0, 80, 100, 0, 1);
    // Two pieces share the picture "cell", so a name alone does not tell them apart. The distinct
    // places given below would show if both were restored onto one piece.
    Start(std::make_unique<CStrangePuzzleGame>(), DragDescription(pieces));
    Piece(0).position = hgeVector(10, 11);
    Piece(1).position = hgeVector(20, 21);
    Piece(2).position = hgeVector(30, 31);
    Piece(2).current_angle = 1.5f;
    const std::string text = game_->Serialize();
    ASSERT_NE(text.find("<Serialize>"), std::string::npos) << text;

    // The copy is only loaded, never started, so Deserialize must work on a game that has its
    // pieces but has not played a frame.
    CStrangePuzzleGame copy;
    Own(copy, {});
    ASSERT_TRUE(copy.LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(copy.Deserialize(text));
    EXPECT_EQ(copy.Cells()[0].position, hgeVector(10, 11));
    EXPECT_EQ(copy.Cells()[1].position, hgeVector(20, 21)) << "pieces of one picture are not stacked";
    EXPECT_EQ(copy.Cells()[2].position, hgeVector(30, 31));
    EXPECT_EQ(copy.Cells()[2].work_position, hgeVector(30, 31));
    EXPECT_FLOAT_EQ(copy.Cells()[2].current_angle, 1.5f);

    // A save is three parallel lists, of places, angles and names, where entry i of each belongs
    // to one piece. Here the first entry has an unknown name, the second a place far off the
    // screen, and only the third can be used.
    const std::string entries = "<hge_vec_array><hge_vector><x>5</x><y>5</y></hge_vector>"
                                "<hge_vector><x>5000</x><y>5</y></hge_vector><hge_vector><x>7</x><y>7</y></hge_vector>"
                                "</hge_vec_array><float_val><param>0</param><param>0</param><param>0</param></float_val>"
                                "<string_array><action>nobody</action><action>cell_over</action><action>cell</action>"
                                "</string_array>";
    std::vector<std::string> log;
    CStrangePuzzleGame hostile;
    Own(hostile, {});
    ASSERT_TRUE(hostile.LoadDescription(record_.path.c_str()));
    log = LogOf([&] { EXPECT_TRUE(hostile.Deserialize("<Serialize>" + entries + "</Serialize>")); });
    EXPECT_EQ(log.size(), 2u) << "the name of no piece and the piece far off the screen";
    EXPECT_EQ(hostile.Cells()[0].position, hgeVector(7, 7)) << "the entry in reach is taken";
    EXPECT_EQ(hostile.Cells()[2].position, hgeVector(0, 80)) << "the piece far off the screen keeps its place";
    const std::string place = "<hge_vector><x>5</x><y>5</y></hge_vector>";
    // Builds a save with a single entry, so each case below differs from a usable one in a single
    // value.
    const auto one = [](const std::string& x, const std::string& angle, const std::string& name) {
        return "<Serialize><hge_vec_array><hge_vector><x>" + x + "</x><y>5</y></hge_vector></hge_vec_array><float_val><param>" +
               angle + "</param></float_val><string_array><action>" + name + "</action></string_array></Serialize>";
    };
    // These saves are refused as a whole, with false: for example a root left open, a root tag in
    // lower case, or an angle that is not a number. The places set before must survive, as the
    // next loop checks.
    for (const std::string& refused :
         {std::string(), std::string("<Serialize>"), "<serialize>" + entries + "</serialize>",
          std::string("<Serialize><hge_vec_array/></Serialize>"), one("5", "nan", "cell")}) {
        SCOPED_TRACE(refused);
        EXPECT_FALSE(hostile.Deserialize(refused));
    }
    // These are well formed but hold nothing usable. Deserialize still returns true, so its result
    // does not tell whether a piece has moved.
    for (const std::string& leftOut : {one("5000", "0", "cell"), one("-5000", "0", "cell"), one("5", "0", "nobody")}) {
        SCOPED_TRACE(leftOut);
        EXPECT_TRUE(hostile.Deserialize(leftOut));
        EXPECT_EQ(hostile.Cells()[0].position, hgeVector(7, 7)) << "no piece moves";
    }
    // An entry without its angle is incomplete and ignored; the complete ones are restored.
    EXPECT_TRUE(hostile.Deserialize("<Serialize><hge_vec_array>" + place +
                                    "<hge_vector><x>9</x><y>9</y></hge_vector></hge_vec_array><float_val><param>0"
                                    "</param></float_val><string_array><action>cell_over</action><action>cell"
                                    "</action></string_array></Serialize>"));
    EXPECT_EQ(hostile.Cells()[2].position, hgeVector(5, 5));
    EXPECT_EQ(hostile.Cells()[0].position, hgeVector(7, 7)) << "the entry without an angle moves nothing";
}

// The edit variant keeps a piece where it is let go, so one let go at the screen's edge sticks
// out of it; its save is restored with the other pieces' places.
TEST_F(EdgeTest, APieceLetGoAtTheScreensEdgeIsRestoredWithTheOthers) {
    const std::string pieces = PieceXml("cell", 0, 0, 300, 0, 1) + PieceXml("cell_over", 0, 80, 300, 80, 1);
    Start(std::make_unique<CStrangePuzzleGameTryEdit>(), DragDescription(pieces));
    Play(8);
    ASSERT_EQ(game_->m_carrying, 0);
    // The drop has moved "cell" from index 0 to 1, so Piece(0) below is "cell_over". Nothing
    // reorders the cells after this, so the pointer keeps to the same piece.
    const TSpriteStates* edge = &Piece(1);
    ASSERT_EQ(edge->States.front(), "cell") << "the dropped piece comes to the front";
    ASSERT_LT(game_->m_puzzleDesc.field_data.position.x + edge->position.x, 0.0f) << "it sticks out of the screen";
    Piece(0).position = Piece(0).need_position;
    const std::string text = game_->Serialize();

    CStrangePuzzleGameTryEdit restored;
    Own(restored, {});
    ASSERT_TRUE(restored.LoadDescription(record_.path.c_str()));
    ASSERT_TRUE(restored.Deserialize(text));
    // The restored game has its pieces in the order of the description, "cell" first, while the
    // saved one had them swapped. The places match because entries are assigned by name and not by
    // index.
    EXPECT_EQ(restored.Cells()[0].position, edge->position);
    EXPECT_EQ(restored.Cells()[1].position, hgeVector(300, 80)) << "the placed piece stays placed";
}

// The entries that name a piece are restored, each with its own place and angle: one naming
// none, and one more of a picture than there are pieces of it, are left out with a log line;
// a shorter list moves only its pieces.
TEST_F(DragGameTest, TheEntriesThatNameAPieceAreRestoredTheOthersLeftOut) {
    const std::string pieces = PieceXml("cell", 0, 0, 100, 0, 1) + PieceXml("cell", 0, 40, 100, 0, 1) +
                               PieceXml("cell_over", 0, 80, 100, 0, 1);
    Start(std::make_unique<CStrangePuzzleGame>(), DragDescription(pieces));
    // Writes a save through the game's own record type. An entry {"cell", 7} becomes the place (7,
    // 5) with the angle 0.7.
    const auto saved = [](const std::vector<std::pair<std::string, float>>& entries) {
        TSerializeHgeVectorArray record;
        for (const auto& [name, x] : entries) {
            record.hge_vec_array.emplace_back(x, 5.0f);
            record.float_val.push_back(x / 10.0f);  // each entry its own angle
            record.string_array.push_back(name);
        }
        return WriteSaveRecord(record);
    };
    // The places are listed in the order of the description. In the second case "cell" 1 and 2
    // take the two pieces of that picture, 3 finds none left, and the entry after it is still
    // restored.
    const struct {
        const char* what;
        std::string text;
        size_t leftOut;
        std::vector<hgeVector> places;
    } cases[] = {
        {"a name of no piece", saved({{"nobody", 1}, {"cell_over", 3}, {"cell", 7}}), 1,
         {{7, 5}, {0, 40}, {3, 5}}},
        {"one entry too many", saved({{"cell", 1}, {"cell", 2}, {"cell", 3}, {"cell_over", 4}}), 1,
         {{1, 5}, {2, 5}, {4, 5}}},
        {"a shorter list", saved({{"cell_over", 9}}), 0, {{0, 0}, {0, 40}, {9, 5}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh game for each case, so an untouched piece is still at its described place.
        CStrangePuzzleGame restored;
        Own(restored, {});
        ASSERT_TRUE(restored.LoadDescription(record_.path.c_str()));
        const std::vector<std::string> log = LogOf([&] { EXPECT_TRUE(restored.Deserialize(c.text)); });
        EXPECT_EQ(log.size(), c.leftOut);
        for (size_t j = 0; j < c.places.size(); ++j) {
            EXPECT_EQ(restored.Cells()[j].position, c.places[j]) << "piece " << j;
            // This holds for untouched pieces too: their x is 0 and so is their angle.
            EXPECT_FLOAT_EQ(restored.Cells()[j].current_angle, c.places[j].x / 10.0f) << "piece " << j << "'s angle";
        }
    }
}

TEST_F(DragGameTest, AGameWithoutPiecesIsNeverSolvedAndSaysSoOnce) {
    // Loading and playing both run inside the capture, so the message is counted wherever it is
    // written, and a repeat in a later frame would be seen.
    const std::vector<std::string> log = LogOf([&] {
        Start(std::make_unique<CStrangePuzzleGame>(), DragDescription(""));
        Play(3);
    });
    // With no pieces none is out of place, yet the field must not pass for solved.
    EXPECT_FALSE(game_->m_fieldSolved);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& line) { return line.find("has no pieces") != std::string::npos; }),
              1);
}

}  // namespace
