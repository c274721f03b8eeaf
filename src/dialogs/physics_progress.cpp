#include "dialogs/physics_progress.h"

#include "scenes/physics_level_list.h"

namespace {

constexpr int kGroups = 5;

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
