// The two find variants the factory makes beside the plain find game, played on the find
// game's small scene: the all-to-inventory game waits for everything that goes to the
// inventory, the coincidence game shows its description instead of the search list.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/localization_table.h"
#include "data/records/world_object_desc.h"
#include "find_game_fixture.h"
#include "find_helpers.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "gui/gui_manager.h"
#include "gui/list_box.h"
#include "gui/text.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/all_to_inventory_game.h"
#include "hidden_object/find_game/coincidence_objects.h"

namespace {

// The key is found by a click; the rock, a decor object, is made to wait for the inventory.
class AllToInventoryTest : public FindVariantTest<CAllToInventoryGame> {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX); }

    // One frame after the controller marked the game completed in this visit.
    void PlayMarked() {
        variant_->SetCompletedFlag(1);
        Play(1);
    }
};

TEST_F(AllToInventoryTest, CompletesOnlyOnceNothingWaitsForTheInventoryAndNothingFlies) {
    Place("key", kKeyX, kRow);
    CWorldObject* rock = Place("rock", 300.0f, kRow);
    ASSERT_NE(rock, nullptr);
    rock->GetCurrentState()->mode_number = kModeToInventory;
    ASSERT_TRUE(Start({"finds:key#1"}));
    Play(60);
    ASSERT_TRUE(variant_->m_levelComplete) << "the find game's own list is done";
    EXPECT_TRUE(variant_->HasObjectsToInventory());
    PlayMarked();
    EXPECT_FALSE(variant_->IsCompleted());
    EXPECT_FALSE(variant_->IsJustCompleted());

    g_worldObjectManager.RemoveObject(rock, true);
    EXPECT_FALSE(variant_->HasObjectsToInventory());
    variant_->m_flyingObjects.push_back(std::make_unique<FlyingObject>());
    PlayMarked();
    EXPECT_TRUE(variant_->IsCompleted());
    EXPECT_FALSE(variant_->IsJustCompleted()) << "the last flight has not landed";

    variant_->m_flyingObjects.clear();
    PlayMarked();
    EXPECT_TRUE(variant_->IsCompleted());
    EXPECT_TRUE(variant_->IsJustCompleted());
    Play(5);
    EXPECT_TRUE(variant_->IsCompleted()) << "completed stays while nothing waits";
}

TEST_F(AllToInventoryTest, ANewObjectWaitingForTheInventoryTakesTheCompletionBack) {
    Place("key", kKeyX, kRow);
    ASSERT_TRUE(Start({"finds:key#1"}));
    Play(60);
    PlayMarked();
    ASSERT_TRUE(variant_->IsCompleted());
    CWorldObject* coin = Place("coin", 400.0f, kRow);
    ASSERT_NE(coin, nullptr);
    coin->GetCurrentState()->mode_number = kModeToInventory;
    PlayMarked();
    EXPECT_FALSE(variant_->IsCompleted());
    EXPECT_FALSE(variant_->IsJustCompleted());
}

// Both listed objects found by clicks, with the description shown where the list was.
class CoincidenceTest : public FindVariantTest<CCoincidenceObjects> {
protected:
    [[nodiscard]] std::string InputScript() const override { return ClickOn(3, kKeyX) + ClickOn(12, kRingX); }
};

TEST_F(CoincidenceTest, HidesTheSearchListAndCompletesWhenItsObjectsAreFound) {
    EXPECT_EQ(variant_->m_findVariant, 3) << "the remaining-objects counter shows";
    Place("key", kKeyX, kRow);
    Place("ring", kRingX, kRow);
    ASSERT_TRUE(Start({"finds:key#1|ring#1"}));
    ASSERT_NE(variant_->m_listBox, nullptr);
    EXPECT_FALSE(variant_->m_listBox->visible);
    EXPECT_EQ(variant_->m_placeDesc, nullptr) << "the screen has no \"place_desc\"";
    variant_->m_listBox->SetVisible(true);
    Play(70);
    EXPECT_FALSE(variant_->m_listBox->visible) << "hidden again every frame";
    EXPECT_EQ(variant_->m_finds, 2);
    EXPECT_TRUE(variant_->IsCompleted());
}

// The right menu of the fixture's screen with a description field beside the list.
constexpr char kMenuWithPlace[] =
    R"(<gui name="menu"><Resources>t/gui.res</Resources><pos x="0" y="0"/><ctrls>
    <ctrl><type>ListBox</type><name>list_game</name><id>1</id><pos x="0" y="0"/><width>100</width><height>60</height></ctrl>
    <ctrl><type>Text</type><name>place_desc</name><id>4</id><pos x="0" y="0"/><width>100</width><height>60</height></ctrl>
  </ctrls></gui>)";

class CoincidencePlaceTest : public FindVariantTest<CCoincidenceObjects> {
protected:
    void SetUp() override {
        FindVariantTest::SetUp();
        g_guiManager.Release();
        Files()["t/menu.xml"] = kMenuWithPlace;
        ASSERT_TRUE(g_guiManager.LoadLayer(2));
        place_ = dynamic_cast<CText*>(g_guiManager.FindGui(2, "right_menu")->FindChild("place_desc"));
        ASSERT_NE(place_, nullptr);
        place_->SetVisible(false);
    }

    CText* place_ = nullptr;
};

TEST_F(CoincidencePlaceTest, ShowsTheTranslatedDescription) {
    for (const char* description : {"coincidence_desc", ""}) {
        SCOPED_TRACE(description);
        variant_->SetDescription(description);
        ASSERT_TRUE(variant_->Init());
        ASSERT_EQ(variant_->m_placeDesc, place_);
        EXPECT_EQ(place_->text, g_localizationTable.Localize(description));
        Play(1);
        EXPECT_TRUE(place_->visible);
        EXPECT_FALSE(variant_->m_listBox->visible);
    }
}

}  // namespace
