// The lists the game fills and empties as it runs (KELMORA_LIST_SIZES, src/app/list_sizes.h:
// animation draw records and instances, emitters and their particles, world objects, the
// sprite cache, sound channels, the physics renderer's queues) hold the same counts some
// thousands of frames after the warm-up as at its end: in the main menu, and in the boathouse
// with its match-3 window open; and in play, after each of a few rounds of the same play in
// the boathouse (a window opened, its board played and closed, a room entered and left), as
// after the first. Counts only; the resident memory and the speed are the soak benchmark's
// (bench/soak).
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "boathouse_run.h"
#include "match3_scripts.h"
#include "play_script.h"

namespace {

// Frames of 1/60 s after the script's last line: the scene settles, then the lists are
// watched.
constexpr int kWarmUp = 600;
constexpr int kWatched = 3000;
// A swap's tiles settle in a round of play; the rounds played.
constexpr int kRoundSettles = 120;
constexpr int kRounds = 3;

using Sizes = std::map<std::string, long>;

class ListSizesE2eTest : public BoathouseRunTest {
protected:
    // The sizes at the frames of a run of the script, which ends at the last of them; the
    // run's log.
    std::vector<Sizes> SizesAt(const std::vector<int>& frames, const std::string& script,
                               std::string* log = nullptr) const {
        const std::filesystem::path file = root_ / "sizes.txt";
        std::string listed;
        for (const int frame : frames) {
            listed += (listed.empty() ? "" : ",") + std::to_string(frame);
        }
        const RunResult run = RunWith("KELMORA_LIST_SIZES=" + listed + ":'" + file.string() + "'", frames.back(), script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
        if (log != nullptr) {
            *log = run.log;
        }
        std::vector<Sizes> samples;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) {
            Sizes& sample = samples.emplace_back();
            std::istringstream pairs(line);
            for (std::string pair; pairs >> pair;) {
                const size_t equals = pair.find('=');
                sample[pair.substr(0, equals)] = std::stol(pair.substr(equals + 1));
            }
            // Memory is the allocator's to keep back; the live particles come and go with each
            // effect's own pulse (their emitters are counted); the frame is the sample's own.
            for (const char* name : {"resident_kb", "particles", "frame"}) {
                sample.erase(name);
            }
        }
        return samples;
    }
    // The sizes after the warm-up and at the end of the watch are the same.
    void ExpectFlat(const std::string& script) const {
        const int warm = LastFrame(script) + kWarmUp;
        const std::vector<Sizes> samples = SizesAt({warm, warm + kWatched}, script);
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_FALSE(samples[0].empty());
        EXPECT_EQ(samples[1], samples[0]);
    }

    // One round of play in the boathouse, from its scene at rest: the shell tray's window
    // opened, a swap tried on its board (the starfish and the plum in its right column line
    // up nothing and swap back), the window closed by a click beside it; down the hatch into
    // the cellar and back up its steps.
    [[nodiscard]] std::string PlayRound() const {
        const std::string board = "Subs/sub50/match3.xml";
        const Point tray = ReadPoint(Between(Read("Subs/sub0/game2.xml"), "<name>m3_tray</name>", "</position>"));
        return Tap(10, tray) + Move(kBoardSettles, kOutside) + Click(10, Match3Cell(*this, board, 4, 4)) +
               Click(20, Match3Cell(*this, board, 4, 3)) + Move(10, kOutside) + Click(kRoundSettles, kOutside) +
               Move(kWindowFade, kOutside) + Tap(10, Opener("cellar_hatch")) + Move(kCellarOpens, kOutside) +
               Tap(kCellarLineGoes, InCellar(*this, "cellar_steps")) + Move(kCellarLineGoes, kOutside);
    }
};

TEST_F(ListSizesE2eTest, TheMenuHoldsItsListsFlat) {
    ExpectFlat(kFirstRunNamed);
}

TEST_F(ListSizesE2eTest, TheBoathouseWithItsMatch3WindowHoldsItsListsFlat) {
    ExpectFlat(ToScene() + Match3Opened(*this, "opener_m3_group"));
}

// What a round of play fills, the next round finds filled and leaves as it found it: the
// window's board, the cellar's objects and their sprites given back as they go.
TEST_F(ListSizesE2eTest, RoundsOfPlayLeaveTheListsAsTheFirstRoundLeftThem) {
    std::string script = ToScene();
    std::vector<int> ends;
    for (int round = 0; round < kRounds; ++round) {
        script += PlayRound();
        ends.push_back(LastFrame(script) + kWarmUp);
        script += Move(kWarmUp, kOutside);
    }
    std::string log;
    const std::vector<Sizes> samples = SizesAt(ends, script, &log);
    ASSERT_EQ(samples.size(), static_cast<size_t>(kRounds));
    EXPECT_FALSE(samples[0].empty());
    for (int round = 1; round < kRounds; ++round) {
        EXPECT_EQ(samples[round], samples[0]) << "after round " << round + 1;
    }
    size_t opened = 0;
    for (size_t at = log.find("Sub-game window: game 50 opens"); at != std::string::npos;
         at = log.find("Sub-game window: game 50 opens", at + 1)) {
        ++opened;
    }
    EXPECT_EQ(opened, static_cast<size_t>(kRounds)) << "the tray's window opened each round\n" << log;
}

}  // namespace
