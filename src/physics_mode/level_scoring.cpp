/*
 * Judges group levels from the bodies in the main world and keeps the points of an attempt.
 * CheckGoal waits until the library has no more of the group's instrument, rebuilds the placed
 * set, adds to the satisfied set and compares the two. The satisfied set lasts from check to check
 * until Clear, so instruments may meet the rule at different moments. Points gather in the counter
 * through Add and reach the profile only through Commit.
 */
#include "physics_mode/level_scoring.h"

#include <algorithm>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "scenes/globals.h"
#include "scenes/physics_level_list.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"

namespace {

// These two groups are judged by the work count of an ability, the others by overlap with the
// target.
constexpr int kMirrorGroup = 2;
constexpr int kTeleportGroup = 3;

// The sum of the instrument counts above 0 of every template.
int PlaceableInstruments() {
    int sum = 0;
    if (g_physObjectLibrary != nullptr) {
        for (const auto& [name, bodyTemplate] : g_physObjectLibrary->templates) {
            // Negative counts are clipped so that they cannot lower the sum: 3, -1 and 2 give 5.
            sum += std::max(bodyTemplate->instrumentCount, 0);
        }
    }
    return sum;
}

bool InstrumentsLeftToPlace(const std::string& name) {
    if (g_physObjectLibrary == nullptr) {
        return false;
    }
    const auto& templates = g_physObjectLibrary->templates;
    return std::any_of(templates.begin(), templates.end(), [&name](const auto& entry) {
        // Compares the template's own name, not its key in the map.
        return entry.second->instrumentCount > 0 && entry.second->name == name;
    });
}

// The next pointer is read after the visit, so a visitor must not destroy the body it is given.
// Without a world nothing is visited.
template <class Visit>
void ForEachWorldBody(Visit visit) {
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr; body = body->m_next) {
        visit(body);
    }
}

}  // namespace

// The names are compared with both template names and body type names, so they must match those
// exactly.
std::string CInstrumentInventory::InstrumentName(int group) {
    switch (group) {
        case 1: return "box";
        case 2: return "mirror";
        case 3: return "teleport_out";
        case 5: return "doska";
        case 6: return "antigrav";
        default: return "";
    }
}

void CInstrumentInventory::Clear() {
    placed.clear();
    satisfied.clear();
}

void CInstrumentInventory::CollectPlaced(int group) {
    const std::string name = InstrumentName(group);
    placed.clear();
    // The library's display body of the instrument is no placed one.
    ForEachWorldBody([this, &name](b2Body* body) {
        if (body->m_typeName == name && !body->m_prototype) {
            placed.insert(body);
        }
    });
}

void CInstrumentInventory::CollectSatisfied(const b2Body* target, int group) {
    if (target == nullptr || group < 1 || group > 6) {
        return;
    }
    if (group != kMirrorGroup && group != kTeleportGroup) {
        BodySet hits;
        static_cast<void>(BodyOverlapsWorld(target, &hits));
        // Merged into the set, so a body that touched the target in an earlier check still counts.
        satisfied.insert(hits.begin(), hits.end());
        return;
    }
    const int kind = group == kMirrorGroup ? kMirrorAbility : kOutTeleportAbility;
    ForEachWorldBody([this, kind](b2Body* body) {
        const CBaseAbility* ability = FindAbility(body, kind);
        if (ability != nullptr && ability->WorkCount() != 0) {
            satisfied.insert(body);
        }
    });
}

// True means decided. When paused, without a level, or with no placed body or target, it returns
// false and leaves success as it was; otherwise a false result comes with success 0.
bool CInstrumentInventory::CheckGoal(uint8_t* success, const std::vector<b2Body*>& targets,
                                     const CPhysicsLevel* level) {
    if (level == nullptr || g_physicsManager.paused) {
        return false;
    }
    const std::string name = InstrumentName(level->group);
    if (InstrumentsLeftToPlace(name)) {
        *success = 0;
        placed.clear();
        return false;
    }
    CollectPlaced(level->group);
    if (placed.empty() || targets.empty()) {
        return false;
    }
    // Only the first target is used, hence the test for an empty list above.
    CollectSatisfied(targets.front(), level->group);
    // Success may be set to 1 on the way and taken back: with three placed and the last one
    // unsatisfied it ends at 0.
    for (b2Body* body : placed) {
        if (!satisfied.contains(body)) {
            *success = 0;
            return false;
        }
        *success = 1;
    }
    return true;
}

int LevelPoints(int n) {
    constexpr int kFirstLevels[] = {100, 400, 1000, 1600, 2500};
    if (n < 0) {
        return -1;
    }
    if (n < static_cast<int>(std::size(kFirstLevels))) {
        return kFirstLevels[n];
    }
    // The first n to get here is 5, giving 10 x 6 x 100 = 6000 after the table's 2500.
    return (n + 5) * (n + 1) * 100;
}

int CLevelProgress::ScoreFor(int kind, const CPhysicsLevel* level) {
    switch (kind) {
        case kExplosion: return 250;
        case kSmall: return 100;
        case kLaser: return 300;
        case kSwitch: return 400;
        case kLevelBonus: {
            const int index = g_levelList.IndexOf(level, false);
            const int instruments = PlaceableInstruments();
            // Index 4 with 3 instruments gives (5 x 2 + 2) x 50 = 600. Without the test for 0
            // instruments the same level would give (-5 + 2) x 50 = -150.
            return index < 0 || instruments == 0 ? 0 : ((index + 1) * (instruments - 1) + 2) * 50;
        }
        default: return 0;
    }
}

int CLevelProgress::Add(int kind, const CPhysicsLevel* level) {
    const int points = ScoreFor(kind, level);
    counter += points;
    return points;
}

// The counter is not cleared here, so a second call without Reset adds the points again. Index 2
// with a counter of 350 adds 1000 + 350 = 1350.
void CLevelProgress::Commit(const CPhysicsLevel* level) const {
    const int index = g_levelList.IndexOf(level, false);
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (index < 0 || profile == nullptr || g_physicsGroup != -1) {
        return;
    }
    profile->totalScore += LevelPoints(index) + counter;
}
