// What the find game's hint points at among the objects of its room: the search list's
// objects nearest the screen's centre first, with the rules of the objects' states.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "data/records/game_desc.h"
#include "data/records/world_object_desc.h"
#include "find_game_fixture.h"
#include "game/world_object.h"
#include "hidden_object/controller/globals.h"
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

}  // namespace
