#include <gtest/gtest.h>
#include <sys/wait.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

#include "engine/engine_log.h"
#include "os/single_instance.h"
#include "test_folder.h"
#include "zip/zip_writer.h"

namespace fs = std::filesystem;

namespace {

// A game folder of its own with the program and the chosen modules, and a user-data folder.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = FreshTestFolder("kelmora_startup_");
        fs::create_directories(root_ / "game");
        fs::create_directories(root_ / "data");
        fs::copy_file(fs::path(KELMORA_GAME_DIR) / "kelmora", root_ / "game" / "kelmora");
        setenv("XDG_DATA_HOME", (root_ / "data").c_str(), 1);
        // The first script marks the game folder; the cases give it only what they need.
        AddDataFile("Data/main.res", "");
    }
    void TearDown() override {
        unsetenv("XDG_DATA_HOME");
        fs::remove_all(root_);
    }
    void AddModule(const char* name) {
        fs::copy_file(fs::path(KELMORA_GAME_DIR) / name, root_ / "game" / name);
    }
    // The program's exit code; a run that reaches the main loop ends after five frames and
    // leaves a snapshot of its third.
    int Run() {
        const std::string command = "cd '" + (root_ / "game").string() +
                                    "' && KELMORA_HEADLESS=1 KELMORA_FRAMES=5 KELMORA_SNAPSHOTS=3:frame3.png "
                                    "timeout 120 ./kelmora > output.txt 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1000;
    }
    void AddDataFile(const std::string& name, const std::string& text) {
        const fs::path path = root_ / "game" / name;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    [[nodiscard]] std::string Output() const { return ReadAll(root_ / "game" / "output.txt"); }
    [[nodiscard]] bool RanTheMainLoop() const { return fs::exists(root_ / "game" / "frame3.png"); }
    [[nodiscard]] std::string GameLog() const {
        return ReadAll(root_ / "data" / "Quorvane Games" / "Kelmora" / "kelmora.log");
    }
    static std::string ReadAll(const fs::path& path) {
        std::ifstream file(path);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }

    fs::path root_;
};

// Missing data files leave empty objects: the loop runs on an empty screen.
TEST_F(StartupTest, WithAnEmptyScriptTheGameRunsItsLoopOnAnEmptyScreen) {
    AddModule("VFS.so");
    EXPECT_EQ(Run(), 0);
    EXPECT_TRUE(RanTheMainLoop());
}

// A folder without the game's script or pack, beside the program or current: one line says
// where the program looked and how to start it, and no window opens.
TEST_F(StartupTest, WithoutAGameFolderTheProgramStopsWithOneMessage) {
    AddModule("VFS.so");
    fs::remove_all(root_ / "game" / "Data");
    EXPECT_EQ(Run(), 1);
    EXPECT_FALSE(RanTheMainLoop());
    const std::string folder = (root_ / "game").string();
    EXPECT_EQ(Output(),
              "Kelmora finds no game data (Data/main.res or Packs/pack.dat) in its own folder " + folder +
                  " nor in the current folder " + folder +
                  ". Start it from its game folder, for example: cd build/release/game && ./kelmora\n");
}

// A headless run keeps its log too, and the file-system module's lines land in it.
TEST_F(StartupTest, TheModulesLogIntoTheGamesLog) {
    AddModule("VFS.so");
    ZipWriter pack;
    ASSERT_TRUE(pack.Add("/etc/evil.txt", "evil"));
    ASSERT_TRUE(pack.Add("Data/honest.xml", "<honest/>"));
    fs::create_directories(root_ / "game" / "Packs");
    ASSERT_TRUE(pack.WriteFile((root_ / "game" / "Packs" / "pack.dat").string()));
    EXPECT_EQ(Run(), 0);
    const std::string log = GameLog();
    EXPECT_NE(log.find("VFS: ignored the pack entry \"/etc/evil.txt\""), std::string::npos) << log;
}

// No data file can be read: the game ends before its window shows anything, and one line on
// stderr and in the log says why.
TEST_F(StartupTest, WithoutTheFileSystemModuleTheGameEndsBeforeTheMainLoop) {
    EXPECT_EQ(Run(), 0);
    EXPECT_FALSE(RanTheMainLoop());
    EXPECT_NE(Output().find("VFS.so beside the program is missing"), std::string::npos) << Output();
    EXPECT_NE(GameLog().find("VFS.so beside the program is missing"), std::string::npos) << GameLog();
}

// The cursor's effect puts its image into a particle atlas, an engine texture; the run ends
// without a leak (a leak report would end it with another code).
TEST_F(StartupTest, AnEffectAtTheCursorLeavesNoTextureBehindAtExit) {
    AddModule("VFS.so");
    AddDataFile("Data/Game_Param.xml",
                "<Game_Params><Cursors_Particles><action>puff</action></Cursors_Particles></Game_Params>");
    AddDataFile("Data/Scripts/Particles/magic.xml",
                "<magic_particles><array><particle><name>puff</name><dir>Data/Particles/puff.ptc</dir>"
                "</particle></array></magic_particles>");
    AddDataFile("Data/Particles/puff.ptc",
                "magic_particles 1\nfolder t { emitter puff { image square 8 rate 100 "
                "life 0.1 0.1 speed 0 0 size 8 8 } }");
    EXPECT_EQ(Run(), 0) << GameLog();
    EXPECT_TRUE(RanTheMainLoop());
}

TEST_F(StartupTest, ASecondCopyAsksTheFirstForTheFrontAndExitsMinusOne) {
    AddModule("VFS.so");
    std::atomic<bool> asked{false};
    os::SingleInstance first;
    ASSERT_TRUE(first.Acquire("", [&] { asked = true; }));
    EXPECT_EQ(Run(), 255);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!asked && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(asked);
}

// The refused copy leaves the running copy's log as it was and says on stderr why it ends.
TEST_F(StartupTest, ASecondCopyLeavesTheRunningCopysLogAlone) {
    AddModule("VFS.so");
    os::SingleInstance first;
    ASSERT_TRUE(first.Acquire("", [] {}));
    EngineLog running;
    running.SetFolder((root_ / "data" / "Quorvane Games" / "Kelmora").string());
    running.Write("The running copy's line");
    EXPECT_EQ(Run(), 255);
    EXPECT_EQ(GameLog(), "The running copy's line\n");
    EXPECT_NE(Output().find("already running"), std::string::npos) << Output();
}

}  // namespace
