// The least game there is: the base's own operations, with the slots every game must supply
// answering "nothing".
#pragma once

#include "game/base_game.h"

class TestGame : public CBaseGame {
public:
    [[nodiscard]] bool IsCompleted() override { return false; }
    [[nodiscard]] bool IsJustCompleted() override { return false; }
    [[nodiscard]] bool IsInputLocked() override { return false; }
    bool LoadSceneFromGame(TGame*) override { return false; }
    bool StoreState(TLocationState*) override { return false; }
    bool Activate(TLocationState*, bool) override { return false; }
};
