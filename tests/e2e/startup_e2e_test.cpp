// The real program started headless on the sample game, once from the loose files and once
// from the pack alone: it must read everything start-up needs without a word in the log,
// run its frames, write the player's files, shut down in order and exit 0.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "core/png_decoder.h"

namespace {

namespace fs = std::filesystem;

constexpr int kFrames = 30;
const fs::path kGame = KELMORA_GAME_DIR;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            lines.push_back(line);
        }
    }
    return lines;
}

// The engine opens its log on the first line, and a clean start-up writes none; to see where
// the log goes the run plants this one known line (an ignored snapshot request).
constexpr char kPlantedItem[] = "not-a-frame";
constexpr char kPlantedLine[] = "KELMORA_SNAPSHOTS: \"not-a-frame\" is not frame:file; ignored";

// The engine's log has no levels: the program writes a line only to report something wrong
// ("Can't ...", "Script '...' not found.", "... has incorrect format.", "... failed",
// "...; ignored", "...; no sound will play" and the like). So every line of a clean start-up
// is an error or a warning, save the planted one and those that only name the renderer.
std::vector<std::string> ErrorLines(const std::string& log) {
    std::vector<std::string> errors;
    for (const std::string& line : Lines(log)) {
        if (line != kPlantedLine && line.rfind("Renderer: ", 0) != 0) {
            errors.push_back(line);
        }
    }
    return errors;
}

// A sanitizer or a crash handler reporting on the way out means the shutdown was not orderly.
bool ReportsCrash(const std::string& output) {
    for (const char* marker : {"AddressSanitizer", "LeakSanitizer", "runtime error:", "Segmentation fault"}) {
        if (output.find(marker) != std::string::npos) {
            return true;
        }
    }
    return false;
}

struct RunResult {
    int exitCode = -1000;  // -1000: killed by a signal
    std::string output;    // stdout and stderr
    std::string log;
    bool logFound = false;
};

class StartupE2eTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ =
            fs::path(::testing::TempDir()) /
            ("kelmora_e2e_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "userdata");
        for (const char* file : {"kelmora", "VFS.so", "theora.so"}) {
            fs::copy_file(kGame / file, root_ / "game" / file);
        }
    }
    void TearDown() override { fs::remove_all(root_); }

    void AddLooseFiles() { fs::copy(kGame / "Data", root_ / "game" / "Data", fs::copy_options::recursive); }
    void AddPack() {
        fs::create_directories(root_ / "game" / "Packs");
        fs::copy_file(kGame / "Packs" / "pack.dat", root_ / "game" / "Packs" / "pack.dat");
    }

    fs::path Snapshot(int frame) const { return root_ / ("frame" + std::to_string(frame) + ".png"); }

    // Runs the program in the game folder with a user-data folder of its own; a run that
    // hangs is stopped after two minutes and counts as a failure.
    RunResult Run() const {
        const std::string snapshots = std::string(kPlantedItem) + ",1:" + Snapshot(1).string() + "," +
                                      std::to_string(kFrames) + ":" + Snapshot(kFrames).string();
        const std::string command =
            "cd '" + (root_ / "game").string() + "' && XDG_DATA_HOME='" + (root_ / "userdata").string() +
            "' KELMORA_HEADLESS=1 KELMORA_DESKTOP=1024x768 KELMORA_FRAMES=" + std::to_string(kFrames) +
            " KELMORA_SNAPSHOTS='" + snapshots + "' timeout 120 ./kelmora > '" +
            (root_ / "output.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        RunResult result;
        if (WIFEXITED(status)) {
            result.exitCode = WEXITSTATUS(status);
        }
        result.output = ReadText(root_ / "output.txt");
        const fs::path log = root_ / "userdata" / "Quorvane Games" / "Kelmora" / "kelmora.log";
        result.logFound = fs::is_regular_file(log);
        result.log = ReadText(log);
        return result;
    }

    void ExpectCleanRun() const {
        const RunResult run = Run();
        EXPECT_EQ(run.exitCode, 0) << run.output;
        EXPECT_FALSE(ReportsCrash(run.output)) << run.output;
        EXPECT_TRUE(run.logFound) << "no kelmora.log in the user-data folder";
        EXPECT_NE(run.log.find(kPlantedLine), std::string::npos) << run.log;
        EXPECT_FALSE(fs::exists(root_ / "game" / "kelmora.log"));
        EXPECT_EQ(ErrorLines(run.log), std::vector<std::string>{});
        // The last frame's snapshot is written only once the loop has run every frame.
        EXPECT_TRUE(fs::is_regular_file(Snapshot(kFrames))) << "the main loop did not run its frames";
        ExpectSplashLayerDrawn();
        ExpectUserFiles();
    }

    // A first run makes the default player of the game parameters with the lowest rank of
    // RankProfiles.xml, and remembers it with the default volumes in options.cfg.
    void ExpectUserFiles() const {
        const fs::path profiles = root_ / "userdata" / "Quorvane Games" / "Kelmora" / "Profiles";
        EXPECT_EQ(ReadText(profiles / "options.cfg"), Text("2.0.3") + Text("Player") + U32(70) + U32(80));
        // Full screen: the desktop of 1024x768 is too small for a window.
        const std::string settings = U32(0) + std::string("\1\0\0\0\1\1\1\1\0\0\0", 11) + U32(0) +
                                     std::string("\1\1\1\1\1", 5);
        EXPECT_EQ(ReadText(profiles / "Player" / "Player.prf"),
                  Text("2.0.3") + Text("Player") + Text("Novice") + settings);
    }
    static std::string U32(uint32_t value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    static std::string Text(const std::string& text) { return U32(static_cast<uint32_t>(text.size())) + text; }

    // The splash layer is on the first screen: its background gradient, violet at the top,
    // over it the logo panel in the middle (colours of demo/imagegen.txt) and the title text.
    void ExpectSplashLayerDrawn() const {
        const std::string png = ReadText(Snapshot(1));
        ASSERT_FALSE(png.empty()) << "no snapshot of the first frame";
        int width = 0, height = 0, colorType = 0;
        uint8_t* pixels = DecodePngImage(reinterpret_cast<const uint8_t*>(png.data()),
                                         static_cast<uint32_t>(png.size()), &width, &height, &colorType);
        ASSERT_NE(pixels, nullptr);
        EXPECT_EQ(width, 1024);
        EXPECT_EQ(height, 768);
        const size_t bytes = colorType == 6 ? 4 : 3;
        // Rows are B, G, R; colours compared as 0xRRGGBB within 12 per channel.
        const auto near = [&](int x, int y, uint32_t rgb) {
            const uint8_t* pixel = pixels + (static_cast<size_t>(y) * width + x) * bytes;
            const int got[3] = {pixel[2], pixel[1], pixel[0]};
            for (int c = 0; c < 3; ++c) {
                if (std::abs(got[c] - static_cast<int>((rgb >> (16 - 8 * c)) & 0xFF)) > 12) {
                    return false;
                }
            }
            return true;
        };
        EXPECT_TRUE(near(20, 2, 0x3A2A5C)) << "the background";
        EXPECT_TRUE(near(450, 384, 0x5A3C28)) << "the logo, beside the cursor in its middle";
        EXPECT_TRUE(near(313, 384, 0xE0C080)) << "the logo's border";
        // The title under it, in Latin and Cyrillic letters of the main font, white on the logo.
        int lit = 0;
        for (int y = 410; y < 450; ++y) {
            for (int x = 320; x < 704; ++x) {
                lit += near(x, y, 0xFFFFFF) ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 200) << "the title's glyphs";
        FreePngImage(pixels);
    }

    fs::path root_;
};

TEST_F(StartupE2eTest, StartsFromTheLooseFiles) {
    AddLooseFiles();
    ExpectCleanRun();
}

// Only the program, its two modules and the pack: every file comes out of the pack.
TEST_F(StartupE2eTest, StartsFromThePackAlone) {
    AddPack();
    ExpectCleanRun();
}

}  // namespace
