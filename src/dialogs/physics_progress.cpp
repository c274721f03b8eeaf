#include "dialogs/physics_progress.h"

#include <algorithm>

#include "scenes/physics_level_list.h"

namespace {

constexpr int kGroups = 5;
constexpr int kMaxStars = 14;
constexpr double kStarsPerPercent = 0.14000000059604645;

}  // namespace

int GroupOfIndex(int index, int per) {
    int sum = 0;
    for (int group = 0; group < kGroups; ++group) {
        if (sum > index) {
            return group - 1;
        }
        if (sum == index) {
            return group;
        }
        sum += per;
    }
    return 0;
}

bool RunningLevelProgress(PhysicsLevelProgress* out) {
    if (g_currentPhysicsLevel == nullptr) {
        return false;
    }
    out->index = g_levelList.IndexOf(g_currentPhysicsLevel, true);
    out->per = g_levelList.CountUnflagged() / kGroups;
    out->group = GroupOfIndex(out->index, out->per);
    return true;
}

// A group of 0 levels would divide by zero. The group is the one GroupOfIndex finds, except
// that the levels past the fifth group's start count in the fifth group rather than the
// first, so their stars stay within the row.
int LevelEndStars(const PhysicsLevelProgress& progress) {
    if (progress.per <= 0) {
        return 0;
    }
    const int group = std::clamp(progress.index / progress.per, 0, kGroups - 1);
    const auto percent = static_cast<float>(static_cast<double>(progress.index - progress.per * group + 1) /
                                            static_cast<double>(progress.per) * 100.0);
    return std::clamp(static_cast<int>(percent * kStarsPerPercent), 0, kMaxStars);
}
