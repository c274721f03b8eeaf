// Loading the sample harbour as the loader thread does (HUD, shared objects, the location's
// data, objects, texts, notepad and circles) and leaving it again, on one core.
// Build the game folder first (target game_data); the bench finds it next to bench/.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "core/data_files.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "hidden_object/hiding_objects_game.h"
#include "scenes/location_list.h"
#include "vfs/pack_file_system.h"

namespace {

std::filesystem::path GameFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "game";
}

// The headless engine reading the game folder through the file system the game uses.
void StartEngine() {
    static PackFileSystem files(GameFolder());
    setenv("KELMORA_HEADLESS", "1", 1);
    g_vfs = &files;
    g_hge = hgeCreate(HGE_VERSION);
    g_hge->System_SetState(HGE_USESOUND, false);
    g_hge->System_SetState(HGE_FILEREADFUNC, VfsReadFile);
    g_hge->System_SetState(HGE_FILEFREEFUNC, VfsFreeFile);
    static_cast<void>(g_hge->System_Initiate());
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
