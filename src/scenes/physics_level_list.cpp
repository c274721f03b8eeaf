/*
 * Turns the level file's descriptions into level records, kept in file order, and answers where a
 * record stands and which one follows it. A record is recognised by its address, not by number or
 * name, so a copy of a level counts as absent. Load has to run first; until then the lookups see
 * an empty list.
 */
#include "scenes/physics_level_list.h"

#include <algorithm>
#include <iterator>

#include "data/binding/document_loader.h"

CLevelList g_levelList;
CPhysicsLevel* g_currentPhysicsLevel = nullptr;

namespace {

CPhysicsLevel FromDescription(const TPhysicsLevelDesc& desc) {
    CPhysicsLevel level;
    level.flag = desc.group_level ? 1 : 0;
    level.number = desc.number;
    level.group = desc.group;
    level.name = desc.scene;
    level.title = desc.title;
    level.timeLimit = desc.time_limit;
    level.helpPicture = desc.help_picture;
    level.note = desc.note;
    level.background = desc.background;
    level.helpText = desc.help_text;
    level.resourceScript = desc.resources;
    level.quest = desc.quest;
    return level;
}

}  // namespace

CPhysicsLevel* CLevelList::First() {
    return levels.empty() ? nullptr : &levels.front();
}

int CLevelList::IndexOf(const CPhysicsLevel* level, bool skipGroupLevels) const {
    const auto found = std::find_if(levels.begin(), levels.end(),
                                    [level](const CPhysicsLevel& candidate) { return &candidate == level; });
    if (level == nullptr || found == levels.end()) {
        return -1;
    }
    // The record itself is counted too, hence std::next. With flags 1, 0, 1, 0 the fourth record
    // gives 3 - 2 = 1, its place among the unflagged ones.
    const auto flagged = skipGroupLevels ? std::count_if(levels.begin(), std::next(found),
                                                         [](const CPhysicsLevel& l) { return l.flag != 0; })
                                         : 0;
    return static_cast<int>(std::distance(levels.begin(), found) - flagged);
}

CPhysicsLevel* CLevelList::FindNext(const CPhysicsLevel* level, int group) {
    // Asks for the plain position: the reduced one would not index the deque, and could be -1 for
    // a record that is in the list.
    const int index = IndexOf(level, false);
    if (index < 0) {
        return nullptr;
    }
    const auto next = std::find_if(levels.begin() + index + 1, levels.end(), [group](const CPhysicsLevel& l) {
        return group == -1 || (l.flag != 0 && l.group == group);
    });
    return next == levels.end() ? nullptr : &*next;
}

int CLevelList::CountUnflagged() const {
    return static_cast<int>(
        std::count_if(levels.begin(), levels.end(), [](const CPhysicsLevel& l) { return l.flag == 0; }));
}

bool CLevelList::Load(const char* path) {
    // A game without physics levels has no such file: that is no fault.
    TPhysicsLevels file;
    if (!LoadXmlWithPackFallback(path, "PhysicsLevels", &file)) {
        return false;
    }
    // Nothing is cleared first, so loading the same file twice lists its levels twice.
    for (const TPhysicsLevelDesc& desc : file.levels) {
        levels.push_back(FromDescription(desc));
    }
    return true;
}
