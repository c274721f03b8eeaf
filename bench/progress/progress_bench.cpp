// Writing and reading the progress file of a finished game: every sub-location played, each
// with its games' scene texts. Writing includes the flush to disk and the ".prf" that
// follows it, as the game does after every step of play.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "progress_sample.h"
#include "scenes/profile.h"
#include "scenes/profile_folder.h"

namespace {

constexpr int kSubLocations = 24;
constexpr size_t kSceneBytes = 4096;

CProfile& FinishedGameProfile() {
    static CProfile profile = [] {
        const auto folder = std::filesystem::temp_directory_path() / "kelmora_progress_bench";
        std::filesystem::remove_all(folder);
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        CProfile made;
        made.name = L"Player";
        made.progress = FullProgress(kSubLocations, kSceneBytes);
        made.progress.gameFinished = 1;
        return made;
    }();
    return profile;
}

void BM_WriteProgress(benchmark::State& state) {
    CProfile& profile = FinishedGameProfile();
    for (auto _ : state) {
        benchmark::DoNotOptimize(profile.SaveProgress());
    }
    const auto size = std::filesystem::file_size(*PlayerFile(profile.name, ".save"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
    state.counters["file_bytes"] = static_cast<double>(size);
}
BENCHMARK(BM_WriteProgress)->Unit(benchmark::kMillisecond);

void BM_ReadProgress(benchmark::State& state) {
    CProfile& profile = FinishedGameProfile();
    profile.SaveProgress();
    for (auto _ : state) {
        profile.progress = {};
        benchmark::DoNotOptimize(profile.LoadProgress());
    }
    const auto size = std::filesystem::file_size(*PlayerFile(profile.name, ".save"));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadProgress)->Unit(benchmark::kMillisecond);

}  // namespace
