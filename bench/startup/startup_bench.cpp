// The sample game's start-up: the real program from launch to its first frame (seen by the
// snapshot it saves of that frame) and from launch to its exit after one frame without a
// snapshot, on a first launch (a fresh user-data folder, where the profile and options are
// made and written) and on a later one (the folder of a run before); and every XML document
// of the sample read and bound to its record, beside TinyXML's bare parse of the same
// documents. Each launch also reports the program's CPU time and peak resident memory.
// Build the game folder first (target game_data); the bench finds it next to bench/. With
// KELMORA_REFERENCE_GAME naming the game folder of another build, the launches of that build
// run too and each figure is printed beside its reference (on one pinned core, with
// --benchmark_enable_random_interleaving=true, the two builds take turns).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <tinyxml.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/engine/resource_manager.h"
#include "data/binding/xml_binding.h"
#include "data/records/common_records.h"
#include "data/records/game_params.h"
#include "data/records/media_desc.h"
#include "engine/hge.h"
#include "side_by_side.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

fs::path GameFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

struct Launch {
    pid_t pid = -1;
    Clock::time_point start;
};

// Starts the program headless in the game folder for one frame, snapshotting that frame
// unless snapshot is empty.
Launch Start(const fs::path& game, const fs::path& userData, const fs::path& snapshot) {
    std::vector<std::string> env = {"KELMORA_HEADLESS=1", "KELMORA_FRAMES=1", "KELMORA_DESKTOP=1024x768",
                                    "XDG_DATA_HOME=" + userData.string()};
    if (!snapshot.empty()) {
        env.push_back("KELMORA_SNAPSHOTS=1:" + snapshot.string());
    }
    std::vector<char*> envp;
    for (std::string& item : env) {
        envp.push_back(item.data());
    }
    envp.push_back(nullptr);
    const std::string program = (game / "kelmora").string();
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, game.c_str());
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    Launch launch;
    launch.start = Clock::now();
    if (posix_spawn(&launch.pid, program.c_str(), &actions, nullptr, argv, envp.data()) != 0) {
        launch.pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    return launch;
}

// What the launches of one benchmark run cost the program, summed.
struct Usage {
    double cpuMs = 0;
    double peakRssMb = 0;

    void Add(const rusage& usage) {
        const auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
        cpuMs += ms(usage.ru_utime) + ms(usage.ru_stime);
        peakRssMb += usage.ru_maxrss / 1024.0;
    }
    void Report(benchmark::State& state) const {
        state.counters["cpu_ms"] = benchmark::Counter(cpuMs, benchmark::Counter::kAvgIterations);
        state.counters["peak_rss_MB"] = benchmark::Counter(peakRssMb, benchmark::Counter::kAvgIterations);
    }
};

// Whether the program exited; *status gets its wait status, *usage what it used.
bool Exited(pid_t pid, int* status, bool block, rusage* usage) {
    return wait4(pid, status, block ? 0 : WNOHANG, usage) == pid;
}

// A first launch starts from an empty user-data folder; a later one from the folder a launch
// before it left.
fs::path UserData(const fs::path& root, bool firstLaunch) {
    const fs::path folder = root / "user";
    if (firstLaunch) {
        fs::remove_all(folder);
    }
    fs::create_directories(folder);
    return folder;
}

void LaunchToFirstFrame(benchmark::State& state, const fs::path& game) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_bench_" + std::to_string(getpid()));
    const fs::path snapshot = root / "first.png";
    const bool firstLaunch = state.range(0) != 0;
    fs::remove_all(root);
    if (!firstLaunch) {
        // The folder a run before leaves: the profile and options made and written.
        const Launch before = Start(game, UserData(root, true), {});
        int status = 0;
        Exited(before.pid, &status, true, nullptr);
    }
    Usage usage;
    for (auto _ : state) {
        fs::remove(snapshot);
        const Launch launch = Start(game, UserData(root, firstLaunch), snapshot);
        if (launch.pid < 0) {
            state.SkipWithError("the program could not be started");
            break;
        }
        int status = 0;
        rusage used{};
        bool exited = false;
        while (!fs::exists(snapshot) && !(exited = Exited(launch.pid, &status, false, &used))) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - launch.start).count());
        if (!exited) {
            Exited(launch.pid, &status, true, &used);
        }
        usage.Add(used);
        if (!fs::exists(snapshot)) {
            state.SkipWithError("the program ended before its first frame");
            break;
        }
    }
    usage.Report(state);
    fs::remove_all(root);
}

// The whole run without a snapshot: start-up, one frame (when the loop runs) and shutdown.
void LaunchToExit(benchmark::State& state, const fs::path& game) {
    const fs::path root = fs::temp_directory_path() / ("kelmora_bench_" + std::to_string(getpid()));
    const bool firstLaunch = state.range(0) != 0;
    fs::remove_all(root);
    Usage usage;
    for (auto _ : state) {
        const Launch launch = Start(game, UserData(root, firstLaunch), {});
        int status = 0;
        rusage used{};
        if (launch.pid < 0 || !Exited(launch.pid, &status, true, &used) || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program did not run to a clean exit");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - launch.start).count());
        usage.Add(used);
    }
    usage.Report(state);
    fs::remove_all(root);
}

// The launch benchmarks of one build's game folder, each on a first and on a later launch.
void RegisterLaunches(const std::string& prefix, const fs::path& game) {
    for (benchmark::internal::Benchmark* launch :
         {benchmark::RegisterBenchmark((prefix + "LaunchToFirstFrame").c_str(), LaunchToFirstFrame, game),
          benchmark::RegisterBenchmark((prefix + "LaunchToExit").c_str(), LaunchToExit, game)}) {
        launch->ArgName("first_launch")->Arg(1)->Arg(0)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
    }
}

template <class T>
bool Bind(const TiXmlElement* root) {
    T record{};
    return ReadXml(root, &record);
}

// Binds a document to the record its root element names; other documents are only parsed.
bool BindByRoot(const TiXmlElement* root) {
    const std::string name = root->Value();
    if (name == "Game_Params")
        return Bind<TGameParams>(root);
    if (name == "cursors_desc")
        return Bind<TCursorsDesc>(root);
    if (name == "Declarations")
        return Bind<TDeclarations>(root);
    if (name == "Wind")
        return Bind<TWindStruct>(root);
    if (name == "Movies")
        return Bind<TMovieDescStr>(root);
    if (name == "Scene")
        return Bind<TTarvicMovie>(root);
    return true;
}

// The sample's files with that extension, relative to the game folder.
std::vector<fs::path> SampleFiles(const char* extension) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(GameFolder() / "Data")) {
        if (entry.is_regular_file() && entry.path().extension() == extension) {
            files.push_back(fs::relative(entry.path(), GameFolder()));
        }
    }
    return files;
}

// Every document read, and bound when bind is set.
void ReadEveryDocument(benchmark::State& state, bool bind) {
    const fs::path previous = fs::current_path();
    fs::current_path(GameFolder());
    const std::vector<fs::path> documents = SampleFiles(".xml");
    if (documents.empty()) {
        state.SkipWithError("no sample data: build game_data first");
        return;
    }
    for (auto _ : state) {
        for (const fs::path& path : documents) {
            TiXmlDocument document;
            const bool loaded = document.LoadFile(path.c_str()) && document.RootElement() &&
                                (!bind || BindByRoot(document.RootElement()));
            benchmark::DoNotOptimize(loaded);
        }
    }
    state.counters["documents"] = static_cast<double>(documents.size());
    fs::current_path(previous);
}

void BM_LoadEveryDocument(benchmark::State& state) {
    ReadEveryDocument(state, true);
}

void BM_ParseEveryDocument(benchmark::State& state) {
    ReadEveryDocument(state, false);
}
BENCHMARK(BM_ParseEveryDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEveryDocument)->Unit(benchmark::kMillisecond);

// Every resource script parsed into its records on the headless engine (objects are made on
// first request, so this is the scripts' share of start-up).
void BM_ParseEveryResourceScript(benchmark::State& state) {
    const fs::path previous = fs::current_path();
    fs::current_path(GameFolder());
    setenv("KELMORA_HEADLESS", "1", 0);
    HGE* hge = hgeCreate(HGE_VERSION);
    const fs::path logFolder = fs::temp_directory_path() / ("kelmora_bench_log_" + std::to_string(getpid()));
    hge->System_SetState(HGE_LOGFILE, logFolder.c_str());
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_Initiate();
    const std::vector<fs::path> scripts = SampleFiles(".res");
    for (auto _ : state) {
        for (const fs::path& script : scripts) {
            hgeResourceManager resources(script.c_str());
            benchmark::DoNotOptimize(&resources);
        }
    }
    state.counters["scripts"] = static_cast<double>(scripts.size());
    hge->System_Shutdown();
    hge->Release();
    if (fs::exists(logFolder / "kelmora.log")) {
        state.SkipWithError("a script logged a complaint; see kelmora.log");
    }
    fs::current_path(previous);
}
BENCHMARK(BM_ParseEveryResourceScript)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    RegisterLaunches("BM_", GameFolder());
    const char* reference = std::getenv("KELMORA_REFERENCE_GAME");
    if (reference != nullptr && *reference != '\0') {
        RegisterLaunches("BM_Reference", reference);
    }
    std::vector<bench::Comparison> comparisons;
    for (const char* family : {"LaunchToFirstFrame", "LaunchToExit"}) {
        const std::string ours = std::string("BM_") + family, theirs = std::string("BM_Reference") + family;
        for (const char* counter : {"", "cpu_ms", "peak_rss_MB"}) {
            comparisons.push_back({{ours, counter}, {theirs, counter}, "x reference", ""});
        }
    }
    comparisons.push_back({{"BM_LoadEveryDocument", ""}, {"BM_ParseEveryDocument", ""}, "x bare TinyXML", ""});
    comparisons.push_back({{"BM_ParseEveryResourceScript", ""}, {}, "", ""});
    return bench::RunSideBySide(argc, argv, comparisons);
}
