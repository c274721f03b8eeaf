// The real program started headless on the sample game, once from the loose files and once
// from the pack alone: it must read everything start-up needs without a word in the log,
// run its frames, write the player's files, shut down in order and exit 0.
#include <string>
#include <utility>
#include <vector>

#include "game_run.h"

namespace {

constexpr int kFrames = 45;

class StartupE2eTest : public GameRunTest {
protected:
    void ExpectCleanRun() const {
        const RunResult run = Run(kFrames, {1, kFrames});
        ExpectCleanExit(run);
        // The last frame's snapshot is written only once the loop has run every frame.
        EXPECT_TRUE(std::filesystem::is_regular_file(SnapshotPath(kFrames))) << "the main loop did not run its frames";
        ExpectSplashDrawn();
        ExpectUserFiles();
    }

    // A first run makes the default player of the game parameters with the lowest rank of
    // RankProfiles.xml, and remembers it with the default volumes in options.cfg.
    void ExpectUserFiles() const {
        EXPECT_EQ(ReadText(Profiles() / "options.cfg"), Text("2.0.3") + Text("Player") + U32(70) + U32(80));
        const std::string head = Text("2.0.3") + Text("Player") + Text("Novice");
        const std::string profile = ReadText(Profiles() / "Player" / "Player.prf");
        ASSERT_EQ(profile.substr(0, head.size()), head);
        size_t at = head.size();
        for (const auto& [field, bytes] : FirstRunSettings()) {
            EXPECT_EQ(profile.substr(at, bytes.size()), bytes) << field;
            at += bytes.size();
        }
        EXPECT_EQ(at, profile.size()) << "the profile ends with its settings";
    }

    // The settings in the order the profile keeps them, with a first run's values.
    static std::vector<std::pair<std::string, std::string>> FirstRunSettings() {
        const std::string on(1, '\1');
        const std::string off(1, '\0');
        return {{"the jigsaw's piece shapes: plain", U32(0)},
                // The desktop of 1024x768 is too small for a window.
                {"full screen", on},
                {"the game's own cursor", off},
                {"relax mode", off},
                {"the physics puzzles' playback", off},
                {"the jigsaw's faint picture aid", on},
                {"the jigsaw's preview aid", on},
                {"the jigsaw's grid aid", on},
                {"the jigsaw's pieces dealt turned", on},
                {"the match-3 mode: the first", off},
                {"the inventory's introduction seen", off},
                {"wide screen", off},
                {"the play mode: casual", U32(0)},
                // Casual play gives every assistance.
                {"the first assistance", on},
                {"the second assistance", on},
                {"the mini-games' skip button", on},
                {"the hint and skip buttons of the scenes", on},
                {"the tutorial's hints", on}};
    }

    // The splash starts black and fades the studio's picture in (half a second at 60 frames a
    // second): a panel of 256 by 192 stretched over the screen, its border four pixels wide.
    void ExpectSplashDrawn() const {
        const Snapshot first(SnapshotPath(1), Snapshot::Expect::MayBeBlack);
        ASSERT_TRUE(first.Loaded()) << "no snapshot of the first frame";
        EXPECT_EQ(first.Width(), 1024);
        EXPECT_EQ(first.Height(), 768);
        EXPECT_TRUE(first.Near(20, 20, 0x000000));
        EXPECT_TRUE(first.Near(450, 384, 0x000000));
        const Snapshot shown(SnapshotPath(kFrames));
        ASSERT_TRUE(shown.Loaded());
        EXPECT_TRUE(shown.Near(450, 384, 0x5A3C28)) << "the picture, beside the cursor in its middle";
        EXPECT_TRUE(shown.Near(1, 1, 0xE0C080)) << "its border";
    }
};

TEST_F(StartupE2eTest, StartsFromTheLooseFiles) {
    AddLooseFiles();
    ExpectCleanRun();
}

// Only the program, its two modules, the studio's folder and the pack: every file of Data/
// comes out of the pack.
TEST_F(StartupE2eTest, StartsFromThePackAlone) {
    AddPack();
    ExpectCleanRun();
}

// Started by its path from the folder above, the program finds its game beside itself.
TEST_F(StartupE2eTest, StartsFromAnotherFolder) {
    AddPack();
    startFolder_ = root_;
    ExpectCleanRun();
}

}  // namespace
