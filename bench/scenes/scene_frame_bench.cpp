// Frames of the sample game on the software renderer at 1024x768: the real program started
// headless and driven by an input script, the engine timing its frame and render functions
// (KELMORA_FRAME_TIMES) over frames once the script has reached what is measured. Each
// benchmark iteration is one of those frames. Measured: each scene of the quay's
// sub-location, the busiest mini-games open in their window over their scene (each also
// beside its scene alone, timed in turns with it), and the first physics puzzle while its
// world runs. Frame times are the processor time of the game's main thread. Build the game folder first (target game_data); the
// bench finds it next to bench/.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "game_engine.h"
#include "scripted_run.h"
#include "play_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimedFrames = 300;
// After the scene has faded in.
constexpr int kSceneSettled = kGameShown + 20;
// The mini window has faded in two seconds after the click on its opener.
constexpr int kWindowOpened = 120;
// "Go" is pressed at the script's last line; the box falls for about a second.
constexpr int kWorldRunning = 10;

const std::string kPointerOutside = " move 700 100\n";

// What a timed run plays: the game it starts in, its script and the first frame timed.
struct TimedRun {
    int scene = 1;
    std::string script;
    int firstTimedFrame = kSceneSettled;
};

TimedRun SceneRun(int scene) {
    return {scene, kToPlay + std::to_string(kGameShown) + kPointerOutside};
}

// The opener's window opened in its scene once the scene has settled.
TimedRun MiniGameRun(int scene, const std::string& opener) {
    const auto [x, y] = OpenerMiddle(scene, opener);
    const std::string at = std::to_string(x) + " " + std::to_string(y);
    TimedRun run = SceneRun(scene);
    run.script += std::to_string(kSceneSettled) + " move " + at + "\n+10 click " + at + "\n+10" + kPointerOutside;
    run.firstTimedFrame = kSceneSettled + 20 + kWindowOpened;
    return run;
}

TimedRun PhysicsRun() {
    TimedRun run;
    run.script = kIntoTheFirstPhysicsLevel + kBoxAboveThePlate + kPhysicsGo;
    run.firstTimedFrame = ScriptLastFrame(run.script) + kWorldRunning;
    return run;
}

// Microseconds of each timed frame of the run; empty when the program did not run.
std::vector<double> TimeRun(const TimedRun& run) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_scene_bench_" + std::to_string(getpid()));
    std::vector<double> times;
    if (PrepareGameRun(root, run.scene, run.script)) {
        const std::string command =
            GameRunCommand(root, "KELMORA_FRAMES=" + std::to_string(run.firstTimedFrame + kTimedFrames - 1) +
                                     " KELMORA_FRAME_TIMES=" + std::to_string(run.firstTimedFrame) + ":'" +
                                     (root / "times.txt").string() + "'");
        if (std::system(command.c_str()) == 0) {
            std::ifstream file(root / "times.txt");
            for (double microseconds = 0; file >> microseconds;) {
                times.push_back(microseconds);
            }
        }
    }
    fs::remove_all(root);
    return times;
}

double Percentile(std::vector<double> values, double fraction) {
    const auto at =
        values.begin() + static_cast<std::ptrdiff_t>(fraction * static_cast<double>(values.size() - 1));
    std::nth_element(values.begin(), at, values.end());
    return *at;
}

// Keeps the run's frames if their median is the lower: the run the machine's other work
// disturbed least.
void KeepQuieter(std::vector<double> times, std::vector<double>* quietest) {
    if (times.size() == kTimedFrames &&
        (quietest->empty() || Percentile(times, 0.5) < Percentile(*quietest, 0.5))) {
        *quietest = std::move(times);
    }
}

void ReportFrames(benchmark::State& state, const std::vector<double>& times) {
    if (times.size() != kTimedFrames) {
        state.SkipWithError("the program did not run its frames: is the game folder built?");
        return;
    }
    size_t frame = 0;
    for (auto _ : state) {
        state.SetIterationTime(times[frame++ % times.size()] / 1e6);
    }
    state.counters["median_ms"] = Percentile(times, 0.5) / 1e3;
    state.counters["p95_ms"] = Percentile(times, 0.95) / 1e3;
    state.counters["max_ms"] = *std::max_element(times.begin(), times.end()) / 1e3;
}

void ReportFrames(benchmark::State& state, const TimedRun& run) {
    ReportFrames(state, TimeRun(run));
}

// Argument: the scene's game number (1 the quay, 2 the boathouse, 3 the net loft).
void BM_SceneFrame(benchmark::State& state) {
    ReportFrames(state, SceneRun(static_cast<int>(state.range(0))));
}

// The mini-games that draw the most: boards of many cells, pieces and effects. Each window is
// timed beside its scene alone, the two runs taking turns, and the quietest run of each
// compared (over_scene: the window's median frame over the scene's), so that a change in the
// machine's load between the scene's benchmark and the window's does not show as their ratio.
void BM_MiniGameFrame(benchmark::State& state, int scene, const std::string& opener) {
    constexpr int kTurns = 3;
    std::vector<double> window, alone;
    for (int turn = 0; turn < kTurns; ++turn) {
        KeepQuieter(TimeRun(MiniGameRun(scene, opener)), &window);
        KeepQuieter(TimeRun(SceneRun(scene)), &alone);
    }
    ReportFrames(state, window);
    if (window.size() == kTimedFrames && alone.size() == kTimedFrames) {
        state.counters["scene_median_ms"] = Percentile(alone, 0.5) / 1e3;
        state.counters["over_scene"] = Percentile(window, 0.5) / Percentile(alone, 0.5);
    }
}

void BM_PhysicsLevelFrame(benchmark::State& state) {
    ReportFrames(state, PhysicsRun());
}

void Timed(benchmark::internal::Benchmark* bench) {
    bench->UseManualTime()->Iterations(kTimedFrames)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SceneFrame)->ArgName("game")->Arg(1)->Arg(2)->Arg(3)->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, match3_group, 2, "opener_m3_group")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, jigsaw, 2, "opener_jigsaw")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, magic_circles, 2, "opener_magic")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, colour_balls, 2, "opener_balls")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, mirror, 3, "opener_mirror")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, memory, 3, "opener_memory")->Apply(Timed);
BENCHMARK_CAPTURE(BM_MiniGameFrame, pulse, 3, "opener_pulse")->Apply(Timed);
BENCHMARK(BM_PhysicsLevelFrame)->Apply(Timed);

}  // namespace
