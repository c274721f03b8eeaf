#include "scenes/achievement_list.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"

CAchievementList g_achievementList;

CAchievementList::CAchievementList() = default;
CAchievementList::~CAchievementList() = default;

TAchievement* CAchievementList::Find(const std::string& name) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const TAchievement& record) { return record.name == name; });
    return found == records.end() ? nullptr : &*found;
}

bool CAchievementList::Award(const TAchievement* record) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (record == nullptr || profile == nullptr || profile->progress.achievements.count(record->name) != 0) {
        return false;
    }
    g_scoreKeeper.AddPoints(record->points, false);
    return true;
}

bool CAchievementList::Unlock(const std::string& name) {
    return !name.empty() && Award(Find(name));
}

void CAchievementList::Release() {
    resources.reset();
    records.clear();
}
