// The real program played headless through four of the boathouse's mini-games in one run:
// stones on lines (game 82), the turning maze (83), the image jigsaw (84) and word
// unscrambling (85) are solved by the pointer, and solving the words' rows must not end the
// boathouse's own level: the run logs nothing besides the games' lines. The jigsaw is left
// with its outer ring placed and opened again: the ring is seen in the frame, not among the
// pieces dealt.
#include <cstdint>
#include <filesystem>
#include <fstream>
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

// The words' letters are plain tiles of one colour each, 40 pixels square; the two rows of two
// are centred in the area from (400, 280), 240 wide, each shown with its letters exchanged.
constexpr uint32_t kLetterG = 0x50A0F0;
constexpr uint32_t kLetterO = 0xF0A050;
constexpr uint32_t kLetterU = 0x60D080;
constexpr uint32_t kLetterP = 0xD060D0;

// Near the top left corner of the letter tile at row and column, clear of its letter.
Point LetterTile(int row, int column) {
    return {400 + 80 + 40 * column + 5, 280 + 40 * row + 5};
}

// A stored game whose found word is none of its words leaves that entry out: the window opens
// on the deal, both rows shown as the description deals them, instead of the second row moved
// up into the place of the word found. This game has two words, so a second found word would
// end it; a word kept after one left out is a case of the words game's own unit table.
TEST_F(BoathousePuzzlesE2eTest, AStoredWordsGameLeavesOutAFoundWordItDoesNotHave) {
    const Point first{LetterTile(0, 0).x + 15, LetterTile(0, 0).y + 15};
    const Point second{LetterTile(0, 1).x + 15, LetterTile(0, 1).y + 15};
    const std::string opened = "Sub-game window: game 85 opens over game 2";
    std::string script = ToScene() + Open("opener_words") + Click(kWindowFade, first) + Click(kBetweenClicks, second);
    script += Tap(60, kOutside);
    const RunResult found = Run(LastFrame(script) + kWindowFade, {}, script);
    ExpectExit(found, {opened});

    const std::filesystem::path progress = Profiles() / "Anna" / "Anna.save";
    std::string bytes = ReadText(progress);
    int planted = 0;
    for (size_t at = bytes.find(">go<"); at != std::string::npos; at = bytes.find(">go<", at)) {
        bytes.replace(at, 4, ">og<");
        ++planted;
    }
    ASSERT_GT(planted, 0) << "the found word is stored";
    std::ofstream(progress, std::ios::binary | std::ios::trunc) << bytes;

    const std::string again = ToSceneAgain() + Open("opener_words");
    const int shown = LastFrame(again) + kWindowFade;
    const RunResult refused = Run(shown + 10, {shown}, again);
    ExpectExit(refused, {opened, "Mini-game: a save entry is left out (a found word is not one of the game's: \"og\"); "
                                 "the rest is restored"});
    const Snapshot shot(SnapshotPath(shown));
    ASSERT_TRUE(shot.Loaded());
    const struct {
        int row;
        int column;
        uint32_t rgb;
    } tiles[] = {{0, 0, kLetterO}, {0, 1, kLetterG}, {1, 0, kLetterP}, {1, 1, kLetterU}};
    for (const auto& tile : tiles) {
        const Point at = LetterTile(tile.row, tile.column);
        EXPECT_TRUE(shot.Near(at.x, at.y, tile.rgb)) << tile.row << "," << tile.column << ": " << std::hex << shot.Rgb(at.x, at.y);
    }
}

}  // namespace
