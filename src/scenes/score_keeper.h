// The running score of the location being played: the games add points, the hidden-object
// controller reads it into the profile.
#pragma once

#include <cstdint>

class CScoreKeeper {
public:
    // Forced points always count; others only while a game is current and has time left.
    void AddPoints(int points, bool forced);

    int32_t score = 0;
};

// Built before start-up; lives for the whole run.
extern CScoreKeeper g_scoreKeeper;
