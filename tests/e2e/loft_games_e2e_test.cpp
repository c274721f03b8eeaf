// The real program played headless through the net loft's games: the climb from the
// boathouse, the painter's box that gives the palette, the boat painted with it (game 94) and
// the boathouse's flower (game 81) painted with its brush; then, started in the loft, the tar
// well (93), the float ring (95), the boat colours (96) and the logbook (97), paged. Every
// place clicked is read from the sample's own files.
#include <string>
#include <vector>

#include "loft_scripts.h"

namespace {

using LoftGamesTest = LoftRunTest;

// Started in the boathouse: the ladder's first run.
using ClimbTest = BoathouseRunTest;

TEST_F(ClimbTest, ThePaletteFromTheLoftPaintsTheBoatAndTheBoathousesFlower) {
    const std::string script =
        ToScene() + ClimbForThePalette(*this) + PaintTheBoat(*this) + PaintTheFlowerBelow(*this);

    const RunResult result = Run(LastFrame(script) + kFinishLogged, {}, script);
    ExpectExit(result, LinesInTurn(ScriptsOf(LoftScripts(), {94, 81})));
}

TEST_F(LoftGamesTest, TheWellTheRingAndTheColoursAreSolvedAndTheLogbookPaged) {
    const std::vector<GameScript> solved = ScriptsOf(LoftScripts(), {93, 95, 96});
    // The logbook: the first page, then the next one; it stays open until left.
    std::string script =
        ToScene() + InTurn(*this, solved) + Move(kFinishedWindowCloses, kOutside) + OpenTheLogbook(*this);
    const int firstPage = LastFrame(script) + 10;
    script += TurnTheLogbooksPage(*this);
    const int secondPage = LastFrame(script) + kPressReported;
    script += LeaveTheLogbook();

    const RunResult result = Run(LastFrame(script) + kWindowFade, {firstPage, secondPage}, script);
    ExpectExit(result, LinesInTurn(ScriptsOf(LoftScripts(), {93, 95, 96, 97})));
    const Point page = LogbookPage(*this);
    const Snapshot first(SnapshotPath(firstPage));
    const Snapshot second(SnapshotPath(secondPage));
    ASSERT_TRUE(first.Loaded());
    ASSERT_TRUE(second.Loaded());
    EXPECT_TRUE(first.Near(page.x, page.y, 0xF0E8C8)) << std::hex << first.Rgb(page.x, page.y);
    EXPECT_TRUE(second.Near(page.x, page.y, 0xC8E8F0)) << std::hex << second.Rgb(page.x, page.y);
}

}  // namespace
