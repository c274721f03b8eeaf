// Spot the differences between two pictures, each a field of this game: a click in one
// picture finds the object at the same place of the other, a copy of the pointer is drawn
// in the other picture, and the pointer is held inside the right-hand picture.
#pragma once

#include "hidden_object/find_game/find_object.h"

class CText;

class CFindDistinction : public CFindObject {
public:
    CFindDistinction();
    bool Init() override;
    void Update(float dt) override;
    void RenderBackground() override;
    // The scene is kept as the record's state text alone.
    bool StoreState(TLocationState* record) override;
    bool StoreSceneState(TLocationState* /*record*/) override { return false; }
    bool Activate(TLocationState* record, bool flag) override;
    [[nodiscard]] bool HasSearchList() override { return false; }
    [[nodiscard]] CWorldObject* FindGlobalObjectEntry(const hgeVector& point) override;
    [[nodiscard]] int GetListCapacity() override { return kUnlimitedList; }

    static constexpr int kUnlimitedList = 10000;
    CText* m_placeDesc = nullptr;  // borrowed from the HUD

private:
    void HoldPointerInRightPicture();
};
