#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "dialogs/sub_sub_location_dialog.h"
#include "engine/hge.h"
#include "find_helpers.h"
#include "find_object_fixture.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/inventory.h"
#include "gui/list_box.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/controller/location_data.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/profile_store_reset.h"
#include "services/camera.h"

// Descriptions of the modes' objects, made beside the fixture's own; each is the 16 by 16
// "lamp" unless it says otherwise.
class StateModesTest : public FindObjectTest {
protected:
    void SetUp() override {
        FindObjectTest::SetUp();
        Add("both", State("<sprite>lamp</sprite><mode>ClickToInventory</mode>"));
        Add("clicker", State("<sprite>lamp</sprite><mode>Click</mode><mode_param>ring</mode_param>"
                             "<mode_param2>5</mode_param2><active_obj>1</active_obj>") +
                           State("<sprite>lamp</sprite>"));
        Add("leaver", State("<sprite>lamp</sprite><mode>ActiveAny</mode><mode_param>coin</mode_param>"
                            "<mode_param2>7</mode_param2><accept_obj>1</accept_obj>"));
        Add("palette", State("<sprite>lamp</sprite><mode>CreatePalette</mode>") + State("<sprite>lamp</sprite>"));
        Add("brush", State("<sprite>lamp</sprite><mode>ToBrush</mode><mode_param>3</mode_param>"));
        Add("paint", State("<sprite>lamp</sprite><mode>ToPaint</mode><mode_param>2</mode_param>"));
        Add("map", State("<sprite>lamp</sprite><mode>GiveMap</mode><mode_param>1</mode_param>") +
                       State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>"));
        Add("quake", State("<sprite>lamp</sprite><mode>EarthQuake</mode><mode_param>2.5</mode_param>"));
        Add("group", State("<sprite>lamp</sprite><mode>GroupObj</mode>") + State("<sprite>lamp</sprite>"));
        Add("accept", State("<sprite>lamp</sprite><mode>AcceptObject</mode>"));
        Add("waiter", State("<sprite>lamp</sprite><mode>WaitTime</mode>") + State("<sprite>lamp</sprite>"));
        Add("dragger", State("<sprite>lamp</sprite><mode>ActiveDrag</mode><mode_param>vasebox</mode_param>") +
                           State("<sprite>lamp</sprite>"));
        Add("vasebox", State("<sprite>vase</sprite>") + State("<sprite>vase</sprite>"), "vase");
        g_worldObjectManager.LoadDescriptions(files_, false);
    }

    void Add(const std::string& type, const std::string& states, const std::string& sprite = "lamp") {
        AddDescription(type, "<type>" + type + "</type>" + States(states) + "<sprite>" + sprite +
                                 "</sprite><sprite_icon>lamp</sprite_icon>");
        files_.push_back("data/Maps/Test/" + type + ".xml");
    }

    std::vector<std::string> files_;
};

// What acts by itself gives its state's gifts: an item at its state index (value3; value1
// counts its uses), which then moves on; an "AutoPlayGame" object whose state iterates, as it
// opens its sub-game.
TEST_F(StateModesTest, SelfActingItemsAndObjectsGiveTheirStatesGifts) {
    const std::string gift = "<inventory_objects><action>coin</action></inventory_objects>";
    Add("combo", State("<sprite>lamp</sprite><mode>CombineObjOnCreate</mode>" + gift) + State("<sprite>lamp</sprite>"));
    Add("player", State("<sprite>lamp</sprite><mode>AutoPlayGame</mode><iterate_obj>1</iterate_obj>" +
                        std::string("<inventory_objects><action>ring</action></inventory_objects>")) +
                      State("<sprite>lamp</sprite>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_TRUE(store->AddItem("combo", -1, 1, 0, CInventoryItemStore::kMainList));
    store->FindInventoryItem("combo", CInventoryItemStore::kMainList)->value1 = 2;
    find_->UpdateAutoInventoryItems();
    EXPECT_TRUE(Holds("coin"));
    const InventoryItem* combo = store->FindInventoryItem("combo", CInventoryItemStore::kMainList);
    EXPECT_EQ(combo->value3, 1);
    EXPECT_EQ(combo->value1, 2) << "the uses are not its state";

    Place("player", {300.0f, 300.0f});
    TSubGameDesc opens;
    opens.clk_object = "player";
    opens.game = 7;
    find_->m_subGames = {opens};
    find_->FindSelfOpeningSubGame();
    EXPECT_TRUE(Holds("ring"));
    find_->m_subGames.clear();
}

// An "AutoPlayGame" object opens its sub-game with no click, but only while the pointer rests
// on an enabled object, whichever that is.
TEST_F(StateModesTest, AnAutoPlayGameObjectOpensWithoutAClickWhileAnObjectIsHovered) {
    Add("player", State("<sprite>lamp</sprite><mode>AutoPlayGame</mode>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    CWorldObject* player = Place("player", {300.0f, 300.0f});
    CWorldObject* other = Place("clicker", {600.0f, 300.0f});
    TSubGameDesc opens;
    opens.clk_object = "player";
    opens.game = 7;
    opens.mini_window = true;
    find_->m_subGames = {opens};
    for (CWorldObject* hovered : {static_cast<CWorldObject*>(nullptr), other, player}) {
        SCOPED_TRACE(hovered != nullptr ? hovered->GetDescriptor()->type : "nothing hovered");
        find_->m_hoverObject = hovered;
        find_->UpdateAutoInventoryItems();
        find_->FindSelfOpeningSubGame();
        EXPECT_EQ(find_->OpenSubGameOnClick(false, false), hovered != nullptr);
    }
    find_->m_hoverObject = nullptr;
    find_->m_subGames.clear();
}

// A click that zooms into an object hands the controller the record's scale delta and origin
// shift, the opener's scale-translate flag and how far the opener's middle lies from the
// screen's middle.
TEST_F(StateModesTest, AZoomIntoAnObjectHandsTheControllerItsZoom) {
    Add("basket", State("<sprite>lamp</sprite><scale_translate>1</scale_translate>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    CWorldObject* basket = Place("basket", {300.0f, 200.0f});
    TSubGameDesc opens;
    opens.clk_object = "basket";
    opens.game = 7;
    opens.special_scale_delta = {0.5f, 0.25f};
    opens.starting_origin_shift = {10.0f, -20.0f};
    find_->m_subGames = {opens};
    const CCamera camera = g_camera;
    g_camera.screenWidth = 1024;
    g_camera.screenHeight = 768;
    g_camera.offsetX = g_camera.offsetY = 0.0f;
    g_camera.zoom = 1.0f;
    CHidingObjectsGame controller;
    find_->m_hoverObject = basket;
    find_->UpdateAutoInventoryItems();
    find_->FindSelfOpeningSubGame();
    ASSERT_TRUE(find_->OpenSubGameOnClick(true, true));
    const CHidingObjectsGame::SubGameZoom& zoom = controller.m_subGameZoom;
    EXPECT_EQ(find_->m_pendingSubGame, 7);
    EXPECT_EQ(zoom.scaleDelta, hgeVector(0.5f, 0.25f));
    EXPECT_EQ(zoom.originShift, hgeVector(10.0f, -20.0f));
    EXPECT_TRUE(zoom.scaleTranslate);
    EXPECT_EQ(zoom.centre, hgeVector(308.0f - 512.0f, 208.0f - 384.0f)) << "the lamp is 16 by 16";
    g_camera = camera;
    find_->m_hoverObject = nullptr;
    find_->m_pendingSubGame = -1;
    find_->m_subGames.clear();
}

// The chooser of a sub-game block with pictures opens for a player only, as the zoom does.
TEST_F(StateModesTest, TheChooserOfASubGameBlockOpensOnlyForAPlayer) {
    CWorldObject* opener = Place("brush", {300.0f, 200.0f});
    Place("paint", {600.0f, 200.0f})->sub_object = 4;
    TSubGameDesc opens;
    opens.clk_object = "brush";
    opens.game = 7;
    opens.sub_game_block.back_spt = "lamp";
    opens.sub_game_block.category_mutex = 4;
    find_->m_subGames = {opens};
    auto* chooser = static_cast<CSubSubLocationDialog*>(
        g_guiManager.Layer(kHiddenObjectLayer)->Add(std::make_unique<CSubSubLocationDialog>()));
    chooser->SetName("subsublocation_dlg");
    chooser->SetVisible(false);
    ResetProfileStore();
    for (const bool player : {false, true}) {
        SCOPED_TRACE(player ? "a player" : "no player");
        if (player) {
            g_profileManager.GetOrAddProfile(L"Player").name = L"Player";
            g_profileManager.currentName = L"Player";
        }
        find_->m_hoverObject = opener;
        find_->UpdateAutoInventoryItems();
        find_->FindSelfOpeningSubGame();
        EXPECT_TRUE(find_->OpenSubGameOnClick(true, true));
        EXPECT_EQ(chooser->visible, player);
    }
    chooser->Close(0);
    g_modalDialogs.clear();
    g_guiManager.Layer(kHiddenObjectLayer)->controls.pop_back();
    find_->m_hoverObject = nullptr;
    find_->m_subGames.clear();
}

// An item whose last state is "CombineObjOnCreate" gives that state once: its index then stands
// past the last state, where the mode is still read (clamped) but nothing is given again.
TEST_F(StateModesTest, AnItemWhoseLastStateCombinesGivesItOnce) {
    Add("crate", State("<sprite>lamp</sprite><mode>CombineObjOnCreate</mode>"
                       "<iterated_objects><action><type>far_door</type><game_n>77</game_n></action></iterated_objects>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_TRUE(store->AddItem("crate", -1, 1, 0, CInventoryItemStore::kMainList));
    for (int frame = 0; frame < 3; ++frame) {
        find_->UpdateAutoInventoryItems();
    }
    const auto& records = g_profileManager.GetCurrentProfile()->progress.iteratedObjects.at(77);
    EXPECT_EQ(records.at("far_door").first, 1) << "the state's records, once";
    EXPECT_EQ(store->FindInventoryItem("crate", CInventoryItemStore::kMainList)->value3, 1)
        << "one past the last state";
}

// A tool item ("inventory_link") of a finished sub-game moves on while its state at its own
// index has a non-zero "mode_param"; standing past its last state it has no such state and is
// used up, though its last state would move it on.
TEST_F(StateModesTest, AToolItemMovesOnUntilPastItsLastStateThenIsUsedUp) {
    Add("tool", State("<sprite>lamp</sprite><mode_param>1</mode_param>") +
                    State("<sprite>lamp</sprite><mode_param>1</mode_param>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    TSubGameDesc link;
    link.clk_object = "tool";
    link.inventory_link = true;
    link.game = 7;
    TGame room;
    room.subgames = {link};
    TSubLocation sub;
    sub.Games = {room};
    g_location.Location = {sub};
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_TRUE(store->AddItem("tool", -1, 1, 0, CInventoryItemStore::kMainList));
    for (const int expected : {1, 2}) {
        find_->OnChildGameFinished("7");
        const InventoryItem* tool = store->FindInventoryItem("tool", CInventoryItemStore::kMainList);
        ASSERT_NE(tool, nullptr);
        EXPECT_EQ(tool->value3, expected);
    }
    find_->OnChildGameFinished("7");
    EXPECT_FALSE(Holds("tool")) << "past its last state the tool is spent";
}

// A "Click" object run past its last state still takes clicks, but its last state's records,
// gifts and notepad block were given when it left that state: a second click gives nothing.
TEST_F(StateModesTest, AnObjectPastItsLastStateGivesItsRecordsOnce) {
    Add("letter",
        State("<sprite>lamp</sprite><mode>Click</mode>"
              "<iterated_objects><object><type>walkway</type><game_n>77</game_n></object>"
              "</iterated_objects><kill_inventory><object><type>coin</type></object></kill_inventory>"));
    g_worldObjectManager.LoadDescriptions(files_, false);
    CWorldObject* letter = Place("letter", {300.0f, 300.0f});
    ASSERT_NE(letter, nullptr);
    const TProfileProgress& progress = g_profileManager.GetCurrentProfile()->progress;
    for (int click = 1; click <= 2; ++click) {
        SCOPED_TRACE(click);
        ASSERT_TRUE(CurrentItemStore()->AddItem("coin", -1, 1, 0, CInventoryItemStore::kMainList));
        static_cast<void>(find_->RunModeAction(letter));
        EXPECT_EQ(letter->stateIndex, click);
        EXPECT_EQ(progress.iteratedObjects.at(77).at("walkway"), (std::pair<int32_t, int32_t>{1, 0}));
        EXPECT_EQ(Holds("coin"), click == 2) << "taken by the first click only";
    }
}

// The mode is the first of the table found in the state's text; each mode's action on a click.
TEST_F(StateModesTest, EachModeActsOnTheClickedObject) {
    struct Case {
        const char* type;
        int stateIndex;  // after the click
        bool inPlay;
        bool consumed;
        std::function<void(const CProfile&)> check;
    };
    const std::vector<Case> cases = {
        {"both", 0, false, true, [](const CProfile&) { EXPECT_TRUE(Holds("both")) << "ToInventory wins"; }},
        {"clicker", 1, true, true,
         [](const CProfile& p) { EXPECT_EQ(p.progress.activatedObjects.at(5), StringSet{"ring"}); }},
        {"leaver", 0, false, true,
         [](const CProfile& p) { EXPECT_EQ(p.progress.acceptedObjects.at(7), StringSet{"coin"}); }},
        {"palette", 1, true, false, [](const CProfile& p) { EXPECT_EQ(p.progress.paletteEnabled, 1); }},
        {"brush", 1, true, false,
         [](const CProfile& p) { EXPECT_EQ(p.progress.paletteItems, std::vector<int32_t>{3}); }},
        {"map", 2, true, true, [this](const CProfile& p) {
             EXPECT_EQ(p.progress.gameMapEnabled, 1);
             EXPECT_FALSE(find_->m_frontEffectOn) << "a non-zero parameter gives the map without the flight";
         }},
        {"quake", 0, true, false, [this](const CProfile&) { EXPECT_FLOAT_EQ(find_->m_shakeSeconds, 2.5f); }},
        {"group", 0, true, false, [](const CProfile&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        CWorldObject* object = Place(c.type, {300.0f, 300.0f});
        ASSERT_NE(object, nullptr);
        const CFindObject::ClickOutcome outcome = find_->RunModeAction(object);
        EXPECT_EQ(object->stateIndex, c.stateIndex);
        EXPECT_EQ(InPlay(object), c.inPlay);
        EXPECT_EQ(outcome.consumed, c.consumed);
        c.check(Player());
        g_worldObjectManager.DestroyObject(object);
    }
    CWorldObject* brush = Place("brush", {300.0f, 300.0f});
    static_cast<void>(find_->RunModeAction(brush));
    EXPECT_EQ(Player().progress.paletteItems, std::vector<int32_t>{3}) << "a brush is given once";
    EXPECT_TRUE(find_->RunModeAction(Place("accept", {300.0f, 300.0f})).acceptObject);
}

// Another game of the sub-location starts from the progress file: the palette collected in
// one scene is still there in the next.
TEST_F(StateModesTest, ThePaletteItsBrushAndItsPaintAreWrittenToTheProgressFileWhenCollected) {
    for (const char* type : {"palette", "brush", "paint"}) {
        SCOPED_TRACE(type);
        CWorldObject* object = Place(type, {300.0f, 300.0f});
        ASSERT_NE(object, nullptr);
        static_cast<void>(find_->RunModeAction(object));
        g_worldObjectManager.DestroyObject(object);
    }
    CProfile reader = Player();
    reader.progress = {};
    ASSERT_TRUE(reader.LoadProgress());
    EXPECT_EQ(reader.progress.paletteEnabled, 1);
    EXPECT_EQ(reader.progress.paletteItems, std::vector<int32_t>{3});
    EXPECT_EQ(reader.progress.paletteItems2, std::vector<int32_t>{2});
}

TEST_F(StateModesTest, NoModeActsWhileAnItemIsHeldOrInFreePlayOutsideItsModes) {
    CWorldObject* clicker = Place("clicker", {300.0f, 300.0f});
    CWorldObject* palette = Place("palette", {340.0f, 300.0f});
    Strip()->drag_state = CMultiElement::kHeld;
    static_cast<void>(find_->RunModeAction(clicker));
    EXPECT_EQ(clicker->stateIndex, 0);
    static_cast<void>(find_->RunModeAction(clicker, true));
    EXPECT_EQ(clicker->stateIndex, 1) << "the game's own action runs all the same";
    Strip()->drag_state = CMultiElement::kIdle;
    g_freePlay = true;
    static_cast<void>(find_->RunModeAction(palette));
    EXPECT_EQ(palette->stateIndex, 0);
}

// A timed state ends once its time has run; an empty time ends it in its first frame.
TEST_F(StateModesTest, WaitTimeEndsWhenItsTimeHasRun) {
    struct Case {
        const char* time;
        int frames;  // of a quarter second
        bool ended;
    };
    for (const Case c : {Case{"", 1, true}, Case{"1.0", 2, false}, Case{"1.0", 5, true}}) {
        SCOPED_TRACE(std::string(c.time) + " x" + std::to_string(c.frames));
        CWorldObject* waiter = Place("waiter", {300.0f, 300.0f});
        bool ended = false;
        for (int frame = 0; frame < c.frames && !ended; ++frame) {
            ended = find_->UpdateWaitTime(waiter, c.time, "", 0.25f);
        }
        EXPECT_EQ(ended, c.ended);
        EXPECT_EQ(waiter->stateIndex, c.ended ? 1 : 0);
        g_worldObjectManager.DestroyObject(waiter);
    }
}

// The carried object lands only where its picture meets the target's opaque pixels: "vase"
// is opaque in its left half only.
TEST_F(StateModesTest, ADraggedObjectDropsOnTheOpaquePartOfItsTarget) {
    struct Case {
        float dx;  // of the carried picture's corner from the target's
        bool lands;
    };
    for (const Case c : {Case{20.0f, false}, Case{0.0f, true}}) {
        SCOPED_TRACE(c.dx);
        g_hintCombineDragObject.clear();
        CWorldObject* dragger = Place("dragger", {100.0f, 100.0f});
        CWorldObject* target = Place("vasebox", {200.0f, 200.0f});
        g_hge->Input_SetMousePos(104.0f, 104.0f);
        static_cast<void>(find_->RunModeAction(dragger));
        ASSERT_EQ(find_->m_dragObject, dragger);
        g_hge->Input_SetMousePos(204.0f + c.dx, 204.0f);
        find_->DropDraggedObject();
        EXPECT_TRUE(find_->m_dragDropped);
        EXPECT_EQ(target->stateIndex, c.lands ? 1 : 0);
        EXPECT_EQ(dragger->stateIndex, c.lands ? 1 : 0);
        EXPECT_EQ(g_hintCombineDragObject, c.lands ? "dragger" : "") << "the tutorial hears what landed";
        find_->m_dragObject = nullptr;
        g_worldObjectManager.DestroyObject(dragger);
        g_worldObjectManager.DestroyObject(target);
    }
    g_hintCombineDragObject.clear();
}

// The held item "gem" over the object that needs it.
class ItemUseTest : public StateModesTest {
protected:
    void SetUp() override {
        StateModesTest::SetUp();
        const std::string needsGem =
            State("<sprite>lamp</sprite><iterate_obj>1</iterate_obj><inventory_cast_obj>gem</inventory_cast_obj>");
        Add("gem", State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>"));
        Add("altar", needsGem + needsGem + needsGem + State("<sprite>lamp</sprite>"));
        Add("shrine", State("<sprite>lamp</sprite><inventory_cast_obj>ring</inventory_cast_obj>"));
        Add("half", State("<sprite>lamp</sprite>"));
        Add("whole", State("<sprite>lamp</sprite>"));
        g_worldObjectManager.LoadDescriptions(files_, false);
        ASSERT_TRUE(CurrentItemStore()->AddItem("gem", -1, 1, 0, CInventoryItemStore::kMainList));
        Strip()->Refresh(false);
    }

    // The gem is taken from the strip and let go over the point.
    CFindObject::InventoryUse Release(const hgeVector& at) {
        Strip()->held = Strip()->FindElementIndex("gem");
        Strip()->drag_state = CMultiElement::kDropped;
        Strip()->drop_handled = false;
        g_selectedInventoryItem = "gem";
        g_hge->Input_SetMousePos(at.x, at.y);
        find_->m_buttonWasDown = true;
        return find_->UseHeldItem(false);
    }
    // The whole stands on the game's search list, as the composite's drop looks it up there.
    void ListTheWhole(CWorldObject* whole) {
        CListBoxBaseElement entry;
        entry.data = reinterpret_cast<intptr_t>(whole->GetDescriptor());
        find_->m_listBox = dynamic_cast<CBaseListBox*>(g_guiManager.FindGui(2, "right_menu")->FindChild("list_game"));
        ASSERT_NE(find_->m_listBox, nullptr);
        find_->m_listBox->items.push_back(entry);
    }
};

TEST_F(ItemUseTest, AnItemOfThreeUsesStaysForTwoAndLeavesAtTheThird) {
    THidingObjectDesc* gem = g_worldObjectManager.FindObjectDescByType("gem");
    gem->inventory_use_cnt = 3;
    CWorldObject* altar = Place("altar", {300.0f, 300.0f});
    for (int use = 1; use <= 3; ++use) {
        SCOPED_TRACE(use);
        const CFindObject::InventoryUse result = Release({308.0f, 308.0f});
        EXPECT_EQ(result.target, altar);
        EXPECT_FALSE(result.findable) << "an iterating state is no find";
        EXPECT_EQ(altar->stateIndex, use);
        EXPECT_EQ(Holds("gem"), use < 3);
        EXPECT_EQ(Strip()->drag_state, use < 3 ? CMultiElement::kHeld : CMultiElement::kIdle);
        EXPECT_TRUE(g_selectedInventoryItem.empty());
    }
    gem->inventory_use_cnt = 0;
}

// Uses left do not keep an item on the pointer that nothing of the room will take again: it
// goes back to the strip, still the player's.
TEST_F(ItemUseTest, AnItemNoObjectTakesAgainLeavesThePointer) {
    THidingObjectDesc* gem = g_worldObjectManager.FindObjectDescByType("gem");
    gem->inventory_use_cnt = 3;
    auto& states = g_worldObjectManager.FindObjectDescByType("altar")->states;
    states.erase(states.begin() + 1, states.begin() + 3);
    CWorldObject* altar = Place("altar", {300.0f, 300.0f});
    const CFindObject::InventoryUse result = Release({308.0f, 308.0f});
    EXPECT_EQ(result.target, altar);
    EXPECT_EQ(altar->stateIndex, 1);
    EXPECT_TRUE(Holds("gem"));
    EXPECT_NE(Strip()->drag_state, CMultiElement::kHeld);
    EXPECT_EQ(Strip()->selected, -1);
    gem->inventory_use_cnt = 0;
}

// A use on nothing, or on an object that needs another item, sends the item back.
TEST_F(ItemUseTest, AWrongUseSendsTheItemBack) {
    CWorldObject* shrine = Place("shrine", {300.0f, 300.0f});
    for (const hgeVector at : {hgeVector(308.0f, 308.0f), hgeVector(600.0f, 600.0f)}) {
        SCOPED_TRACE(at.x);
        const CFindObject::InventoryUse result = Release(at);
        EXPECT_FALSE(result.forced);
        EXPECT_TRUE(Strip()->drop_handled);
        EXPECT_EQ(Strip()->drag_state, CMultiElement::kDropped);
        EXPECT_TRUE(Holds("gem"));
        EXPECT_EQ(shrine->stateIndex, 0);
    }
}

TEST_F(ItemUseTest, ABlockedReleaseDoesNothing) {
    CWorldObject* altar = Place("altar", {300.0f, 300.0f});
    find_->m_itemClickBlocked = true;
    static_cast<void>(Release({308.0f, 308.0f}));
    EXPECT_EQ(altar->stateIndex, 0);
    EXPECT_EQ(g_selectedInventoryItem, "gem");
}

// In the game of a location's global objects a press only ends a composite drag: none starts.
TEST_F(ItemUseTest, TheGlobalObjectsGameStartsNoCompositeDrag) {
    CWorldObject* half = Place("half", {100.0f, 100.0f});
    CWorldObject* whole = Place("whole", {500.0f, 500.0f});
    half->combi_mutex = 3;
    whole->receiver_mutex = 3;
    ListTheWhole(whole);
    ASSERT_FALSE(HasFatalFailure());
    findRecord_.n = kGlobalObjectsGame;
    find_->m_hoverObject = half;
    g_hge->Input_SetMousePos(108.0f, 108.0f);
    find_->m_buttonWasDown = false;
    static_cast<void>(find_->UseHeldItem(true));
    EXPECT_EQ(find_->m_combineDragObject, nullptr);
    findRecord_.n = 0;
    find_->m_listBox->items.clear();
}

// Two halves of one key make the listed whole when one is dropped on the other.
TEST_F(ItemUseTest, ACompositeBecomesItsReceiver) {
    CWorldObject* first = Place("half", {100.0f, 100.0f});
    CWorldObject* second = Place("half", {300.0f, 300.0f});
    CWorldObject* whole = Place("whole", {500.0f, 500.0f});
    first->combi_mutex = second->combi_mutex = 3;
    whole->receiver_mutex = 3;
    ListTheWhole(whole);
    ASSERT_FALSE(HasFatalFailure());
    find_->m_hoverObject = first;
    g_hge->Input_SetMousePos(108.0f, 108.0f);
    find_->m_buttonWasDown = false;
    static_cast<void>(find_->UseHeldItem(true));
    ASSERT_EQ(find_->m_combineDragObject, first);
    find_->m_buttonWasDown = false;
    find_->m_hoverObject = nullptr;
    g_hge->Input_SetMousePos(308.0f, 308.0f);
    const CFindObject::InventoryUse result = find_->UseHeldItem(true);
    EXPECT_TRUE(result.created);
    EXPECT_TRUE(result.pressed);
    EXPECT_EQ(result.target, whole);
    EXPECT_FALSE(InPlay(first));
    EXPECT_FALSE(InPlay(second));
    EXPECT_EQ(whole->GetPosition(), hgeVector(300.0f, 300.0f));
    EXPECT_EQ(find_->m_combineDragObject, nullptr);
    find_->m_listBox->items.clear();
}
