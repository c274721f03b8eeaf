// The net loft's games (game 3 of the harbour) with the scripts that solve them, and the
// boathouse's flower, which needs the palette from the loft. The loft's group runs play the
// same scripts one after another.
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

// A press is reported once its cross-fade is over, about 16 frames after it.
inline constexpr int kPressReported = 30;
// The middle of the inventory strip's first slot (its place and hot spot in the sample's layer
// 2) for an icon of 40 by 40, as every icon of the strip is.
inline constexpr Point kStripFirstSlot{212 + 44 + 20, 708 + 12 + 20};

std::vector<GameScript> LoftScripts();

// From the boathouse: up the ladder and the painter's box emptied (palette, brush, red and
// white paint), the pointer resting on the box.
std::string ClimbForThePalette(const BoathouseRunTest& run);
// In the loft with the palette: the boat (game 94) painted.
std::string PaintTheBoat(const BoathouseRunTest& run);
// In the loft with the palette: down the hatch and the boathouse's flower (game 81) painted.
std::string PaintTheFlowerBelow(const BoathouseRunTest& run);

// The logbook (game 97) opened on its first page, the pointer resting on the page; its next
// page turned; the book left by a click outside. It never finishes.
std::string OpenTheLogbook(const BoathouseRunTest& run);
std::string TurnTheLogbooksPage(const BoathouseRunTest& run);
std::string LeaveTheLogbook();
// A point of the logbook's page, clear of its text.
Point LogbookPage(const BoathouseRunTest& run);

// The revert game (game 104) opened, its shell waiting in the strip's first slot; then the
// shell taken from there and used on its place.
std::string OpenTheRevertGame(const BoathouseRunTest& run);
std::string UseTheRevertShell(const BoathouseRunTest& run);
