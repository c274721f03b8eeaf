// The real program played headless through the net loft's games: the climb from the
// boathouse, the painter's box that gives the palette, the boat painted with it (game 94) and
// the boathouse's flower (game 81) painted with its brush; then, started in the loft, the tar
// well (93), the float ring (95), the boat colours (96) and the logbook (97), paged. Every
// place clicked is read from the sample's own files.
#include <string>
#include <vector>

#include "boathouse_run.h"

namespace {

// A pot's clip, its splash and the well's cross-fade are over within two seconds.
constexpr int kPourOver = 150;
// The float ring glides within a second.
constexpr int kRingGlides = 90;
// A press is reported once its cross-fade is over, about 16 frames after it.
constexpr int kPressReported = 30;
// The loft or the boathouse shows after a ladder or the hatch.
constexpr int kClimbed = 240;

Point Offset(Point p, int dx, int dy) {
    return {p.x + dx, p.y + dy};
}

// A ring's 48 by 48 picture is clear in its middle: the pointer takes the rim, 19 pixels above.
Point OnRim(Point middle) {
    return Offset(middle, 0, -19);
}

std::string RightClick(int after) {
    return "+" + std::to_string(after) + " down RBUTTON\n+2 up RBUTTON\n";
}

class LoftGamesTest : public LoftRunTest {
protected:
    // The game's window opened from the opener's middle; the game is expected to open over
    // the scene.
    void Open(Point opener, int game, int scene, int wait) {
        script_ += Move(wait, opener) + Click(10, opener);
        lines_.push_back("Sub-game window: game " + std::to_string(game) + " opens over game " + std::to_string(scene));
    }
    void Finished(int game) { lines_.push_back("Sub-game window: game " + std::to_string(game) + " is finished"); }
    // The pointer rests on the place, then clicks it.
    void Press(int after, Point place) { script_ += Move(after, place) + Click(kBetweenClicks, place); }
    // The middle of an object's 48 by 48 corner in the loft's scene.
    [[nodiscard]] Point InLoft(const std::string& name) const {
        const std::string scene = Read("Subs/sub0/game3.xml");
        return Offset(ReadPoint(Between(scene, "<name>" + name + "</name>", "</position>")), 24, 24);
    }
    // A place of the palette's file: the element of the given type in the list, plus offset.
    [[nodiscard]] Point OnPalette(const std::string& list, int type, Point offset) const {
        const std::string palette = ReadText(root_ / "game" / "Data/Scripts/Game/palette.xml");
        const size_t from = palette.find("<" + list + ">");
        const size_t at = palette.find("<type>" + std::to_string(type) + "</type>", from);
        const Point place = ReadPoint(Between(palette, "<position_big>", "</position_big>", at));
        return Offset(place, offset.x, offset.y);
    }
    // Picks up the brush by the point its tip hangs from, so the tip is where the pointer is.
    [[nodiscard]] Point Brush() const { return OnPalette("Brushes", 1, {20, 15}); }
    [[nodiscard]] Point Paint(int type) const { return OnPalette("Paints", type, {24, 24}); }

    std::string script_;
    std::vector<std::string> lines_;
};

// Started in the boathouse: the ladder's first run.
class ClimbTest : public LoftGamesTest {
protected:
    [[nodiscard]] int StartScene() const override { return 2; }
};

TEST_F(ClimbTest, ThePaletteFromTheLoftPaintsTheBoatAndTheBoathousesFlower) {
    script_ = ToScene();
    Press(20, Opener("loft_ladder"));
    // The painter's box: palette, brush, red paint, white paint.
    const Point box = InLoft("loft_palette");
    script_ += Move(kClimbed, box);
    for (int i = 0; i < 4; ++i) {
        script_ += Click(kBetweenClicks, box);
    }
    // The boat: the brush dipped in red for the two planks, then in white for the sail.
    const std::string boat = "Subs/sub94/paint.xml";
    Open(InLoft("opener_paint"), 94, 3, 20);
    Press(kWindowFade, Brush());
    Press(kBetweenClicks, Paint(1));
    Press(kBetweenClicks, Cell(boat, 0, {48, 24}));
    Press(kPressReported, Cell(boat, 1, {48, 24}));
    script_ += RightClick(kPressReported);
    Press(kBetweenClicks, Brush());
    Press(kBetweenClicks, Paint(2));
    Press(kBetweenClicks, Cell(boat, 2, {48, 56}));
    Finished(94);
    // Down the hatch; the flower's petals picked in their order with the brush in hand.
    script_ += Move(kFinishedWindowCloses, kOutside);
    Press(kWindowFade, InLoft("loft_hatch"));
    const std::string flower = "Subs/sub81/flower.xml";
    Open(Opener("opener_flower"), 81, 2, kClimbed);
    Press(kWindowFade, Brush());
    for (int petal = 0; petal < 8; ++petal) {
        Press(kBetweenClicks, Cell(flower, petal, {32, 32}));
    }
    Finished(81);
    script_ += Move(10, kOutside);

    const RunResult result = Run(LastFrame(script_) + kFinishLogged, {}, script_);
    ExpectExit(result, lines_);
}

TEST_F(LoftGamesTest, TheWellTheRingAndTheColoursAreSolvedAndTheLogbookPaged) {
    script_ = ToScene();
    // The tar well: the red pot, then the yellow one, each poured to its end.
    const std::string well = "Subs/sub93/mix.xml";
    Open(InLoft("opener_mix"), 93, 3, 20);
    Press(kWindowFade, Cell(well, 1, {32, 32}));
    Press(kPourOver, Cell(well, 3, {32, 32}));
    Finished(93);
    // The float ring: turned once by the description; three more turns of the wheel. The
    // opener and the wheel are rings.
    const Point wheel = OnRim(Cell("Subs/sub95/rings.xml", 4, {24, 24}));
    Open(OnRim(InLoft("opener_rings")), 95, 3, kPourOver + kFinishedWindowCloses);
    Press(kWindowFade, wheel);
    Press(kRingGlides, wheel);
    Press(kRingGlides, wheel);
    Finished(95);
    // The boat colours: the green hull and the white sail.
    const std::string colours = "Subs/sub96/choice.xml";
    Open(InLoft("opener_choice"), 96, 3, kRingGlides + kFinishedWindowCloses);
    Press(kWindowFade, Cell(colours, 1, {24, 24}));
    Press(kBetweenClicks, Cell(colours, 2, {24, 24}));
    Finished(96);
    // The logbook: the first page, then the next one; it stays open until left. The next
    // arrow is a pointer drawn in the corner of its 48 by 32 picture.
    const std::string book = "Subs/sub97/notepad.xml";
    Open(InLoft("opener_notepad"), 97, 3, kFinishedWindowCloses);
    const Point page = Cell(book, 0, {160, 100});
    script_ += Move(kWindowFade, Offset(page, 0, 90));
    const int firstPage = LastFrame(script_) + 10;
    Press(20, Cell(book, 4, {10, 12}));
    const int secondPage = LastFrame(script_) + kPressReported;
    script_ += Move(kPressReported + 10, kOutside) + Click(10, kOutside);

    const RunResult result = Run(LastFrame(script_) + kWindowFade, {firstPage, secondPage}, script_);
    ExpectExit(result, lines_);
    const Snapshot first(SnapshotPath(firstPage));
    const Snapshot second(SnapshotPath(secondPage));
    ASSERT_TRUE(first.Loaded());
    ASSERT_TRUE(second.Loaded());
    EXPECT_TRUE(first.Near(page.x, page.y, 0xF0E8C8)) << std::hex << first.Rgb(page.x, page.y);
    EXPECT_TRUE(second.Near(page.x, page.y, 0xC8E8F0)) << std::hex << second.Rgb(page.x, page.y);
}

}  // namespace
