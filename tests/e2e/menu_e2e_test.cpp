// The real program played headless from its first frame: the splash's picture and clips are
// skipped with clicks, a name in Latin and Cyrillic letters is typed into the first run's name
// dialog in the main menu and confirmed, and Play starts a new game: the menu asks for the
// difficulty, darkens, and plays the story movie, whose plate says what it is and whose skip
// button asks for the first location. Not a line may reach the log on the way.
#include <filesystem>
#include <fstream>
#include <string>

#include "game_run.h"

namespace {

// Frames of 1/60 s. Each click fades the splash's current item out (half a second): the
// studio's picture, the logo clip, the pre-menu clip; the intro hands over to the menu, which
// fades in with the dialog that names the first player. A button takes a click once the
// mouse has rested on it. "Casual" darkens the menu into the story movie, whose skip button
// shows three seconds after it starts.
constexpr char kScript[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+120 move 432 464
+1 type Аня Lee
+9 click 432 464
+10 move 512 316
+10 click 512 316
+10 move 432 464
+10 click 432 464
+10 move 700 600
+230 move 944 736
+10 click 944 736
)";
constexpr int kMenuWithDialog = 240;
constexpr int kMenu = 265;
constexpr int kOffer = 279;
constexpr int kDarkening = 335;
constexpr int kMovie = 450;
constexpr int kSkipShown = 528;
constexpr int kLeaving = 543;
constexpr int kFrames = 640;

class MenuE2eTest : public GameRunTest {
protected:
    // The last example block of the input-script document, as it stands.
    static std::string DocumentedExample() {
        const std::string document =
            ReadText(std::filesystem::path(KELMORA_SOURCE_DIR) / "docs" / "input-script.md");
        const size_t example = document.rfind("\nExample");
        return Between(document, "```\n", "```", example == std::string::npos ? document.size() : example);
    }
};

bool Bright(uint32_t rgb) {
    return (rgb & 0xFF) > 0xC0;
}

// The gull of the menu's movies: near white, unlike the evening sky around it.
bool Gull(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xE8 && ((rgb >> 8) & 0xFF) > 0xE8 && (rgb & 0xFF) > 0xE0;
}

// The sparkle's gold, unlike the grey button and the white word under it.
bool Gold(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xD0 && ((rgb >> 8) & 0xFF) > 0xB0 && (rgb & 0xFF) < 0xA0;
}

bool Sky(uint32_t rgb) {
    return (rgb & 0xFF) > ((rgb >> 16) & 0xFF) + 40;
}

// The menu clip's rising sun: a pale yellow disc, far lighter than its sky and less blue than
// the white words.
bool Sun(uint32_t rgb) {
    return ((rgb >> 16) & 0xFF) > 0xF0 && ((rgb >> 8) & 0xFF) > 0xC8 && (rgb & 0xFF) < 0xD8;
}

TEST_F(MenuE2eTest, FromTheSplashThroughTheMenuIntoANewGame) {
    AddLooseFiles();
    const RunResult run =
        Run(kFrames, {kMenuWithDialog, kMenu, kOffer, kDarkening, kMovie, kSkipShown, kLeaving, kFrames},
            kScript);
    // The new game opens on the harbour's global map.
    ExpectExit(run, {});

    // The name dialog over the menu: its frame and its inside, centred on the screen.
    const Snapshot dialog(SnapshotPath(kMenuWithDialog));
    ASSERT_TRUE(dialog.Loaded());
    EXPECT_TRUE(dialog.Near(312, 380, 0xC8B48A)) << "the dialog's border";
    EXPECT_TRUE(dialog.Near(600, 300, 0x1B2233)) << "the dialog's inside";
    // The menu's front sparkle twinkles over the Free play button, drawn after the menu's
    // controls (AuthorizeAnim.xml); the dialogs come later and would hide it.
    EXPECT_GT(dialog.PixelsWhere({254, 300}, {32, 32}, Gold), 4) << "the sparkle in front";
    EXPECT_FALSE(Bright(dialog.Rgb(460, 304))) << "the Play button under the dialog";

    // Confirmed: the menu's Play button, lit under the mouse, shows where the dialog was.
    const Snapshot menu(SnapshotPath(kMenu));
    ASSERT_TRUE(menu.Loaded());
    EXPECT_FALSE(menu.Near(600, 300, 0x1B2233)) << "the dialog has closed";
    const uint32_t button = menu.Rgb(460, 304);
    EXPECT_TRUE(Bright(button)) << std::hex << button;
    // The Exit button's word stands within its button, clear of the rounded ends (the button at
    // (448, 400), 128 by 32).
    EXPECT_GT(menu.LightPixels({460, 400}, {104, 32}), 60) << "Exit";
    EXPECT_EQ(menu.LightPixels({448, 400}, {12, 32}) + menu.LightPixels({564, 400}, {12, 32}), 0)
        << "Exit's word at its button's ends";
    // The menu clip's sun rises on the right, not behind the column of buttons in the middle.
    // Below Play and the pointer resting on it, down to the last button.
    EXPECT_EQ(menu.PixelsWhere({440, 344}, {144, 356}, Sun), 0) << "the sun behind the buttons";
    EXPECT_GT(menu.PixelsWhere({760, 0}, {200, 768}, Sun), 1000) << "the sun on the right";
    // Two gulls in the sky: the Movies file's on the left, the scene movie of the Animations
    // file on the right.
    EXPECT_GT(menu.PixelsWhere({320, 90}, {80, 60}, Gull), 100) << "the gull of the menu's movies";
    EXPECT_GT(menu.PixelsWhere({760, 90}, {80, 60}, Gull), 100) << "the menu's scene movie";

    // Play asks for the difficulty in the same place: its question and its two worded buttons.
    const Snapshot offer(SnapshotPath(kOffer));
    ASSERT_TRUE(offer.Loaded());
    EXPECT_TRUE(offer.Near(312, 380, 0xC8B48A)) << "the offer's border";
    EXPECT_GT(offer.LightPixels({332, 320}, {360, 32}), 100) << "the question";
    EXPECT_GT(offer.LightPixels({368, 448}, {128, 32}), 60) << "Casual";
    EXPECT_GT(offer.LightPixels({528, 448}, {128, 32}), 60) << "Expert";

    // "Casual" darkens the menu; at black the story movie plays over black, its skip button
    // hidden for three seconds and then shown; its click leaves for the location's scene, and
    // the menu's layer goes with it: the harbour's global map follows.
    const Snapshot darkening(SnapshotPath(kDarkening));
    ASSERT_TRUE(darkening.Loaded());
    const uint32_t dimmed = darkening.Rgb(460, 304);
    EXPECT_LT(dimmed & 0xFF, (button & 0xFF) / 4) << std::hex << dimmed;
    const Snapshot movie(SnapshotPath(kMovie));
    const Snapshot skip(SnapshotPath(kSkipShown));
    ASSERT_TRUE(movie.Loaded() && skip.Loaded());
    EXPECT_TRUE(Sky(movie.Rgb(512, 40))) << "the movie's evening sky " << std::hex << movie.Rgb(512, 40);
    EXPECT_FALSE(Bright(movie.Rgb(460, 304))) << "the menu's buttons hidden";
    EXPECT_EQ(movie.LightPixels({880, 720}, {128, 32}), 0) << "no skip button yet";
    EXPECT_GT(skip.LightPixels({880, 720}, {128, 32}), 60) << "Skip";
    // The plate in the middle (512 by 96) says what the movie is and that it can be skipped.
    EXPECT_EQ(movie.LightPixels({256, 336}, {512, 96}), 0) << "no plate yet";
    EXPECT_GT(skip.LightPixels({256, 336}, {512, 96}), 300) << "the plate's words";
    // Skipped, the screen stays black until the scene goes: no word of the menu shows. The
    // harbour's global map follows in the menu's place: its brown picture, the quay's place in
    // blue and the title's words over the movie's sky.
    const Snapshot leaving(SnapshotPath(kLeaving), Snapshot::Expect::MayBeBlack);
    ASSERT_TRUE(leaving.Loaded());
    EXPECT_EQ(leaving.LightPixels({0, 0}, {1024, 700}), 0) << "the menu's words under the black";
    const Snapshot after(SnapshotPath(kFrames));
    ASSERT_TRUE(after.Loaded());
    const uint32_t map = after.Rgb(512, 600);
    EXPECT_GT(Red(map), Blue(map) + 40) << "the map's brown picture " << std::hex << map;
    EXPECT_TRUE(after.Near(280, 360, 0x456077)) << "the quay's place " << std::hex << after.Rgb(280, 360);
    EXPECT_GT(after.LightPixels({16, 16}, {800, 24}, 0xA0), 200) << "the map's title";
    EXPECT_FALSE(Bright(after.Rgb(460, 304))) << "the menu does not come back";
    EXPECT_FALSE(Sky(after.Rgb(512, 40))) << "the movie has gone";

    // The typed name replaced the player made at start-up, and the new game was started: the
    // player's options were saved with the relax mode on.
    EXPECT_FALSE(std::filesystem::exists(Profiles() / "Player"));
    const std::string prf = ReadText(Profiles() / "Аня Lee" / "Аня Lee.prf");
    const std::string head = Text("2.0.3") + Text("Аня Lee") + Text("Novice") + U32(0) + std::string("\1\0", 2);
    ASSERT_GT(prf.size(), head.size());
    EXPECT_EQ(prf.substr(0, head.size()), head);
    EXPECT_EQ(prf[head.size()], '\1') << "relax mode";
}

// The document's example runs on the sample as it says: the splash skipped, the first player
// named "Anna", and the menu under her name when the run leaves.
TEST_F(MenuE2eTest, TheInputScriptDocumentsExampleNamesAnnaInTheMenu) {
    AddLooseFiles();
    const std::string script = DocumentedExample();
    ASSERT_NE(script.find("quit"), std::string::npos) << script;
    const int left = LastFrame(script);
    const RunResult run = Run(left + 60, {left - 1}, script);
    ExpectExit(run, {});
    EXPECT_TRUE(std::filesystem::is_regular_file(Profiles() / "Anna" / "Anna.prf"));
    const Snapshot menu(SnapshotPath(left - 1));
    ASSERT_TRUE(menu.Loaded()) << "the run did not reach its last line";
    EXPECT_FALSE(menu.Near(600, 300, 0x1B2233)) << "the name dialog has closed";
    EXPECT_GT(menu.LightPixels({472, 220}, {80, 32}), 40) << "the player's name over the buttons";
    EXPECT_GT(menu.LightPixels({460, 400}, {104, 32}), 60) << "Exit";
}

// Without the studio's folder there is no picture and no logo clip: the clip is reported, and
// the splash still plays the pre-menu clip and ends in the menu, which asks for a name.
TEST_F(MenuE2eTest, WithoutTheStudioFolderTheSplashStillEndsInTheMenu) {
    AddLooseFiles();
    std::filesystem::remove_all(root_ / "game" / "branding");
    constexpr int kMenuShown = 400;
    const RunResult run = Run(kMenuShown, {kMenuShown});
    ExpectExit(run, {"Splash: the clip branding/logo.ogv could not be opened; skipped"});
    const Snapshot menu(SnapshotPath(kMenuShown));
    ASSERT_TRUE(menu.Loaded());
    EXPECT_TRUE(menu.Near(312, 380, 0xC8B48A)) << "the name dialog's border";
}

// A file stands where the folder "Profiles" belongs, so no player's file can be written: over
// the first run's name dialog the player reads that the profile is not saved, closes the
// notice, and the typed name still plays the run (its own file is told in its turn). The log names what was not written.
TEST_F(MenuE2eTest, AnUnwritableProfilesFolderIsToldOverTheNameDialog) {
    AddLooseFiles();
    std::filesystem::create_directories(Profiles().parent_path());
    std::ofstream(Profiles()) << "not a folder";
    constexpr char kUnsavedScript[] = R"(40 click 10 10
+40 click 10 10
+40 click 10 10
+120 move 512 472
+10 click 512 472
+20 move 432 464
+1 type Anna
+9 click 432 464
)";
    constexpr int kNotice = 240;
    constexpr int kNameDialog = 270;
    constexpr int kNamed = 330;
    const RunResult run = Run(kNamed, {kNotice, kNameDialog, kNamed}, kUnsavedScript);
    const Snapshot notice(SnapshotPath(kNotice));
    const Snapshot nameDialog(SnapshotPath(kNameDialog));
    const Snapshot named(SnapshotPath(kNamed));
    ASSERT_TRUE(notice.Loaded() && nameDialog.Loaded() && named.Loaded());
    const Point ok{505, 460};
    EXPECT_TRUE(Bright(notice.Rgb(ok.x, ok.y))) << "the notice's OK over the name dialog";
    EXPECT_FALSE(Bright(nameDialog.Rgb(ok.x, ok.y))) << "closed: the name dialog shows no button there";
    // The typed name closed the dialog; the new player's own file, failing in its turn, is told.
    EXPECT_TRUE(Bright(named.Rgb(ok.x, ok.y))) << "the notice again, for the named player's file";
    EXPECT_TRUE(std::filesystem::is_regular_file(Profiles())) << "nothing replaced the player's file";
    const std::string profiles = Profiles().string();
    const auto folder = [&](const char* name) {
        return "User data: the folder " + profiles + "/" + name + " cannot be made (Not a directory); the profile is not saved";
    };
    const std::string options = "User data: " + profiles + "/options.cfg.tmp cannot be written (Not a directory); " +
                                profiles + "/options.cfg is not saved";
    // The start-up player is saved twice (made, then saved again when the window mode is
    // chosen); start-up's options file is written after both, as start-up holds its writes
    // until then. Each failure has its line.
    ExpectExit(run, {folder("Player"), folder("Player"), options, folder("Anna"), options,
                     "User data: the new profile \"Anna\" is not saved; the profiles it was to replace are kept"});
}

}  // namespace

