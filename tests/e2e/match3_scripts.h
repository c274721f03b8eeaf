// The boathouse's match-3 boards (game type 14): where their cells are on the screen, and the
// script that wins the simplest of them, the shell basket (game 51, group mode).
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

// The board appears, pops in and its tiles settle onto their cells.
inline constexpr int kBoardSettles = 240;
// The shell cellar under the boathouse opens from its hatch, and the line it shows goes.
inline constexpr int kCellarOpens = 150;
inline constexpr int kCellarLineGoes = 300;

// The middle of cell (x, y) of a match-3 description, read from the sample's file.
[[nodiscard]] Point Match3Cell(const BoathouseRunTest& run, const std::string& description, int x, int y);
// The middle of a 48 by 48 object of the shell cellar (game 57) under the boathouse.
[[nodiscard]] Point InCellar(const BoathouseRunTest& run, const std::string& name);
// The script up to the opener's board at rest, the pointer outside.
[[nodiscard]] std::string Match3Opened(const BoathouseRunTest& run, const std::string& opener);

// The record of the match-3 type: the shell basket, won by one click on its three pearls.
[[nodiscard]] std::vector<GameScript> Match3Scripts();
