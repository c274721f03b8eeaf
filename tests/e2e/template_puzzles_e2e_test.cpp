// The real program played headless through the boathouse's small template puzzles, games 70
// to 81, in one run: each opened from its opener in the lowest row and solved by the
// pointer, its window closing before the next one opens. Every place clicked is read from
// the sample's own files. The flower (game 81) is only opened and left: its petals are
// painted with a brush of the palette, which the sample's player never holds.
#include <cmath>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

#include "boathouse_run.h"

namespace {

constexpr int kPressHeld = 5;
constexpr int kBoardLowered = 40;

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

std::string Press(int after) {
    return "+" + std::to_string(after) + " down LBUTTON\n";
}

std::string Release(int after) {
    return "+" + std::to_string(after) + " up LBUTTON\n";
}

class TemplatePuzzlesE2eTest : public BoathouseRunTest {
protected:
    // The game's window opened from its opener; the game is expected to open.
    void Open(const std::string& opener, int game, int wait) {
        script_ += Move(wait, Opener(opener)) + Click(10, Opener(opener));
        lines_.push_back("Sub-game window: game " + std::to_string(game) + " opens over game 2");
    }
    void Finished(int game) { lines_.push_back("Sub-game window: game " + std::to_string(game) + " is finished"); }
    // A press at from, the pointer carried to to in one move, and let go there.
    void Drag(int after, Point from, Point to) {
        script_ += Move(after, from) + Press(2) + Move(kPressHeld, to) + Move(kPressHeld, Offset(to, 1, 0)) +
                   Move(1, to) + Release(kPressHeld);
    }
    // The screen places of the "points" list of a description (its field added).
    [[nodiscard]] std::vector<Point> Points(const std::string& description) const {
        const std::string text = Read(description);
        const Point field = ReadPoint(Between(text, "<field_data>", "</field_data>"));
        const std::string list = Between(text, "<points>", "</points>");
        std::vector<Point> places;
        for (size_t at = list.find("<hge_vector>"); at != std::string::npos; at = list.find("<hge_vector>", at + 1)) {
            const Point p = ReadPoint(Between(list, "<hge_vector>", "</hge_vector>", at));
            places.push_back({field.x + p.x, field.y + p.y});
        }
        return places;
    }

    std::string script_;
    std::vector<std::string> lines_;
};

TEST_F(TemplatePuzzlesE2eTest, EachSmallPuzzleOpensFromItsOpenerAndIsSolvedByThePointer) {
    script_ = ToScene();
    // The relief: the left tile turned twice, the right one once.
    const std::string relief = "Subs/sub70/relief.xml";
    Open("opener_relief", 70, 20);
    script_ += Click(kWindowFade, Cell(relief, 0, {0, 0})) + Click(kBetweenClicks, Cell(relief, 0, {0, 0})) +
               Click(kBetweenClicks, Cell(relief, 1, {0, 0}));
    Finished(70);
    // The clock: the hour hand taken at 12 and dragged to 3, the minute hand from 6 to 9.
    const Point centre = Cell("Subs/sub71/clock.xml", 0, {0, 0});
    Open("opener_clock", 71, kFinishedWindowCloses);
    Drag(kWindowFade, Offset(centre, 0, -60), Offset(centre, 90, 0));
    Drag(kBetweenClicks, Offset(centre, 0, 90), Offset(centre, -100, 0));
    Finished(71);
    // The dial: taken at its right end and carried clockwise round its middle in steps of
    // 1.8°, one a frame, 52 frames: 52 turns of 0.03 radians, 89°.
    const Point dial = Cell("Subs/sub72/dials.xml", 0, {0, 0});
    Open("opener_dials", 72, kFinishedWindowCloses);
    script_ += Move(kWindowFade, Offset(dial, 50, 0)) + Press(2);
    for (int step = 1; step <= 52; ++step) {
        const double angle = step * 1.8 * std::numbers::pi / 180.0;
        script_ += Move(1, Offset(dial, static_cast<int>(std::lround(100 * std::cos(angle))),
                                  static_cast<int>(std::lround(100 * std::sin(angle)))));
    }
    script_ += Release(2);
    Finished(72);
    // The gate lock and the sphere: one click on each of their two pieces.
    for (const auto& [opener, game, file] : {std::tuple{"opener_gate_discs", 73, "Subs/sub73/discs.xml"},
                                             std::tuple{"opener_sphere", 74, "Subs/sub74/sphere.xml"}}) {
        Open(opener, game, kFinishedWindowCloses);
        script_ += Click(kWindowFade, Cell(file, 0, {0, 0})) + Click(kBetweenClicks, Cell(file, 1, {0, 0}));
        Finished(game);
    }
    // The garden: the second red flower dropped on the blue end of the board.
    const std::string garden = "Subs/sub75/garden.xml";
    const Point board = ReadPoint(Between(Read(garden), "<field_data>", "</field_data>"));
    Open("opener_garden", 75, kFinishedWindowCloses);
    Drag(kWindowFade, Cell(garden, 2, {0, 0}), Offset(board, 350, 120));
    Finished(75);
    // The gears: the free gear dropped on the third peg.
    const std::string gears = "Subs/sub76/gears.xml";
    Open("opener_gears", 76, kFinishedWindowCloses);
    Drag(kWindowFade, Cell(gears, 5, {0, 0}), Cell(gears, 2, {0, 0}));
    Finished(76);
    // The table: the block (its corner is its place) steered right, 20 pixels a frame.
    const Point block = Cell("Subs/sub77/table.xml", 1, {0, 0});
    Open("opener_table", 77, kFinishedWindowCloses);
    script_ += Move(kWindowFade, Offset(block, 5, 5)) + Press(2);
    for (int step = 0; step < 12; ++step) {
        script_ += Move(1, Offset(block, 20 * step + 40, 5));
    }
    script_ += Release(2);
    Finished(77);
    // The barn gate: the first three boards lowered one after another.
    const std::string barn = "Subs/sub78/barn.xml";
    Open("opener_barn", 78, kFinishedWindowCloses);
    script_ += Click(kWindowFade, Cell(barn, 0, {20, 20}));
    for (int board = 1; board < 3; ++board) {
        script_ += Click(kBoardLowered, Cell(barn, board, {20, 20}));
    }
    Finished(78);
    // The keys: 3, 1, 4.
    const std::string keys = "Subs/sub79/keys.xml";
    Open("opener_keys", 79, kFinishedWindowCloses);
    script_ += Move(kWindowFade, kOutside);
    for (int key : {3, 1, 4}) {
        script_ += Click(kBetweenClicks, Cell(keys, key - 1, {24, 24}));
    }
    Finished(79);
    // The locker: the eight switches of its pattern off.
    const std::vector<Point> switches = Points("Subs/sub80/locker.xml");
    Open("opener_locker", 80, kFinishedWindowCloses);
    script_ += Move(kWindowFade, kOutside);
    for (int off : {3, 5, 6, 8, 13, 14, 21, 22}) {
        script_ += Click(kBetweenClicks, switches[static_cast<size_t>(off)]);
    }
    Finished(80);
    // The flower: a petal clicked without the palette, the window left.
    Open("opener_flower", 81, kFinishedWindowCloses);
    script_ += Click(kWindowFade, Cell("Subs/sub81/flower.xml", 0, {32, 32})) + Move(20, kOutside) +
               Click(10, kOutside);

    const RunResult run = Run(LastFrame(script_) + kFinishLogged, {}, script_);
    ExpectExit(run, lines_);
}

}  // namespace
