#include "scenes/physics_level_list.h"

#include <algorithm>
#include <iterator>

CLevelList g_levelList;
CPhysicsLevel* g_currentPhysicsLevel = nullptr;

int CLevelList::IndexOf(const CPhysicsLevel* level, bool skipGroupLevels) const {
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [level](const CPhysicsLevel& candidate) { return &candidate == level; });
    if (level == nullptr || found == levels.end()) {
        return -1;
    }
    const auto flagged = skipGroupLevels ? std::count_if(levels.begin(), std::next(found),
                                                         [](const CPhysicsLevel& l) { return l.flag != 0; })
                                         : 0;
    return static_cast<int>(std::distance(levels.begin(), found) - flagged);
}

int CLevelList::CountUnflagged() const {
    return static_cast<int>(
        std::count_if(levels.begin(), levels.end(), [](const CPhysicsLevel& l) { return l.flag == 0; }));
}
