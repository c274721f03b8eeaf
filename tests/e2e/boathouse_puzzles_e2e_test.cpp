// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85) are solved by the pointer, and solving the words' rows must not end the
// boathouse's own level: the run logs nothing besides the games' lines. The jigsaw is left
// with its outer ring placed and opened again: the ring is seen in the frame, not among the
// pieces dealt.
#include <string>
#include <vector>

#include "boathouse_scripts.h"

namespace {

using BoathousePuzzlesE2eTest = BoathouseRunTest;

// The jigsaw's picture runs from F0C060 at its top to 305080 at its bottom; the ring is seen
// at its middle row.
constexpr uint32_t kPictureMiddleRow = 0x908870;
// Pixels right of the deal point: clear of every piece dealt, whatever its turn, and within
// the window.
constexpr int kBesideTheDeal = 132;
// The mini window's dark slate back.
constexpr uint32_t kWindowBack = 0x262735;

TEST_F(BoathousePuzzlesE2eTest, TheStonesTheMazeTheJigsawAndTheWordsAreSolvedAndTheLevelStaysOpen) {
    const std::vector<GameScript> games = BoathouseScripts({82, 83, 84, 85});
    const std::string script = ToScene() + InTurn(*this, games);
    // The same run up to the jigsaw opened again: its script begins with that half.
    GameScript halfDone = games[2];
    halfDone.solve = JigsawRingPlacedAndReopened;
    const int reopened = LastFrame(ToScene() + InTurn(*this, {games[0], games[1], halfDone})) + kWindowFade;

    const RunResult run = Run(LastFrame(script) + kFinishLogged, {reopened}, script);
    ExpectExit(run, LinesInTurn(games));
    const Snapshot shot(SnapshotPath(reopened));
    ASSERT_TRUE(shot.Loaded());
    const Point placed = JigsawOuterRingPlaced(*this);
    const Point dealt = JigsawOuterRingDealt(*this);
    EXPECT_TRUE(shot.Near(placed.x, placed.y, kPictureMiddleRow)) << std::hex << shot.Rgb(placed.x, placed.y);
    // Where the ring was dealt, the window's back shows, as it does beside the pieces dealt.
    for (const Point& p : {dealt, Point{dealt.x + kBesideTheDeal, dealt.y}}) {
        EXPECT_TRUE(shot.Near(p.x, p.y, kWindowBack)) << p.x << "," << p.y << " " << std::hex << shot.Rgb(p.x, p.y);
    }
}

}  // namespace
