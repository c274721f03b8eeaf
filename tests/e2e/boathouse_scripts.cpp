#include "boathouse_scripts.h"

#include <cmath>
#include <numbers>
#include <string>

namespace {

using Run = BoathouseRunTest;
using Solve = std::string (*)(const Run& run);

Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}

std::string Down(int after, const char* button = "LBUTTON") {
    return "+" + std::to_string(after) + " down " + button + "\n";
}

std::string Up(int after, const char* button = "LBUTTON") {
    return "+" + std::to_string(after) + " up " + button + "\n";
}

// The game's window opened from its opener in the boathouse.
std::string Open(const Run& run, const std::string& opener) {
    return run.Open(opener, kPointerArrives);
}

// Every "<tag>...</tag>" text of the text, in order.
std::vector<std::string> AllBetween(const std::string& text, const std::string& open, const std::string& close) {
    std::vector<std::string> found;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + open.size())) {
        const size_t end = text.find(close, at + open.size());
        if (end == std::string::npos) {
            break;
        }
        found.push_back(text.substr(at + open.size(), end - at - open.size()));
    }
    return found;
}

// The safe (game 40) and the circle puzzle (43) are each left half solved and finished after
// they are opened again: a game finishes only when the state it was left in came back.
namespace resumed {

// A click outside closes the window.
std::string LeaveAndReopen(const Run& run, int after, const std::string& opener) {
    return Run::Tap(after, kOutside) + run.Open(opener, kWindowFade);
}

// The left dial turned twice, the window left and opened again, the middle dial turned once
// and the right one three times. The dials are 64-pixel squares.
std::string Safe(const Run& run) {
    const std::string safe = "Subs/sub40/safe.xml";
    const auto dial = [&](int nth) { return run.Cell(safe, nth, {32, 32}); };
    std::string script = Open(run, "opener_safe");
    script += Run::Click(kWindowFade, dial(0)) + Run::Click(kBetweenClicks, dial(0));
    script += LeaveAndReopen(run, kBetweenClicks, "opener_safe");
    script += Run::Click(kWindowFade, dial(1));
    for (int i = 0; i < 3; ++i) {
        script += Run::Click(kBetweenClicks, dial(2));
    }
    return script;
}

// The pearl slid in, the window left and opened again, the wheel turned. The circle's
// pictures have their hot spots at their middles.
std::string Circle(const Run& run) {
    const std::string circle = "Subs/sub43/circle.xml";
    const Point turnRight = run.Cell(circle, 0, {0, 0});
    std::string script = Open(run, "opener_circle") + Run::Tap(kWindowFade, run.Cell(circle, 4, {0, 0}));
    script += LeaveAndReopen(run, 30, "opener_circle");
    return script + Run::Move(kWindowFade, turnRight) + Run::Click(30, turnRight) + Run::Move(10, kOutside);
}

}  // namespace resumed

// The door (41) and the energy chain (42), each solved by clicks on its tiles.
namespace tile_clicks {

// A selected pair glides into each other's places at 333 pixels a second.
constexpr int kExchanged = 60;

// The door's two tiles, 64-pixel squares, show each other's picture: one click on each
// exchanges them.
std::string Door(const Run& run) {
    const auto tile = [&](int nth) { return run.Cell("Subs/sub41/door.xml", nth, {32, 32}); };
    return Open(run, "opener_door") + Run::Tap(kWindowFade, tile(0)) + Run::Tap(kBetweenClicks, tile(1)) +
           Run::Move(kExchanged, kOutside);
}

// The tile between the source and the sink, turned down to a strip of 64 by 16, is turned up
// and carries the energy through.
std::string Chain(const Run& run) {
    return Open(run, "opener_chain") + Run::Tap(kWindowFade, run.Cell("Subs/sub42/chain.xml", 1, {32, 8})) +
           Run::Move(kBetweenClicks, kOutside);
}

}  // namespace tile_clicks

// The drag games on the boathouse's shelf (44 to 47): the planks carried onto their marks, the
// two linked floats set, the pins carried into the lock's slots, and the two tiles on each
// other's places swapped.
namespace shelf {

// A drag game as its description lays it out: the field's corner, and per piece its place,
// target and picture size; the slots of a lock.
struct Layout {
    Point field;
    std::vector<Point> places;
    std::vector<Point> targets;
    std::vector<Point> sizes;
    std::vector<Point> hotSpots;
    std::vector<Point> slots;
};

Layout Read(const Run& run, const std::string& file) {
    const std::string description = run.Read(file);
    const std::string sprites = run.Read("Objects.res");
    Layout layout;
    layout.field = ReadPoint(Between(Between(description, "<field_data>", "</field_data>"), "<position>", "</position>"));
    for (const std::string& piece : AllBetween(description, "<Sprite>", "</Sprite>")) {
        layout.places.push_back(ReadPoint(Between(piece, "<position>", "</position>")));
        layout.targets.push_back(ReadPoint(Between(piece, "<need_position>", "</need_position>")));
        const std::string sprite = Between(Between(piece, "<States>", "</States>"), "<action>", "</action>");
        const std::string declared = Between(sprites, "Sprite " + sprite + " {", "}");
        const std::vector<int> rect = Numbers(Between(declared, "rect = ", " "));
        layout.sizes.push_back(rect.size() == 4 ? Point{rect[2], rect[3]} : Point{});
        const std::vector<int> hot = Numbers(Between(declared, "hotspot = ", " "));
        layout.hotSpots.push_back(hot.size() == 2 ? Point{hot[0], hot[1]} : Point{});
    }
    const std::string slots = Between(description, "<final_cells>", "</final_cells>");
    for (const std::string& slot : AllBetween(slots, "<hge_vector>", "</hge_vector>")) {
        layout.slots.push_back(ReadPoint(slot));
    }
    return layout;
}

// The middle of piece i's picture on the screen, its hot spot at the field point `at`.
Point PictureMiddle(const Layout& layout, size_t i, Point at) {
    return layout.field + at + Point{layout.sizes[i].x / 2 - layout.hotSpots[i].x, layout.sizes[i].y / 2 - layout.hotSpots[i].y};
}

// The middle of piece i on the screen, at its place or at its target.
Point PieceMiddle(const Layout& layout, size_t i, bool atTarget) {
    return PictureMiddle(layout, i, atTarget ? layout.targets[i] : layout.places[i]);
}

// The shelf's openers have their hot spots at their middles, which are their places.
std::string Open(const Run& run, const std::string& opener) {
    const Point middle = ReadPoint(Between(run.Read("Subs/sub0/game2.xml"), "<name>" + opener + "</name>", "</position>"));
    return Run::Move(kPointerArrives, middle) + Run::Click(20, middle) + Run::Move(kWindowFade, kOutside);
}

// A piece picked by a click and put down by another.
std::string Carry(Point from, Point to) {
    return Run::Click(10, from) + Run::Move(10, to) + Run::Click(10, to) + Run::Move(10, kOutside);
}

// A press, the pointer carried by `by` and let go.
std::string Slide(Point from, Point by) {
    return Run::Move(10, from) + Down(5) + Run::Move(5, from + by) + Up(5);
}

std::string Planks(const Run& run) {
    const Layout planks = Read(run, "Subs/sub44/drag.xml");
    std::string script = Open(run, "driftwood");
    for (size_t i = 0; i < planks.places.size(); ++i) {
        script += Carry(PieceMiddle(planks, i, false), PieceMiddle(planks, i, true));
    }
    return script;
}

// The sample links the first float to the second the opposite way and the second to the
// first the same way: the first moves (d1 - d2) / 2, then the second (d1 + d2) / 2.
std::string Floats(const Run& run) {
    const Layout floats = Read(run, "Subs/sub45/sliders.xml");
    const int d1 = floats.targets[0].y - floats.places[0].y;
    const int d2 = floats.targets[1].y - floats.places[1].y;
    std::string script = Open(run, "tide_gauge");
    script += Slide(PieceMiddle(floats, 0, false), {0, (d1 - d2) / 2});
    script += Slide(PieceMiddle(floats, 1, false) + Point{0, -(d1 - d2) / 2}, {0, (d1 + d2) / 2});
    return script + Run::Move(60, kOutside);
}

// A pin snaps when the pointer is let go near a slot. Each pin is carried by its middle and
// let go over the middle of its frame, where a player drops it.
std::string Padlock(const Run& run) {
    const Layout lock = Read(run, "Subs/sub46/lock.xml");
    std::string script = Open(run, "padlock");
    for (size_t i = 0; i < lock.slots.size(); ++i) {
        script += Carry(PieceMiddle(lock, i, false), PictureMiddle(lock, i, lock.slots[i]));
    }
    return script;
}

// Each click waits for the tile's hover to fade in; the pair glides at "coeff_swap".
std::string Tiles(const Run& run) {
    const Layout tiles = Read(run, "Subs/sub47/tiles.xml");
    std::string script = Open(run, "tile_box");
    for (size_t i : {0U, 1U}) {
        const Point tile = PieceMiddle(tiles, i, false);
        script += Run::Move(10, tile) + Run::Click(20, tile) + Run::Move(40, kOutside);
    }
    return script;
}

}  // namespace shelf

// The press-sequence games: the signal lamps (60) watched and repeated phrase by phrase, the
// switchboard (61) wired and switched on, and the valves (62) turned right.
namespace presses {

// The lamps' demonstration of a phrase: the pause or the overlay's flash, then a press every
// half second; a press of the player is reported once the button is up and its look has
// faded. Each handle turns a quarter in 12 frames.
constexpr int kPhraseShown = 150;
constexpr int kPressReported = 30;
constexpr int kTurned = 20;

// A button pressed as a player does: the pointer comes over it before the click.
std::string Press(Point p) {
    return Run::Tap(kPressReported, p);
}

// Phrase 0 2 shown and repeated, phrase 3 1 shown and repeated, then the replay before the
// finish. Lamps are squares with their hot spots at the corner.
std::string Lamps(const Run& run) {
    const auto lamp = [&](int nth) { return run.Cell("Subs/sub60/press.xml", nth, {32, 32}); };
    std::string script = Open(run, "opener_press") + Run::Move(kWindowFade + kPhraseShown, kOutside);
    script += Press(lamp(0)) + Press(lamp(2)) + Run::Move(kPressReported, kOutside);
    script += Run::Move(kPhraseShown, kOutside) + Press(lamp(3)) + Press(lamp(1)) + Run::Move(kPressReported, kOutside);
    return script + Run::Move(kFinishLogged, kOutside);
}

// Two wires from the left plug, one from the right, the power on.
std::string Switchboard(const Run& run) {
    const std::string board = "Subs/sub61/display.xml";
    const Point leftPlug = run.Cell(board, 2, {24, 24});
    std::string script = Open(run, "opener_display");
    script += Run::Tap(kWindowFade, leftPlug) + Run::Click(kBetweenClicks, leftPlug);
    script += Run::Tap(kBetweenClicks, run.Cell(board, 3, {24, 24}));
    script += Run::Tap(kBetweenClicks, run.Cell(board, 8, {16, 16})) + Run::Move(10, kOutside);
    return script + Run::Move(kFinishLogged, kOutside);
}

// The left and the middle handle once, the right one twice; they turn about their middles.
std::string Valves(const Run& run) {
    const auto valve = [&](int nth) { return run.Cell("Subs/sub62/medical.xml", nth, {0, 0}); };
    std::string script = Open(run, "opener_medical");
    script += Run::Tap(kWindowFade, valve(0)) + Run::Tap(kTurned, valve(1)) + Run::Tap(kTurned, valve(2));
    return script + Run::Click(kTurned, valve(2)) + Run::Move(kTurned, kOutside);
}

}  // namespace presses

// The magic circles (63), the linked magic circles (64) and the imprints (65), solved by
// dragging their rings or knobs. The drags' sizes follow the pictures (imagegen.txt) and the
// distances the descriptions' comments give.
namespace rings {

// The rings' dots lie at 0.35 of their pictures' sides from the centre: 180 and 100 pixels.
constexpr int kMiddleRingDots = 63;
constexpr int kInnerRingDots = 35;
// A ring settles within half a second of its release.
constexpr int kSettled = 40;
// A matched imprint pair fades into the next within half a second.
constexpr int kStageFaded = 45;

// A press at the bottom of a circle of the radius round centre, the mouse a quarter turn along
// the circle (clockwise on the screen or back), then the release: the ring under the press
// turns about a quarter turn with it; then it settles.
std::string QuarterTurn(Point centre, int radius, bool clockwise) {
    const auto on = [&](int degrees) {
        const double angle = degrees * std::numbers::pi / 180.0;
        return centre + Point{static_cast<int>(std::lround(radius * std::cos(angle))),
                              static_cast<int>(std::lround(radius * std::sin(angle)))};
    };
    std::string script = Run::Move(kBetweenClicks, on(90)) + Down(2);
    for (int step = 1; step <= 9; ++step) {
        script += Run::Move(2, on(90 + (clockwise ? 10 : -10) * step));
    }
    return script + Up(2) + Run::Move(kSettled, kOutside);
}

// A press 20 pixels below a knob's centre and a move 20 pixels left: the knob turns 0.5524
// radians, its imprint 2.76 pixels on.
std::string KnobDrag(Point knob) {
    return Run::Move(kBetweenClicks, knob + Point{0, 20}) + Down(2) + Run::Move(2, knob + Point{-20, 20}) + Up(2);
}

// The middle ring a step on, the inner one two of its eighth steps on.
std::string Circles(const Run& run) {
    const Point centre = run.Cell("Subs/sub63/circles.xml", 0, {0, 0});
    std::string script = Open(run, "opener_magic") + Run::Move(kWindowFade, kOutside);
    return script + QuarterTurn(centre, kMiddleRingDots, true) + QuarterTurn(centre, kInnerRingDots, true);
}

// The middle ring a step back turns the inner one a step on.
std::string LinkedCircles(const Run& run) {
    const Point centre = run.Cell("Subs/sub64/circles.xml", 0, {0, 0});
    return Open(run, "opener_magic_linked") + Run::Move(kWindowFade, kOutside) +
           QuarterTurn(centre, kMiddleRingDots, false);
}

// The first imprint 5.5 pixels left of and above its place: two drags of each knob; the
// second 5.5 pixels left: two more of the first knob.
std::string Imprints(const Run& run) {
    const std::string imprints = "Subs/sub65/imprints.xml";
    const Point knobX = run.Cell(imprints, 7, {0, 0});
    const Point knobY = run.Cell(imprints, 8, {0, 0});
    std::string script = Open(run, "opener_imprints") + Run::Move(kWindowFade, kOutside);
    script += KnobDrag(knobX) + KnobDrag(knobX) + KnobDrag(knobY) + KnobDrag(knobY);
    script += Run::Move(kStageFaded, kOutside);
    return script + KnobDrag(knobX) + KnobDrag(knobX) + Run::Move(10, kOutside);
}

}  // namespace rings

// The placing games: the squares (66: three pieces dragged onto the grid, one of them refused
// once), the colour balls (67) and the balance scale (68: the big weight on the right pan,
// the two small ones on the left).
namespace placing {

const std::string kSquares = "Subs/sub66/squares.xml";
const std::string kBalls = "Subs/sub67/balls.xml";
const std::string kScales = "Subs/sub68/scales.xml";
constexpr int kHold = 6;
// The beam settles within two seconds.
constexpr int kSettle = 150;

// The first vector named `name` of the description's list after its cells.
Point DescriptionVector(const Run& run, const std::string& description, const std::string& name) {
    const std::string text = run.Read(description);
    const size_t list = text.find("</Sprites_Desc_States>");
    return ReadPoint(Between(text, "<" + name + ">", "</" + name + ">", list));
}

int DescriptionNumber(const Run& run, const std::string& description, const std::string& name) {
    return std::stoi(Between(run.Read(description), "<" + name + ">", "</" + name + ">"));
}

// The nth "vec_value" (from 0) of a cell's own list.
Point CellVector(const Run& run, const std::string& description, int cell, int nth) {
    const std::string text = run.Read(description);
    size_t at = text.find("<Sprites_Desc_States>");
    for (int i = 0; i <= cell; ++i) {
        at = text.find("<Sprite>", at + 1);
    }
    for (int i = 0; i < nth; ++i) {
        at = text.find("</vec_value>", at) + 1;
    }
    return ReadPoint(Between(text, "<vec_value>", "</vec_value>", at));
}

std::string Drag(Point from, Point to) {
    return Run::Move(kBetweenClicks, from) + Down(kHold) + Run::Move(kHold, to) + Up(kHold);
}

std::string OpenAndWait(const Run& run, const std::string& opener) {
    return Open(run, opener) + Run::Move(kWindowFade, kOutside);
}

// Pieces have their corners at their places; a piece taken 28 pixels into its picture lands
// on a spot's corner when let go 28 pixels into the spot.
std::string Squares(const Run& run) {
    const Point origin = run.Field(kSquares) + DescriptionVector(run, kSquares, "vec_value");
    const int step = DescriptionNumber(run, kSquares, "width_segment");
    const Point grab{28, 28};
    const auto spot = [&](int column, int row) { return origin + Point{column * step, row * step} + grab; };
    const auto piece = [&](int nth) { return run.Cell(kSquares, nth, grab); };
    std::string script = OpenAndWait(run, "opener_squares");
    script += Drag(piece(0), spot(0, 0)) + Drag(piece(1), spot(1, 0));
    // The orange piece shares the red one's kind: refused in the top row, it flies back.
    return script + Drag(piece(2), spot(2, 0)) + Drag(piece(2), spot(1, 1));
}

std::string Balls(const Run& run) {
    return RedBallRolledHome(run) + GoldBallRolledOut(run);
}

// The weights' places are their middles; the second spot of each is on the right pan.
std::string Scales(const Run& run) {
    const Point field = run.Field(kScales);
    const auto weight = [&](int nth, int spot) {
        return Drag(run.Cell(kScales, nth, {0, 0}), field + CellVector(run, kScales, nth, spot));
    };
    std::string script = OpenAndWait(run, "opener_scales");
    return script + weight(4, 1) + weight(5, 0) + weight(6, 0) + Run::Move(kSettle, kOutside);
}

}  // namespace placing

// The small template puzzles, games 70 to 80.
namespace templates {

constexpr int kPressHeld = 5;
constexpr int kBoardLowered = 40;

// A press at from, the pointer carried to to in one move, and let go there.
std::string Drag(int after, Point from, Point to) {
    return Run::Move(after, from) + Down(2) + Run::Move(kPressHeld, to) + Run::Move(kPressHeld, to + Point{1, 0}) +
           Run::Move(1, to) + Up(kPressHeld);
}

// The screen places of the "points" list of a description (its field added).
std::vector<Point> Points(const Run& run, const std::string& description) {
    const Point field = run.Field(description);
    std::vector<Point> places;
    for (const std::string& p : AllBetween(Between(run.Read(description), "<points>", "</points>"), "<hge_vector>",
                                           "</hge_vector>")) {
        places.push_back(field + ReadPoint(p));
    }
    return places;
}

// The left tile turned twice, the right one once.
std::string Relief(const Run& run) {
    const std::string relief = "Subs/sub70/relief.xml";
    return Open(run, "opener_relief") + Run::Click(kWindowFade, run.Cell(relief, 0, {0, 0})) +
           Run::Click(kBetweenClicks, run.Cell(relief, 0, {0, 0})) +
           Run::Click(kBetweenClicks, run.Cell(relief, 1, {0, 0}));
}

// The hour hand taken at 12 and dragged to 3, the minute hand from 6 to 9.
std::string Clock(const Run& run) {
    const Point centre = run.Cell("Subs/sub71/clock.xml", 0, {0, 0});
    return Open(run, "opener_clock") + Drag(kWindowFade, centre + Point{0, -60}, centre + Point{90, 0}) +
           Drag(kBetweenClicks, centre + Point{0, 90}, centre + Point{-100, 0});
}

// The dial taken at its right end and carried clockwise round its middle in steps of 1.8°,
// one a frame, 52 frames: 52 turns of 0.03 radians, 89°.
std::string Dial(const Run& run) {
    const Point dial = run.Cell("Subs/sub72/dials.xml", 0, {0, 0});
    std::string script = Open(run, "opener_dials") + Run::Move(kWindowFade, dial + Point{50, 0}) + Down(2);
    for (int step = 1; step <= 52; ++step) {
        const double angle = step * 1.8 * std::numbers::pi / 180.0;
        script += Run::Move(1, dial + Point{static_cast<int>(std::lround(100 * std::cos(angle))),
                                            static_cast<int>(std::lround(100 * std::sin(angle)))});
    }
    return script + Up(2);
}

// One click on each of the game's two pieces.
std::string TwoPieces(const Run& run, const std::string& opener, const std::string& file) {
    return Open(run, opener) + Run::Click(kWindowFade, run.Cell(file, 0, {0, 0})) +
           Run::Click(kBetweenClicks, run.Cell(file, 1, {0, 0}));
}

std::string GateDiscs(const Run& run) {
    return TwoPieces(run, "opener_gate_discs", "Subs/sub73/discs.xml");
}

std::string Sphere(const Run& run) {
    return TwoPieces(run, "opener_sphere", "Subs/sub74/sphere.xml");
}

// The second red flower dropped on the blue end of the board.
std::string Garden(const Run& run) {
    const std::string garden = "Subs/sub75/garden.xml";
    return Open(run, "opener_garden") +
           Drag(kWindowFade, run.Cell(garden, 2, {0, 0}), run.Field(garden) + Point{350, 120});
}

// The free gear dropped on the third peg.
std::string Gears(const Run& run) {
    const std::string gears = "Subs/sub76/gears.xml";
    return Open(run, "opener_gears") + Drag(kWindowFade, run.Cell(gears, 5, {0, 0}), run.Cell(gears, 2, {0, 0}));
}

// The block (its corner is its place) steered right, 20 pixels a frame.
std::string Table(const Run& run) {
    const Point block = run.Cell("Subs/sub77/table.xml", 1, {0, 0});
    std::string script = Open(run, "opener_table") + Run::Move(kWindowFade, block + Point{5, 5}) + Down(2);
    for (int step = 0; step < 12; ++step) {
        script += Run::Move(1, block + Point{20 * step + 40, 5});
    }
    return script + Up(2);
}

// The first three boards lowered one after another.
std::string BarnGate(const Run& run) {
    const std::string barn = "Subs/sub78/barn.xml";
    std::string script = Open(run, "opener_barn") + Run::Click(kWindowFade, run.Cell(barn, 0, {20, 20}));
    for (int board = 1; board < 3; ++board) {
        script += Run::Click(kBoardLowered, run.Cell(barn, board, {20, 20}));
    }
    return script;
}

// The keys 3, 1 and 4.
std::string Keys(const Run& run) {
    std::string script = Open(run, "opener_keys") + Run::Move(kWindowFade, kOutside);
    for (int key : {3, 1, 4}) {
        script += Run::Click(kBetweenClicks, run.Cell("Subs/sub79/keys.xml", key - 1, {24, 24}));
    }
    return script;
}

// The eight switches of its pattern off.
std::string Locker(const Run& run) {
    const std::vector<Point> switches = Points(run, "Subs/sub80/locker.xml");
    std::string script = Open(run, "opener_locker") + Run::Move(kWindowFade, kOutside);
    for (int off : {3, 5, 6, 8, 13, 14, 21, 22}) {
        script += Run::Click(kBetweenClicks, switches[static_cast<size_t>(off)]);
    }
    return script;
}

}  // namespace templates

// Stones on lines (82), the turning maze (83), the image jigsaw (84) and word unscrambling
// (85).
namespace puzzles {

// The third stone lies this many pixels short of the meeting point on its right.
constexpr int kStoneTravel = 60;
// The ball slides off the plank and out of the maze.
constexpr int kBallLeaves = 250;

// The stone: held, then drawn to the right a pixel a frame. The game puts the pointer back
// beside the stone every frame (two pixels right of the grab point, cut to whole pixels), so
// each step moves the stone one pixel; a step past the meeting point leaves every line and
// is refused, so the steps beyond it leave the stone there. The third stone comes after the
// nine line marks; its picture's hot spot is its middle.
std::string Stones(const Run& run) {
    const Point stone = run.Cell("Subs/sub82/stones.xml", 11, {0, 0});
    std::string script = Open(run, "opener_stones") + Run::Move(kWindowFade, stone) + Down(10);
    for (int step = 1; step <= kStoneTravel + 10; ++step) {
        script += Run::Move(1, stone + Point{2 + step, 0});
    }
    return script + Up(4);
}

// The turn button held until the ball slides off the plank.
std::string Maze(const Run& run) {
    const Point turnButton = run.Cell("Subs/sub83/maze.xml", 2, {0, 0});
    return Open(run, "opener_maze") + Run::Move(kWindowFade, turnButton) + Down(10) + Up(60) +
           Run::Move(kBallLeaves, kOutside);
}

// The jigsaw's picture is cut into two rings round a middle square. The three pieces are
// dealt with their middles on one point, each turned at random, and snap in with their
// middles on the frame's middle. Each is taken where no piece still dealt lies, whatever its
// turn: the outer ring 48 pixels right of its middle, the inner ring 28, the square at its
// middle.
constexpr Point kOuterRingGrip{48, 0};
constexpr Point kInnerRingGrip{28, 0};
constexpr Point kSquareGrip{0, 0};

// The piece taken at `grip` from its middle and dragged onto its place, then turned a quarter
// at a time (the right button) and dropped again until it lies upright and snaps in.
std::string PlacePiece(const Run& run, Point grip, int after) {
    const JigsawPlaces at = JigsawAt(run);
    std::string script = Run::Move(after, at.dealt + grip) + Down(10) + Run::Move(3, at.snap + grip) + Up(3);
    for (int turn = 0; turn < 3; ++turn) {
        script += Down(10, "RBUTTON") + Up(2, "RBUTTON") + Down(4) + Up(4);
    }
    return script;
}

std::string Jigsaw(const Run& run) {
    return JigsawRingPlacedAndReopened(run) + PlacePiece(run, kInnerRingGrip, kWindowFade) +
           PlacePiece(run, kSquareGrip, kBetweenClicks);
}

// Each row shows its two letters exchanged; once the first is found it fades and the second
// moves up into its place. The window's back takes the clicks. The rows are of two 40-pixel
// letters centred in the area.
std::string Words(const Run& run) {
    const std::string words = run.Read("Subs/sub85/words.xml");
    const Point area = ReadPoint(Between(words, "<position>", "</position>"));
    const int left = area.x + (std::stoi(Between(words, "<width>", "</width>")) - 80) / 2;
    const Point first{left + 20, area.y + 20};
    const Point second{left + 60, area.y + 20};
    std::string script = Open(run, "opener_words");
    script += Run::Click(kWindowFade, first) + Run::Click(kBetweenClicks, second);
    return script + Run::Click(60, first) + Run::Click(kBetweenClicks, second) + Run::Move(10, kOutside);
}

}  // namespace puzzles

// The click games: the herb (86), the lamp lock (87), the code lock (88), the pouring (89),
// the route memory game (90), the crossword (91) and the sensor run (92).
namespace clicks {

// A button acts a quarter second after its click; a code wheel's roll of one step lasts about
// a fifth of a second more.
constexpr int kRollEnds = 40;
// The route's tiles light within half a second and fade within another.
constexpr int kRouteFades = 90;
// The runner crosses ten 32-pixel cells at 333 pixels a second.
constexpr int kRunnerArrives = 90;
// A vessel is taken once its pressed look has faded in, a quarter second after the click.
// The taken vessel fades out, the one-second clip plays and the vessel fades back in. The
// target holds for 0.7 s before the game counts as solved.
constexpr int kTaken = 30;
constexpr int kPoured = 120;
constexpr int kSolveDelay = 60;

// Two herbs dropped in the pot. Herbs are 48-pixel pictures; the pot is a 96-pixel disc at
// the field's origin.
std::string Herb(const Run& run) {
    const std::string addc = "Subs/sub86/addc.xml";
    const Point herb = run.Cell(addc, 0, {24, 24});
    const Point pot = run.Field(addc) + Point{48, 48};
    std::string script = Open(run, "opener_addc");
    for (int drop = 0; drop < 2; ++drop) {
        script += Run::Tap(drop == 0 ? kWindowFade : kBetweenClicks, herb) + Run::Tap(kBetweenClicks, pot);
    }
    return script;
}

// Buttons are 64 by 32.
std::string LampLock(const Run& run) {
    const std::string lamps = "Subs/sub87/lamps.xml";
    return Open(run, "opener_lamps") + Run::Tap(kWindowFade, run.Cell(lamps, 0, {32, 16})) +
           Run::Tap(kBetweenClicks, run.Cell(lamps, 1, {32, 16}));
}

std::string CodeLock(const Run& run) {
    const Point wheel = run.Cell("Subs/sub88/code.xml", 1, {32, 16});
    return Open(run, "opener_code") + Run::Tap(kWindowFade, wheel) + Run::Tap(kRollEnds, wheel);
}

// The full five-vessel poured into the three-vessel, then what is left into the four-vessel,
// whose two units are the target. The vessels are 48 by 96 pictures.
std::string Pouring(const Run& run) {
    const auto vessel = [&](int nth) { return run.Cell("Subs/sub89/beer.xml", nth, {24, 48}); };
    std::string script = Open(run, "opener_beer");
    script += Run::Tap(kWindowFade, vessel(0)) + Run::Tap(kTaken, vessel(1));
    script += Run::Tap(kPoured, vessel(0)) + Run::Tap(kTaken, vessel(2));
    return script + Run::Move(kPoured + kSolveDelay, kOutside);
}

// A click ends the demonstration's hold; once it has faded, the tiles in order. Tiles are
// 48-pixel pictures.
std::string Route(const Run& run) {
    const auto tile = [&](int nth) { return run.Cell("Subs/sub90/route.xml", nth, {24, 24}); };
    std::string script = Open(run, "opener_route") + Run::Tap(kWindowFade, tile(0));
    return script + Run::Tap(kRouteFades, tile(0)) + Run::Tap(kBetweenClicks, tile(1)) +
           Run::Tap(kBetweenClicks, tile(2));
}

// Squares are 48-pixel pictures.
std::string Crossword(const Run& run) {
    std::string script = Open(run, "opener_cross");
    for (int square = 0; square < 3; ++square) {
        script += Run::Tap(square == 0 ? kWindowFade : kBetweenClicks,
                           run.Cell("Subs/sub91/cross.xml", square, {24, 24}));
    }
    return script;
}

std::string Sensors(const Run& run) {
    return Open(run, "opener_sensors") + Run::Tap(kWindowFade, run.Cell("Subs/sub92/sensors.xml", 0, {32, 16})) +
           Run::Move(kRunnerArrives, kOutside);
}

}  // namespace clicks

GameScript InWindow(int type, int game, Solve solve) {
    return {type, game, 2, solve, SolvedInWindow(game)};
}

// A game left and opened again before it is solved.
GameScript Resumed(int type, int game, Solve solve) {
    GameScript script = InWindow(type, game, solve);
    script.lines.insert(script.lines.begin(), script.lines.front());
    return script;
}

}  // namespace

std::vector<GameScript> BoathouseScripts() {
    return {
        Resumed(17, 40, resumed::Safe),
        InWindow(26, 41, tile_clicks::Door),
        InWindow(31, 42, tile_clicks::Chain),
        Resumed(55, 43, resumed::Circle),
        InWindow(19, 44, shelf::Planks),
        InWindow(28, 45, shelf::Floats),
        InWindow(27, 46, shelf::Padlock),
        InWindow(24, 47, shelf::Tiles),
        InWindow(21, 60, presses::Lamps),
        InWindow(53, 61, presses::Switchboard),
        InWindow(54, 62, presses::Valves),
        InWindow(23, 63, rings::Circles),
        InWindow(30, 64, rings::LinkedCircles),
        InWindow(50, 65, rings::Imprints),
        InWindow(68, 66, placing::Squares),
        InWindow(72, 67, placing::Balls),
        InWindow(71, 68, placing::Scales),
        InWindow(38, 70, templates::Relief),
        InWindow(36, 71, templates::Clock),
        InWindow(42, 72, templates::Dial),
        InWindow(39, 73, templates::GateDiscs),
        InWindow(47, 74, templates::Sphere),
        InWindow(35, 75, templates::Garden),
        InWindow(41, 76, templates::Gears),
        InWindow(37, 77, templates::Table),
        InWindow(40, 78, templates::BarnGate),
        InWindow(45, 79, templates::Keys),
        InWindow(33, 80, templates::Locker),
        InWindow(32, 82, puzzles::Stones),
        InWindow(34, 83, puzzles::Maze),
        Resumed(13, 84, puzzles::Jigsaw),
        InWindow(12, 85, puzzles::Words),
        InWindow(22, 86, clicks::Herb),
        InWindow(66, 87, clicks::LampLock),
        InWindow(65, 88, clicks::CodeLock),
        InWindow(59, 89, clicks::Pouring),
        InWindow(70, 90, clicks::Route),
        InWindow(73, 91, clicks::Crossword),
        InWindow(67, 92, clicks::Sensors),
    };
}

JigsawPlaces JigsawAt(const BoathouseRunTest& run) {
    const std::string jigsaw = run.Read("Subs/sub84/jigsaw.xml");
    const Point dealt = ReadPoint("<x>" + Between(jigsaw, "<left>", "</left>") + "</x><y>" +
                                  Between(jigsaw, "<top>", "</top>") + "</y>");
    const Point frame = ReadPoint(Between(jigsaw, "<position>", "</position>"));
    return {dealt, frame + Point{std::stoi(Between(jigsaw, "<width>", "</width>")) / 2,
                                 std::stoi(Between(jigsaw, "<height>", "</height>")) / 2}};
}

std::string JigsawRingPlacedAndReopened(const BoathouseRunTest& run) {
    return Open(run, "opener_jigsaw") + puzzles::PlacePiece(run, puzzles::kOuterRingGrip, kWindowFade) +
           resumed::LeaveAndReopen(run, kBetweenClicks, "opener_jigsaw");
}

Point JigsawOuterRingPlaced(const BoathouseRunTest& run) {
    return JigsawAt(run).snap + puzzles::kOuterRingGrip;
}

Point JigsawOuterRingDealt(const BoathouseRunTest& run) {
    return JigsawAt(run).dealt + puzzles::kOuterRingGrip;
}

std::vector<GameScript> BoathouseScripts(const std::vector<int>& games) {
    return ScriptsOf(BoathouseScripts(), games);
}

// The red ball is clicked on its board place (the board's corner, its picture 40 pixels
// square) and rolled right, to the board's last column.
std::string RedBallRolledHome(const BoathouseRunTest& run) {
    return placing::OpenAndWait(run, "opener_balls") + Run::Click(kBetweenClicks, RedBallOnColumn(run, 0)) +
           Run::Click(kBetweenClicks, run.Cell(placing::kBalls, 5, {20, 20}));
}

// A selector is a ring of 32 pixels, hollow in its middle: it is clicked on its top edge.
// A ball rolls about 350 pixels a second.
std::string GoldBallRolledOut(const BoathouseRunTest& run) {
    return Run::Click(kBallRolls, run.Cell(placing::kBalls, 8, {16, 3})) +
           Run::Click(kBetweenClicks, run.Cell(placing::kBalls, 5, {20, 20})) + Run::Move(kBallRolls, kOutside);
}

Point RedBallOnColumn(const BoathouseRunTest& run, int column) {
    using placing::kBalls;
    const Point corner = run.Field(kBalls) + placing::DescriptionVector(run, kBalls, "vec_value");
    return corner + Point{column * placing::DescriptionNumber(run, kBalls, "width_segment") + 20, 20};
}
