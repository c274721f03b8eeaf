// The search list in the HUD's list box. The list-box control is not built yet, so no game
// has a list box to fill: these keep the answers of a game without one.
#include "game/base_game.h"
#include "game/globals.h"

void CBaseGame::FillSearchListBox() {}

void CBaseGame::BuildObjectListText(const THidingObjectDesc* /*desc*/, CBaseListBox* /*listBox*/, int /*wanted*/) {}

bool CBaseGame::IsSearchedObject(CWorldObject* /*object*/, int /*unused*/) {
    return false;
}

void CBaseGame::ResetListEntry(const THidingObjectDesc* /*desc*/) {}
