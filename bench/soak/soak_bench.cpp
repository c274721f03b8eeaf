// Soak: the real program run headless for a long while in the main menu, in a location with
// its match-3 window open over it, and in a physics level whose world runs. On three frames of
// each run, after a warm-up, half-way and at the end, the program writes its resident memory
// and the sizes of the lists the game fills and empties as it runs (KELMORA_LIST_SIZES,
// src/app/list_sizes.h); they are printed side by side. Whatever grows from the warm-up to
// half-way and again to the end is a leak: it is marked, and the verdict is the last line. The
// screen is not rasterised (KELMORA_DRAW=snapshots); every frame's drawing calls still run.
// Build the game folder first (target game_data); the bench finds it next to bench/.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "scripted_run.h"
#include "play_script.h"

namespace {

namespace fs = std::filesystem;

// Frames of 1/60 s: the warm-up is over once the part's scene has settled.
constexpr int kWarmUp = 2000;
constexpr int kSoakFrames = 16000;
// Resident memory may move by what the allocator keeps back: a few pages are not a leak.
constexpr long kMemorySlackKb = 1024;

struct SoakRun {
    const char* name;
    int scene;
    std::string script;
    int firstFrame;  // the warm-up's end
};

// The opener's mini-game window opened over the second scene, once it has settled.
SoakRun LocationRun() {
    const auto [x, y] = OpenerMiddle(2, "opener_m3_group");
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    return {"location", 2,
            kToPlay + std::to_string(kGameShown + 20) + " move " + at + "\n+10 click " + at + "\n+10 move 700 100\n",
            kGameShown + kWarmUp};
}

// The box dropped beside the plate: the level is not solved, so its world runs to the end
// with no dialog over it.
constexpr char kBoxBesideThePlate[] = R"(+30 move 860 104
+10 down LBUTTON
+4 move 800 200
+4 move 750 300
+4 move 700 350
+6 up LBUTTON
)";

SoakRun PhysicsRun() {
    const std::string script = kIntoTheFirstPhysicsLevel + kBoxBesideThePlate + kPhysicsGo;
    return {"physics", 1, script, ScriptLastFrame(script) + kWarmUp};
}

using Sample = std::map<std::string, long>;

// The run's samples by frame, in the order the program wrote its names; empty when it did
// not run.
std::vector<Sample> Soak(const SoakRun& run, const std::vector<int>& frames, std::vector<std::string>* names) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_soak_bench_" + std::to_string(getpid()));
    std::vector<Sample> samples;
    std::string list;
    for (const int frame : frames) {
        if (!list.empty()) {
            list += ',';
        }
        list += std::to_string(frame);
    }
    if (PrepareGameRun(root, run.scene, run.script) &&
        std::system(GameRunCommand(root, "KELMORA_DRAW=snapshots KELMORA_FRAMES=" + std::to_string(frames.back()) +
                                             " KELMORA_LIST_SIZES=" + list + ":'" + (root / "sizes.txt").string() +
                                             "'")
                        .c_str()) == 0) {
        std::ifstream file(root / "sizes.txt");
        for (std::string line; std::getline(file, line);) {
            Sample& sample = samples.emplace_back();
            std::istringstream pairs(line);
            for (std::string pair; pairs >> pair;) {
                const size_t equals = pair.find('=');
                const std::string name = pair.substr(0, equals);
                sample[name] = std::atol(pair.c_str() + equals + 1);
                if (samples.size() == 1 && name != "frame") {
                    names->push_back(name);
                }
            }
        }
    }
    fs::remove_all(root);
    return samples;
}

bool Grows(const std::string& name, const std::vector<Sample>& samples) {
    const long slack = name == "resident_kb" ? kMemorySlackKb : 0;
    const long warm = samples[0].at(name);
    const long middle = samples[1].at(name);
    const long end = samples[2].at(name);
    return middle > warm + slack && end > middle + slack;
}

}  // namespace

int main() {
    const SoakRun runs[] = {
        {"menu", 1, kFirstRunNamed, ScriptLastFrame(kFirstRunNamed) + kWarmUp},
        LocationRun(),
        PhysicsRun(),
    };
    int leaks = 0;
    for (const SoakRun& run : runs) {
        const int end = run.firstFrame + kSoakFrames;
        std::vector<std::string> names;
        const std::vector<Sample> samples = Soak(run, {run.firstFrame, (run.firstFrame + end) / 2, end}, &names);
        if (samples.size() != 3) {
            std::printf("%s: the program did not run its %d frames: is the game folder built?\n", run.name, end);
            ++leaks;
            continue;
        }
        std::printf("\n%s: frames %d (after the warm-up), %ld and %d\n", run.name, run.firstFrame,
                    samples[1].at("frame"), end);
        std::printf("  %-22s %12s %12s %12s\n", "", "warm-up", "half-way", "end");
        for (const std::string& name : names) {
            const bool grows = Grows(name, samples);
            leaks += grows ? 1 : 0;
            std::printf("  %-22s %12ld %12ld %12ld%s\n", name.c_str(), samples[0].at(name), samples[1].at(name),
                        samples[2].at(name), grows ? "   GROWS" : "");
        }
    }
    std::printf("\n%s\n", leaks == 0 ? "Nothing grows after the warm-up." : "Something grows after the warm-up.");
    return 0;
}
