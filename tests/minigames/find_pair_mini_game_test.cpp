// The pairs game on the find game's small scene: two clicked objects of one pair id leave
// play for 50 points; the game is done once its own fields hold nothing but decor, whatever
// other games' fields still hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/base_gui.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game_fixture.h"
#include "minigames/scene_games/find_pair_mini_game.h"
#include "scenes/location_state.h"

namespace {

constexpr float kRow = 300.0f;

std::string ClickOn(int frame, float objectX) {
    return std::to_string(frame) + " click " + std::to_string(objectX + 8.0f) + " " + std::to_string(kRow + 8.0f) +
           "\n";
}

// A key and a ring of pair 1, two coins of pair 2; the key and a coin (no pair); the key
// twice, then the ring; the two coins.
class PairsTest : public FindVariantTest<CFindPairMiniGame> {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return ClickOn(3, 100) + ClickOn(6, 300) + ClickOn(9, 100) + ClickOn(12, 100) + ClickOn(15, 200) +
               ClickOn(18, 300) + ClickOn(21, 400);
    }
    CWorldObject* PlacePaired(const char* name, float x, int pair) {
        CWorldObject* object = Place(name, x, kRow);
        if (object != nullptr) {
            object->hide_mutex_secret = pair;
        }
        return object;
    }
};

}  // namespace

TEST_F(PairsTest, PairsLeavePlayAndTheGameIsDoneWhileOtherGamesKeepTheirObjects) {
    CWorldObject* key = PlacePaired("key", 100, 1);
    PlacePaired("ring", 200, 1);
    PlacePaired("coin", 300, 2);
    PlacePaired("coin", 400, 2);
    Place("rock", 500, kRow);
    // The room under the mini window keeps an object to find of its own.
    CFindObject room;
    WorldField* roomField = g_worldObjectManager.AddField(TWorldField{0, {0, 0, 1024, 768}, {}}, &room);
    ASSERT_NE(g_worldObjectManager.CreateObject("coin", CWorldObject::kSpriteObject, roomField, -1, 0), nullptr);
    ASSERT_TRUE(Start({}));
    const CBaseGui* list = variant_->m_rightMenu->FindChild("list_game");
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(list->visible);

    Play(7);
    EXPECT_EQ(variant_->m_firstPick, nullptr) << "objects of two pairs clear both picks";
    EXPECT_EQ(variant_->m_score, 0);
    Play(6);
    EXPECT_EQ(variant_->m_firstPick, key) << "the first pick clicked again stays";
    EXPECT_GT(key->glowAlpha, 0.0f) << "and is highlighted";
    Play(3);
    EXPECT_EQ(variant_->m_score, 50);
    EXPECT_FALSE(g_worldObjectManager.IsRegisteredObject(key));
    EXPECT_FALSE(variant_->IsJustCompleted());
    Play(7);
    EXPECT_EQ(variant_->m_score, 100);
    EXPECT_TRUE(variant_->IsCompleted()) << "decor stays, and the room's coin is not this game's";
    EXPECT_TRUE(variant_->IsJustCompleted());

    TLocationState state;
    ASSERT_TRUE(variant_->StoreState(&state));
    EXPECT_TRUE(state.stateText1.empty()) << "resumed only from the stored state text";
    EXPECT_NE(state.stateText3.find("rock"), std::string::npos);
    EXPECT_EQ(state.stateText3.find("ring"), std::string::npos);
    g_worldObjectManager.UnregisterGame(&room);
    g_storedGameScenes.clear();
}
