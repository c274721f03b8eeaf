#include "scenes/physics_level_list.h"

#include <gtest/gtest.h>

namespace {

TEST(PhysicsLevelListTest, PositionsCountOrSkipTheGroupLevels) {
    CLevelList list;
    // A group level first, two plain levels, a second group level, a plain level.
    for (const uint8_t flag : {1, 0, 0, 1, 0}) {
        CPhysicsLevel& level = list.levels.emplace_back();
        level.flag = flag;
        level.group = 1;
    }
    const CPhysicsLevel stranger;
    const struct {
        const CPhysicsLevel* level;
        int plain, skipping;
    } cases[] = {
        {&list.levels[0], 0, -1},  // a group level counts itself as skipped
        {&list.levels[2], 2, 1},  {&list.levels[4], 4, 2}, {&stranger, -1, -1}, {nullptr, -1, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(list.IndexOf(c.level, false), c.plain);
        EXPECT_EQ(list.IndexOf(c.level, true), c.skipping);
    }
    EXPECT_EQ(list.CountUnflagged(), 3);
}

}  // namespace
