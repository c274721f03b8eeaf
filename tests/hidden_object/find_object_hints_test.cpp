// What the find game's hint points at among the objects of its room: the search list's
// objects nearest the screen's centre first, with the rules of the objects' states.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "core/inventory_item_store.h"
#include "data/records/game_desc.h"
#include "data/records/location_desc.h"
#include "data/records/scene_desc.h"
#include "data/records/world_object_desc.h"
#include "find_game_fixture.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"

namespace {

using HintTest = FindGameTest;

void SetStateFlag(CWorldObject* object, bool TStateHidingObjDesc::*flag) {
    object->GetCurrentState()->*flag = true;
}

struct OrderCase {
    const char* label;
    float keyX, ringX, coinX;
    const char* flagged;  // the object whose state gets the flag, or null
    bool TStateHidingObjDesc::*flag;
    const char* expected;
};

class HintOrderTest : public FindGameTest, public ::testing::WithParamInterface<OrderCase> {};

// Key, ring and coin are listed; the rock is decor. The screen's centre is (512, 384).
TEST_P(HintOrderTest, TheHintPointsAtTheRightObject) {
    const OrderCase& c = GetParam();
    const std::map<std::string, CWorldObject*> placed = {{"key", Place("key", c.keyX, 384.0f)},
                                                         {"ring", Place("ring", c.ringX, 384.0f)},
                                                         {"coin", Place("coin", c.coinX, 384.0f)},
                                                         {"rock", Place("rock", 512.0f, 384.0f)}};
    ASSERT_TRUE(Start({"finds:key#1|ring#1|coin#1"}));
    if (c.flagged != nullptr) {
        SetStateFlag(placed.at(c.flagged), c.flag);
    }
    CWorldObject* secondary = nullptr;
    CWorldObject* primary = game_->PickHintObject(&secondary);
    ASSERT_NE(primary, nullptr);
    EXPECT_EQ(primary, placed.at(c.expected));
    EXPECT_EQ(secondary, nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HintOrderTest,
    ::testing::Values(
        OrderCase{"NearestTheCentre", 100.0f, 480.0f, 900.0f, nullptr, nullptr, "ring"},
        OrderCase{"EqualDistancesKeepTheRegistrationOrder", 412.0f, 612.0f, 900.0f, nullptr, nullptr, "key"},
        OrderCase{"NoHintIsNeverHinted", 100.0f, 480.0f, 1000.0f, "ring", &TStateHidingObjDesc::no_hint, "key"},
        OrderCase{"HintNeedMakesDecorACandidate", 100.0f, 300.0f, 900.0f, "rock",
                  &TStateHidingObjDesc::hint_need, "rock"},
        OrderCase{"PriorHintGoesFirst", 100.0f, 480.0f, 900.0f, "coin", &TStateHidingObjDesc::prior_hint,
                  "coin"}),
    [](const ::testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.label); });

// A shown hint starts the emitter at its object; with nothing to hint the game says so.
TEST_F(HintTest, AShownHintMarksItsObjectAndNothingToHintIsReported) {
    CWorldObject* key = Place("key", 500.0f, 384.0f);
    ASSERT_TRUE(Start({"finds:key#1"}));
    g_noHint = false;
    EXPECT_TRUE(game_->ShowHint());
    EXPECT_FALSE(g_noHint);
    CWorldObject* secondary = nullptr;
    EXPECT_EQ(game_->PickHintObject(&secondary), key);

    SetStateFlag(key, &TStateHidingObjDesc::no_hint);
    EXPECT_EQ(game_->PickHintObject(&secondary), nullptr);
    EXPECT_FALSE(game_->ShowHint());
    EXPECT_TRUE(g_noHint);
    EXPECT_FALSE(g_hintBusy);
}

// A listed whole still to be built from two parts is hinted through its parts, the objects
// whose "combi_mutex" names its receiver group.
TEST_F(HintTest, AWholeStillToBeBuiltIsHintedThroughItsTwoParts) {
    CWorldObject* whole = Place("key", 500.0f, 384.0f);
    CWorldObject* ring = Place("ring", 100.0f, 100.0f);
    CWorldObject* coin = Place("coin", 900.0f, 600.0f);
    whole->receiver_mutex = 4;
    ring->combi_mutex = coin->combi_mutex = 4;
    ASSERT_TRUE(Start({"finds:key#1"}));
    CWorldObject* secondary = nullptr;
    CWorldObject* primary = game_->PickHintObject(&secondary);
    EXPECT_EQ((std::set<CWorldObject*>{primary, secondary}), (std::set<CWorldObject*>{ring, coin}));
}

// With only an object of last hints in the room and no door to point at, the hint falls back
// on that object: it is marked, and an arrow still shown from an earlier hint ends.
TEST_F(HintTest, AnObjectPutByForTheLastIsMarkedAndEndsAnEarlierArrow) {
    CWorldObject* rock = Place("rock", 300.0f, 300.0f);
    ASSERT_TRUE(Start({"finds:coin#1"}));
    TStateHidingObjDesc& state = *rock->GetCurrentState();
    state.mode = "Click";
    state.mode_number = GetStateModeNumber(state.mode);
    state.last_hint = true;
    game_->m_hintArrowOn = true;
    EXPECT_TRUE(game_->ShowHint());
    EXPECT_EQ(game_->m_hintTarget1, rock);
    EXPECT_FALSE(game_->m_hintArrowOn);
}

// A door into a finished game leads nowhere (the controller drops its switch): with nothing
// listed left, the hint passes it by for a door that still leads on, however near it is.
TEST_F(HintTest, ADoorIntoAFinishedGameIsNoHint) {
    CWorldObject* wonDoor = Place("rock", 500.0f, 384.0f);
    CWorldObject* openDoor = Place("lever", 100.0f, 100.0f);
    ASSERT_TRUE(Start({"finds:coin#1"}));
    for (const auto& [door, game] : {std::pair{wonDoor, 130}, std::pair{openDoor, 2}}) {
        TStateHidingObjDesc& state = *door->GetCurrentState();
        state.mode = "Click";
        state.mode_number = GetStateModeNumber(state.mode);
        state.teleport_to_game = game;
    }
    TGame lastStarted;
    lastStarted.numberSet = {130};
    g_lastStartedGame = &lastStarted;
    CWorldObject* secondary = nullptr;
    EXPECT_EQ(game_->PickHintObject(&secondary), openDoor);
    g_lastStartedGame = nullptr;
    EXPECT_EQ(game_->PickHintObject(&secondary), wonDoor) << "open again, the nearer door";
}

// A listed object of a closed sub-location chooser lies at its place within the window: the
// hint points at the object that opens the window.
TEST_F(HintTest, AnObjectOfAClosedChooserIsHintedByItsOpener) {
    CWorldObject* ring = Place("ring", 512.0f, 384.0f);
    CWorldObject* rock = Place("rock", 100.0f, 100.0f);
    ring->sub_object = 1;
    ASSERT_TRUE(Start({"finds:ring#1"}));
    TSubGameDesc record;
    record.clk_object = "rock";
    record.game = 99;
    record.sub_game_block.back_spt = "inside";
    record.sub_game_block.category_mutex = 1;
    game_->m_subGames = {record};
    CWorldObject* secondary = nullptr;
    EXPECT_EQ(game_->PickHintObject(&secondary), rock);

    game_->m_subGames.front().sub_game_block.back_spt.clear();
    EXPECT_EQ(game_->PickHintObject(&secondary), ring) << "a block without pictures opens no window";
}

// The rock (decor, never listed) given a state that one pass of the actionable objects takes;
// the list names only the coin, which is not in the room. The key is the item a state may need.
struct PassCase {
    const char* label;
    std::function<void(TStateHidingObjDesc&)> state;
    int keysHeld;  // keys in the location's inventory
    int keyParts;  // the key's "inventory_max_parts"
    bool enabled;
    bool hinted;
};

void PrintTo(const PassCase& c, std::ostream* out) {
    *out << c.label;
}

class HintPassTest : public FindGameTest, public ::testing::WithParamInterface<PassCase> {};

void SetMode(TStateHidingObjDesc& state, const char* mode) {
    state.mode = mode;
    state.mode_number = GetStateModeNumber(mode);
}

TEST_P(HintPassTest, TheActionableObjectsOfEachPass) {
    const PassCase& c = GetParam();
    CWorldObject* rock = Place("rock", 300.0f, 300.0f);
    ASSERT_TRUE(Start({"finds:coin#1"}));
    c.state(*rock->GetCurrentState());
    rock->enabled = c.enabled;
    g_worldObjectManager.descByName.at("key")->inventory_max_parts = c.keyParts;
    if (c.keysHeld > 0) {
        ASSERT_TRUE(CurrentItemStore()->AddItem("key", -1, c.keysHeld, 0, CInventoryItemStore::kMainList));
    }
    CWorldObject* secondary = nullptr;
    EXPECT_EQ(game_->PickHintObject(&secondary), c.hinted ? rock : nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Passes, HintPassTest,
    ::testing::Values(
        PassCase{"NothingToDo", [](TStateHidingObjDesc&) {}, 0, 0, true, false},
        PassCase{"ToInventory", [](TStateHidingObjDesc& s) { SetMode(s, "ToInventory"); }, 0, 0, true, true},
        PassCase{"IteratesObjects", [](TStateHidingObjDesc& s) { s.iterated_objects = {{"coin", 3, -1}}; }, 0, 0,
                 true, true},
        PassCase{"Click", [](TStateHidingObjDesc& s) { SetMode(s, "Click"); }, 0, 0, true, true},
        PassCase{"PersDialog", [](TStateHidingObjDesc& s) { SetMode(s, "PersDialog"); }, 0, 0, true, true},
        PassCase{"GiveMap", [](TStateHidingObjDesc& s) { SetMode(s, "GiveMap"); }, 0, 0, true, true},
        PassCase{"ToNotePadFly", [](TStateHidingObjDesc& s) { SetMode(s, "ToNotePadFly"); }, 0, 0, true, true},
        PassCase{"DisabledClick", [](TStateHidingObjDesc& s) { SetMode(s, "Click"); }, 0, 0, false, false},
        PassCase{"WaitTimeNever", [](TStateHidingObjDesc& s) { SetMode(s, "WaitTime"); s.hint_need = false; }, 0, 0,
                 true, false},
        PassCase{"NoHintNever", [](TStateHidingObjDesc& s) { SetMode(s, "Click"); s.no_hint = true; }, 0, 0, true,
                 false},
        PassCase{"GiftsAreNoNeededItem",
                 [](TStateHidingObjDesc& s) {
                     SetMode(s, "Click");
                     s.inventory_objects = {"key"};
                 },
                 0, 0, true, true},
        PassCase{"NeedsAnItemNotHeld",
                 [](TStateHidingObjDesc& s) {
                     SetMode(s, "Click");
                     s.inventory_cast_obj = "key";
                 },
                 0, 0, true, false},
        PassCase{"NeedsAnItemHeld", [](TStateHidingObjDesc& s) { s.inventory_cast_obj = "key"; }, 1, 0, true, true},
        PassCase{"NeedsAnItemHeldWhileDisabled", [](TStateHidingObjDesc& s) { s.inventory_cast_obj = "key"; }, 1, 0,
                 false, true},
        PassCase{"NeedsMorePartsThanHeld", [](TStateHidingObjDesc& s) { s.inventory_cast_obj = "key"; }, 1, 2, true,
                 false},
        PassCase{"NeedsAllItsPartsHeld", [](TStateHidingObjDesc& s) { s.inventory_cast_obj = "key"; }, 2, 2, true,
                 true}),
    [](const ::testing::TestParamInfo<PassCase>& info) { return std::string(info.param.label); });

// The rooms of the sub-location behind this one: game 5, whose saved scene the cache holds.
class HintRoomTest : public FindGameTest {
protected:
    // A game with a coin to find whose lever is the door to room 5; the lever, or null when the
    // game does not start.
    CWorldObject* StartWithLeverDoorToRoom5() {
        CWorldObject* lever = Place("lever", 300.0f, 300.0f);
        if (!Start({"finds:coin#1"})) {
            return nullptr;
        }
        TSubGameDesc door;
        door.clk_object = "lever";
        door.game = 5;
        record_.subgames = {door};
        return lever;
    }
    void SetUp() override {
        FindGameTest::SetUp();
        room_.n = 5;
        room_.scenePath = "t/room5.xml";
        subLocation_.Games = {room_};
        g_currentSubLocation = &subLocation_;
    }
    void TearDown() override {
        g_currentSubLocation = nullptr;
        const std::lock_guard lock(g_storedGameScenesLock);
        g_storedGameScenes.clear();
        FindGameTest::TearDown();
    }
    // The room's saved scene: these objects at these states.
    static void SaveRoom(const std::vector<std::pair<const char*, int>>& objects) {
        TWorldField field;
        for (const auto& [name, state] : objects) {
            THOObject saved;
            saved.name = name;
            saved.current_state = state;
            field.objects.push_back(saved);
        }
        const std::lock_guard lock(g_storedGameScenesLock);
        g_storedGameScenes = {{{field}, 5}};
    }
    // The description's states: a plain one, then one the player can click.
    static void TwoStates(const char* type) {
        auto& states = g_worldObjectManager.descByName.at(type)->states;
        states.resize(2, states.front());
        SetMode(states[1], "Click");
    }
    bool RoomHasAction(bool* lastOnly) {
        game_->m_hintSearch = true;
        const bool result = game_->HasPendingAction(subLocation_.Games.front(), lastOnly);
        game_->m_hintSearch = false;
        return result;
    }

    enum class Finished { No, InTheRecord, InTheSubLocation };

    TGame room_;
    TSubLocation subLocation_;
};

// The room test reads each saved object at the state it will have when the room is entered.
TEST_F(HintRoomTest, TheRoomTestCountsWhatThePlayerCanDoThere) {
    ASSERT_TRUE(Start({"finds:coin#1"}));
    // Finished, the room counts by what the player can do there alone, not by its objects
    // standing at their last states.
    record_.numberSet.insert(5);
    TStateHidingObjDesc& rock = g_worldObjectManager.descByName.at("rock")->states.front();
    bool lastOnly = true;
    SaveRoom({{"rock", 0}});
    EXPECT_FALSE(RoomHasAction(&lastOnly)) << "a plain decor object";
    EXPECT_FALSE(lastOnly);

    SetMode(rock, "Click");
    EXPECT_TRUE(RoomHasAction(&lastOnly));
    EXPECT_FALSE(lastOnly);
    // The room's door into game 130 is judged by what that room's own window saw finish, as
    // the controller judges it once the player stands there.
    TGame lastStarted;
    lastStarted.numberSet = {130};
    g_lastStartedGame = &lastStarted;
    rock.teleport_to_game = 130;
    EXPECT_TRUE(RoomHasAction(&lastOnly)) << "won in another room's window only";
    subLocation_.Games.front().numberSet = {130};
    EXPECT_FALSE(RoomHasAction(&lastOnly)) << "a door into a won game leads nowhere";
    subLocation_.Games.front().numberSet.clear();
    rock.teleport_to_game = -1;
    g_lastStartedGame = nullptr;
    rock.last_hint = true;
    EXPECT_TRUE(RoomHasAction(&lastOnly));
    EXPECT_TRUE(lastOnly) << "only last hints there";

    rock = {};
    rock.sprite = "lamp";
    rock.inventory_cast_obj = "key";
    EXPECT_FALSE(RoomHasAction(&lastOnly)) << "the key is not held";
    ASSERT_TRUE(CurrentItemStore()->AddItem("key", -1, 1, 0, CInventoryItemStore::kMainList));
    EXPECT_TRUE(RoomHasAction(&lastOnly)) << "the key is held";
}

// The records other rooms left for the room's objects move them on before they are judged.
TEST_F(HintRoomTest, TheStoredStateOffsetOfTheRoomCounts) {
    ASSERT_TRUE(Start({"finds:coin#1"}));
    TwoStates("rock");
    SaveRoom({{"rock", 0}});
    EXPECT_FALSE(RoomHasAction(nullptr)) << "the rock waits at its plain state";
    g_profileManager.GetCurrentProfile()->progress.iteratedObjects[5]["rock"] = {1, 0};
    EXPECT_TRUE(RoomHasAction(nullptr)) << "an iterated record moves it on to its click";
}

// A room not yet finished whose objects all stand at their last state counts (its finds are
// left), as does one of which no object is saved (a mini-game still to play); a listed object short of its last state, unless never hinted, makes it not count, and
// so does the room's end, kept by this game's record for a sub-game and by the sub-location's
// saved state for any room.
TEST_F(HintRoomTest, ARoomWithEverythingAtItsLastStateCountsUntilFinishedUnlessAListedObjectWaits) {
    ASSERT_TRUE(Start({"finds:coin#1"}));
    TwoStates("key");
    TwoStates("coin");
    SetMode(g_worldObjectManager.descByName.at("key")->states[1], "");
    SetMode(g_worldObjectManager.descByName.at("coin")->states[0], "");
    SetMode(g_worldObjectManager.descByName.at("coin")->states[1], "");
    const struct {
        const char* label;
        std::vector<std::pair<const char*, int>> objects;
        bool coinNoHint;
        Finished finished;
        bool counts;
    } cases[] = {
        {"AllAtTheirLast", {{"key", 1}, {"rock", 0}}, false, Finished::No, true},
        {"AFinishedSubGame", {{"key", 1}, {"rock", 0}}, false, Finished::InTheRecord, false},
        {"AFinishedRoom", {{"key", 1}, {"rock", 0}}, false, Finished::InTheSubLocation, false},
        {"AnObjectShortOfItsLast", {{"key", 0}, {"rock", 0}}, false, Finished::No, false},
        {"AListedObjectShortOfItsLast", {{"key", 1}, {"coin", 0}}, false, Finished::No, false},
        {"AListedObjectNeverHinted", {{"key", 1}, {"coin", 0}}, true, Finished::No, true},
        {"NoSavedObjects", {}, false, Finished::No, true},
        {"AFinishedSubGameWithNoSavedObjects", {}, false, Finished::InTheRecord, false},
    };
    TLocationState& subLocationState = g_profileManager.GetCurrentProfile()->progress.locationStates[0];
    g_currentSubLocationNumber = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        g_worldObjectManager.descByName.at("coin")->states[0].no_hint = c.coinNoHint;
        record_.numberSet.clear();
        subLocationState.numberSet.clear();
        if (c.finished == Finished::InTheRecord) {
            record_.numberSet.insert(5);
        } else if (c.finished == Finished::InTheSubLocation) {
            subLocationState.numberSet.insert(5);
        }
        SaveRoom(c.objects);
        bool lastOnly = true;
        EXPECT_EQ(RoomHasAction(&lastOnly), c.counts);
        EXPECT_FALSE(lastOnly);
    }
}

// Pass 1: a door of this room to a sub-game still to play is hinted while its room has
// something to do, and put by for the last when only last hints are left there.
TEST_F(HintRoomTest, ADoorToASubGameWithSomethingToDoIsHinted) {
    CWorldObject* lever = StartWithLeverDoorToRoom5();
    ASSERT_NE(lever, nullptr);
    TStateHidingObjDesc& rock = g_worldObjectManager.descByName.at("rock")->states.front();
    TwoStates("key");
    SaveRoom({{"rock", 0}, {"key", 0}});
    game_->m_hintSearch = true;
    std::vector<CWorldObject*> found;
    EXPECT_FALSE(game_->CollectActionableObjects(&found));
    EXPECT_TRUE(found.empty()) << "nothing to do behind the door";

    SetMode(rock, "Click");
    EXPECT_FALSE(game_->CollectActionableObjects(&found));
    EXPECT_EQ(found, std::vector<CWorldObject*>{lever});
    rock.last_hint = true;
    EXPECT_TRUE(game_->CollectActionableObjects(&found)) << "only last hints behind it";
    EXPECT_EQ(found, std::vector<CWorldObject*>{lever});

    rock.last_hint = false;
    record_.numberSet.insert(5);
    EXPECT_FALSE(game_->CollectActionableObjects(&found));
    EXPECT_TRUE(found.empty()) << "the sub-game is finished";
    record_.numberSet.clear();
    record_.subgames.front().state = 1;
    EXPECT_FALSE(game_->CollectActionableObjects(&found));
    EXPECT_TRUE(found.empty()) << "the door is not at the state that opens it";
    record_.subgames.front().state = 0;
    lever->stateIndex = 1;
    EXPECT_FALSE(game_->CollectActionableObjects(&found));
    EXPECT_TRUE(found.empty()) << "moved past its only state, the door opens nothing";
    game_->m_hintSearch = false;
}

// A door hinted towards a room with something to do names, in the debug labels, the object
// there, the door and the room's number.
TEST_F(HintRoomTest, TheDebugLabelsNameTheHintedDoorAndWhatWaitsBehindIt) {
    ASSERT_NE(StartWithLeverDoorToRoom5(), nullptr);
    record_.numberSet.insert(5);
    SetMode(g_worldObjectManager.descByName.at("rock")->states.front(), "Click");
    SaveRoom({{"rock", 0}});
    CText action;
    CText translate;
    CText room;
    game_->m_actionLabel = &action;
    game_->m_translateLabel = &translate;
    game_->m_roomHintLabel = &room;
    EXPECT_TRUE(game_->ShowHint());
    EXPECT_TRUE(game_->m_hintArrowOn);
    EXPECT_EQ(action.text, L"Last Action Object: rock");
    EXPECT_EQ(translate.text, L"Last Translate Object: lever");
    EXPECT_EQ(room.text, L"Last Room Num Hint: 5");
    game_->m_actionLabel = game_->m_translateLabel = game_->m_roomHintLabel = nullptr;
}

// With nothing here and only rooms of last hints behind the doors, the arrow mode starts while
// the inventory strip is missing, and the hint still says there is nothing to point at.
TEST_F(HintRoomTest, OnlyDoorsToRoomsOfLastHintsStartTheArrowWithoutATarget) {
    ASSERT_NE(StartWithLeverDoorToRoom5(), nullptr);
    // Finished as a sub-game, the room is still one of the sub-location.
    record_.numberSet.insert(5);
    TStateHidingObjDesc& rock = g_worldObjectManager.descByName.at("rock")->states.front();
    SetMode(rock, "Click");
    rock.last_hint = true;
    SaveRoom({{"rock", 0}});
    g_noHint = false;
    EXPECT_TRUE(game_->ShowHint());
    EXPECT_TRUE(g_noHint);
    EXPECT_FALSE(g_hintBusy);
    EXPECT_TRUE(game_->m_hintArrowOn);
    EXPECT_EQ(game_->m_hintArrowPos, hgeVector(-1000.0f, -1000.0f));
}

}  // namespace
