// The find game without a search list: the game's description stands in the description
// field ("place_desc") instead, and the remaining-objects counter shows.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CText;

class CCoincidenceObjects : public CFindObject {
public:
    CCoincidenceObjects();
    bool Init() override;
    void Update(float dt) override;

    // Borrowed from the HUD; null until Init finds it.
    CText* m_placeDesc = nullptr;
};
