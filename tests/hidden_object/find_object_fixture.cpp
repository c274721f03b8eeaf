/*
 * Builds a find game on top of the HUD setup before each test, and afterwards puts the globals
 * listed in the teardown back to fixed values, so that a selection or a pending hint does not
 * reach the next test.
 */
#include "find_object_fixture.h"

#include "data/records/globals.h"
#include "dialogs/globals.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"

void FindObjectTest::SetUp() {
    HudTest::SetUp();
    find_ = std::make_unique<CFindObject>();
    find_->SetOwner(&findRecord_);
    findField_ = g_worldObjectManager.AddField(TWorldField{0, {0, 0, 1024, 768}, {}}, find_.get());
}

void FindObjectTest::TearDown() {
    // Teardown mirrors the setup: the game goes first, the base fixture last.
    find_.reset();
    g_storedGameScenes.clear();
    g_location = {};
    g_currentSubLocationNumber = -1;
    g_currentGameRecord = nullptr;
    g_selectedInventoryItem.clear();
    g_inventoryClicked = false;
    g_freePlay = false;
    g_gameParams = {};
    g_hintPendingEvent = -1;
    g_hintPendingParamA.clear();
    g_subGameWindowAlpha = 0.0f;
    HudTest::TearDown();
}

// Gives null when the manager creates no object, so check the result before using it.
CWorldObject* FindObjectTest::Place(const char* name, const hgeVector& at) {
    CWorldObject* object = g_worldObjectManager.CreateObject(name, 0, findField_, 0, 0);
    if (object != nullptr) {
        object->SetPosition(at.x, at.y);
        object->LoadSprites();
    }
    return object;
}
