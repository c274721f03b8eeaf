/*
 * Adds points to the running score, asking a hook first whether a current game has time left.
 */
#include "scenes/score_keeper.h"

#include "scenes/progress_hooks.h"

CScoreKeeper g_scoreKeeper;
ProgressHooks g_progressHooks;

void CScoreKeeper::AddPoints(int points, bool forced) {
    if (!forced) {
        const std::optional<float> remaining = g_progressHooks.currentGameRemainingTime();
        if (!remaining || *remaining <= 0.0f) {
            return;
        }
    }
    score += points;
}
