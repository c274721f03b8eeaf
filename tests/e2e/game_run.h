// Runs the real program headless (or in a window) in a copy of the assembled game folder, with
// a user-data folder of its own, an input script and snapshots of chosen frames, and reads
// back what it wrote and drew.
#pragma once

#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <set>
#include <utility>
#include <vector>

#include "play_script.h"

// A channel of a 0xRRGGBB colour: shift 16 red, 8 green, 0 blue.
inline int Channel(uint32_t rgb, int shift) {
    return static_cast<int>((rgb >> shift) & 0xFF);
}
inline int Red(uint32_t rgb) {
    return Channel(rgb, 16);
}
inline int Green(uint32_t rgb) {
    return Channel(rgb, 8);
}
inline int Blue(uint32_t rgb) {
    return Channel(rgb, 0);
}

// Two 0xRRGGBB colours within 12 per channel.
bool NearRgb(uint32_t a, uint32_t b);

// A screen point of an input script.
struct Point {
    int x = 0;
    int y = 0;
};

// "x y", as the input script writes a point.
std::string At(Point p);
// The text between the first `open` after `from` and the next `close`; empty when either is
// missing.
std::string Between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0);
// The point of a "<x>..</x><y>..</y>" text.
Point ReadPoint(const std::string& position);
// The numbers of a "a,b,..." text.
std::vector<int> Numbers(const std::string& text);

struct RunResult {
    int exitCode = -1000;  // -1000: killed by a signal
    std::string output;    // stdout and stderr
    std::string log;
    bool logFound = false;
};

// A snapshot read back: pixels compared as 0xRRGGBB within 12 per channel. A frame the game
// did not draw, black or of one colour all over, is refused: the test fails and Loaded() is
// false, so that no probe of what is absent, darker or changed passes on it. A look at the
// black between two scenes says that it wants one.
class Snapshot {
public:
    enum class Expect { Drawn, MayBeBlack };
    explicit Snapshot(const std::filesystem::path& png, Expect expect = Expect::Drawn);
    ~Snapshot();
    Snapshot(const Snapshot&) = delete;
    Snapshot& operator=(const Snapshot&) = delete;

    [[nodiscard]] bool Loaded() const { return pixels_ != nullptr && !refused_; }
    // Whether the frame is all of one colour, or black save for specks.
    [[nodiscard]] bool Blank() const;
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    [[nodiscard]] uint32_t Rgb(int x, int y) const;
    [[nodiscard]] bool Near(int x, int y, uint32_t rgb) const;
    // The pixels of the rectangle whose every channel is above the floor: white letters.
    [[nodiscard]] int LightPixels(Point at, Point size, int floor = 0xC0) const;
    // The pixels of the rectangle whose 0xRRGGBB colour is wanted.
    [[nodiscard]] int PixelsWhere(Point at, Point size, const std::function<bool(uint32_t)>& wanted) const;
    // The near-white pixels (every channel 0xE8 or more) of the square reaching `reach`
    // pixels about the point: a hint's sparkle.
    [[nodiscard]] int SparklePixels(Point at, int reach = 48) const;

private:
    uint8_t* pixels_ = nullptr;
    int width_ = 0;
    int height_ = 0;
    size_t bytes_ = 3;
    bool refused_ = false;
};

class GameRunTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Data/ as loose files, with the studio's pictures and clip beside the program.
    void AddLooseFiles();
    // The pack alone, with the studio's folder (it is never packed).
    void AddPack();

    [[nodiscard]] std::filesystem::path SnapshotPath(int frame) const;
    // Runs `frames` frames, snapshotting the listed ones; a run that hangs is stopped after
    // two minutes and counts as a failure.
    RunResult Run(int frames, const std::vector<int>& snapshots, const std::string& inputScript = "") const;
    // The same without snapshots, with more of the engine's environment ("NAME=value ...").
    RunResult RunWith(const std::string& settings, int frames, const std::string& inputScript) const;
    // The same run in a window on DISPLAY with the renderer named as KELMORA_RENDERER takes it,
    // started in the background without snapshots; -1 when it cannot be started.
    [[nodiscard]] pid_t StartWindowed(const std::string& renderer, int frames,
                                      const std::string& inputScript) const;
    // The headless run started in the background, in a process group of its own, so that
    // Kill reaches the game under the shell; -1 when it cannot be started.
    [[nodiscard]] pid_t StartHeadless(int frames, const std::string& inputScript) const;
    // SIGKILL to the whole group of a run started in the background, then its result.
    RunResult Kill(pid_t run) const;
    // Whether a run started in the background still goes on; Finish waits for its end.
    [[nodiscard]] static bool Running(pid_t run);
    RunResult Finish(pid_t run) const;
    // Exit 0, no crash report, the log in the user-data folder holding the planted line and
    // besides it exactly the expected lines, and no log in the game folder.
    void ExpectExit(const RunResult& run, const std::vector<std::string>& expectedLines) const;
    void ExpectCleanExit(const RunResult& run) const { ExpectExit(run, {}); }
    // The sounds the last run's mix let be heard at a frame, by the file names they were
    // loaded from (the engine's audio record).
    [[nodiscard]] std::set<std::string> HeardAt(int frame) const;
    // Every sound the last run's mix began to let be heard at `frame` or later.
    [[nodiscard]] std::set<std::string> HeardFrom(int frame) const;
    [[nodiscard]] std::filesystem::path Profiles() const;
    // An empty user-data folder, so that the next run is the first run again.
    void ForgetUserData() const;

    // The frame of a script's last line: a number sets the frame, "+n" counts on from it;
    // comment and empty lines are skipped.
    [[nodiscard]] static int LastFrame(const std::string& script);
    static std::string ReadText(const std::filesystem::path& path);
    static std::string U32(uint32_t value) {
        return std::string(reinterpret_cast<const char*>(&value), sizeof(value));
    }
    static std::string Text(const std::string& text) { return U32(static_cast<uint32_t>(text.size())) + text; }

    std::filesystem::path root_;
    // The program's command-line switches (such as "cheat_mega_fast"), blank-separated.
    std::string switches_;
    // Engine settings that override the run's own (such as "KELMORA_DESKTOP=1280x720").
    std::string environment_;
    // The folder the program is started from; empty: its game folder.
    std::filesystem::path startFolder_;

private:
    // The shell command of a run: the game folder, the user-data folder, `settings` (the
    // engine's environment), the frames, the input script and the snapshots.
    // The command run by sh in a process group of its own; -1 when it cannot be started.
    [[nodiscard]] static pid_t Spawn(const std::string& command);
    [[nodiscard]] std::string Command(const std::string& settings, int frames,
                                      const std::vector<int>& snapshots,
                                      const std::string& inputScript) const;
    // What a finished run left: its wait status (-1 unknown), output and log.
    [[nodiscard]] RunResult Collect(int status) const;
};
