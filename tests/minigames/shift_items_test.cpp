// The shift game on the find game's small scene: the key (the object to find) lies under
// the rock; covering objects are dragged within the allowed area; the key takes a click
// only once enough of its probe points are free.
#include <gtest/gtest.h>

#include <string>

#include "core/mouse.h"
#include "data/records/world_object_desc.h"
#include "game/world_object.h"
#include "hidden_object/find_game_fixture.h"
#include "minigames/scene_games/shift_items.h"

namespace {

const hgeVector kKeyAt(200, 300);

// The allowed rectangle (150, 250)-(700, 400); "lever" objects never move.
TUniVec RectangleArea(int probesNeeded) {
    TUniVec settings;
    settings.int_value = probesNeeded;
    settings.bool_value = true;
    settings.string_value = "lever";
    settings.rect1 = {150, 250, 700, 400};
    return settings;
}

class ShiftTest : public FindVariantTest<CShiftItems> {
protected:
    // The key under the rock, a lever beside them (above both); the key is the object to find.
    void Lay(const TUniVec& settings) {
        key_ = Place("key", kKeyAt.x, kKeyAt.y);
        rock_ = Place("rock", kKeyAt.x, kKeyAt.y);
        lever_ = Place("lever", 400, 300);
        ASSERT_NE(key_, nullptr);
        ASSERT_NE(rock_, nullptr);
        ASSERT_NE(lever_, nullptr);
        // Within a layer the drawing order is not the placing order.
        rock_->layer = 2;
        lever_->layer = 3;
        key_->GetCurrentState()->mode_number = kModeToInventory;
        record_.uni_struct = {settings};
        ASSERT_TRUE(Start({}));
    }
    void TearDown() override {
        if (key_ != nullptr) {
            key_->GetCurrentState()->mode_number = -1;
        }
        FindVariantTest<CShiftItems>::TearDown();
    }

    CWorldObject* key_ = nullptr;
    CWorldObject* rock_ = nullptr;
    CWorldObject* lever_ = nullptr;
};

// The rock dragged right by 100, then 400 more (beyond the area); the lever pressed and moved.
class ShiftDragTest : public ShiftTest {
protected:
    [[nodiscard]] std::string InputScript() const override {
        return "2 move 208 308\n4 down LBUTTON\n6 move 258 308\n8 move 308 308\n10 move 708 308\n12 up LBUTTON\n"
               "14 move 408 308\n15 down LBUTTON\n17 move 458 308\n19 up LBUTTON\n";
    }
};

hgeVector Pointer() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

}  // namespace

TEST_F(ShiftTest, TheTargetIsPickableOnceEnoughProbePointsAreUncovered) {
    Lay(RectangleArea(0));
    ASSERT_EQ(variant_->m_target, key_) << "the first object whose state goes to the inventory";
    struct Case {
        float rockX;
        int uncovered;
    };
    const Case places[] = {{kKeyAt.x, 0}, {kKeyAt.x + 8, 6}, {kKeyAt.x + 100, 12}};
    for (const Case& place : places) {
        rock_->SetPosition(place.rockX, kKeyAt.y);
        SCOPED_TRACE(testing::Message() << "rock at " << place.rockX);
        EXPECT_EQ(variant_->UncoveredProbes(), place.uncovered);
        for (const int needed : {0, 6, 12}) {
            SCOPED_TRACE(testing::Message() << needed << " needed");
            record_.uni_struct.front().int_value = needed;
            EXPECT_EQ(variant_->IsObjectPickable(key_), place.uncovered >= needed);
        }
    }
    EXPECT_TRUE(variant_->IsObjectPickable(rock_)) << "every other object is";
}

TEST_F(ShiftDragTest, CoveringObjectsMoveWithinTheAreaAndExcludedTypesDoNot) {
    Lay(RectangleArea(12));
    Play(9);
    EXPECT_EQ(variant_->m_dragged, rock_);
    EXPECT_EQ(rock_->position, hgeVector(300, 300));
    EXPECT_EQ(rock_->layer, 4) << "the dragged object comes to the front";
    Play(2);
    EXPECT_EQ(rock_->position, hgeVector(300, 300)) << "a corner would leave the area";
    EXPECT_EQ(Pointer(), hgeVector(308, 308)) << "the pointer is put back";
    Play(2);
    EXPECT_EQ(variant_->m_dragState, 0);
    Play(7);
    EXPECT_EQ(lever_->position, hgeVector(400, 300));
    EXPECT_EQ(variant_->m_dragged, nullptr);
}

TEST_F(ShiftTest, InTheCircleOnlyMovesTowardTheCentreLeaveIt) {
    TUniVec circle;
    circle.vec_value = hgeVector(400, 300);
    circle.float_value = 100.0f;
    Lay(circle);
    struct Case {
        float x;
        hgeVector delta;
        bool allowed;
    };
    const Case cases[] = {
        {480, {10, 0}, true},   // all corners within the circle: any move
        {490, {10, 0}, false},  // a corner outside and moving away
        {490, {-5, 0}, true},   // a corner outside but moving closer
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " by " << c.delta.x);
        rock_->SetPosition(c.x, 300);
        EXPECT_EQ(variant_->MayMove(*rock_, c.delta), c.allowed);
    }
}
