#include "scenes/score_keeper.h"

#include "scenes/play_hooks.h"

CScoreKeeper g_scoreKeeper;
PlayHooks g_playHooks;

void CScoreKeeper::AddPoints(int points, bool forced) {
    if (!forced) {
        const std::optional<float> remaining = g_playHooks.currentGameRemainingTime();
        if (!remaining || *remaining <= 0.0f) {
            return;
        }
    }
    score += points;
}
