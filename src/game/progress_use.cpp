/*
 * Reads and changes the progress record of the current profile on behalf of the game base. The
 * functions look the profile up anew on each call, mostly through Progress(), so a profile switch
 * takes effect at once and no pointer is kept between calls. Changes stay in memory until
 * SaveProfileProgress runs; of the functions here, RecordPromptShown calls it itself. The item
 * store and emotion value also depend on g_currentLocationIndex, which must be set for the
 * location meant.
 */
#include "game/progress_use.h"

#include "core/localization_table.h"
#include "core/text.h"
#include "data/records/location_desc.h"
#include "data/records/world_object_desc.h"
#include "game/base_game.h"
#include "game/controller_hooks.h"
#include "scenes/achievement_list.h"
#include "scenes/globals.h"
#include "scenes/profile_manager.h"

namespace {

// The pointer leads into the profile itself, so use it at once and do not keep it past a change of
// profile.
TProfileProgress* Progress() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? &profile->progress : nullptr;
}

// Sub-location states are kept under their numbers; the larger keys are no sub-locations.
constexpr int kFirstOtherStateKey = 1000;

}  // namespace

bool RecordPromptShown(const std::string& key) {
    TProfileProgress* progress = Progress();
    if (progress == nullptr) {
        return true;
    }
    // The insertion doubles as the test: a key already in the set makes second false, and nothing
    // is saved.
    if (!progress->promptsShown.insert(key).second) {
        return false;
    }
    SaveProfileProgress();
    return true;
}

void AddProfilePlayTime(float dt) {
    if (TProfileProgress* progress = Progress()) {
        progress->playTime += dt;
    }
}

int ProfileFindCount(const std::string& type) {
    const TProfileProgress* progress = Progress();
    if (progress == nullptr) {
        return 0;
    }
    // Looked up with find, so that asking about an unknown type adds no zero entry to the
    // progress.
    const auto found = progress->counters.find(type);
    return found != progress->counters.end() ? found->second : 0;
}

bool UnlockAchievement(const std::string& name) {
    return g_achievementList.Unlock(name);
}

int RecordGlobalObjectPart(const std::string& globalName, const std::string& partName) {
    TProfileProgress* progress = Progress();
    if (progress == nullptr) {
        return -1;
    }
    StringSet& parts = progress->globalObjectsFound[globalName];
    // The size is taken after the insertion: the third new part gives 3, and the same part again
    // gives -1. The set for a new global object is made by the operator[] above.
    return parts.insert(partName).second ? static_cast<int>(parts.size()) : -1;
}

void AddPlayerScore(int points) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile != nullptr) {
        profile->progress.score += points;
        profile->totalScore += points;
    }
}

std::wstring PlayerScoreText() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return {};
    }
    return FormatTextW(L"%ls: %d", g_localizationTable.Localize("Score").c_str(), profile->totalScore);
}

void SaveProfileProgress() {
    if (CProfile* profile = g_profileManager.GetCurrentProfile()) {
        profile->SaveProgress();
    }
}

CInventoryItemStore* CurrentItemStore() {
    TProfileProgress* progress = Progress();
    return progress != nullptr ? &progress->GetItemStore(g_currentLocationIndex) : nullptr;
}

int CurrentEmotionValue() {
    const TProfileProgress* progress = Progress();
    if (progress != nullptr) {
        // Unlike CurrentItemStore, this question must not create a store, so the map is searched
        // and the default comes from a temporary store below.
        const auto found = progress->itemStores.find(g_currentLocationIndex);
        if (found != progress->itemStores.end()) {
            return found->second.trailing2;
        }
    }
    return CInventoryItemStore().trailing2;
}

void CBaseGame::ApplyActivatedObject(int gameNumber, const std::string& name) {
    if (TProfileProgress* progress = Progress()) {
        // Names are kept per game number, and repeating one changes nothing.
        progress->activatedObjects[gameNumber].insert(name);
    }
}

void CBaseGame::ApplyAcceptedObject(int gameNumber, const std::string& name) {
    if (TProfileProgress* progress = Progress()) {
        progress->acceptedObjects[gameNumber].insert(name);
    }
}

// A special value below 1 counts the object once more; any other replaces the kept one.
void CBaseGame::ApplyIteratedObject(int gameNumber, const std::string& name, int special) {
    TProfileProgress* progress = Progress();
    if (progress == nullptr) {
        return;
    }
    auto& entries = progress->iteratedObjects[gameNumber];
    // A new name starts at the pair (0, 0), and a known one keeps its values. Calls with special
    // 0, 0 and 5 therefore leave a count of 2 and a kept value of 5.
    const auto [entry, added] = entries.try_emplace(name, 0, 0);
    if (special < 1) {
        ++entry->second.first;
    } else {
        entry->second.second = special;
    }
}

void CBaseGame::StoreIteratedObject(const THidingObjectDesc* desc) {
    TProfileProgress* progress = Progress();
    if (progress != nullptr && desc != nullptr) {
        progress->foundObjectNames.insert(desc->name);
    }
}

bool CBaseGame::AllLocationsCompleted() {
    const TProfileProgress* progress = Progress();
    const TLocation* location = g_controllerHooks.currentLocation();
    if (progress == nullptr || location == nullptr) {
        return false;
    }
    size_t states = 0;
    for (const auto& [key, state] : progress->locationStates) {
        // Keys from 1000 up neither count nor block. With three sub-locations and the keys 0, 1
        // and 1002, only two states count.
        if (key >= kFirstOtherStateKey) {
            continue;
        }
        ++states;
        if (!g_controllerHooks.isLastGameOfSubLocation(key)) {
            return false;
        }
    }
    // A sub-location without a recorded state is noticed only by this count, since the loop sees
    // recorded states alone: two finished out of three still answer false.
    return states >= location->Location.size();
}
