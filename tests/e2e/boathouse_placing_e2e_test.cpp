// The real program played headless through three of the boathouse's placing games in one
// run, each solved by the pointer: the squares (game 66: three pieces dragged onto the grid,
// one of them refused once), the colour balls (67: the red ball rolled to its corner, then the
// gold one out) and the balance scale (68: the big weight on the right pan, the two small
// ones on the left). Every place is read from the sample's own files.
#include <string>

#include "boathouse_run.h"

namespace {

const std::string kSquares = "Subs/sub66/squares.xml";
const std::string kBalls = "Subs/sub67/balls.xml";
const std::string kScales = "Subs/sub68/scales.xml";
constexpr int kHold = 6;
// A ball rolls about 350 pixels a second; the beam settles within two seconds.
constexpr int kRoll = 90;
constexpr int kSettle = 150;

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

class BoathousePlacingE2eTest : public BoathouseRunTest {
protected:
    // The first vector named `name` of the description's list after its cells.
    [[nodiscard]] Point DescriptionVector(const std::string& description, const std::string& name) const {
        const std::string text = Read(description);
        const size_t list = text.find("</Sprites_Desc_States>");
        return ReadPoint(Between(text, "<" + name + ">", "</" + name + ">", list));
    }
    [[nodiscard]] int DescriptionNumber(const std::string& description, const std::string& name) const {
        return std::stoi(Between(Read(description), "<" + name + ">", "</" + name + ">"));
    }
    // The nth "vec_value" (from 0) of a cell's own list.
    [[nodiscard]] Point CellVector(const std::string& description, int cell, int nth) const {
        const std::string text = Read(description);
        size_t at = text.find("<Sprites_Desc_States>");
        for (int i = 0; i <= cell; ++i) {
            at = text.find("<Sprite>", at + 1);
        }
        for (int i = 0; i < nth; ++i) {
            at = text.find("</vec_value>", at) + 1;
        }
        return ReadPoint(Between(text, "<vec_value>", "</vec_value>", at));
    }
    static std::string Drag(Point from, Point to) {
        return Move(kBetweenClicks, from) + "+" + std::to_string(kHold) + " down LBUTTON\n" + Move(kHold, to) + "+" +
               std::to_string(kHold) + " up LBUTTON\n";
    }
    static std::string Open(Point opener, int after) { return Move(after, opener) + Click(10, opener); }

    // Pieces have their corners at their places; a piece taken 28 pixels into its picture
    // lands on a spot's corner when let go 28 pixels into the spot.
    [[nodiscard]] std::string SolveSquares() const {
        const Point origin = Field(kSquares) + DescriptionVector(kSquares, "vec_value");
        const int step = DescriptionNumber(kSquares, "width_segment");
        const Point grab{28, 28};
        const auto spot = [&](int column, int row) { return origin + Point{column * step, row * step} + grab; };
        std::string script = Drag(Cell(kSquares, 0, grab), spot(0, 0));
        script += Drag(Cell(kSquares, 1, grab), spot(1, 0));
        // The orange piece shares the red one's kind: refused in the top row, it flies back.
        script += Drag(Cell(kSquares, 2, grab), spot(2, 0));
        return script + Drag(Cell(kSquares, 2, grab), spot(1, 1));
    }
    // The red ball is clicked on its board place (the board's corner, its picture 40 pixels
    // square) and rolled right, to the board's last column.
    [[nodiscard]] std::string RollRedHome() const {
        return Click(kBetweenClicks, RedBall(0)) + Click(kBetweenClicks, Cell(kBalls, 5, {20, 20}));
    }
    // The middle of the red ball on the nth column of the top row.
    [[nodiscard]] Point RedBall(int column) const {
        const Point corner = Field(kBalls) + DescriptionVector(kBalls, "vec_value");
        return corner + Point{column * DescriptionNumber(kBalls, "width_segment") + 20, 20};
    }
    // The gold one is chosen by its selector and rolled out. A selector is a ring of 32
    // pixels, hollow in its middle: it is clicked on its top edge.
    [[nodiscard]] std::string RollGoldOut() const {
        return Click(kRoll, Cell(kBalls, 8, {16, 3})) + Click(kBetweenClicks, Cell(kBalls, 5, {20, 20})) +
               Move(kRoll, kOutside);
    }
    // The weights' places are their middles; the second spot of each is on the right pan.
    [[nodiscard]] std::string SolveScales() const {
        const Point field = Field(kScales);
        std::string script = Drag(Cell(kScales, 4, {0, 0}), field + CellVector(kScales, 4, 1));
        script += Drag(Cell(kScales, 5, {0, 0}), field + CellVector(kScales, 5, 0));
        script += Drag(Cell(kScales, 6, {0, 0}), field + CellVector(kScales, 6, 0));
        return script + Move(kSettle, kOutside);
    }
};

TEST_F(BoathousePlacingE2eTest, TheSquaresTheColourBallsAndTheScaleAreSolved) {
    std::string script = ToScene();
    script += Open(Opener("opener_squares"), 20) + Move(kWindowFade, kOutside) + SolveSquares();
    script += Open(Opener("opener_balls"), kFinishedWindowCloses) + Move(kWindowFade, kOutside) + RollRedHome();
    // The red ball has arrived at its corner, right of the middle of the screen.
    const int redHome = LastFrame(script) + kRoll - 1;
    script += RollGoldOut();
    script += Open(Opener("opener_scales"), kFinishedWindowCloses) + Move(kWindowFade, kOutside) + SolveScales();

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {redHome}, script);
    ExpectExit(run, {"Sub-game window: game 66 opens over game 2", "Sub-game window: game 66 is finished",
                     "Sub-game window: game 67 opens over game 2", "Sub-game window: game 67 is finished",
                     "Sub-game window: game 68 opens over game 2", "Sub-game window: game 68 is finished"});
    // The window's picture covers the whole screen, so a ball past its middle is drawn.
    const Snapshot rolled(SnapshotPath(redHome));
    ASSERT_TRUE(rolled.Loaded());
    const Point red = RedBall(3);
    EXPECT_TRUE(rolled.Near(red.x, red.y, 0xE04040)) << std::hex << rolled.Rgb(red.x, red.y);
}

}  // namespace
