// The lighthouse (sub-location 2 of the harbour): its two find games played one after the
// other, as the whole game's run and the lighthouse's own runs play them.
#pragma once

#include <string>

#include "boathouse_run.h"

// The lighthouse's scenes, from the quay's folder.
inline constexpr char kLighthouseFirst[] = "../sub2/game0.xml";
inline constexpr char kLighthouseSecond[] = "../sub2/game1.xml";
// The second game's help ("help_dialog" at 312, 252, 400 by 200): its OK, the middle of its foot.
inline constexpr Point kLighthouseHelpOk{512, 460};
// A game's last find vanishes and its level ends before the next game, or the map, fades in.
inline constexpr int kToTheNextGame = 600;

// A game's script from the game shown with the pointer outside until the next shows, and the
// frame, counted from the script's start, at which the pop-up of the ship's part found in it is up.
struct LighthouseGame {
    std::string script;
    int popUpShown = 0;
};
// The first game: the anchor (a part of the ship's two, not listed) and its pop-up, the rope
// and the shell; the second game follows.
LighthouseGame PlayTheLighthousesFirstGame(const BoathouseRunTest& run);
// The second: its help closed, the bottle and the lantern, whose pop-up completes the ship; the
// map is back.
LighthouseGame PlayTheLighthousesSecondGame(const BoathouseRunTest& run);
