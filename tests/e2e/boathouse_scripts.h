// The boathouse's mini-games (scene 2), each opened from its opener and solved by the pointer.
// Every place clicked is read from the sample's own files.
#pragma once

#include <string>
#include <vector>

#include "game_scripts.h"

// Every game of the boathouse with its script, by game number.
[[nodiscard]] std::vector<GameScript> BoathouseScripts();
// The records of the games named, in that order.
[[nodiscard]] std::vector<GameScript> BoathouseScripts(const std::vector<int>& games);

// The colour balls (game 67) in two halves: the game opened and the red ball rolled to its
// corner, where it arrives kBallRolls frames after the script's end; then the gold ball chosen
// and rolled out.
inline constexpr int kBallRolls = 90;
[[nodiscard]] std::string RedBallRolledHome(const BoathouseRunTest& run);
[[nodiscard]] std::string GoldBallRolledOut(const BoathouseRunTest& run);
// The middle of the red ball on the nth column of the balls' top row.
[[nodiscard]] Point RedBallOnColumn(const BoathouseRunTest& run, int column);

// The jigsaw (game 84): where its pieces are dealt (their middles on one point) and where
// they snap in.
struct JigsawPlaces {
    Point dealt;
    Point snap;
};
[[nodiscard]] JigsawPlaces JigsawAt(const BoathouseRunTest& run);
// The first half of the jigsaw's script: the window opened, the outer ring placed, the window
// left and opened again.
[[nodiscard]] std::string JigsawRingPlacedAndReopened(const BoathouseRunTest& run);
// A point of the outer ring placed in the frame, and the same point of it as dealt.
[[nodiscard]] Point JigsawOuterRingPlaced(const BoathouseRunTest& run);
[[nodiscard]] Point JigsawOuterRingDealt(const BoathouseRunTest& run);

// The run that plays several games of the boathouse in turn.
class BoathouseGamesRunTest : public BoathouseRunTest {
protected:
    // The games named played one after another in one run, each solved, and nothing else
    // logged.
    void ExpectSolvedInTurn(const std::vector<int>& games) {
        const std::vector<GameScript> scripts = BoathouseScripts(games);
        const std::string script = ToScene() + InTurn(*this, scripts);
        const RunResult run = Run(LastFrame(script) + kFinishLogged, {}, script);
        ExpectExit(run, LinesInTurn(scripts));
    }
};
