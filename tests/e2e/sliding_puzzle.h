// The slides that bring a dealt sliding puzzle home, found by the test on its own rather than by
// the game's rule of which deals are solvable: a deal the game wrongly thinks solvable has none.
#pragma once

#include <vector>

// `cells` holds the piece of each cell of a square field, row by row: the last piece number is
// the gap, every other piece is at home in the cell of its number. Each slide is the cell
// whose tile slides into the gap, where the gap then is. Empty when no slides bring the field
// home (or it is home already).
[[nodiscard]] std::vector<int> SlidesHome(std::vector<int> cells);
