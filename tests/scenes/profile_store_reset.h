// Puts the profile store and the first-run flags back as a fresh program has them, so that
// tests of any folder that create players start alike.
#pragma once

#include "core/globals.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"

inline void ResetProfileStore() {
    CProfileManager& store = g_profileManager;
    store.profiles.clear();
    store.profileFiles.clear();
    store.ranks.clear();
    store.currentName.clear();
    store.cachedCurrent = nullptr;
    store.musicVolume = store.soundVolume = 100;
    g_firstRun = g_profilesMissing = g_defaultProfileCreated = false;
    g_appDataFolderCache.clear();
    g_frameProfile = nullptr;
}
