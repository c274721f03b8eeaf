// The match-3 board logic without drawing: a 9 by 9 board of three colours laid in stripes,
// so that every row is three lines at once, resolved step by step (find the lines, remove
// them, let the tiles fall pass by pass, refill the top) until no line is left. Tiles of the
// sample harbour; build the game folder first (target game_data).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/globals.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "game_engine.h"
#include "minigames/framework/minigame_classes.h"
#include "minigames/match3/match3.h"
#include "minigames/match3/match3_tile.h"
#include "scenes/profile_manager.h"
#include "services/media/animation_manager.h"

namespace {

constexpr int kSide = 9;
constexpr int kColours = 3;

std::string NineByNine() {
    std::string cells;
    for (int i = 0; i < kSide * kSide; ++i) {
        cells += i == 0 ? "1" : " 1";
    }
    return "<TWordsDesc><Puzzle><field_data><position><x>100</x><y>100</y></position></field_data></Puzzle>"
           "<words>" + cells + "</words><matrix_fill>" + cells + "</matrix_fill><width>9</width><height>9</height>"
           "<width_segment>48</width_segment><height_segment>48</height_segment><random_objects>"
           "<action>m3_coral</action><action>m3_kelp</action><action>m3_wave</action></random_objects></TWordsDesc>";
}

// Once for the program: the benchmark runs its function several times.
void StartEngine() {
    if (g_hge != nullptr) {
        return;
    }
    StartHeadlessGameEngine();
    g_animationManager.LoadAnimations(g_animationManager.scriptPath.c_str());
    g_worldObjectManager.LoadLocationObjects("Data/Maps/Harbour/Objects.xml", "Data/Maps/Harbour/Objects.res",
                                             "Data/Maps/Harbour/Objects_Atlases.res");
    RegisterMiniGameClasses();
    g_profileManager.GetOrAddProfile(L"Bench").name = L"Bench";
    g_profileManager.currentName = L"Bench";
}

// Stripes: each row holds three lines of three, shifted by one colour from the row above.
void LayStripes(CMatch3& game) {
    for (auto& [cell, tile] : game.m_tiles) {
        g_worldObjectManager.UnregisterObject(tile);
    }
    game.m_tiles.clear();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            static_cast<void>(game.CreateTile(game.CellIndex(x, y), (x / 3 + y) % kColours));
        }
    }
}

void BM_Match3Cascade(benchmark::State& state) {
    StartEngine();
    const std::filesystem::path path = std::filesystem::temp_directory_path() / "kelmora_match3_bench.xml";
    std::ofstream(path) << NineByNine();
    CMatch3 game;
    if (!game.LoadDescription(path.c_str())) {
        state.SkipWithError("the description could not be read");
        return;
    }
    game.BuildBoard();
    game.m_fallSpeed = 1.0f;
    int64_t steps = 0;
    for (auto _ : state) {
        LayStripes(game);
        if (game.m_tiles.size() != kSide * kSide) {
            state.SkipWithError("no tiles: is the game folder built?");
            break;
        }
        while (game.FindMatches()) {
            game.RemoveMatches();
            while (game.ApplyGravity()) {
                game.CommitFalls();
                game.SpawnTop();
            }
            game.SpawnTop();
            ++steps;
        }
        // The removed tiles start their last run, end it and leave.
        for (int update = 0; update < 3; ++update) {
            g_worldObjectManager.UpdateObjects(10.0f);
        }
    }
    state.counters["steps"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.counters["steps_per_board"] =
        benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kAvgIterations);
    std::filesystem::remove(path);
}
BENCHMARK(BM_Match3Cascade)->Unit(benchmark::kMicrosecond);

}  // namespace
