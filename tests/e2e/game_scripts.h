// One game of the sample with the input script that solves it. The table of every game type
// runs each on its own; the runs that play several games of a scene in turn chain them.
#pragma once

#include <string>
#include <vector>

#include "boathouse_run.h"

struct GameScript {
    int type = 0;   // the game's type: 0, or 2 to 73
    int game = 0;   // its number in the harbour's file
    int scene = 2;  // the game the run starts in (1 the quay, 2 the boathouse, 3 the net loft)
    // From the scene shown with the pointer outside to the game solved and its window closed.
    std::string (*solve)(const BoathouseRunTest& run) = nullptr;
    // The log lines of a run of `solve` alone, besides the planted one.
    std::vector<std::string> lines;
};

// The log lines of a game opened in the mini window over the scene and finished there.
inline std::vector<std::string> WindowLines(int game, int scene) {
    const std::string window = "Sub-game window: game " + std::to_string(game);
    return {window + " opens over game " + std::to_string(scene), window + " is finished"};
}
