// A mini-game on a small hidden-object screen: GUI layer 2 with the right menu (its list box
// "list_game", "remaining_obj" and "place_desc"), "CloseMiniWindowBtn" and
// "SkipMiniWindowBtn"; a current player; the location's 64 by 64 picture "pic" whose four
// 32 by 32 quarters are red, green, blue and white (left to right, top to bottom); and a
// puzzle description file per test; the description "lever" of two states. Frames run on the headless engine with the test's input
// script; the game's field covers the screen.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "data/records/game_desc.h"
#include "game/controller_hooks.h"
#include "game/world_fixture.h"
#include "minigames/tile_puzzles/puzzle_game.h"

struct WorldField;

class MiniGameTest : public WorldTest {
protected:
    static constexpr char kPuzzlePath[] = "data/Maps/Test/puzzle.xml";

    void SetUp() override;
    void TearDown() override;
    // The input script of the test; empty for none.
    [[nodiscard]] virtual std::string InputScript() const { return {}; }

    // A "Puzzle" file at kPuzzlePath: the field at (100, 100), width by height, cut into
    // segments pieces of the picture "pic".
    static void WritePuzzle(int width, int height, int segments);
    // The game made, given the record (its "path" kPuzzlePath and the parameters) and Init.
    void Start(std::unique_ptr<CFieldMiniGame> game, std::vector<std::string> params = {});
    // As Start, but the game is first activated from the state, as the controller resumes a
    // game; its scene is loaded afresh only when that fails.
    void Resume(std::unique_ptr<CFieldMiniGame> game, std::vector<std::string> params, TLocationState* state);
    // Each frame updates the GUI and the game, then draws the game.
    void Play(int frames);
    // The screen point at the centre of the cell of the 2 by 2 field at (100, 100).
    [[nodiscard]] static std::string CellPoint(int column, int row);

    TGame record_;
    WorldField* field_ = nullptr;
    std::unique_ptr<CFieldMiniGame> game_;

private:
    std::filesystem::path root_;
    ControllerHooks savedHooks_;
};
