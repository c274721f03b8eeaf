// The revert-to-scene game (game type 43): the objects of the game's find list start in the
// player's inventory and must be used on the scene. Done once the inventory strip is empty.
// The items are given when the scene is loaded afresh (a resumed game has them already).
#pragma once

#include "hidden_object/find_game/find_object.h"

class CRevertXO : public CFindObject {
public:
    CRevertXO() = default;
    ~CRevertXO() override = default;

    bool Init() override;
    void Update(float dt) override;
    // Every listed object into the current location's inventory.
    void BuildSearchList() override;
    void OnSceneLoaded() override { m_registerGlobals = true; }
    [[nodiscard]] bool RegistersGlobalObjects() override { return false; }
};
