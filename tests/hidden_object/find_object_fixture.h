// The find game on the small hidden-object screen of the game base's tests: its own record
// and a field over the whole screen next to the screen's own, and objects placed in it.
#pragma once

#include <memory>

#include "data/records/game_desc.h"
#include "game/hud_fixture.h"
#include "hidden_object/find_game/find_object.h"

class CWorldObject;

class FindObjectTest : public HudTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // An object of the description placed in the find game's field, top-left at the point.
    CWorldObject* Place(const char* name, const hgeVector& at);

    TGame findRecord_;
    std::unique_ptr<CFindObject> find_;
    WorldField* findField_ = nullptr;
};
