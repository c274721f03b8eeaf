// The revert game: the listed objects start in the player's inventory when the scene is
// loaded afresh, and the game is done once the strip is empty.
#include <gtest/gtest.h>

#include <memory>

#include "core/inventory_item_store.h"
#include "game/controller_hooks.h"
#include "game/progress_use.h"
#include "game/sprite_world_object.h"
#include "game/world_object_manager.h"
#include "gui/inventory.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_object_fixture.h"
#include "minigames/scene_games/revert_xo.h"

namespace {

constexpr int kRevertGameType = 43;
constexpr int kRevertGameNumber = 104;

class RevertTest : public FindObjectTest {
protected:
    void TearDown() override {
        g_currentGame = nullptr;
        FindObjectTest::TearDown();
    }
    // The revert game takes the find game's place and record, the finds key and ring. It is
    // the current game, or a child game open in the mini window over the HUD test's game.
    CRevertXO& Revert(bool sceneLoaded, bool inWindow = false) {
        auto revert = std::make_unique<CRevertXO>();
        CRevertXO& game = *revert;
        EXPECT_TRUE(g_worldObjectManager.ReplaceGame(find_.get(), revert.get()));
        find_ = std::move(revert);
        findRecord_.game_type = kRevertGameType;
        findRecord_.game_params = {"finds:key#1|ring#1"};
        game.SetOwner(&findRecord_);
        game.m_gameParams = findRecord_.game_params;
        if (inWindow) {
            static const TGame* scene = nullptr;
            scene = &record_;
            record_.childGames[kRevertGameNumber] = &findRecord_;
            findRecord_.liveGame = &game;
            g_controllerHooks.currentGameRecord = [] { return scene; };
        } else {
            g_currentGame = &game;
            // The strip shows the revert game's items only while it is the current game.
            g_controllerHooks.currentGame = [] { return static_cast<CBaseGame*>(g_currentGame); };
        }
        if (sceneLoaded) {
            game.OnSceneLoaded();
        }
        EXPECT_TRUE(game.Init());
        return game;
    }
    void Run(int frames) {
        for (int frame = 0; frame < frames; ++frame) {
            find_->Update(1.0f / 16.0f);
        }
    }
};

}  // namespace

TEST_F(RevertTest, ListedObjectsStartInTheInventoryAndTheGameEndsWithAnEmptyStrip) {
    CRevertXO& game = Revert(true);
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_NE(store, nullptr);
    for (const char* name : {"key", "ring"}) {
        SCOPED_TRACE(name);
        const InventoryItem* item = store->FindInventoryItem(name, CInventoryItemStore::kMainList);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->count, 1);
        EXPECT_EQ(item->value2, 2) << "shown while the revert game is played";
    }
    EXPECT_EQ(Strip()->GetElementCount(), 2);
    Run(2);
    EXPECT_FALSE(game.IsJustCompleted());

    for (const char* name : {"key", "ring"}) {
        ASSERT_TRUE(store->RemoveItemInGroup(name, CInventoryItemStore::kMainList));
    }
    Strip()->Refresh(false);
    Run(2);
    EXPECT_TRUE(game.IsJustCompleted());
    EXPECT_TRUE(game.IsCompleted());
}

// The window closes once the game is done: a used place still fading into its new picture
// holds the end back, so that the filled place is seen.
TEST_F(RevertTest, TheGameEndsOnlyOnceTheUsedPlaceShowsItsNewPicture) {
    CRevertXO& game = Revert(true);
    auto* place = dynamic_cast<CSpriteWorldObject*>(Place("lamp", {300.0f, 100.0f}));
    ASSERT_NE(place, nullptr);
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_NE(store, nullptr);
    for (const char* name : {"key", "ring"}) {
        ASSERT_TRUE(store->RemoveItemInGroup(name, CInventoryItemStore::kMainList));
    }
    Strip()->Refresh(false);
    place->swapFrom = place->GetRenderSprite();
    ASSERT_TRUE(place->IsBusy()) << "the place cross-fades to its next picture";
    Run(2);
    EXPECT_FALSE(game.IsJustCompleted()) << "the strip is empty, the place not shown yet";
    place->swapFrom = place->swapTo = nullptr;
    Run(2);
    EXPECT_TRUE(game.IsJustCompleted());
}

TEST_F(RevertTest, AResumedSceneGivesNoItemsAgain) {
    static_cast<void>(Revert(false));
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->FindInventoryItem("key", CInventoryItemStore::kMainList), nullptr);
}

// Opened in the mini window the revert game is not the current game, yet the strip serves it
// while its window is open: its items show, the scene's own wait, and it is not done before
// its items are used. Once the window has closed the scene's items are back.
TEST_F(RevertTest, InTheMiniWindowItsItemsShowInTheStripUntilTheyAreUsed) {
    CInventoryItemStore* store = CurrentItemStore();
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->AddItem("lamp", -1, -1, 0, CInventoryItemStore::kMainList));
    CRevertXO& game = Revert(true, true);
    ASSERT_EQ(Strip()->GetElementCount(), 2);
    EXPECT_EQ(Strip()->FindElementIndex("lamp"), -1);
    Run(2);
    EXPECT_FALSE(game.IsJustCompleted()) << "its items wait in the strip";

    for (const char* name : {"key", "ring"}) {
        ASSERT_TRUE(store->RemoveItemInGroup(name, CInventoryItemStore::kMainList));
    }
    Strip()->Refresh(false);
    Run(2);
    EXPECT_TRUE(game.IsJustCompleted());

    findRecord_.liveGame = nullptr;
    Strip()->Refresh(false);
    ASSERT_EQ(Strip()->GetElementCount(), 1);
    EXPECT_EQ(Strip()->FindElementIndex("lamp"), 0);
}
