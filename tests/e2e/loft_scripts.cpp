#include "loft_scripts.h"

namespace {

// A pot's clip, its splash and the well's cross-fade are over within two seconds.
constexpr int kPourOver = 150;
// The float ring glides within a second.
constexpr int kRingGlides = 90;
// The loft or the boathouse shows after a ladder or the hatch.
constexpr int kClimbed = 240;
constexpr int kBoxSettles = 600;
// The beam completes at the click and the game is solved a second later.
constexpr int kBeamSolves = 90;
// The wheels turn a quarter in 0.4 s; the pegs then have to stay together 1.5 s.
constexpr int kPegsSolve = 150;
// The chain is pulled 4 pixels a frame, two cells of 64 pixels and a little more.
constexpr int kPullSteps = 34;
constexpr int kPullStep = 4;
constexpr int kDragStep = 3;

using Run = BoathouseRunTest;

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

// A ring's 48 by 48 picture is clear in its middle: the pointer takes the rim, 19 pixels above.
Point OnRim(Point middle) {
    return Offset(middle, 0, -19);
}

// The pointer rests on the place, then clicks it.
std::string Press(int after, Point place) {
    return Run::Move(after, place) + Run::Click(kBetweenClicks, place);
}

std::string RightClick(int after) {
    return "+" + std::to_string(after) + " down RBUTTON\n+2 up RBUTTON\n";
}

// A press at from, the pointer moved by step for each of the steps, and let go.
std::string Drag(int after, Point from, Point step, int steps) {
    std::string script = Run::Move(after, from) + "+2 down LBUTTON\n";
    Point at = from;
    for (int i = 0; i < steps; ++i) {
        at = Offset(at, step.x, step.y);
        script += Run::Move(kDragStep, at);
    }
    return script + "+" + std::to_string(kDragStep) + " up LBUTTON\n";
}

// The places tapped one after another, the first once the window has faded in.
std::string TapInTurn(const std::vector<Point>& places) {
    std::string script;
    for (const Point& place : places) {
        script += Run::Tap(script.empty() ? kWindowFade : kBetweenClicks, place);
    }
    return script;
}

std::string OpenInLoft(const Run& run, const std::string& opener) {
    return run.Open(opener, kPointerArrives);
}

// The middle of an object's 48 by 48 corner in the loft's scene, whichever scene the run
// started in.
Point InLoft(const Run& run, const std::string& name) {
    const std::string scene = run.Read("Subs/sub0/game3.xml");
    return Offset(ReadPoint(Between(scene, "<name>" + name + "</name>", "</position>")), 24, 24);
}

// A place of the palette's file: the element of the given type in the list, plus offset.
Point OnPalette(const Run& run, const std::string& list, int type, Point offset) {
    const std::string palette = run.ReadGameFile("Data/Scripts/Game/palette.xml");
    const size_t from = palette.find("<" + list + ">");
    const size_t at = palette.find("<type>" + std::to_string(type) + "</type>", from);
    const Point place = ReadPoint(Between(palette, "<position_big>", "</position_big>", at));
    return Offset(place, offset.x, offset.y);
}

// Picks up the brush by the point its tip hangs from, so the tip is where the pointer is.
Point Brush(const Run& run) {
    return OnPalette(run, "Brushes", 1, {20, 15});
}

Point Paint(const Run& run, int type) {
    return OnPalette(run, "Paints", type, {24, 24});
}

// The middle of the nth object of a scene file, its picture size given.
Point SceneObjectMiddle(const Run& run, const std::string& scene, int nth, Point size) {
    const std::string text = run.Read(scene);
    size_t at = 0;
    for (int i = 0; i <= nth; ++i) {
        at = text.find("<object>", at + 1);
    }
    const Point place = ReadPoint(Between(text, "<position>", "</position>", at));
    return {place.x + size.x / 2, place.y + size.y / 2};
}

// The middle of a grid cell of the mirror game: field, grid origin (the first point), column
// and row of 64 pixels.
Point MirrorCell(const Run& run, const std::string& description, int column, int row) {
    const Point field = run.Field(description);
    const Point origin = ReadPoint(Between(run.Read(description), "<points>", "</hge_vector>"));
    return {field.x + origin.x + 64 * column + 32, field.y + origin.y + 64 * row + 32};
}

// The painter's box clicked four times: palette, brush, red paint, white paint.
std::string EmptyThePaintersBox(const Run& run, int after) {
    const Point box = InLoft(run, "loft_palette");
    std::string script = Run::Move(after, box);
    for (int i = 0; i < 4; ++i) {
        script += Run::Click(kBetweenClicks, box);
    }
    return script;
}

std::string SolveTheBoat(const Run& run) {
    return EmptyThePaintersBox(run, kPointerArrives) + PaintTheBoat(run);
}

// The hatch is clicked once the painter's box has settled: a click a few seconds after the
// box is emptied is not taken.
std::string SolveTheFlower(const Run& run) {
    return ClimbForThePalette(run) + Run::Move(kBoxSettles, kOutside) + PaintTheFlowerBelow(run);
}

// The red pot, then the yellow one, each poured to its end.
std::string SolveTheWell(const Run& run) {
    const std::string well = "Subs/sub93/mix.xml";
    const Point yellow = run.Cell(well, 3, {32, 32});
    return Run::Tap(kPointerArrives, InLoft(run, "opener_mix")) +
           Press(kWindowFade, run.Cell(well, 1, {32, 32})) + Press(kPourOver, yellow) +
           Run::Move(kPourOver, yellow);
}

// Turned once by the description; three more turns of the wheel. The opener and the wheel
// are rings.
std::string SolveTheRing(const Run& run) {
    const Point wheel = OnRim(run.Cell("Subs/sub95/rings.xml", 4, {24, 24}));
    return Run::Tap(kPointerArrives, OnRim(InLoft(run, "opener_rings"))) + Press(kWindowFade, wheel) +
           Press(kRingGlides, wheel) + Press(kRingGlides, wheel) + Run::Move(kRingGlides, wheel);
}

// The green hull and the white sail.
std::string SolveTheColours(const Run& run) {
    const std::string colours = "Subs/sub96/choice.xml";
    return Run::Tap(kPointerArrives, InLoft(run, "opener_choice")) +
           Press(kWindowFade, run.Cell(colours, 1, {24, 24})) +
           Press(kBetweenClicks, run.Cell(colours, 2, {24, 24}));
}

std::string PageTheLogbook(const Run& run) {
    return OpenTheLogbook(run) + TurnTheLogbooksPage(run) + LeaveTheLogbook();
}

// The key taken from its hook and dropped in the keyway's left half.
std::string SolveTheKeyLock(const Run& run) {
    const std::string lock = "Subs/sub100/keylock.xml";
    const Point keyway = run.Cell(lock, 0, {50, 30});
    return OpenInLoft(run, "opener_keylock") + Run::Click(kWindowFade, run.Cell(lock, 1, {20, 20})) +
           Run::Tap(10, keyway);
}

// The gate slid down out of the runner's way, the runner out to the right.
std::string SolveTheBlockBox(const Run& run) {
    const std::string box = "Subs/sub101/blockbox.xml";
    return OpenInLoft(run, "opener_blockbox") + Drag(kWindowFade, run.Cell(box, 4, {30, 60}), {0, 50}, 2) +
           Drag(kBetweenClicks, run.Cell(box, 3, {40, 30}), {50, 0}, 4);
}

// The two tiles on each other's places clicked.
std::string SolveTheSwap(const Run& run) {
    const std::string swap = "Subs/sub102/swap.xml";
    return OpenInLoft(run, "opener_swap") + Run::Click(kWindowFade, run.Cell(swap, 0, {32, 32})) +
           Run::Click(kBetweenClicks, run.Cell(swap, 1, {32, 32}));
}

// The two stars, then the two moons.
std::string SolveThePairs(const Run& run) {
    const std::string pairs = "Subs/sub103/pairs.xml";
    std::string script = OpenInLoft(run, "opener_pairs") + Run::Move(kWindowFade, kOutside);
    for (int nth : {0, 3, 1, 2}) {
        script += Run::Click(kBetweenClicks, SceneObjectMiddle(run, pairs, nth, {48, 48}));
    }
    return script;
}

std::string SolveTheRevertGame(const Run& run) {
    return OpenTheRevertGame(run) + UseTheRevertShell(run);
}

// The crate dragged off the coin, the coin then clicked.
std::string SolveTheShiftGame(const Run& run) {
    const std::string shift = "Subs/sub105/shift.xml";
    return OpenInLoft(run, "opener_shift") +
           Drag(kWindowFade, SceneObjectMiddle(run, shift, 1, {32, 32}), {25, 0}, 4) +
           Run::Tap(20, SceneObjectMiddle(run, shift, 0, {16, 16}));
}

// The last mirror turned once sends the beam up into the receiver.
std::string SolveTheMirrors(const Run& run) {
    return OpenInLoft(run, "opener_mirror") +
           Run::Tap(kWindowFade, MirrorCell(run, "Subs/sub110/mirror.xml", 2, 2)) +
           Run::Move(kBeamSolves, kOutside);
}

// The chain's right end (cell 1 of the grid at the field plus its offset) pulled right.
std::string SolveTheChain(const Run& run) {
    const std::string pulse = "Subs/sub111/pulse.xml";
    const Point field = run.Field(pulse);
    const Point gridOrigin =
        ReadPoint(Between(run.Read(pulse), "<gun_delta_pos_kernel>", "</gun_delta_pos_kernel>"));
    Point head{field.x + gridOrigin.x + 64 + 32, field.y + gridOrigin.y + 32};
    std::string script =
        OpenInLoft(run, "opener_pulse") + Run::Move(kWindowFade, head) + "+10 down LBUTTON\n";
    for (int step = 0; step < kPullSteps; ++step) {
        head.x += kPullStep;
        script += Run::Move(1, head);
    }
    return script + "+10 up LBUTTON\n" + Run::Move(30, kOutside);
}

// Two pairs dealt at random onto four places: turning them in this order meets every two
// cards one after the other, so both pairs go whatever the deal.
std::string SolveTheMemory(const Run& run) {
    const Point cards = run.Field("Subs/sub112/memory.xml");
    std::vector<Point> turns;
    for (int place : {0, 1, 2, 3, 0, 2, 1, 3}) {
        turns.push_back({cards.x + 80 * (place % 2) + 32, cards.y + 80 * (place / 2) + 32});
    }
    return OpenInLoft(run, "opener_memory") + TapInTurn(turns);
}

// The left wheel (its picture centred on its position) turns both wheels a quarter.
std::string SolveTheWheels(const Run& run) {
    return OpenInLoft(run, "opener_wheel") +
           Run::Tap(kWindowFade, run.Cell("Subs/sub113/wheel.xml", 0, {0, 0})) +
           Run::Move(kPegsSolve, kOutside);
}

// The code: keys 2, 0, 3 and 1, then enter (cell 4); keys are 64 by 32.
std::string SolveTheTerminal(const Run& run) {
    std::vector<Point> keys;
    for (int key : {2, 0, 3, 1, 4}) {
        keys.push_back(run.Cell("Subs/sub114/terminal.xml", key, {32, 16}));
    }
    return OpenInLoft(run, "opener_terminal") + TapInTurn(keys) + Run::Move(20, kOutside);
}

std::vector<std::string> InLoftWindow(int game) {
    return SolvedInWindow(game, 3);
}

// A game whose screen shows no description says what to do in a hint bubble as it opens.
std::vector<std::string> WithItsBubble(int game, const std::string& text) {
    std::vector<std::string> lines = InLoftWindow(game);
    lines.insert(lines.begin() + 1, "Hint step 1 of 1: shown (" + text + ")");
    return lines;
}

}  // namespace

std::string ClimbForThePalette(const Run& run) {
    return Press(kPointerArrives, run.Opener("loft_ladder")) + EmptyThePaintersBox(run, kClimbed);
}

// The brush dipped in red for the two planks, then in white for the sail.
std::string PaintTheBoat(const Run& run) {
    const std::string boat = "Subs/sub94/paint.xml";
    return Run::Tap(kPointerArrives, InLoft(run, "opener_paint")) + Press(kWindowFade, Brush(run)) +
           Press(kBetweenClicks, Paint(run, 1)) + Press(kBetweenClicks, run.Cell(boat, 0, {48, 24})) +
           Press(kPressReported, run.Cell(boat, 1, {48, 24})) + RightClick(kPressReported) +
           Press(kBetweenClicks, Brush(run)) + Press(kBetweenClicks, Paint(run, 2)) +
           Press(kBetweenClicks, run.Cell(boat, 2, {48, 56}));
}

// The flower's petals picked in their order with the brush in hand.
std::string PaintTheFlowerBelow(const Run& run) {
    std::string script = Run::Move(kFinishedWindowCloses, kOutside) +
                         Press(kWindowFade, InLoft(run, "loft_hatch")) +
                         Run::Tap(kClimbed, run.Opener("opener_flower")) + Press(kWindowFade, Brush(run));
    for (int petal = 0; petal < 8; ++petal) {
        script += Press(kBetweenClicks, run.Cell("Subs/sub81/flower.xml", petal, {32, 32}));
    }
    return script + Run::Move(10, kOutside);
}

Point LogbookPage(const Run& run) {
    return run.Cell("Subs/sub97/notepad.xml", 0, {160, 100});
}

std::string OpenTheLogbook(const Run& run) {
    return Run::Tap(kPointerArrives, InLoft(run, "opener_notepad")) +
           Run::Move(kWindowFade, Offset(LogbookPage(run), 0, 90));
}

// The next arrow is a pointer drawn in the corner of its 48 by 32 picture.
std::string TurnTheLogbooksPage(const Run& run) {
    return Press(20, run.Cell("Subs/sub97/notepad.xml", 4, {10, 12}));
}

std::string LeaveTheLogbook() {
    return Run::Move(kPressReported + 10, kOutside) + Run::Click(10, kOutside);
}

std::string OpenTheRevertGame(const Run& run) {
    return OpenInLoft(run, "opener_revert") + Run::Move(kWindowFade, kOutside);
}

std::string UseTheRevertShell(const Run& run) {
    const Point place = SceneObjectMiddle(run, "Subs/sub104/revert.xml", 0, {48, 48});
    return Run::Click(kBetweenClicks, kStripFirstSlot) + Run::Move(10, Offset(place, -100, 100)) +
           Run::Tap(10, place);
}

std::vector<GameScript> LoftScripts() {
    std::vector<std::string> shiftLines = InLoftWindow(105);
    shiftLines.insert(shiftLines.begin() + 1, "Find game 105: the level is complete");
    return {
        {51, 93, 3, SolveTheWell, InLoftWindow(93)},
        {44, 94, 3, SolveTheBoat, InLoftWindow(94)},
        {49, 95, 3, SolveTheRing, InLoftWindow(95)},
        {52, 96, 3, SolveTheColours, InLoftWindow(96)},
        // The logbook never finishes: it is paged and left.
        {29, 97, 3, PageTheLogbook, {InLoftWindow(97).front()}},
        {61, 100, 3, SolveTheKeyLock, InLoftWindow(100)},
        {63, 101, 3, SolveTheBlockBox, InLoftWindow(101)},
        {20, 102, 3, SolveTheSwap, InLoftWindow(102)},
        {15, 103, 3, SolveThePairs, WithItsBubble(103, "HINT_PAIRS")},
        {43, 104, 3, SolveTheRevertGame, WithItsBubble(104, "HINT_REVERT")},
        {60, 105, 3, SolveTheShiftGame, shiftLines},
        {69, 110, 3, SolveTheMirrors, InLoftWindow(110)},
        {56, 111, 3, SolveTheChain, InLoftWindow(111)},
        {16, 112, 3, SolveTheMemory, InLoftWindow(112)},
        {64, 113, 3, SolveTheWheels, InLoftWindow(113)},
        {58, 114, 3, SolveTheTerminal, InLoftWindow(114)},
        // The flower stands in the boathouse; its brush comes from the loft's painter's box.
        {46, 81, 2, SolveTheFlower, SolvedInWindow(81)},
    };
}
