#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/records/world_object_desc.h"
#include "find_helpers.h"
#include "find_object_fixture.h"
#include "game/progress_use.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "hidden_object/controller/globals.h"
#include "scenes/location_state.h"
#include "scenes/profile.h"

// The records and gifts of states, and the room's stored scene.
class FindStateTest : public FindObjectTest {
protected:
    void SetUp() override {
        FindObjectTest::SetUp();
        findRecord_.n = 1;
        Add("giver", State("<sprite>lamp</sprite><inventory_objects><action>coin</action></inventory_objects>"
                           "<inventory_objects_condition_without><action>ring</action>"
                           "</inventory_objects_condition_without>"));
        Add("pages", State("<sprite>lamp</sprite><note_book_block>1</note_book_block>"
                           "<note_book_block_segment>4</note_book_block_segment>") +
                         State("<sprite>lamp</sprite><note_book_block>2</note_book_block>") +
                         State("<sprite>lamp</sprite><iterated_objects><object><type>steps</type><game_n>9</game_n>"
                               "</object></iterated_objects>"));
        std::string six;
        for (int i = 0; i < 6; ++i) {
            six += State("<sprite>lamp</sprite>");
        }
        Add("steps", six);
        Add("charm", State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>") + State("<sprite>lamp</sprite>"));
        g_worldObjectManager.LoadDescriptions(files_, false);
    }

    void Add(const std::string& type, const std::string& states) {
        AddDescription(type, "<type>" + type + "</type>" + States(states) + "<sprite>lamp</sprite>");
        files_.push_back("data/Maps/Test/" + type + ".xml");
    }

    static const THidingObjectDesc* Desc(const char* type) {
        return g_worldObjectManager.FindObjectDescByType(type);
    }

    TProfileProgress& Progress() { return Player().progress; }

    std::vector<std::string> files_;
};

// A gift is given once, and not while its condition item is held.
TEST_F(FindStateTest, GiftsAreNotGivenTwiceNorAgainstTheirCondition) {
    struct Case {
        const char* held;  // before the state is left; empty for none
        bool coin;
        int coins;
    };
    for (const Case c : {Case{"", true, 1}, Case{"coin", true, 1}, Case{"ring", false, 0}}) {
        SCOPED_TRACE(c.held);
        CInventoryItemStore* store = CurrentItemStore();
        store->items.clear();
        if (*c.held != '\0') {
            ASSERT_TRUE(store->AddItem(c.held, -1, 1, 0, CInventoryItemStore::kMainList));
        }
        find_->AddNotepadEntries(Desc("giver"), 0);
        EXPECT_EQ(Holds("coin"), c.coin);
        const InventoryItem* coin = store->FindInventoryItem("coin", CInventoryItemStore::kMainList);
        EXPECT_EQ(coin != nullptr ? coin->count : 0, c.coins);
    }
}

// Two blocks opened one after the other share one page, left then right; a state without a
// block touches no page.
TEST_F(FindStateTest, TwoBlocksShareOneNotepadPage) {
    find_->AddNotepadEntries(Desc("giver"), 0);
    EXPECT_TRUE(Progress().notePadEntries.empty());
    find_->AddNotepadEntries(Desc("pages"), 0);
    find_->AddNotepadEntries(Desc("pages"), 1);
    find_->AddNotepadEntries(Desc("pages"), 0);
    ASSERT_EQ(Progress().notePadEntries.size(), 1u);
    EXPECT_EQ(Progress().notePadEntries[0], (TNotePadEntry{1, 2, 0}));
    ASSERT_EQ(Progress().notePadState.notePadPages.size(), 2u);
    EXPECT_EQ(Progress().notePadState.notePadPages[0].numbers, (std::set<int32_t>{4}));
    EXPECT_TRUE(find_->m_notepadEffectRequested);
}

// A state's iterated objects are recorded for their room, and wait there until it is live.
TEST_F(FindStateTest, ARecordForAnotherRoomTakesEffectThere) {
    CWorldObject* steps = Place("steps", {300.0f, 300.0f});
    find_->AddNotepadEntries(Desc("pages"), 2);
    EXPECT_EQ(steps->stateIndex, 0) << "game 9's record waits for game 9";
    EXPECT_EQ(Progress().iteratedObjects.at(9).at("steps"), (std::pair<int32_t, int32_t>{1, 0}));
    findRecord_.return_to_game_n = 9;
    find_->RestoreObjectStates(0.0f);
    EXPECT_EQ(steps->stateIndex, 1) << "a room without records takes those of the game it returns to";
    EXPECT_TRUE(Progress().iteratedObjects.at(9).empty());
}

// {count, special} moves each object of the type; the record is spent once.
TEST_F(FindStateTest, IteratedRecordsMoveEveryObjectOfTheirTypeOnce) {
    struct Case {
        int count;
        int special;
        int stateIndex;
    };
    for (const Case c : {Case{1, 0, 1}, Case{3, 0, 3}, Case{0, 5, 4}, Case{2, 3, 4}}) {
        SCOPED_TRACE(std::to_string(c.count) + "/" + std::to_string(c.special));
        CWorldObject* first = Place("steps", {300.0f, 300.0f});
        CWorldObject* second = Place("steps", {400.0f, 300.0f});
        Progress().iteratedObjects[1]["steps"] = {c.count, c.special};
        Progress().iteratedObjects[1]["absent"] = {1, 0};
        find_->ApplyStoredObjectStates();
        find_->ApplyStoredObjectStates();
        EXPECT_EQ(first->stateIndex, c.stateIndex);
        EXPECT_EQ(second->stateIndex, c.stateIndex);
        EXPECT_FALSE(Progress().iteratedObjects[1].contains("steps"));
        EXPECT_TRUE(Progress().iteratedObjects[1].contains("absent")) << "a type not in the room waits";
        g_worldObjectManager.DestroyObject(first);
        g_worldObjectManager.DestroyObject(second);
    }
}

// An inventory record applies once and raises the item's state index by its count, up to its
// last state; an item already spent past it stays spent.
TEST_F(FindStateTest, AnInventoryRecordAppliesOnce) {
    struct Case {
        int count;
        int startIndex;
        int stateIndex;
    };
    for (const Case c : {Case{1, 0, 1}, Case{5, 0, 2}, Case{1, 3, 3}}) {
        SCOPED_TRACE(c.count);
        CInventoryItemStore* store = CurrentItemStore();
        store->items.clear();
        ASSERT_TRUE(store->AddItem("charm", -1, 1, 0, CInventoryItemStore::kMainList));
        store->FindInventoryItem("charm", CInventoryItemStore::kMainList)->value3 = c.startIndex;
        Progress().iteratedObjects[-1]["charm"] = {c.count, 0};
        for (int frame = 0; frame < 3; ++frame) {
            find_->ApplyStoredObjectStates();
        }
        EXPECT_EQ(store->FindInventoryItem("charm", CInventoryItemStore::kMainList)->value3, c.stateIndex);
        EXPECT_TRUE(Progress().iteratedObjects[-1].empty());
    }
}

// The room's scene printed into the record comes back as the same room.
TEST_F(FindStateTest, StoreThenRestoreRoundTripsTheSceneText) {
    CWorldObject* steps = Place("steps", {300.0f, 200.0f});
    steps->stateIndex = 2;
    static_cast<void>(Place("charm", {100.0f, 50.0f}));
    TLocationState stored;
    ASSERT_TRUE(find_->StoreState(&stored));
    EXPECT_FALSE(stored.stateText1.empty());
    EXPECT_EQ(stored.stateText3, stored.stateText1);
    EXPECT_TRUE(stored.stateText2.empty());
    ASSERT_TRUE(find_->StoreSceneState(&stored));
    EXPECT_EQ(stored.stateText2, stored.stateText1);
    EXPECT_EQ(std::ranges::count_if(g_storedGameScenes, [](const StoredGameScene& s) { return s.game == 1; }), 1)
        << "storing twice keeps one cache entry";
    g_worldObjectManager.DestroyAllObjects();
    ASSERT_TRUE(find_->Activate(&stored, false));
    TLocationState again;
    ASSERT_TRUE(find_->StoreState(&again));
    // The restored room has a field of its own; its objects print as before.
    const auto objects = [](const std::string& text) {
        const size_t begin = text.find("<objects");
        return text.substr(begin, text.find("</objects>") - begin);
    };
    EXPECT_EQ(objects(again.stateText1), objects(stored.stateText1));
}

// A stored text that is broken, foreign, incomplete, too large or too deep is ignored: the
// room then starts from its description.
TEST_F(FindStateTest, ADamagedStoredSceneIsIgnored) {
    std::string nested;
    for (int i = 0; i < kMaxStateTextDepth + 4; ++i) {
        nested += "<a>";
    }
    const std::string large = "<Scene><fields/>" + std::string(kMaxStateTextSize, ' ') + "</Scene>";
    for (const std::string& text : {std::string("<Scene><fields><field>"), std::string("<Other/>"),
                                    std::string("<Scene/>"), large, "<Scene>" + nested}) {
        SCOPED_TRACE(text.substr(0, 24));
        TLocationState record;
        record.stateText1 = text;
        const std::vector<std::string> log = LogOf([&] { EXPECT_FALSE(find_->Activate(&record, false)); });
        EXPECT_TRUE(find_->ObjectsOfThisGame().empty());
        EXPECT_FALSE(log.empty());
    }
}

// The cache holds the rooms of the current sub-location (-1 reads as 0), each from its
// stored text first, else its scene file; the hint tests' own fill leaves out the asking room
// and any room sharing its scene file.
TEST_F(FindStateTest, TheSceneCacheHoldsTheRoomsOfTheSubLocation) {
    const auto scene = [](const char* object) {
        return std::string("<Scene><fields><field><index>0</index><rect><left>0</left><top>0</top><right>10</right>"
                           "<bottom>10</bottom></rect><objects><object><name>") +
               object +
               "</name><position><x>1</x><y>2</y></position><rotation>0</rotation><hide>0</hide><type>0</type>"
               "</object></objects></field></fields></Scene>";
    };
    Files()["t/room1.xml"] = scene("steps");
    Files()["t/room2.xml"] = scene("charm");
    TSubLocation sub;
    sub.n = 0;
    for (const auto& [n, path] : std::vector<std::pair<int, std::string>>{
             {1, "t/room1.xml"}, {2, "t/room2.xml"}, {3, "t/room1.xml"}, {4, "t/missing.xml"}}) {
        TGame game;
        game.n = n;
        game.scenePath = path;
        sub.Games.push_back(game);
    }
    g_location.Location = {sub};
    LocationStateMap states;
    states[0].gameStateTexts[2] = scene("coin");
    g_currentSubLocationNumber = -1;
    CFindObject::BuildSceneCache(&states);
    EXPECT_EQ(g_currentSubLocationNumber, 0);
    std::map<int, std::string> names;
    for (const StoredGameScene& room : g_storedGameScenes) {
        names[room.game] = room.fields.at(0).objects.at(0).name;
    }
    EXPECT_EQ(names, (std::map<int, std::string>{{1, "steps"}, {2, "coin"}, {3, "steps"}}));
    findRecord_.scenePath = "t/room1.xml";
    std::vector<StoredGameScene> others;
    CFindObject::LoadSceneCacheFor(&others, find_.get(), std::nullopt);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0].game, 2);
}
