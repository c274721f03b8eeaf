// The sub-games that the find game's objects open.
#include "hidden_object/find_object.h"

// Not built yet: no inventory item acts by itself.
void CFindObject::UpdateAutoInventoryItems() {}

// Not built yet: no object opens its sub-game by itself.
void CFindObject::FindSelfOpeningSubGame() {}

// Not built yet: a click opens no sub-game.
void CFindObject::OpenSubGameOnClick(bool /*clickEdge*/) {}

// Not built yet: sub-game groups stay open.
void CFindObject::CloseSubGameGroup(CWorldObject* /*object*/) {}

// Not built yet: no level has sub-games left to play.
bool CFindObject::HasPendingSubGames() {
    return false;
}
