// What a player must see of a game once its board is up, checked at rectangles of a snapshot
// of the game-type table's run: letters and lines (a rectangle of more than one colour), a
// picture's colour somewhere in a rectangle (a piece in its colour, a marked target), a kind of
// colour over most of a rectangle, darkness (a hand, a mark), or light (the search list's names
// and silhouettes on its dark panel).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "boathouse_run.h"

struct BoardProbe {
    enum class Kind { Varied, Holds, Dark, Light, Family };
    Kind kind = Kind::Varied;
    Point at;             // the rectangle's corner
    Point size{8, 8};
    uint32_t rgb = 0;     // Holds: the colour within 12 per channel
    std::string what;     // what the player sees there
    int lightPixels = 0;  // Light: at least this many pixels light in every channel
    // Family: at least half the rectangle's pixels of this kind of colour, where the sample's
    // picture may change its exact shades.
    bool (*family)(uint32_t rgb) = nullptr;
};

struct BoardLook {
    // The solve script's line before which the board is up and the snapshot is taken; a
    // negative one counts back from the script's end (-1 its last line).
    int beforeLine = 2;
    std::vector<BoardProbe> probes;
    // How many frames before that line.
    int framesBefore = 1;
};

// The look of a game type in the sample; no probes for a type without one.
[[nodiscard]] BoardLook BoardLookOf(int type, const BoathouseRunTest& run);
// The failures of the probes on a snapshot, one line each; empty when all hold.
[[nodiscard]] std::string LookFailures(const Snapshot& snapshot, const std::vector<BoardProbe>& probes);
