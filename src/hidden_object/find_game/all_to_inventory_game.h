// The find game that counts as completed only while nothing of its scene still waits to be
// put into the inventory, and as just completed only once the last flight has landed.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CAllToInventoryGame : public CFindObject {
public:
    void Update(float dt) override;
    // Some object of this game is in a state that sends it to the inventory.
    [[nodiscard]] bool HasObjectsToInventory() const;
};
