#pragma once
// The headless engine over the built game folder (target game_data), for the benchmarks
// that load the sample game.
#include <filesystem>

// The game folder next to the benchmark's own folder.
[[nodiscard]] std::filesystem::path GameFolder();

// Creates g_hge without sound, reading files through the game's file system over GameFolder().
void StartHeadlessGameEngine();
