// A headless run of the built game (target game_data) in a copy of its folder, for the
// benchmarks that play the sample game through an input script (docs/input-script.md).
#pragma once

#include <filesystem>
#include <string>
#include <utility>

[[nodiscard]] std::string ReadText(const std::filesystem::path& path);

// The frame of a script's last line when it starts at an absolute frame and goes on only by
// "+n" steps.
[[nodiscard]] int ScriptLastFrame(const std::string& script);

// The middle of an opener's 48 by 48 picture in a scene of the harbour's first sub-location;
// {-1, -1} when the scene does not name it.
[[nodiscard]] std::pair<int, int> OpenerMiddle(int scene, const std::string& opener);

// The game folder copied under root (with a user-data folder beside it), without its pack so
// that the folder's files are read, the harbour starting in the given scene and the script
// written to root/input.txt; false when the folder is not built.
[[nodiscard]] bool PrepareGameRun(const std::filesystem::path& root, int scene, const std::string& script);

// The command that runs the prepared game headless with the extra environment settings
// ("NAME='value' ..."), its output dropped.
[[nodiscard]] std::string GameRunCommand(const std::filesystem::path& root, const std::string& settings);
