// The HUD on the sample harbour's quay: the received-object dialog "Get_Object" shown entry
// by entry and taken by presses, the level flow's switch to another game, and the play kept
// when the screen is left in the middle of a game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

#include "core/inventory_item_store.h"
#include "data/records/game_desc.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "game/controller_hooks.h"
#include "game/game_base_hooks.h"
#include "gui/base_gui.h"
#include "gui/dialog.h"
#include "gui/globals.h"
#include "gui/gui_layer.h"
#include "gui/gui_manager.h"
#include "gui/play_hooks.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/media_hooks.h"
#include "hidden_object/find_game/find_object.h"
#include "location_fixture.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "scenes/progress_hooks.h"
#include "services/media/game_hooks.h"

namespace {

class HudFlowTest : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        LoadWithHooks();
        ASSERT_TRUE(game.IsLoaded());
        UseProfile(true);
        ASSERT_TRUE(game.StartGame(0, 1, false, false, true, false));
        ASSERT_NE(g_currentGameRecord, nullptr);
        game.m_flowState = CHidingObjectsGame::kFlowPlay;
    }
    void TearDown() override {
        if (dialog_ != nullptr) {
            std::erase(g_modalDialogs, dialog_);
            dialog_->visible = false;
            dialog_->ForgetChildLayer();
            dialog_->SetName("test_Get_Object");
        }
        if (sample_ != nullptr) {
            sample_->SetName("Get_Object");
        }
        g_freePlay = false;
        UseProfile(false);
        ControllerTest::TearDown();
        g_controllerHooks = savedController_;
        g_progressHooks = savedProgress_;
        g_playHooks = savedPlay_;
        g_gameHooks = savedGame_;
    }

    // "Get_Object" with its picture and two texts, hidden, at (100, 50); it stands in for the
    // sample's while the test runs.
    CXDialog& AddReceivedDialog() {
        sample_ = g_guiManager.FindGui(kHiddenObjectLayer, "Get_Object");
        if (sample_ != nullptr) {
            sample_->SetName("sample_Get_Object");
        }
        for (const char* name : {"MainBackGround", "MainImage", "title_desc", "text_desc"}) {
            auto control = std::make_unique<CBaseGui>();
            control->SetName(name);
            control->id = static_cast<int>(content_.controls.size()) + 1;
            content_.Add(std::move(control));
        }
        auto made = std::make_unique<CXDialog>();
        made->SetName("Get_Object");
        made->pos = hgeVector(100.0f, 50.0f);
        made->visible = false;
        made->enable = false;
        made->child_layer = &content_;
        dialog_ = made.get();
        g_guiManager.Layer(kHiddenObjectLayer)->Add(std::move(made));
        return *dialog_;
    }

    static TInventoryFinish Entry(const std::string& item, float x) {
        TInventoryFinish entry;
        entry.image = "spt_cover";
        entry.delta_obj = hgeVector(x, 5.0f);
        entry.list = {item};
        return entry;
    }

    static CInventoryItemStore& Store() {
        return g_profileManager.GetCurrentProfile()->progress.GetItemStore(g_currentLocationIndex);
    }
    static bool Holds(const std::string& item) {
        return Store().FindInventoryItem(item, CInventoryItemStore::kMainList) != nullptr;
    }
    static int Count(const std::string& item) {
        const InventoryItem* held = Store().FindInventoryItem(item, CInventoryItemStore::kMainList);
        return held != nullptr ? held->count : 0;
    }
    static int EntryIndex() { return CHidingObjectsGame::ReceivedEntryIndex(g_currentGameRecord); }

    CXDialog* dialog_ = nullptr;
    CBaseGui* sample_ = nullptr;

private:
    CGuiLayer content_;
    ControllerHooks savedController_ = g_controllerHooks;
    ProgressHooks savedProgress_ = g_progressHooks;
    PlayHooks savedPlay_ = g_playHooks;
    GameHooks savedGame_ = g_gameHooks;
};

// Two entries: the first is shown with its picture at its offset and its objects stored; a
// press takes it and shows the second, which stays up until the next press closes it.
TEST_F(HudFlowTest, TheReceivedEntriesAreShownOneByOneAndThePressAfterTheLastCloses) {
    CXDialog& dialog = AddReceivedDialog();
    g_currentGameRecord->inventory_finish = {Entry("anchor", 10.0f), Entry("lantern", 30.0f)};
    EXPECT_TRUE(game.ShowReceivedObject(g_currentGameRecord, true, false));
    EXPECT_TRUE(dialog.enable);
    EXPECT_FALSE(g_receivedObjectTaken);
    EXPECT_EQ(dialog.FindChild("MainImage")->pos.x, 10.0f);
    EXPECT_NE(dialog.FindChild("MainImage")->CurrentSprite(), nullptr) << "the picture drawn";
    EXPECT_TRUE(Holds("anchor"));
    EXPECT_FALSE(Holds("lantern"));

    CHidingObjectsGame::OnGetObjectPressed(nullptr, &game);
    EXPECT_EQ(Count("anchor"), 1) << "the press flies the shown item in, counted once";
    EXPECT_EQ(EntryIndex(), 1);
    EXPECT_TRUE(dialog.close_locked) << "the second entry waits for its own press";
    EXPECT_EQ(dialog.FindChild("MainImage")->pos.x, 30.0f);
    EXPECT_TRUE(Holds("lantern"));

    CHidingObjectsGame::OnGetObjectPressed(nullptr, &game);
    EXPECT_FALSE(dialog.close_locked);
    EXPECT_FALSE(dialog.enable) << "the last entry taken closes the dialog";
}

// A press takes the shown entry's objects on their flight to the strip, unless a game was
// deleted since it was shown: that ends the presentation.
TEST_F(HudFlowTest, AGameDeletedAfterTheEntryWasShownEndsItsPresentation) {
    AddReceivedDialog();
    g_currentGameRecord->inventory_finish = {Entry("anchor", 10.0f), Entry("lantern", 30.0f)};
    ASSERT_TRUE(game.ShowReceivedObject(g_currentGameRecord, true, false));
    CHidingObjectsGame::OnGetObjectPressed(nullptr, &game);
    EXPECT_EQ(g_currentGame->m_flyingObjects.size(), 1u) << "the anchor flies; the lantern is shown";
    g_currentGame->m_flyingObjects.clear();
    delete new CFindObject();
    CHidingObjectsGame::OnGetObjectPressed(nullptr, &game);
    EXPECT_TRUE(g_currentGame->m_flyingObjects.empty()) << "no lantern flies";
}

TEST_F(HudFlowTest, NothingIsReceivedOrRemovedInFreePlayAndAnEmptyListShowsNoDialog) {
    CXDialog& dialog = AddReceivedDialog();
    ASSERT_TRUE(Store().AddItem("rope", -1, 1, 0, CInventoryItemStore::kMainList));
    g_currentGameRecord->kill_inventory.list = {"rope"};
    g_currentGameRecord->inventory_finish = {Entry("anchor", 10.0f)};
    g_freePlay = true;
    game.ShowReceivedObject(g_currentGameRecord, true, false);
    EXPECT_FALSE(dialog.enable);
    EXPECT_TRUE(Holds("rope"));
    EXPECT_FALSE(Holds("anchor"));

    g_freePlay = false;
    g_currentGameRecord->inventory_finish.clear();
    game.ShowReceivedObject(g_currentGameRecord, true, false);
    EXPECT_FALSE(dialog.enable);
    EXPECT_FALSE(Holds("rope")) << "the used-up item leaves the store all the same";
}

// An entry counter past the list (a progress from a longer list) shows and takes nothing.
TEST_F(HudFlowTest, AnEntryCounterPastTheListShowsNothingAndTakesNothing) {
    CXDialog& dialog = AddReceivedDialog();
    g_currentGameRecord->inventory_finish = {Entry("anchor", 10.0f)};
    for (int i = 0; i < 3; ++i) {
        CHidingObjectsGame::AdvanceReceivedEntry(&g_currentGameRecord->n);
    }
    game.ShowReceivedObject(g_currentGameRecord, true, false);
    EXPECT_FALSE(dialog.enable);
    EXPECT_TRUE(CHidingObjectsGame::TakeReceivedObjects(false));
    EXPECT_FALSE(Holds("anchor"));
}

// The switch state starts the pending game behind the fade to black; a game number the
// sub-location lacks is dropped and the play goes on in the game there is.
TEST_F(HudFlowTest, TheSwitchStateStartsThePendingGameAndDropsOneTheSubLocationLacks) {
    TGame copy = g_location.Location.front().Games.front();
    copy.n = 7;
    copy.liveGame = nullptr;
    g_location.Location.front().Games.push_back(copy);
    game.SubscribeGameSwitch();
    for (const auto& [pending, expected] : {std::pair{7, 7}, std::pair{999, 7}}) {
        SCOPED_TRACE(pending);
        game.m_pendingGame = pending;
        game.m_flowState = CHidingObjectsGame::kFlowSwitchGame;
        Frames(12, [this](float dt) { game.Update(dt); });
        EXPECT_EQ(g_currentGameNumber, expected);
        EXPECT_EQ(game.m_pendingGame, -1);
        EXPECT_TRUE(game.IsPlaying());
    }
}

// Leaving the screen in the middle of the quay keeps it: the profile holds its scene text.
TEST_F(HudFlowTest, LeavingTheScreenStoresTheGameInPlay) {
    TProfileProgress& progress = g_profileManager.GetCurrentProfile()->progress;
    progress.locationStates.clear();
    game.Shutdown();
    const auto state = progress.locationStates.find(0);
    ASSERT_NE(state, progress.locationStates.end());
    const auto text = state->second.gameStateTexts.find(1);
    ASSERT_NE(text, state->second.gameStateTexts.end());
    EXPECT_FALSE(text->second.empty());
}

}  // namespace
