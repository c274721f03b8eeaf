// Puts the profile store and the first-run flags back as a fresh program has them, so that
// tests of any folder that create players start alike.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "core/globals.h"
#include "data/records/globals.h"
#include "scenes/profile_folder.h"
#include "scenes/profile_manager.h"

inline void ResetProfileStore() {
    CProfileManager& store = g_profileManager;
    store.profiles.clear();
    store.profileFiles.clear();
    store.ranks.clear();
    store.currentName.clear();
    store.cachedProfile = nullptr;
    store.musicVolume = store.soundVolume = 100;
    g_firstRun = g_profilesMissing = g_defaultProfileCreated = false;
    g_appDataFolderCache.clear();
    g_frameProfile = nullptr;
}

// A folder of the running test's own under the temporary folder (the cases of a parameterised
// test run as parallel processes), with the test's input script, if any, handed to the engine
// that the fixture starts next.
inline std::filesystem::path PrepareTestFolder(const std::string& prefix, const std::string& inputScript) {
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    const std::filesystem::path root = std::filesystem::path(::testing::TempDir()) /
                                       (prefix + name.substr(0, name.find('/')) + "_" + std::to_string(getpid()));
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root);
    if (!inputScript.empty()) {
        std::ofstream(root / "input.txt") << inputScript;
        setenv("KELMORA_INPUT", (root / "input.txt").c_str(), 1);
    }
    return root;
}

// A fresh store whose files go under the folder, with one player, "Player", current.
inline void UseFreshPlayer(const std::filesystem::path& folder) {
    setenv("XDG_DATA_HOME", folder.c_str(), 1);
    g_gameParams.game_name = "Kelmora";
    ResetProfileStore();
    g_profileManager.GetOrAddProfile(L"Player").name = L"Player";
    g_profileManager.currentName = L"Player";
}
