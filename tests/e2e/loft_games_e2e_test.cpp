// The real program played headless through the net loft's games: the climb from the
// boathouse, the painter's box that gives the palette, the boat painted with it (game 94) and
// the boathouse's flower (game 81) painted with its brush; then, resumed in the loft, the tar
// well (93), the float ring (95), the boat colours (96) and the logbook (97), paged. Every
// place clicked is read from the sample's own files.
#include <cstdint>
#include <string>
#include <vector>

#include "loft_scripts.h"

namespace {

using LoftGamesTest = LoftRunTest;

// The colours of paint as the fading window shows them.
bool IsRed(uint32_t rgb) {
    return Channel(rgb, 16) > Channel(rgb, 8) + 0x40 && Channel(rgb, 16) > Channel(rgb, 0) + 0x40;
}

bool IsGreen(uint32_t rgb) {
    return Channel(rgb, 8) > Channel(rgb, 16) + 0x30 && Channel(rgb, 8) > Channel(rgb, 0) + 0x20;
}

bool IsLight(uint32_t rgb) {
    return Channel(rgb, 16) > 0x80 && Channel(rgb, 8) > 0x80 && Channel(rgb, 0) > 0x80;
}

// Resumed in the boathouse, come to over the gangway: the ladder's first run.
using ClimbTest = BoathouseReturnRunTest;

TEST_F(ClimbTest, ThePaletteFromTheLoftPaintsTheBoatAndTheBoathousesFlower) {
    const std::string boat = ToScene() + ClimbForThePalette(*this) + PaintTheBoat(*this);
    const int boatPainted = LastFrame(boat) + 30;
    const std::string script = boat + PaintTheFlowerBelow(*this);
    const int flowerPainted = LastFrame(script) + 30;

    const RunResult result = Run(LastFrame(script) + kFinishLogged, {boatPainted, flowerPainted}, script);
    ExpectExit(result, LinesInTurn(ScriptsOf(LoftScripts(), {94, 81})));
    // Painted, the boat's planks show red and its sail light as its window begins to close,
    // and the flower's petals of both rings, pink before, green.
    const Snapshot boatShot(SnapshotPath(boatPainted));
    const Snapshot flowerShot(SnapshotPath(flowerPainted));
    ASSERT_TRUE(boatShot.Loaded() && flowerShot.Loaded());
    const std::string boatFile = "Subs/sub94/paint.xml";
    for (const int plank : {0, 1}) {
        const Point at = Cell(boatFile, plank, {48, 24});
        EXPECT_TRUE(IsRed(boatShot.Rgb(at.x, at.y))) << "plank " << plank << " " << std::hex << boatShot.Rgb(at.x, at.y);
    }
    const Point sail = Cell(boatFile, 2, {12, 24});
    EXPECT_TRUE(IsLight(boatShot.Rgb(sail.x, sail.y))) << "the sail " << std::hex << boatShot.Rgb(sail.x, sail.y);
    const std::string flowerFile = "Subs/sub81/flower.xml";
    for (const Point petal : {Cell(flowerFile, 0, {32, 32}), Cell(flowerFile, 2, {32, 32}), Cell(flowerFile, 5, {32, 32}),
                              Cell(flowerFile, 7, {32, 32})}) {
        EXPECT_TRUE(IsGreen(flowerShot.Rgb(petal.x, petal.y)))
            << "the petal at " << petal.x << "," << petal.y << " " << std::hex << flowerShot.Rgb(petal.x, petal.y);
    }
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
