// Where the running physics level stands in the five groups that the levels which are not
// group levels make: the level end dialog's stars and the progress map's bar count it.
#pragma once

struct PhysicsLevelProgress {
    int index = -1;  // among the levels that are not group levels
    int per = 0;     // levels per group, a fifth of them; 0 with fewer than five
    int group = 0;   // the group the level opens or lies in
};

// False without a running physics level.
[[nodiscard]] bool RunningLevelProgress(PhysicsLevelProgress* out);
// The group of a level index: the step of per that reaches it exactly, the one before the
// first step beyond it, or 0 when five steps do neither.
[[nodiscard]] int GroupOfIndex(int index, int per);

// The level end dialog's stars for the level's place in its group, 0-14: 14 for the last
// level of a group, none with fewer than five levels (a group size of 0).
[[nodiscard]] int LevelEndStars(const PhysicsLevelProgress& progress);
