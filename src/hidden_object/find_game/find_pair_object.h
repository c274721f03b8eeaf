// The find game of pairs: a listed name counts only when at least two world objects carry
// it; finds are counted by type. The game's description stands where the search list was.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "hidden_object/find_game/find_object.h"

class CText;

class CFindPairObject : public CFindObject {
public:
    // False when the list has no entry or no name makes a pair.
    bool Init() override;
    void Update(float dt) override;
    [[nodiscard]] bool IsRegisteredGlobal(const std::string& name) override;
    void OnObjectFound(CWorldObject* object) override;

    // The objects of each name carried by two or more of them.
    std::map<std::string, std::vector<CWorldObject*>> m_pairs;
    CText* m_placeDesc = nullptr;  // borrowed from the HUD
};
