/*
 * Checks the rules of the hidden-object game: loading and restoring scenes, completion, searching
 * for a way between rooms, hints, profile records, tutorial limits on clicks and the give-item
 * switch. Each test arranges find_, its record findRecord_ and the global managers, then calls one
 * method and compares its answer or the state it leaves. Rooms and their doors come from
 * g_location, while the objects standing in other rooms are read from the scene cache
 * g_storedGameScenes, so the route tests have to keep the two in step. Progress is read from the
 * player's profile, where several kinds of record are used up once applied.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "core/globals.h"
#include "data/records/world_object_desc.h"
#include "dialogs/globals.h"
#include "dialogs/hint_behavior.h"
#include "engine/hge.h"
#include "find_object_fixture.h"
#include "game/globals.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "hidden_object/controller/globals.h"
#include "scenes/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"

namespace {

// A full-size field with a single object, so a successful load counts exactly one. The word "key"
// must occur only as the object's name, because a later test replaces its first occurrence to
// build damaged names.
constexpr char kScene[] =
    R"(<Scene><fields><field><index>0</index><rect><left>0</left><top>0</top><right>1024</right><bottom>768</bottom></rect>
<objects><object><name>key</name><position><x>10</x><y>20</y></position><rotation>0</rotation><hide>0</hide><type>0</type></object>
</objects></field></fields></Scene>)";

// Adds up the objects in the fields owned by the given game. This tells a scene loaded into the
// world from one that was only read into a THOScene, which adds nothing here.
int ObjectsOf(const CBaseGame* game) {
    int count = 0;
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        count += field.owner == game ? static_cast<int>(field.objects.size()) : 0;
    }
    return count;
}

}  // namespace

// The counter shows found objects, not remaining ones: 12 to find with 4 still listed reads 8 of
// 12.
TEST_F(FindObjectTest, ProgressTextCountsTheFoundOfAll) {
    find_->m_findCount = 12;
    find_->m_listedQuantity = 4;
    EXPECT_EQ(find_->GetProgressText(), "(8/12)");
}

// Both the solved state and the separate flag are set first, so the answers depend on the location
// and free-play settings alone. A record that is not a location counts as completed at once; a
// location counts only in free play.
TEST_F(FindObjectTest, CompletionOfALocationGameCountsOnlyInFreePlay) {
    struct Case {
        bool location, freePlay, answers;
    };
    find_->m_completed = true;
    find_->SetCompletedFlag(1);
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(testing::Message() << c.location << c.freePlay);
        findRecord_.Location = c.location;
        g_freePlay = c.freePlay;
        EXPECT_EQ(find_->IsCompleted(), c.answers);
        EXPECT_EQ(find_->IsCompletedOnFrame(), c.answers);
        EXPECT_EQ(find_->IsJustCompleted(), c.answers);
    }
    find_->SetCompletedFlag(0);
    EXPECT_FALSE(find_->IsJustCompleted()) << "its own flag, apart from the solved one";
    EXPECT_TRUE(find_->IsCompleted());
}

// The bad files fail in three ways: one is missing, one has the wrong root element and one is not
// XML. LoadSceneFromGame reads the record's path and fills the world, while LoadSceneForGame reads
// scenePath and fills only the scene passed in.
TEST_F(FindObjectTest, SceneFileLoadsIntoTheGameAndBadFilesLoadNothing) {
    Files()["s/good.xml"] = kScene;
    Files()["s/root.xml"] = "<Scenes><fields/></Scenes>";
    Files()["s/broken.xml"] = "no scene here";
    EXPECT_FALSE(find_->LoadSceneFromGame(nullptr));
    for (const char* path : {"s/missing.xml", "s/root.xml", "s/broken.xml"}) {
        SCOPED_TRACE(path);
        findRecord_.path = path;
        EXPECT_FALSE(find_->LoadSceneFromGame(&findRecord_));
        EXPECT_EQ(ObjectsOf(find_.get()), 0);
        findRecord_.scenePath = path;
        THOScene scene;
        EXPECT_FALSE(CFindObject::LoadSceneForGame(&findRecord_, &scene));
    }
    findRecord_.path = "s/good.xml";
    EXPECT_TRUE(find_->LoadSceneFromGame(&findRecord_));
    EXPECT_EQ(ObjectsOf(find_.get()), 1);
    findRecord_.scenePath = "s/good.xml";
    THOScene scene;
    ASSERT_TRUE(CFindObject::LoadSceneForGame(&findRecord_, &scene));
    ASSERT_EQ(scene.fields.size(), 1u);
    EXPECT_EQ(scene.fields[0].objects.at(0).name, "key");
    EXPECT_EQ(ObjectsOf(find_.get()), 1) << "read into the record only";
}

// The texts are looked up by the current sub-location, 2, and the game number, 7. gameStateTexts
// is tried first, and an empty, broken or foreign text there leads on to storedStateTexts.
TEST_F(FindObjectTest, SavedSceneFallsBackToTheSecondTextOfTheSubLocation) {
    findRecord_.n = 7;
    g_currentSubLocationNumber = 2;
    THOScene scene;
    // This must come before the next statement, whose index operator creates the state of
    // sub-location 2.
    EXPECT_FALSE(CFindObject::LoadSavedScene(&findRecord_, &scene)) << "no state of the sub-location";
    TLocationState& state = Player().progress.locationStates[2];
    state.storedStateTexts[7] = kScene;
    for (const char* primary : {"", "<Scene><fields>", "<Other/>"}) {
        SCOPED_TRACE(primary);
        state.gameStateTexts[7] = primary;
        // Emptied each time so that a field left from the pass before can't make the size check
        // succeed.
        scene = {};
        ASSERT_TRUE(CFindObject::LoadSavedScene(&findRecord_, &scene));
        EXPECT_EQ(scene.fields.size(), 1u);
    }
    // The first text still holds the foreign root from the loop's last pass, so now neither can be
    // read. Repairing the first one alone is then enough.
    state.storedStateTexts[7] = "<Other/>";
    EXPECT_FALSE(CFindObject::LoadSavedScene(&findRecord_, &scene));
    state.gameStateTexts[7] = kScene;
    EXPECT_TRUE(CFindObject::LoadSavedScene(&findRecord_, &scene));
}

// A game stored without a scene leaves an empty entry: read as no scene, it is not reported as
// damaged, while a broken text is.
TEST_F(FindObjectTest, AnEmptyStoredSceneIsNoSceneAndNoDamage) {
    THOScene scene;
    // Both texts are refused in the same way, so the log is the only thing that tells an empty
    // entry from a damaged one.
    for (const auto& [text, reported] : {std::pair{"", false}, std::pair{"<Scene><fields>", true}}) {
        SCOPED_TRACE(text);
        const auto log = LogOf([&] { EXPECT_FALSE(CFindObject::ReadStoredScene(text, &scene)); });
        EXPECT_EQ(!log.empty(), reported);
    }
}

// A current record that stands alone uses the copy, whatever the flag. Any other current record
// uses the scene-state text when the flag is set and the game is not a sub-game, else the state
// text. With no current record the flag chooses the copy over the state text. Only the expected
// text is filled in each case, so one loaded object proves which was read.
TEST_F(FindObjectTest, ActivateChoosesTheSceneTextByRecordAndFlag) {
    struct Case {
        bool current, alone, flag, subGame;
        int text;  // 1 the state text, 2 the scene-state text, 3 the state text's copy
    };
    TGame current;
    for (const Case c : {Case{true, false, true, false, 2}, Case{true, false, true, true, 1},
                         Case{true, false, false, false, 1}, Case{true, true, true, false, 3},
                         Case{true, true, false, false, 3}, Case{false, false, true, false, 3},
                         Case{false, false, false, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.current << c.alone << c.flag << c.subGame);
        current.alone_game = c.alone;
        // The pointer refers to a local. The last cases have no current record, so the global is
        // null again when the test ends.
        g_currentGameRecord = c.current ? &current : nullptr;
        find_->m_isSubGame = c.subGame;
        TLocationState record;
        std::string* texts[] = {&record.stateText1, &record.stateText2, &record.stateText3};
        *texts[c.text - 1] = kScene;
        EXPECT_TRUE(find_->Activate(&record, c.flag));
        EXPECT_EQ(ObjectsOf(find_.get()), 1);
        // Unregistering removes what this case loaded, so the next count starts from nothing. The
        // fixture's field goes with it and has to be added again.
        g_worldObjectManager.UnregisterGame(find_.get());
        findField_ = g_worldObjectManager.AddField(TWorldField{}, find_.get());
    }
    EXPECT_FALSE(find_->Activate(nullptr, true));
}

// A type counts as found once its count reaches one, and a higher count does no harm: one ring and
// two lamps satisfy the list. The empty list is met from the start, but a null object is refused.
TEST_F(FindObjectTest, DependsFoundNeedsEveryListedTypeFoundOnce) {
    CWorldObject* key = Place("key", {0.0f, 0.0f});
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(find_->DependsFound(key)) << "an empty list";
    key->GetCurrentState()->dependes_finds = {"ring", "lamp"};
    find_->m_foundCounts["ring"] = 1;
    EXPECT_FALSE(find_->DependsFound(key));
    find_->m_foundCounts["lamp"] = 2;
    EXPECT_TRUE(find_->DependsFound(key));
    EXPECT_FALSE(find_->DependsFound(nullptr));
}

// Game 1 has a field without objects and game 2 holds the door. The last argument widens the
// search from the given game to the others, yet game -1 and an empty name find nothing even then.
// The result points into g_storedGameScenes itself, so it must not be kept across a change of the
// cache.
TEST_F(FindObjectTest, StoredSceneObjectIsFoundByNameInItsGameOrAnyGame) {
    THOObject door;
    door.name = "door";
    g_storedGameScenes = {{{TWorldField{}}, 1}, {{TWorldField{0, {}, {door}}}, 2}};
    EXPECT_EQ(CFindObject::FindStoredSceneObject("door", 1, false), nullptr);
    EXPECT_EQ(CFindObject::FindStoredSceneObject("door", 2, false),
              &g_storedGameScenes[1].fields[0].objects[0]);
    EXPECT_NE(CFindObject::FindStoredSceneObject("door", 1, true), nullptr);
    EXPECT_EQ(CFindObject::FindStoredSceneObject("door", -1, true), nullptr);
    EXPECT_EQ(CFindObject::FindStoredSceneObject("", 2, true), nullptr);
}

// Rooms 1, 2 and 3 of sub-location 0: 1 and 2 lead to each other (doors key and ring), 2 leads
// on to 3 (door lamp).
class ReachabilityTest : public FindObjectTest {
protected:
    // The doors go into g_location and the objects they are clicked on go into the cache, under
    // the same names. Room 3 needs no cached scene because the searches only end there.
    // findRecord_ is a copy of room 1, so a later change to its doors leaves g_location as it was.
    void SetUp() override {
        FindObjectTest::SetUp();
        g_currentSubLocationNumber = 0;
        TSubLocation rooms;
        rooms.n = 0;
        for (int n : {1, 2, 3}) {
            TGame room;
            room.n = n;
            rooms.Games.push_back(room);
        }
        rooms.Games[0].subgames = {Door("key", 2)};
        rooms.Games[1].subgames = {Door("ring", 1), Door("lamp", 3)};
        g_location.Location = {rooms};
        findRecord_ = rooms.Games[0];
        g_storedGameScenes = {{{TWorldField{0, {}, {Stored("key")}}}, 1},
                              {{TWorldField{0, {}, {Stored("ring"), Stored("lamp")}}}, 2}};
    }
    static TSubGameDesc Door(const char* name, int game) {
        TSubGameDesc door;
        door.clk_object = name;
        door.game = game;
        return door;
    }
    static THOObject Stored(const char* name) {
        THOObject object;
        object.name = name;
        return object;
    }
};

// IsGameReachable takes the room sought and then the room to start from. Rooms in m_visitedGames
// are not entered again, which ends the search between rooms 1 and 2, so the set is reset before a
// new search. The last call needs no reset, since the start is already the room sought.
TEST_F(ReachabilityTest, SearchFollowsDoorsOnceAndEndsOnRoomsThatLeadBack) {
    find_->m_visitedGames = {1};
    EXPECT_TRUE(find_->IsGameReachable(3, 2));
    find_->m_visitedGames = {1};
    EXPECT_FALSE(find_->IsGameReachable(4, 2)) << "room 2 leads back to the visited room 1";
    find_->m_visitedGames.clear();
    EXPECT_TRUE(find_->IsGameReachable(3, 1));
    EXPECT_TRUE(find_->IsGameReachable(1, 1));
}

TEST_F(ReachabilityTest, ClosedOrDisabledDoorsAndSubGameRoomsStopTheWay) {
    auto& lampStates = g_worldObjectManager.FindObjectDescByType("lamp")->states;
    // The second state makes 1 a valid index for the lamp in room 2, so the refusal below comes
    // from the wrong state and not from a missing one.
    lampStates.resize(2);
    g_storedGameScenes[1].fields[0].objects[1].current_state = 1;
    find_->m_visitedGames.clear();
    EXPECT_FALSE(find_->IsGameReachable(3, 1)) << "the door to room 3 is in another state";
    // A door run past its only state opens a game by its state no more; one whose state takes
    // the player there (its teleport) still does.
    lampStates.resize(1);
    find_->m_visitedGames.clear();
    EXPECT_FALSE(find_->IsGameReachable(3, 1)) << "the door has run past its only state";
    g_location.Location[0].Games[1].subgames[1].only_cursor = true;
    find_->m_visitedGames.clear();
    EXPECT_TRUE(find_->IsGameReachable(3, 1)) << "its teleport leads on";
    g_location.Location[0].Games[1].subgames[1].only_cursor = false;
    lampStates.resize(2);
    // The cached lamp stands at state 1, and the record's count of -1 takes it back to 0, the
    // state in which its door opens.
    Player().progress.iteratedObjects[2]["lamp"] = {-1, 0};
    find_->m_visitedGames.clear();
    EXPECT_TRUE(find_->IsGameReachable(3, 1)) << "the profile's records count";
    g_storedGameScenes[1].fields[0].objects[1].disable = true;
    find_->m_visitedGames.clear();
    EXPECT_FALSE(find_->IsGameReachable(3, 1));
    // An activation recorded in the profile outweighs the disabled mark in the cached scene, so
    // the way is open again.
    Player().progress.activatedObjects[2].insert("lamp");
    find_->m_visitedGames.clear();
    EXPECT_TRUE(find_->IsGameReachable(3, 1));
    // Everything else on the way is open at this point, so marking room 3 as a sub-game is the
    // only reason left for the refusal.
    g_location.Location[0].Games[2].sub_game = true;
    find_->m_visitedGames.clear();
    EXPECT_FALSE(find_->IsGameReachable(3, 1));
}

// Room 3 is not behind a door of this room; the way runs through key to room 2 and through lamp to
// room 3, and the answer is the first door on it. The calls repeat without m_visitedGames being
// cleared here, so a set left by an earlier search must not change the result.
TEST_F(ReachabilityTest, HintDoorIsTheActiveDoorOfThisRoomOnTheWay) {
    CWorldObject* door = Place("key", {});
    EXPECT_EQ(find_->FindHintObjectInRoom(3), door);
    EXPECT_EQ(find_->FindHintObjectInRoom(-1), nullptr);
    door->active = false;
    EXPECT_EQ(find_->FindHintObjectInRoom(3), nullptr);
    door->active = true;
    // Only the game's own record changes. The door still stands at state 0, so it no longer
    // matches the state that opens room 2.
    findRecord_.subgames[0].state = 1;
    EXPECT_EQ(find_->FindHintObjectInRoom(3), nullptr) << "the door opens in state 1";
    findRecord_.subgames[0].state = 0;
    // A door that has run past its last state no longer opens its room, though it still shows
    // that state: the arrow must not lead to it.
    door->stateIndex = static_cast<int>(door->GetDescriptor()->states.size());
    EXPECT_EQ(find_->FindHintObjectInRoom(3), nullptr);
    // A door whose own state takes the player there (a ladder's teleport) reads that state
    // clamped, as its click does: taken once, it still leads on.
    findRecord_.subgames[0].only_cursor = true;
    EXPECT_EQ(find_->FindHintObjectInRoom(3), door);
}

// With nothing to do in this room the hint's arrow shows the door on the way to a room further
// on (room 3, behind finished room 2) where the scene cache holds something to do; an empty
// cache is filled from the stored rooms first, and a room that shares this room's scene file is
// this room seen again. A room right behind the door makes the door itself an object to act
// on: it sparkles. A finished room whose objects all stand at their last state has nothing
// left (unfinished, it would count: its finds are left).
TEST_F(ReachabilityTest, TheHintArrowFollowsTheSceneCache) {
    // ShowHint reads the sub-location through this pointer into g_location. It is set to null at
    // the end so that no later test inherits it.
    g_currentSubLocation = &g_location.Location[0];
    CWorldObject* door = Place("key", {});
    ASSERT_NE(door, nullptr);
    // This makes a cached ring at its first state something to do. Which room holds the ring, and
    // whether it is disabled, then decides each case.
    g_worldObjectManager.FindObjectDescByType("ring")->states.at(0).hint_need = true;
    const auto storedScene = [](const char* objects) {
        return std::string(
                   R"(<Scene><fields><field><index>0</index><rect><left>0</left><top>0</top><right>10</right><bottom>10</bottom></rect><objects>)") +
               objects + "</objects></field></fields></Scene>";
    };
    const auto object = [](const char* name) {
        return std::string("<object><name>") + name +
               "</name><position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide><type>0</type></object>";
    };
    struct Case {
        const char* label;
        bool cacheEmpty;
        bool ringDisabled;
        bool sameScene;
        bool ringNextDoor;
        bool arrow;
        bool doorSparkles;
    };
    // Arrow and sparkle exclude each other in these cases. A ring in room 3 turns the arrow on at
    // the key door, since room 2 lies between. A ring in room 2 makes the door itself the first
    // hint target. A finished ring, or a room 3 that is this very room, gives neither.
    for (const Case c : {Case{"the cache's ring", false, false, false, false, true, false},
                         Case{"the cache's ring is done", false, true, false, false, false, false},
                         Case{"the stored ring fills the cache", true, false, false, false, true, false},
                         Case{"room 3 is this room", false, false, true, false, false, false},
                         Case{"the ring right behind the door", false, false, false, true, false, true}}) {
        SCOPED_TRACE(c.label);
        const std::vector<THOObject> room2 =
            c.ringNextDoor ? std::vector<THOObject>{Stored("ring")} : std::vector<THOObject>{Stored("lamp")};
        g_storedGameScenes = {{{TWorldField{0, {}, {Stored("key")}}}, 1},
                              {{TWorldField{0, {}, room2}}, 2},
                              {{TWorldField{0, {}, {Stored("ring")}}}, 3}};
        g_storedGameScenes[2].fields[0].objects[0].disable = c.ringDisabled;
        // Room 2 counts as finished, so its own finds are no reason to send the player there and
        // only the ring matters.
        Player().progress.locationStates[0].numberSet = {2};
        if (c.ringDisabled) {
            Player().progress.locationStates[0].numberSet.insert(3);
        }
        // The stored texts describe the same rooms as the cleared cache, so the hint must come out
        // as in the first case.
        if (c.cacheEmpty) {
            g_storedGameScenes.clear();
            Player().progress.locationStates[0].gameStateTexts[2] = storedScene(object("lamp").c_str());
            Player().progress.locationStates[0].gameStateTexts[3] = storedScene(object("ring").c_str());
        }
        g_location.Location[0].Games[1].scenePath = "t/room2.xml";
        g_location.Location[0].Games[2].scenePath = c.sameScene ? "t/room1.xml" : "t/room3.xml";
        findRecord_.scenePath = "t/room1.xml";
        // The answer itself is not checked. m_hintArrowOn is not reset between the cases, so
        // ShowHint has to switch off an arrow left by the case before.
        static_cast<void>(find_->ShowHint());
        EXPECT_EQ(find_->m_hintArrowOn, c.arrow);
        EXPECT_EQ(find_->m_hintTarget1 == door, c.doorSparkles);
        // Room 3 must have one cache entry in every case, which includes the one where ShowHint
        // had to fill the cache itself.
        EXPECT_EQ(std::ranges::count_if(g_storedGameScenes, [](const StoredGameScene& s) { return s.game == 3; }),
                  1);
    }
    g_currentSubLocation = nullptr;
}

// A block ties the object to find, key, to the object it opens, ring. The key gives the find text.
// The ring gives the empty text until a key is counted as found, then the open text. The lamp
// belongs to no block and gets no text.
TEST_F(FindObjectTest, FindOpenBlockTextsFollowWhetherItsObjectWasFound) {
    TBlockFindOpen block;
    block.find = "key";
    block.open = "ring";
    block.find_click_text = "found";
    block.open_click_text = "opens";
    block.empty_click_text = "locked";
    block.dlg_pos = {5.0f, 6.0f};
    findRecord_.find_open_objects = {block};
    CWorldObject* key = Place("key", {});
    CWorldObject* ring = Place("ring", {});
    CWorldObject* lamp = Place("lamp", {});
    struct Case {
        CWorldObject* object;
        bool keyFound;
        const char* text;
        bool hit, empty;
    };
    for (const Case c : {Case{key, false, "found", true, false}, Case{ring, false, "locked", false, true},
                         Case{ring, true, "opens", true, false}, Case{lamp, true, "", false, false}}) {
        SCOPED_TRACE(c.text);
        find_->m_foundCounts.clear();
        if (c.keyFound) {
            find_->m_foundCounts["key"] = 1;
        }
        // Both start as true so that a lookup that leaves them unwritten fails, above all for the
        // lamp, where both must come back false.
        bool hit = true;
        bool empty = true;
        hgeVector pos;
        EXPECT_EQ(find_->GetFindOpenText(c.object, &hit, &empty, &pos), c.text);
        EXPECT_EQ(hit, c.hit);
        EXPECT_EQ(empty, c.empty);
    }
}

// The records are stored under the game's number, so findRecord_.n has to match the key 4.
// Restoring applies each record and empties its set, which keeps it from being applied again.
TEST_F(FindObjectTest, ProfileRecordsEnableAndRemoveObjectsOnce) {
    findRecord_.n = 4;
    CWorldObject* key = Place("key", {});
    CWorldObject* ring = Place("ring", {});
    // Being enabled for clicks and being active are separate switches. Both are turned off here
    // because an activation has to bring back both.
    key->SetEnabled(false);
    key->active = false;  // a scene record that disables it
    Player().progress.activatedObjects[4] = {"key"};
    Player().progress.acceptedObjects[4] = {"ring"};
    find_->RestoreObjectStates(0.0f);
    EXPECT_TRUE(key->IsEnabled()) << "an opener another room activated takes clicks again";
    EXPECT_TRUE(key->active) << "and is active again: its particles run, a hint can lead to it";
    EXPECT_TRUE(Player().progress.activatedObjects[4].empty());
    EXPECT_TRUE(Player().progress.acceptedObjects[4].empty());
    EXPECT_FALSE(findField_->objects.contains(ring)) << "out of play";
    EXPECT_TRUE(findField_->objects.contains(key));
    ASSERT_TRUE(g_worldObjectManager.vanishing.contains(ring)) << "it vanishes first";
    // The ring has left its field but is still vanishing, so the test finishes it off rather than
    // leaving it to the tear-down.
    g_worldObjectManager.DeferDestroy(ring);
    g_worldObjectManager.UpdateObjects(0.0f);
}

// Without a list box nothing is listed. The two lookups therefore answer false, while the question
// whether all listed objects are found answers true, as for an empty list.
TEST_F(FindObjectTest, ListLookupsAnswerWithoutAListBox) {
    find_->m_listBox = nullptr;
    EXPECT_FALSE(find_->IsTypeInSearchList("key"));
    EXPECT_FALSE(find_->IsListedObject(g_worldObjectManager.FindObjectDescByType("key")));
    EXPECT_TRUE(find_->AllListedObjectsFound(false));
}

// The key's combi group 5 equals the ring's receiver group 5, so while the tutorial waits for
// something to be made on the ring, a click on the key is let through and one on the lamp is not.
// With no pending event, -1, clicks are free; a wait for time, OK or the map refuses them.
TEST_F(FindObjectTest, TutorialStepLetsOnlyTheClicksItWaitsFor) {
    CWorldObject* key = Place("key", {});
    CWorldObject* ring = Place("ring", {});
    CWorldObject* lamp = Place("lamp", {});
    ring->receiver_mutex = 5;
    key->combi_mutex = 5;
    struct Case {
        int event;
        const char* target;
        CWorldObject* clicked;
        bool allowed;
    };
    for (const Case c :
         {Case{-1, "", key, true}, Case{ET_TIME, "", key, false}, Case{ET_OK, "", key, false},
          Case{ET_MAP_OPEN, "", key, false}, Case{ET_START_GAME, "", key, true},
          Case{FIND_OBJ, "key", key, true}, Case{FIND_OBJ, "ring", key, false},
          Case{DRAG_COMBI_OBJ, "key", key, true}, Case{CREATE_COMBI_OBJ, "ring", key, true},
          Case{CREATE_COMBI_OBJ, "ring", lamp, false}, Case{CREATE_COMBI_OBJ, "bare", lamp, true}}) {
        SCOPED_TRACE(testing::Message() << c.event << " " << c.target);
        g_hintPendingEvent = c.event;
        g_hintPendingParamA = c.target;
        EXPECT_EQ(find_->TutorialAllowsClick(c.clicked), c.allowed);
    }
    // No object here has combi group 6, so the key loses the match that let it through before.
    ring->receiver_mutex = 6;
    g_hintPendingParamA = "ring";
    EXPECT_FALSE(find_->TutorialAllowsClick(key)) << "an empty receiver group";
    g_hintPendingEvent = ET_TEST_ITERATE_OBJECT_STATE;
    // Any event that allows clicks still depends on the window: the same click is refused at alpha
    // 100 and let through at 255.
    g_subGameWindowAlpha = 100.0f;
    EXPECT_FALSE(find_->TutorialAllowsClick(key)) << "the sub-game window fades";
    g_subGameWindowAlpha = 255.0f;
    EXPECT_TRUE(find_->TutorialAllowsClick(key));
    // A click on no object is allowed as well, since there is nothing to compare with the step.
    EXPECT_TRUE(find_->TutorialAllowsClick(nullptr));
    GetObjectDialog()->visible = true;
    EXPECT_FALSE(find_->TutorialAllowsClick(key)) << "while an object is shown";
}

TEST_F(FindObjectTest, GameTakesItsFieldsAndObjectsAlongWhenDeleted) {
    Place("key", {});
    find_.reset();
    for (const auto& [id, field] : g_worldObjectManager.fields) {
        // find_ is null after the reset, so it can't be compared with. Instead, each field that
        // remains must still have an owner.
        EXPECT_NE(field.owner, nullptr) << "no field of the deleted game is left";
    }
}

// The key's 16-pixel sprite is placed with its centre at the mouse, 692 + 8 = 700 and 492 + 8 =
// 500. The check before placing it shows that the position alone does not count.
TEST_F(FindObjectTest, MouseOverAnObjectOfTheGameCountsAsOverTheHud) {
    g_hge->Input_SetMousePos(700.0f, 500.0f);
    EXPECT_FALSE(find_->IsMouseOverHud());
    Place("key", {692.0f, 492.0f});
    EXPECT_TRUE(find_->IsMouseOverHud());
}

// The key opens sub-location 3 and the ring opens sub-game 5. The first counts while its entered
// flag is 0, the second until 5 is in the numberSet of the owning record. The found objects are
// compared as sets because their order is not part of the rule.
TEST_F(FindObjectTest, OpenableObjectsLeadToUnvisitedSubLocationsOrUnfinishedSubGames) {
    CWorldObject* key = Place("key", {});
    CWorldObject* ring = Place("ring", {});
    TSubGameDesc door;
    door.clk_object = "key";
    door.sublocation = 3;
    TSubGameDesc puzzle;
    puzzle.clk_object = "ring";
    puzzle.game = 5;
    find_->m_subGames = {door, puzzle};
    TGame started;
    g_lastStartedGame = &started;
    find_->SetOwner(&started);
    Player().progress.locationStates[3].enteredFlag2 = 0;
    std::vector<CWorldObject*> list;
    EXPECT_TRUE(find_->CollectOpenableObjects(&list));
    EXPECT_EQ(std::set<CWorldObject*>(list.begin(), list.end()), (std::set<CWorldObject*>{key, ring}));
    Player().progress.locationStates[3].enteredFlag2 = 1;
    // The puzzle reports back finished: its record keeps it among its finished sub-games.
    find_->OnChildGameFinished("5");
    EXPECT_EQ(started.numberSet, std::set<int>{5});
    list.clear();
    EXPECT_FALSE(find_->CollectOpenableObjects(&list)) << "entered, and the puzzle is finished";
    EXPECT_TRUE(list.empty());
    // The puzzle is unfinished again, so free play is the only reason for the negative answer. The
    // list may be null when only that answer is wanted.
    started.numberSet.clear();
    g_freePlay = true;
    EXPECT_FALSE(find_->CollectOpenableObjects(nullptr));
    // Both the global and the game hold the address of a local record, so they are cleared before
    // it goes out of scope.
    g_lastStartedGame = nullptr;
    find_->SetOwner(nullptr);
}

// The object the dragged one goes to may stand in another game's field (a sub-game window's).
TEST_F(FindObjectTest, DragHintPairIsADraggedObjectAndTheObjectItGoesTo) {
    CWorldObject* key = Place("key", {});
    WorldField* otherField = g_worldObjectManager.AddField(TWorldField{1, {0, 0, 100, 100}, {}}, nullptr);
    CWorldObject* ring = g_worldObjectManager.CreateObject("ring", 0, otherField, 0, 0);
    ASSERT_NE(ring, nullptr);
    // In this mode the parameter names the type the dragged object goes to, which is how
    // FindDragHintPair gets from the key to the ring.
    TStateHidingObjDesc* dragged = key->GetCurrentState();
    dragged->mode_number = kModeActiveDrag;
    dragged->mode_param = "ring";
    CWorldObject* a = nullptr;
    CWorldObject* b = nullptr;
    // With the ring barred from hints the key alone would be half a pair, so both outputs must
    // keep their old values.
    ring->GetCurrentState()->no_hint = true;
    find_->FindDragHintPair(&a, &b);
    EXPECT_EQ(a, nullptr) << "only a whole pair is written";
    ring->GetCurrentState()->no_hint = false;
    find_->FindDragHintPair(&a, &b);
    EXPECT_EQ(a, key);
    EXPECT_EQ(b, ring);
    dragged->mode_number = -1;
    dragged->mode_param.clear();
}

// The give-item debug switch over an object whose state needs an item: the item goes into the
// owner's group (a sub-game's own) with the count its description needs, at least one; a held
// item is raised to it, never lowered; the switch is then clear.
TEST_F(FindObjectTest, TheGiveItemSwitchGivesTheNeededItemWithItsFullCount) {
    // The resulting count is the largest of what is held, the parts needed and one. No parts and
    // none held gives 1, three parts with one held gives 3, and two parts with five held stays at
    // 5.
    struct Case {
        bool subGame;
        int parts;  // the key's "inventory_max_parts"
        int held;   // keys in the owner's group before
        int count;  // after
    };
    CWorldObject* ring = Place("ring", {});
    ring->GetCurrentState()->inventory_cast_obj = "key";
    THidingObjectDesc* key = g_worldObjectManager.descByName.at("key");
    CInventoryItemStore* store = CurrentItemStore();
    constexpr int kSubGame = 12;
    for (const Case c : {Case{false, 0, 0, 1}, Case{false, 3, 0, 3}, Case{false, 3, 1, 3}, Case{false, 2, 5, 5},
                         Case{true, 3, 0, 3}}) {
        SCOPED_TRACE(testing::Message() << "sub-game " << c.subGame << ", parts " << c.parts << ", held " << c.held);
        findRecord_.sub_game = c.subGame;
        findRecord_.n = c.subGame ? kSubGame : 1;
        const int group = c.subGame ? kSubGame : CInventoryItemStore::kMainList;
        key->inventory_max_parts = c.parts;
        // Items and groups are both cleared, so keys given in the case before can't pass for the
        // ones given in this case.
        store->items.clear();
        store->groups.clear();
        if (c.held > 0) {
            ASSERT_TRUE(store->AddItem("key", -1, c.held, 0, group));
        }
        // UpdateStateControl acts on the object under the mouse. Setting the pointer directly
        // spares the test a mouse position and a hover update.
        find_->m_hoverObject = ring;
        g_debugFlags.i = true;
        find_->UpdateStateControl();
        EXPECT_FALSE(g_debugFlags.i);
        const InventoryItem* given = store->FindInventoryItem("key", group);
        ASSERT_NE(given, nullptr);
        EXPECT_EQ(given->count, c.count);
        if (c.subGame) {
            // An item given to the sub-game's group must not turn up in the main list too.
            EXPECT_EQ(store->FindInventoryItem("key", CInventoryItemStore::kMainList), nullptr);
        }
    }
    find_->m_hoverObject = nullptr;
    ring->GetCurrentState()->inventory_cast_obj.clear();
    // The description was taken from g_worldObjectManager and not made here, so its changed value
    // is put back.
    key->inventory_max_parts = 0;
}

// A stored scene of broken UTF-8 characters is damaged: the XML reader took a lead byte and
// the bytes after it as one character, so an object's name read with its "&" swallowed and
// grew with every store. Whole characters read.
TEST_F(FindObjectTest, AStoredSceneOfBrokenCharactersIsDamaged) {
    const std::string scene = kScene;
    // Puts the name in place of the three letters of "key" in a copy of the scene, so the cases
    // differ in nothing but that name.
    const auto named = [&](const std::string& name) {
        std::string text = scene;
        return text.replace(text.find("key"), 3, name);
    };
    // In UTF-8, E7 opens a three-byte character, so an ampersand can't follow it, and 80 can only
    // continue one. C3 A7 is a complete two-byte character. The letter after an escape must not be
    // a hex digit, or the compiler would read it as part of the byte.
    const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        {"a lead byte before an ampersand", named("k\xE7&amp;y"), false},
        {"a lone continuation byte", named("k\x80y"), false},
        {"whole characters", named("k\xC3\xA7&amp;y"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        THOScene read;
        const auto log = LogOf([&] { EXPECT_EQ(CFindObject::ReadStoredScene(c.text, &read), c.reads); });
        // A readable scene must leave the log empty and a damaged one must be reported, so a
        // silent refusal fails as well.
        EXPECT_EQ(log.empty(), c.reads);
    }
}
