// Loading the sample harbour as the loader thread does (HUD, shared objects, the location's
// data, objects, texts, notepad and circles) and leaving it again, on one core.
// Build the game folder first (target game_data); the bench finds it next to bench/.
#include <benchmark/benchmark.h>

#include <atomic>

#include "core/globals.h"
#include "engine/hge.h"
#include "game_engine.h"
#include "gui/gui_manager.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "scenes/location_list.h"

namespace {

// The headless engine reading the game folder through the file system the game uses.
void StartEngine() {
    StartHeadlessGameEngine();
    static_cast<void>(g_guiManager.LoadLayer(kHiddenObjectLayer));
    g_locationList.levels = {{"Harbour", false}};
}

void BM_LoadHarbour(benchmark::State& state) {
    StartEngine();
    const std::atomic<bool> noStop{false};
    for (auto _ : state) {
        CHidingObjectsGame game;
        game.LoadLocation(noStop);
        if (!game.IsLoaded()) {
            state.SkipWithError("the harbour did not load: is the game folder built?");
            break;
        }
        game.Shutdown();
    }
    g_guiManager.Release();
    g_hge->System_Shutdown();
    g_hge->Release();
    g_hge = nullptr;
}
BENCHMARK(BM_LoadHarbour)->Unit(benchmark::kMillisecond);

}  // namespace
