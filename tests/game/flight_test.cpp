/*
 * Follows items from MoveToInventory to the inventory strip. A request changes the player's item
 * store at once and normally adds a flight to the game; the strip gets its element only when that
 * flight lands. The tests look at the store, the flight list and the strip before and after
 * running frames through the HUD fixture. They also cover requests that start no flight and
 * flights held back by an open dialog.
 */
#include <gtest/gtest.h>

#include "core/inventory_item_store.h"
#include "game/flight.h"
#include "game/world_object_manager.h"
#include "gui/dialog.h"
#include "gui/inventory.h"
#include "hud_fixture.h"
#include "scenes/profile_manager.h"

namespace {

class FlightTest : public HudTest {
protected:
    // Gives null when the main list of store 0 has no such item, which tests use to show that
    // nothing was stored.
    static InventoryItem* Item(const std::string& type) {
        return Player().progress.GetItemStore(0).FindInventoryItem(type, CInventoryItemStore::kMainList);
    }
    // Sets only the start point; all other fields keep their defaults, so a test changes just what
    // it is about.
    static FlightRequest From(float x, float y) {
        FlightRequest request;
        request.start = hgeVector(x, y);
        return request;
    }
};

TEST_F(FlightTest, TheStoreChangesWhenTheFlightStartsAndTheStripWhenItLands) {
    MoveToInventory("lamp", game_.get(), From(60.0f, 40.0f));
    ASSERT_NE(Item("lamp"), nullptr) << "the store counts the item at once";
    EXPECT_EQ(Item("lamp")->count, 1);
    EXPECT_EQ(Strip()->FindElementIndex("lamp"), -1) << "the strip waits for the landing";
    EXPECT_EQ(Strip()->panel_state, CInventory::kOpeningForArrival);
    ASSERT_EQ(game_->m_flyingObjects.size(), 1u);
    EXPECT_TRUE(game_->m_flyingObjects[0]->newItem);

    // FramesUntilLanded stops at 400 and returns that number if a flight is still in the air, so a
    // smaller result proves the landing.
    EXPECT_LT(FramesUntilLanded(), 400);
    EXPECT_NE(Strip()->FindElementIndex("lamp"), -1);
    EXPECT_TRUE(game_->m_landedObjects.empty()) << "drawn once more in the frame it landed";
}

// Both finds are counted before either flight lands, and the second flight is marked as belonging
// to an existing item. That is why two landings still leave a single element in the strip.
TEST_F(FlightTest, ASecondFindOfATypeCountsTheExistingItem) {
    MoveToInventory("lamp", game_.get(), From(60.0f, 40.0f));
    MoveToInventory("lamp", game_.get(), From(20.0f, 40.0f));
    EXPECT_EQ(Item("lamp")->count, 2);
    ASSERT_EQ(game_->m_flyingObjects.size(), 2u);
    EXPECT_FALSE(game_->m_flyingObjects[1]->newItem);
    EXPECT_TRUE(game_->m_flyingObjects[1]->existingItem);
    EXPECT_LT(FramesUntilLanded(), 400);
    EXPECT_EQ(Strip()->GetElementCount(), 1);
}

// With countFlying the unit waits in count2 and moves to count on landing, so the item exists with
// a count of 0 in the meantime.
TEST_F(FlightTest, AnItemCountedAsFlyingCountsWhenItLands) {
    FlightRequest request = From(60.0f, 40.0f);
    request.sprite = g_worldObjectManager.GetObjectSprite("lamp");
    request.countFlying = true;
    MoveToInventory("ring", game_.get(), request);
    ASSERT_NE(Item("ring"), nullptr);
    EXPECT_EQ(Item("ring")->count, 0);
    EXPECT_EQ(Item("ring")->count2, 1);
    EXPECT_LT(FramesUntilLanded(), 400);
    EXPECT_EQ(Item("ring")->count, 1);
    EXPECT_EQ(Item("ring")->count2, 0);
}

// The "bell" has a different picture in its state than in its description, so the sprite pointer
// tells which was chosen. Flights pile up over the cases, and back() is the one just started.
TEST_F(FlightTest, AStatePictureFliesForAStateThereIs) {
    const struct {
        int stateIndex;
        const char* sprite;
    } cases[] = {
        {0, "lamp2"},   // the state's own picture
        {5, "lamp2"},   // past the last state: the last one's
        {-1, "lamp"},   // before the first: no state, so the description's picture
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stateIndex);
        FlightRequest request = From(10.0f, 10.0f);
        request.useStateSprite = true;
        request.stateIndex = c.stateIndex;
        MoveToInventory("bell", game_.get(), request);
        ASSERT_FALSE(game_->m_flyingObjects.empty());
        EXPECT_EQ(game_->m_flyingObjects.back()->effect.sprite, g_worldObjectManager.GetObjectSprite(c.sprite));
    }
}

// An empty or undescribed name must leave the store untouched as well, while "bare" is described
// but has no icon to fly.
TEST_F(FlightTest, WhatFliesNothing) {
    const struct {
        const char* name;
        bool stored;
    } cases[] = {
        {"", false},
        {"ghost", false},  // no description
        {"bare", true},    // no picture: the store still counts it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MoveToInventory(c.name, game_.get(), From(10.0f, 10.0f));
        EXPECT_TRUE(game_->m_flyingObjects.empty());
        EXPECT_EQ(Item(c.name) != nullptr, c.stored);
        EXPECT_EQ(Strip()->GetElementCount(), 0);
    }
}

// The strip has the element right after the call, with no frame played, and holds it by its index.
TEST_F(FlightTest, WithoutAFlightTheElementGoesStraightIntoTheHand) {
    FlightRequest request;
    request.noFlight = true;
    MoveToInventory("key", game_.get(), request);
    EXPECT_TRUE(game_->m_flyingObjects.empty());
    ASSERT_NE(Strip()->FindElementIndex("key"), -1);
    EXPECT_EQ(Strip()->held, Strip()->FindElementIndex("key"));
}

TEST_F(FlightTest, FlightsWaitWhileTheReceivedObjectDialogIsOpen) {
    // Static, so the lambda can use it without a capture and the hook never refers to a dead
    // local. TearDown puts the old hooks back.
    static TGame current;
    g_controllerHooks.currentGameRecord = [] { return static_cast<const TGame*>(&current); };
    MoveToInventory("ring", game_.get(), From(60.0f, 40.0f));
    // Gets the ring moving before the dialog opens, since only a flight that has not yet been
    // updated is held back.
    PlayFrames(2);
    ASSERT_TRUE(game_->m_flyingObjects[0]->effect.WasUpdated());
    CXDialog* dialog = GetObjectDialog();
    dialog->enable = true;
    dialog->state = CXDialog::kOpen;
    MoveToInventory("key", game_.get(), From(20.0f, 40.0f));
    // The limit ends the loop if the ring never lands; the size check below then fails instead of
    // the test hanging.
    for (int frames = 0; game_->m_flyingObjects.size() > 1 && frames < 400; ++frames) {
        PlayFrames(1);
    }
    ASSERT_EQ(game_->m_flyingObjects.size(), 1u) << "the flight already moving lands";
    // With the ring gone, index 0 is now the key.
    EXPECT_FALSE(game_->m_flyingObjects[0]->effect.WasUpdated()) << "the new one waits";
    EXPECT_EQ(Strip()->FindElementIndex("key"), -1);
    dialog->state = CXDialog::kClosed;
    EXPECT_LT(FramesUntilLanded(), 400);
    EXPECT_NE(Strip()->FindElementIndex("key"), -1);
}

// With the list empty, the update reports that nothing is flying.
TEST_F(FlightTest, ClearingDropsEveryFlight) {
    MoveToInventory("ring", game_.get(), From(60.0f, 40.0f));
    game_->ClearFlyingObjects();
    EXPECT_TRUE(game_->m_flyingObjects.empty());
    EXPECT_FALSE(game_->UpdateFlyingObjects(0.1f));
}

}  // namespace
