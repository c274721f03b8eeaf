// The main menu's dialogs in the real program, played headless: the first run's name dialog
// hides the menu behind it; after the name is confirmed, "Players" lists the player in bold,
// its Cancel closes it, "MGames" opens the physics groups (for a new player every group that
// has levels is open) and "Help" darkens the menu and opens the help book. Not a line may
// reach the log.
#include <string>

#include "game_run.h"

namespace {

// Frames of 1/60 s; the splash and the name dialog as in the menu's own run. A button takes
// a click once the mouse has rested on it.
const std::string kScript = std::string(kFirstRunNamed) + R"(+10 move 512 566
+10 click 512 566
+40 move 592 472
+20 click 592 472
+40 move 512 466
+10 click 512 466
+70 move 512 564
+10 click 512 564
+20 move 512 516
+10 click 512 516
)";
constexpr int kNameDialog = 245;
constexpr int kPlayers = 320;
constexpr int kMiniGames = 440;
constexpr int kHelp = 630;
constexpr int kFrames = 650;

// The menu dialogs' panel: opaque, so the menu's buttons do not show through it.
constexpr uint32_t kPanel = 0x1B2233;

class MenuDialogsE2eTest : public GameRunTest {};

TEST_F(MenuDialogsE2eTest, TheMenuOpensThePlayersTheMiniGamesAndTheHelpBook) {
    AddLooseFiles();
    const RunResult run = Run(kFrames, {kNameDialog, kPlayers, kMiniGames, kHelp}, kScript);
    ExpectCleanExit(run);

    // The name dialog at (312, 264), 400 by 240, over the menu's "Exit" (448, 400, 128 by 32);
    // the player's line above it, whole.
    const Snapshot name(SnapshotPath(kNameDialog));
    ASSERT_TRUE(name.Loaded());
    EXPECT_TRUE(name.Near(470, 420, kPanel)) << "the panel hides the button " << std::hex << name.Rgb(470, 420);
    EXPECT_GT(name.LightPixels({448, 226}, {128, 30}), 20) << "the player's line";
    EXPECT_EQ(name.LightPixels({312, 256}, {400, 8}), 0) << "the line runs into the dialog's edge";

    // The list's first row (166, 314; the dialog at 142, 264): the picked player's name in bold
    // has more lit pixels than the same name in the regular letters of the line above the dialog.
    const Snapshot players(SnapshotPath(kPlayers));
    ASSERT_TRUE(players.Loaded());
    const int picked = players.LightPixels({166, 314}, {100, 26});
    const int plain = players.LightPixels({448, 226}, {128, 30});
    EXPECT_GT(picked, plain * 5 / 4) << "the picked row in bold: " << picked << " against " << plain;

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

// "Rating" opens the records over the menu with their title and the player's row, its close
// button closes them; "Credits" then rolls the credits' words over their dark page.
TEST_F(MenuDialogsE2eTest, TheMenuOpensTheRecordsAndTheCredits) {
    AddLooseFiles();
    const std::string script = std::string(kFirstRunNamed) + R"(+10 move 512 616
+10 click 512 616
+70 move 512 590
+10 click 512 590
+40 move 512 666
+10 click 512 666
)";
    constexpr int kRecords = 300;
    constexpr int kCredits = 460;
    const RunResult run = Run(kCredits, {kRecords, kCredits}, script);
    ExpectCleanExit(run);

    // The records' panel (Data/Gui/Authorize/records.xml at 182, 144) with its border.
    const Snapshot records(SnapshotPath(kRecords));
    ASSERT_TRUE(records.Loaded());
    EXPECT_TRUE(records.Near(182, 300, 0xC8B48A)) << "the records' border " << std::hex << records.Rgb(182, 300);
    EXPECT_TRUE(records.Near(270, 560, 0x1B2233)) << "the records' panel " << std::hex << records.Rgb(270, 560);
    EXPECT_GT(records.LightPixels({400, 188}, {224, 28}), 20) << "the records' title";
    EXPECT_GT(records.LightPixels({320, 270}, {240, 28}), 20) << "the player's row";
    // The row's time ends inside the panel, whose right border stands at 842.
    EXPECT_GT(records.LightPixels({722, 266}, {96, 28}), 20) << "the row's time";
    EXPECT_EQ(records.LightPixels({836, 266}, {20, 28}), 0) << "the time runs past the panel's edge";

    // The credits' page is dark from top to foot where the roll and its clip leave it.
    const Snapshot credits(SnapshotPath(kCredits));
    ASSERT_TRUE(credits.Loaded());
    EXPECT_FALSE(credits.Near(182, 300, 0xC8B48A)) << "the records have closed";
    EXPECT_TRUE(credits.Near(40, 20, 0x1B2233)) << "the credits' page " << std::hex << credits.Rgb(40, 20);
    EXPECT_GT(credits.LightPixels({100, 570}, {200, 60}), 20) << "the first credit rolling up";
}

}  // namespace
