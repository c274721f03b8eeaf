// The find variants that change which objects are asked for and may be found: silhouettes,
// pairs, the serial batches and the differences between two pictures, played on the find
// game's small scene (objects on one row; a click at (x + 8, 308) hits the one placed at x).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "find_game_fixture.h"
#include "find_helpers.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "hidden_object/find_game/find_distinction.h"
#include "hidden_object/find_game/find_pair_object.h"
#include "hidden_object/find_game/find_silhouette.h"
#include "hidden_object/find_game/serial_xo.h"
#include "scenes/location_state.h"
#include "scenes/profile_manager.h"

namespace {

THidingObjectDesc& DescNamed(const char* name) {
    return *g_worldObjectManager.FindObjectDesc(name);
}

int Money() {
    return g_profileManager.GetCurrentProfile()->progress.money;
}

// The descriptions of the list's rows, in order.
std::vector<const THidingObjectDesc*> Rows(const CBaseListBox& list) {
    std::vector<const THidingObjectDesc*> rows;
    for (const CListBoxBaseElement& item : list.items) {
        rows.push_back(reinterpret_cast<const THidingObjectDesc*>(item.data));
    }
    return rows;
}

class SilhouetteTest : public FindVariantTest<CFindSilhouette> {
protected:
    void SetUp() override {
        FindVariantTest::SetUp();
        silhouette_ = g_worldObjectManager.GetObjectSprite("lamp2");
        ASSERT_NE(silhouette_, nullptr);
        for (const char* name : {"key", "coin"}) {
            DescNamed(name).silhouette_sprite = silhouette_;
        }
    }
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, 100.0f); }

    hgeSprite* silhouette_ = nullptr;
};

// Two keys and a coin have silhouettes, the ring has none; a description whose objects are
// all found gets no row, and an entry asking for more objects than exist counts those that do.
TEST_F(SilhouetteTest, ListsASilhouetteRowForEachDescriptionWithObjectsLeft) {
    EXPECT_EQ(variant_->m_findVariant, 2);
    Place("key", 100.0f, kRow);
    Place("key", 140.0f, kRow);
    Place("coin", 200.0f, kRow);
    Place("ring", 300.0f, kRow);
    struct Case {
        const char* label;
        std::map<std::string, int> found;
        std::vector<const char*> rows;
        int listed;
    };
    const Case cases[] = {
        {"nothing found", {}, {"key", "coin"}, 3},
        {"the coin found", {{"coin", 1}}, {"key"}, 2},
        {"a key found", {{"key", 1}}, {"key", "coin"}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        variant_->m_foundCounts = c.found;
        ASSERT_TRUE(Start({"finds:key#2|ring#1|coin#3"}));
        std::vector<const THidingObjectDesc*> expected;
        for (const char* name : c.rows) {
            expected.push_back(&DescNamed(name));
        }
        ASSERT_EQ(Rows(*variant_->m_listBox), expected);
        EXPECT_EQ(variant_->m_listedQuantity, c.listed);
        for (const CListBoxBaseElement& row : variant_->m_listBox->items) {
            EXPECT_EQ(row.icon, silhouette_);
            EXPECT_TRUE(row.text.empty());
            EXPECT_EQ(row.text_shift.x, 70.0f);
            EXPECT_EQ(row.text_shift.y, 10.0f);
        }
        EXPECT_EQ(variant_->m_listBox->max_drawn, 4);
        EXPECT_EQ(variant_->m_listBox->height_step, 75.0f) << "the silhouette layout of the menu";
        EXPECT_EQ(variant_->m_listBox->width_step, 25.0f);
        EXPECT_EQ(variant_->m_listBox->max_in_column, 1);
    }
}

// A menu without the one-row layout still gets the silhouettes' row step.
TEST_F(SilhouetteTest, WithoutTheSilhouetteLayoutTheRowStepIsStillSet) {
    Place("key", 100.0f, kRow);
    CBaseGui* menu = g_guiManager.FindGui(2, "right_menu");
    ASSERT_NE(menu, nullptr);
    CBaseGui* layout = menu->FindChild("list_game_silhouette");
    ASSERT_NE(layout, nullptr);
    const uint32_t layoutName = layout->name_hash;
    layout->name_hash = 0;  // not found by its name
    ASSERT_TRUE(Start({"finds:key#1"}));
    EXPECT_EQ(variant_->m_listBox->height_step, 75.0f);
    EXPECT_EQ(variant_->m_listBox->geometry_source, nullptr);
    variant_->m_listBox->height_step = 28.0f;
    Play(1);
    EXPECT_EQ(variant_->m_listBox->height_step, 75.0f) << "set again every frame";
    layout->name_hash = layoutName;
}

TEST_F(SilhouetteTest, EntriesNameDescriptionsWithObjectsAndFindsAreCountedByName) {
    CWorldObject* key = Place("key", 100.0f, kRow);
    Place("key", 140.0f, kRow);
    ASSERT_TRUE(Start({"finds:key#2"}));
    EXPECT_TRUE(variant_->IsRegisteredGlobal("key"));
    for (const char* name : {"lock", "nothing", ""}) {
        EXPECT_FALSE(variant_->IsRegisteredGlobal(name)) << name;
    }
    int count = -1;
    EXPECT_TRUE(variant_->CountObjectsOfDesc(&DescNamed("key"), &count));
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(variant_->CountObjectsOfDesc(&DescNamed("coin"), &count));
    EXPECT_EQ(count, 0);
    variant_->m_listBox->RestoreGeometry();
    EXPECT_NE(variant_->m_listBox->height_step, 75.0f)
        << "the list's own layout, as another find game's start leaves it";
    Play(10);
    EXPECT_FALSE(InPlay(key));
    EXPECT_EQ(variant_->m_foundCounts, (std::map<std::string, int>{{"key", 1}}));
    EXPECT_EQ(variant_->GetObjectFindCount(&DescNamed("key")), 1);
    EXPECT_EQ(Money(), 0) << "the silhouette find adds no money";
    EXPECT_EQ(variant_->m_listBox->height_step, 75.0f) << "taken again every frame";
}

// A find game's start gives the list it shares with the other games its own layout back, the
// one a silhouette game played before it had replaced by its single row.
using ListLayoutTest = FindGameTest;

TEST_F(ListLayoutTest, AFindGamesStartGivesTheSharedListItsOwnLayoutBack) {
    Place("key", 100.0f, kRow);
    ASSERT_TRUE(Start({"finds:key#1"}));
    CBaseListBox* list = game_->m_listBox;
    const float own = list->height_step;
    list->AdoptGeometry(dynamic_cast<CBaseListBox*>(game_->m_rightMenu->FindChild("list_game_silhouette")));
    ASSERT_EQ(list->height_step, 75.0f);
    ASSERT_TRUE(Start({"finds:key#1"}));
    EXPECT_EQ(list->height_step, own);
    EXPECT_EQ(list->geometry_source, nullptr);
}

class PairTest : public FindVariantTest<CFindPairObject> {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, 100.0f) + ClickOn(12, 200.0f); }
};

TEST_F(PairTest, ANameOnTwoObjectsIsAPairAndOneObjectIsNone) {
    CWorldObject* first = Place("key", 100.0f, kRow);
    CWorldObject* second = Place("key", 200.0f, kRow);
    Place("ring", 300.0f, kRow);
    ASSERT_TRUE(Start({"finds:key#2|ring#1"}));
    ASSERT_EQ(variant_->m_pairs.size(), 1u);
    const std::vector<CWorldObject*>& pair = variant_->m_pairs["key"];
    EXPECT_EQ(std::set<CWorldObject*>(pair.begin(), pair.end()), (std::set<CWorldObject*>{first, second}));
    EXPECT_FALSE(variant_->IsRegisteredGlobal("ring"));
    EXPECT_FALSE(variant_->m_listBox->visible);
    const CListBoxBaseElement* ring = variant_->m_listBox->FindItemByControl(reinterpret_cast<intptr_t>(&DescNamed("ring")));
    EXPECT_TRUE(ring == nullptr || !ring->enabled) << "the single ring is not asked for";
    Play(40);
    EXPECT_FALSE(InPlay(first));
    EXPECT_FALSE(InPlay(second));
    EXPECT_EQ(variant_->m_foundCounts, (std::map<std::string, int>{{"key", 2}}));
    EXPECT_EQ(Money(), 0) << "the pair find adds no money";
}

TEST_F(PairTest, WithoutAPairTheGameRefusesToStart) {
    Place("key", 100.0f, kRow);
    Place("ring", 200.0f, kRow);
    EXPECT_FALSE(Start({"finds:key#1|ring#1"}));
    EXPECT_TRUE(variant_->m_pairs.empty());
}

// Batches of one: the key, then the ring. The ring is clicked during the pause after the
// key's batch and again once the next batch is listed.
class SerialTest : public FindVariantTest<CSerialXO> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(3, 100.0f) + ClickOn(12, 200.0f) + ClickOn(34, 200.0f);
    }
};

TEST_F(SerialTest, NothingIsFoundDuringThePauseAfterABatchAndTheNextBatchFollowsIt) {
    Place("key", 100.0f, kRow);
    CWorldObject* ring = Place("ring", 200.0f, kRow);
    ASSERT_TRUE(Start({"find_count:1", "finds:key#1|ring#1"}));
    ASSERT_EQ(Rows(*variant_->m_listBox), (std::vector<const THidingObjectDesc*>{&DescNamed("key")}));
    Play(8);
    EXPECT_EQ(variant_->m_finds, 1);
    EXPECT_TRUE(variant_->m_batchComplete);
    EXPECT_GT(variant_->m_batchPause, 0.0f);
    Play(8);
    EXPECT_TRUE(InPlay(ring)) << "clicked during the pause";
    EXPECT_EQ(variant_->m_finds, 1);
    EXPECT_FALSE(variant_->IsJustCompleted());
    Play(16);
    EXPECT_FALSE(variant_->m_batchComplete);
    const CListBoxBaseElement* listed = variant_->m_listBox->FindItemByControl(reinterpret_cast<intptr_t>(&DescNamed("ring")));
    ASSERT_NE(listed, nullptr);
    EXPECT_TRUE(listed->enabled);
    Play(8);
    EXPECT_FALSE(InPlay(ring));
    EXPECT_EQ(variant_->m_finds, 2);
    Play(120);
    EXPECT_TRUE(variant_->IsJustCompleted()) << "no state asks for serial_xo_accept";
    EXPECT_TRUE(variant_->IsCompleted());
}

// A listed object, or one a listed object depends on, may be found.
TEST_F(SerialTest, OnlyListedObjectsAndTheirDependenciesMayBeFound) {
    DescNamed("key").states[0].dependes = {"coin"};
    CWorldObject* key = Place("key", 100.0f, kRow);
    CWorldObject* coin = Place("coin", 200.0f, kRow);
    CWorldObject* ring = Place("ring", 300.0f, kRow);
    ASSERT_TRUE(Start({"find_count:1", "finds:key#1|ring#1"}));
    EXPECT_TRUE(variant_->CanFindObject(key));
    EXPECT_TRUE(variant_->CanFindObject(coin));
    EXPECT_FALSE(variant_->CanFindObject(ring));
    EXPECT_TRUE(variant_->CanFindObject(nullptr));
    EXPECT_TRUE(variant_->CanUseObject(key, false));
    EXPECT_FALSE(variant_->CanUseObject(ring, false));
    EXPECT_FALSE(variant_->CanUseObject(nullptr, false));
    DescNamed("ring").states[0].xo_exception = true;
    EXPECT_TRUE(variant_->CanUseObject(ring, false));
    variant_->m_listBox->ClearItems();
    EXPECT_FALSE(variant_->CanFindObject(key)) << "an empty list";
}

// The rock's states: "serial_xo_accept" in its current state or a later one keeps the game
// from being done; a rock past its last state is in that one.
TEST_F(SerialTest, SerialAcceptLeftInACurrentOrLaterStateKeepsTheGameGoing) {
    CWorldObject* rock = Place("rock", 500.0f, kRow);
    ASSERT_TRUE(Start({"find_count:1", "finds:key#1"}));
    std::vector<TStateHidingObjDesc>& states = DescNamed("rock").states;
    states.resize(2);
    struct Case {
        bool first, second;
        int current;
        bool none;
    };
    for (const Case c : {Case{false, false, 0, true}, Case{true, false, 0, false}, Case{false, true, 0, false},
                         Case{true, false, 1, true}, Case{false, true, 5, false}}) {
        SCOPED_TRACE(testing::Message() << c.first << c.second << " at " << c.current);
        states[0].serial_xo_accept = c.first;
        states[1].serial_xo_accept = c.second;
        rock->stateIndex = c.current;
        EXPECT_EQ(variant_->NoSerialAcceptLeft(), c.none);
        Play(1);
        EXPECT_EQ(variant_->IsJustCompleted(), c.none) << "nothing is listed: the find game is complete";
    }
}

// The controller's solve key ends the game though the rock still asks to be accepted.
TEST_F(SerialTest, TheSolveKeysFlagEndsTheGameWithAcceptsLeft) {
    CWorldObject* rock = Place("rock", 500.0f, kRow);
    ASSERT_TRUE(Start({"find_count:1", "finds:key#1"}));
    DescNamed("rock").states[0].serial_xo_accept = true;
    rock->stateIndex = 0;
    Play(1);
    EXPECT_FALSE(variant_->IsCompleted());
    variant_->m_debugSolve = true;
    EXPECT_TRUE(variant_->IsCompleted());
    Play(1);
    EXPECT_TRUE(variant_->m_objectsDone);
}

// The left picture is the fixture's field cut to x < 512, the right one the rest.
class DistinctionTest : public FindVariantTest<CFindDistinction> {
protected:
    void SetUp() override {
        FindVariantTest::SetUp();
        field_->right = kMiddle;
        TWorldField area;
        area.rect = {static_cast<int>(kMiddle), 0, 1024, 768};
        right_ = g_worldObjectManager.AddField(area, variant_);
        warpAllowed_ = g_mouseWarpAllowed;
    }
    void TearDown() override {
        g_mouseWarpAllowed = warpAllowed_;
        g_viewportScaleX = 0.0f;
        g_viewportScaleY = 0.0f;
        FindVariantTest::TearDown();
    }
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(3, kMiddle + 100.0f) + ClickOn(12, 200.0f);
    }
    CWorldObject* PlaceRight(const char* name, float x) {
        CWorldObject* object = g_worldObjectManager.CreateObject(name, CWorldObject::kSpriteObject, right_, -1, 0);
        EXPECT_NE(object, nullptr) << name;
        object->SetPosition(x, kRow);
        object->LoadSprites();
        return object;
    }

    static constexpr float kMiddle = 512.0f;
    WorldField* right_ = nullptr;
    bool warpAllowed_ = true;
};

// The key is only in the left picture and the ring only in the right one; each click lands
// where the other picture holds nothing.
TEST_F(DistinctionTest, AClickInOnePictureFindsTheObjectAtTheSamePlaceOfTheOther) {
    g_mouseWarpAllowed = false;
    CWorldObject* key = Place("key", 100.0f, kRow);
    CWorldObject* ring = PlaceRight("ring", kMiddle + 200.0f);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    EXPECT_EQ(variant_->m_findVariant, 4);
    EXPECT_FALSE(variant_->HasSearchList());
    EXPECT_EQ(variant_->FindGlobalObjectEntry({kMiddle + 108.0f, 308.0f}), key);
    EXPECT_EQ(variant_->FindGlobalObjectEntry({208.0f, 308.0f}), ring);
    EXPECT_EQ(variant_->FindGlobalObjectEntry({108.0f, 308.0f}), key) << "its own picture first";
    EXPECT_EQ(variant_->FindGlobalObjectEntry({300.0f, 308.0f}), nullptr);
    Play(10);
    EXPECT_FALSE(InPlay(key));
    EXPECT_TRUE(InPlay(ring));
    Play(10);
    EXPECT_FALSE(InPlay(ring));
    EXPECT_EQ(variant_->m_foundCounts, (std::map<std::string, int>{{"key", 1}, {"ring", 1}}));
    EXPECT_FALSE(variant_->m_listBox->visible);
}

// The pointer left of the right-hand picture goes back to its edge (no cursor sprite: half
// of nothing inside), in logical coordinates whatever the window's scale.
TEST_F(DistinctionTest, ThePointerIsHeldInsideTheRightPicture) {
    ASSERT_TRUE(Start({"finds:key#1"}));
    g_viewportScaleX = 1.5f;
    g_viewportScaleY = 1.25f;
    struct Case {
        hgeVector pointer;
        bool warp;
        hgeVector expected;
    };
    for (const Case c : {Case{{300.0f, 400.0f}, true, {kMiddle, 400.0f}}, Case{{600.0f, 400.0f}, true, {600.0f, 400.0f}},
                         Case{{300.0f, 400.0f}, false, {300.0f, 400.0f}}}) {
        SCOPED_TRACE(testing::Message() << c.pointer.x << " warp " << c.warp);
        g_mouseWarpAllowed = c.warp;
        g_hge->Input_SetMousePos(c.pointer.x, c.pointer.y);
        variant_->Update(kDt);
        hgeVector at;
        GetMousePos(&at.x, &at.y);
        EXPECT_EQ(at.x, c.expected.x);
        EXPECT_EQ(at.y, c.expected.y);
    }
}

TEST_F(DistinctionTest, TheSceneIsKeptAsTheStateTextAlone) {
    Place("key", 100.0f, kRow);
    PlaceRight("ring", kMiddle + 200.0f);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    TLocationState record;
    EXPECT_FALSE(variant_->StoreState(&record));
    EXPECT_NE(record.stateText1.find("<name>ring</name>"), std::string::npos) << record.stateText1;
    EXPECT_TRUE(record.stateText2.empty());
    // The list of game scenes holds the scene as left, under the game's number.
    ASSERT_NE(variant_->m_owner, nullptr);
    const auto stored = std::ranges::find(g_storedGameScenes, variant_->m_owner->n, &StoredGameScene::game);
    ASSERT_NE(stored, g_storedGameScenes.end());
    const auto holdsRing = [](const TWorldField& field) {
        return std::ranges::any_of(field.objects, [](const THOObject& object) { return object.name == "ring"; });
    };
    EXPECT_TRUE(std::ranges::any_of(stored->fields, holdsRing));
    EXPECT_FALSE(variant_->StoreSceneState(&record));
    CFindDistinction restored;
    EXPECT_FALSE(restored.Activate(nullptr, true));
    EXPECT_TRUE(restored.Activate(&record, false));
    std::vector<CWorldObject*> rings;
    EXPECT_TRUE(g_worldObjectManager.FindObjectsByType("ring", rings, &restored));
}

}  // namespace
