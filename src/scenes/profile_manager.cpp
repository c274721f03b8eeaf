#include "scenes/profile_manager.h"

#include <algorithm>

CProfileManager g_profileManager;

void CProfile::Save() {}

void CProfile::ApplySettings() {}

CProfileManager::CProfileManager() {
    g_profileSettings = this;
}

CProfileManager::~CProfileManager() {
    if (g_profileSettings == this) {
        g_profileSettings = nullptr;
    }
}

void CProfileManager::Init() {}

CProfile* CProfileManager::GetCurrentProfile() {
    cachedProfile = current_;
    return current_;
}

ProfileOptions* CProfileManager::CurrentOptions() {
    return GetCurrentProfile();
}

CProfile* CProfileManager::CreateProfile(const std::wstring& name, const std::wstring&) {
    auto profile = std::make_unique<CProfile>();
    profile->name = name;
    current_ = profile.get();
    profiles_.push_back(std::move(profile));
    return current_;
}

void CProfileManager::DeleteProfile(const std::wstring& name) {
    std::erase_if(profiles_, [&](const auto& profile) {
        if (profile->name != name) {
            return false;
        }
        if (profile.get() == current_) {
            current_ = nullptr;
        }
        if (profile.get() == cachedProfile) {
            cachedProfile = nullptr;
        }
        return true;
    });
}

std::vector<std::wstring> CProfileManager::ProfileNames() const {
    std::vector<std::wstring> names;
    for (const auto& profile : profiles_) {
        names.push_back(profile->name);
    }
    return names;
}
