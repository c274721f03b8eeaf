// The main menu's mini-games and help dialogs in the real program, played headless: after
// the first run's name is confirmed, "MGames" opens the physics groups (for a new player
// every group that has levels is open) and "Help" darkens the menu and opens the help book.
// Not a line may reach the log.
#include <string>

#include "game_run.h"

namespace {

// Frames of 1/60 s; the splash and the name dialog as in the menu's own run. A button takes
// a click once the mouse has rested on it.
const std::string kScript = std::string(kFirstRunNamed) + R"(+10 move 512 466
+10 click 512 466
+70 move 512 564
+10 click 512 564
+20 move 512 516
+10 click 512 516
)";
constexpr int kMiniGames = 330;
constexpr int kHelp = 520;
constexpr int kFrames = 540;

class MenuDialogsE2eTest : public GameRunTest {};

TEST_F(MenuDialogsE2eTest, TheMenuOpensTheMiniGamesAndTheHelpBook) {
    AddLooseFiles();
    const RunResult run = Run(kFrames, {kMiniGames, kHelp}, kScript);
    ExpectCleanExit(run);

    const Snapshot games(SnapshotPath(kMiniGames));
    ASSERT_TRUE(games.Loaded());
    EXPECT_TRUE(games.Near(313, 165, 0xC8B48A)) << "the groups' border";
    EXPECT_TRUE(games.Near(650, 560, 0x1B2233)) << "the groups' panel";
    EXPECT_FALSE(games.Near(350, 200, 0x1B2233)) << "the first group's button";

    const Snapshot help(SnapshotPath(kHelp));
    ASSERT_TRUE(help.Loaded());
    // A new player has no page numbers: the cover alone, with the close button but neither
    // page button.
    constexpr uint32_t kCover = 0xEEE2C5;
    EXPECT_TRUE(help.Near(253, 185, 0x8A5A2B)) << "the book's edge";
    EXPECT_TRUE(help.Near(500, 300, kCover)) << "no page picture";
    EXPECT_FALSE(help.Near(512, 560, kCover)) << "the close button";
    EXPECT_TRUE(help.Near(300, 560, kCover)) << "no back button";
    EXPECT_TRUE(help.Near(700, 560, kCover)) << "no next button";
}

}  // namespace
