// A live game as the profile's location-state capture sees it: the game's own operations
// behind the interface the scenes' floor owns.
#pragma once

#include "scenes/captured_game.h"

class CBaseGame;

class CGameCapture final : public CCapturedGame {
public:
    explicit CGameCapture(CBaseGame& game) : game_(game) {}

    void StoreState(TLocationState* state) override;
    void StoreStateChecked(TLocationState* state) override;
    bool StoreSceneState(TLocationState* state) override;
    [[nodiscard]] bool HasSearchList() const override;
    [[nodiscard]] std::string GetProgressText() const override;
    // The attentiveness finds as the trailing counter, the awarded achievements and the
    // finds per type; the find game's own counter and flag are not the base's.
    [[nodiscard]] TCapturedCounters GetCapturedCounters() const override;

private:
    CBaseGame& game_;
};
