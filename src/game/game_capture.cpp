/*
 * Forwards the capture's calls to the one game it was built with, so a caller holding only a
 * CCapturedGame can store and query it. The counters alone are gathered here, copied into a fresh
 * value that later finds in the game no longer change.
 */
#include "game/game_capture.h"

#include "game/base_game.h"

void CGameCapture::StoreState(TLocationState* state) {
    game_.StoreState(state);
}

void CGameCapture::StoreStateChecked(TLocationState* state) {
    game_.StoreStateChecked(state);
}

bool CGameCapture::StoreSceneState(TLocationState* state) {
    return game_.StoreSceneState(state);
}

bool CGameCapture::HasSearchList() const {
    return game_.HasSearchList();
}

std::string CGameCapture::GetProgressText() const {
    return game_.GetProgressText();
}

TCapturedCounters CGameCapture::GetCapturedCounters() const {
    TCapturedCounters counters;
    counters.gameValue = game_.m_hintStep;
    counters.trailingCounter = game_.m_attentiveness;
    counters.awardedAchievements = game_.m_awardedAchievements;
    counters.foundCounts.insert(game_.m_foundCounts.begin(), game_.m_foundCounts.end());
    return counters;
}
