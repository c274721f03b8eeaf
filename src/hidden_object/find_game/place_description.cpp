/*
 * Puts a text control in place of the search list: binding fills it once, and the caller keeps the
 * returned pointer for the later show calls.
 */
#include "hidden_object/find_game/place_description.h"

#include "core/localization_table.h"
#include "game/base_game.h"
#include "gui/list_box.h"
#include "gui/text.h"

CText* BindPlaceDescription(const CBaseGame& game) {
    if (game.m_listBox != nullptr) {
        game.m_listBox->SetVisible(false);
    }
    // The cast also gives null for a child of another type; the list is then hidden with no text
    // shown.
    CText* place = game.m_rightMenu != nullptr ? dynamic_cast<CText*>(game.m_rightMenu->FindChild("place_desc")) : nullptr;
    if (place != nullptr) {
        place->SetText(g_localizationTable.Localize(game.m_description.c_str()));
    }
    return place;
}

void ShowPlaceDescription(const CBaseGame& game, CText* place) {
    if (game.m_listBox != nullptr) {
        game.m_listBox->SetVisible(false);
    }
    if (place != nullptr) {
        place->SetVisible(true);
    }
}
