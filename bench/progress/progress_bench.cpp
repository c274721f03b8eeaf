// Writing and reading the progress file of a finished game at two sizes: every sub-location
// played, each with its games' scene texts. Writing includes the flush to disk and the ".prf"
// that follows it, as the game does after every step of play; the unchanged write finds the
// file holding its bytes already.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "progress_sample.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"

namespace {

// A finished game of the sample's size, and one of four times the sub-locations with sixteen
// times the scene bytes (some 170 KB and 11 MB): the time per byte should be the same at both.
struct Size {
    int subLocations;
    size_t sceneBytes;
};
constexpr Size kSizes[] = {{24, 1024}, {96, 16384}};

CProfile& FinishedGameProfile(const Size& size) {
    static CProfile profile;
    static int made = -1;
    const int key = size.subLocations;
    if (made != key) {
        const auto folder = std::filesystem::temp_directory_path() / "kelmora_progress_bench";
        std::filesystem::remove_all(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        profile = CProfile();
        profile.name = L"Player";
        profile.progress = FullProgress(size.subLocations, size.sceneBytes);
        profile.progress.gameFinished = 1;
        // The game's first write of a session maps its buffer; the bench times the writes after.
        profile.SaveProgress();
        made = key;
    }
    return profile;
}

void CountBytes(benchmark::State& state, const CProfile& profile) {
    const auto bytes = std::filesystem::file_size(*PlayerFile(profile.name, ".save"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
}

void BM_WriteProgress(benchmark::State& state) {
    CProfile& profile = FinishedGameProfile(kSizes[state.range(0)]);
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.SaveProgress());
    }
    CountBytes(state, profile);
}
BENCHMARK(BM_WriteProgress)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

// As the game after a step of play: the file on disk is one step behind, so it is replaced.
void BM_WriteChangedProgress(benchmark::State& state) {
    CProfile& profile = FinishedGameProfile(kSizes[state.range(0)]);
    for (auto _ : state) {
        ++profile.progress.money;
        benchmark::DoNotOptimize(profile.SaveProgress());
    }
    CountBytes(state, profile);
}
BENCHMARK(BM_WriteChangedProgress)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

void BM_ReadProgress(benchmark::State& state) {
    CProfile& profile = FinishedGameProfile(kSizes[state.range(0)]);
    profile.SaveProgress();
    for (auto _ : state) {
        profile.progress = {};
        benchmark::DoNotOptimize(profile.LoadProgress());
    }
    CountBytes(state, profile);
}
BENCHMARK(BM_ReadProgress)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);

}  // namespace
