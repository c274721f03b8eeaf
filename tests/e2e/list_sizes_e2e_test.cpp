// The lists the game fills and empties as it runs (KELMORA_LIST_SIZES, src/app/list_sizes.h:
// animation draw records and instances, emitters and their particles, world objects, the
// sprite cache, sound channels, the physics renderer's queues) hold the same counts some
// thousands of frames after the warm-up as at its end: in the main menu, and in the boathouse
// with its match-3 window open. Counts only; the resident memory and the speed are the soak
// benchmark's (bench/soak).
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

using Sizes = std::map<std::string, long>;

class ListSizesE2eTest : public BoathouseRunTest {
protected:
    // The sizes after the warm-up and at the end of a run of the script.
    std::vector<Sizes> SizesOver(const std::string& script) const {
        const int warm = LastFrame(script) + kWarmUp;
        const int end = warm + kWatched;
        const std::filesystem::path file = root_ / "sizes.txt";
        const RunResult run = RunWith("KELMORA_LIST_SIZES=" + std::to_string(warm) + "," + std::to_string(end) +
                                          ":'" + file.string() + "'",
                                      end, script);
        EXPECT_EQ(run.exitCode, 0) << run.output;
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
    void ExpectFlat(const std::string& script) const {
        const std::vector<Sizes> samples = SizesOver(script);
        ASSERT_EQ(samples.size(), 2u);
        EXPECT_FALSE(samples[0].empty());
        EXPECT_EQ(samples[1], samples[0]);
    }
};

TEST_F(ListSizesE2eTest, TheMenuHoldsItsListsFlat) {
    ExpectFlat(kFirstRunNamed);
}

TEST_F(ListSizesE2eTest, TheBoathouseWithItsMatch3WindowHoldsItsListsFlat) {
    ExpectFlat(ToScene() + Match3Opened(*this, "opener_m3_group"));
}

}  // namespace
