// One game of the sample with the input script that solves it. The table of every game type
// runs each on its own; the runs that play several games of a scene in turn chain them.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "boathouse_run.h"

struct GameScript {
    int type = 0;   // the game's type: 0, or 2 to kGameTypeCount - 1
    int game = 0;   // its number in the harbour's file
    int scene = 2;  // the game the run starts in (1 the quay, 2 the boathouse, 3 the net loft)
    // From the scene shown with the pointer outside to the game solved: its finish is logged
    // within kFinishLogged of the script's last line.
    std::string (*solve)(const BoathouseRunTest& run) = nullptr;
    // The log lines of a run of `solve` alone, besides the planted one.
    std::vector<std::string> lines;
    // The sub-location the start game belongs to; the run makes it the location's first.
    int subLocation = 0;
    // When set, a first run that leaves in the player's files what the game needs; the run
    // proper then enters the scene as a returning player (ToSceneAgain).
    void (*prepare)(BoathouseRunTest& run) = nullptr;
};

// Frames of 1/60 s. The pointer comes to the first opener of a run, or to a game's opener
// after the scene shows or a window closes, this long before its click.
inline constexpr int kPointerArrives = 20;

// The lines of a game opened in the mini window over a scene and solved there.
inline std::vector<std::string> SolvedInWindow(int game, int scene = 2) {
    const std::string window = "Sub-game window: game " + std::to_string(game);
    return {window + " opens over game " + std::to_string(scene), window + " is finished"};
}

// The records of the games named, in that order.
inline std::vector<GameScript> ScriptsOf(const std::vector<GameScript>& every, const std::vector<int>& games) {
    std::vector<GameScript> chosen;
    for (const int game : games) {
        const auto record = std::find_if(every.begin(), every.end(), [&](const GameScript& s) { return s.game == game; });
        EXPECT_NE(record, every.end()) << "no script of game " << game;
        if (record != every.end()) {
            chosen.push_back(*record);
        }
    }
    return chosen;
}

// The games' scripts one after another from their scene shown, each game's window closed
// before the next game opens.
inline std::string InTurn(const BoathouseRunTest& run, const std::vector<GameScript>& games) {
    std::string script;
    for (const GameScript& game : games) {
        if (!script.empty()) {
            script += BoathouseRunTest::Move(kFinishedWindowCloses, kOutside);
        }
        script += game.solve(run);
    }
    return script;
}

// The lines of the games played in turn.
inline std::vector<std::string> LinesInTurn(const std::vector<GameScript>& games) {
    std::vector<std::string> lines;
    for (const GameScript& game : games) {
        lines.insert(lines.end(), game.lines.begin(), game.lines.end());
    }
    return lines;
}
