/*
 * Turns the achievements file into records that the game looks up by name and pays out as points.
 * Load parses the file first and only then replaces the old list, converting each description with
 * the sprites of the resource script the file names. Unlock chains Find and Award; Award reads the
 * current profile but does not write to it.
 */
#include "scenes/achievement_list.h"

#include <algorithm>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/achievement_desc.h"
#include "engine/hge.h"
#include "scenes/profile_manager.h"
#include "scenes/score_keeper.h"

CAchievementList g_achievementList;

namespace {

// Text that cannot be converted becomes an empty string, so a partial result is dropped.
std::wstring Wide(const std::string& utf8) {
    std::wstring wide;
    return ToWide(utf8, wide) ? wide : std::wstring();
}

TAchievement FromDescription(const TAchievementDesc& desc, hgeResourceManager& resources) {
    TAchievement record;
    record.name = desc.name;
    record.sprite = resources.GetSprite(desc.sprite.c_str());
    if (record.sprite == nullptr) {
        g_hge->System_Log("Achievement %s: no sprite %s; it is shown without a picture", desc.name.c_str(),
                          desc.sprite.c_str());
    }
    record.x = desc.position.x;
    record.y = desc.position.y;
    record.radius = desc.radius;
    record.points = desc.points;
    record.textA = Wide(desc.title);
    record.description = Wide(desc.description);
    record.effectName = desc.effect;
    record.effectX = desc.effect_position.x;
    record.effectY = desc.effect_position.y;
    return record;
}

}  // namespace

// Defined here because the header only declares hgeResourceManager, and the unique_ptr needs the
// complete type to destroy it.
CAchievementList::CAchievementList() = default;
CAchievementList::~CAchievementList() = default;

bool CAchievementList::Load(const char* path) {
    TAchievementsDesc desc;
    if (!LoadXmlWithPackFallback(path, "Achievements", &desc)) {
        g_hge->System_Log("Achievements: %s cannot be read or has no root Achievements; none can be earned",
                          path != nullptr ? path : "(none)");
        return false;
    }
    // The old records point at sprites of the old resources, so both go together; a pointer from
    // an earlier Find is invalid from here on.
    Release();
    resources = std::make_unique<hgeResourceManager>(desc.Resources.c_str());
    records.reserve(desc.list.size());
    for (const TAchievementDesc& entry : desc.list) {
        records.push_back(FromDescription(entry, *resources));
    }
    return true;
}

TAchievement* CAchievementList::Find(const std::string& name) {
    const auto found = std::find_if(records.begin(), records.end(),
                                    [&](const TAchievement& record) { return record.name == name; });
    return found == records.end() ? nullptr : &*found;
}

bool CAchievementList::Award(const TAchievement* record) {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    // The null tests come first because the last one reads both pointers. Until the caller stores
    // the name in the profile, a second call for a 50 point record passes 50 again.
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
