// One frame of each scene of the sample's quay on the software renderer at 1024x768: the real
// program started headless in the scene, the engine timing its frame and render functions
// (KELMORA_FRAME_TIMES) over the frames after the scene is shown. Each benchmark iteration is
// one of those frames. Build the game folder first (target game_data); the bench finds it next
// to bench/.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "game_engine.h"
#include "play_script.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTimedFrames = 300;
// After the scene has faded in.
constexpr int kFirstTimedFrame = kGameShown + 20;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The game folder copied under root with the harbour's quay starting in `scene`; false when the
// folder is not built.
bool PrepareGame(const fs::path& root, int scene) {
    fs::remove_all(root);
    fs::create_directories(root / "userdata");
    fs::copy(GameFolder(), root / "game", fs::copy_options::recursive);
    const fs::path harbour = root / "game" / "Data" / "Maps" / "Harbour" / "main.xml";
    std::string text = ReadText(harbour);
    const std::string start = "<start_game>1</start_game>";
    const size_t at = text.find(start);
    if (at == std::string::npos) {
        return false;
    }
    text.replace(at, start.size(), "<start_game>" + std::to_string(scene) + "</start_game>");
    std::ofstream(harbour, std::ios::binary | std::ios::trunc) << text;
    std::ofstream(root / "input.txt") << kToPlay << kGameShown << " move 700 100\n";
    return true;
}

// Microseconds of each timed frame of the scene; empty when the program did not run.
std::vector<double> TimeScene(int scene) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_scene_bench_" + std::to_string(getpid()));
    std::vector<double> times;
    if (PrepareGame(root, scene)) {
        const std::string command =
            "cd '" + (root / "game").string() + "' && XDG_DATA_HOME='" + (root / "userdata").string() +
            "' KELMORA_HEADLESS=1 KELMORA_DESKTOP=1024x768 KELMORA_INPUT='" + (root / "input.txt").string() +
            "' KELMORA_FRAMES=" + std::to_string(kFirstTimedFrame + kTimedFrames - 1) +
            " KELMORA_FRAME_TIMES=" + std::to_string(kFirstTimedFrame) + ":'" +
            (root / "times.txt").string() + "' ./kelmora >/dev/null 2>&1";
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

// Argument: the scene's game number (1 the quay, 2 the boathouse, 3 the net loft).
void BM_SceneFrame(benchmark::State& state) {
    const std::vector<double> times = TimeScene(static_cast<int>(state.range(0)));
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
BENCHMARK(BM_SceneFrame)
    ->ArgName("game")
    ->Arg(1)
    ->Arg(2)
    ->Arg(3)
    ->UseManualTime()
    ->Iterations(kTimedFrames)
    ->Unit(benchmark::kMillisecond);

}  // namespace
