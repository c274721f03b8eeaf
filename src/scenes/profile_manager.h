// The player profiles: options read by the screen, mouse and sound code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/profile_settings.h"

// The options the core reads (custom_cursor, wide_screen, effectsLevel) come from ProfileOptions.
class CProfile : public ProfileOptions {
public:
    // Not built yet: the profile and options files are not written.
    void Save();
    // Not built yet: nothing is applied.
    void ApplySettings();

    std::wstring name;
    uint8_t full_screen = 0;
    int32_t displayType = 0;
    uint8_t displayFlags[5] = {};
};

// The master volumes musicVolume and soundVolume come from ProfileSettings; the store puts
// itself in g_profileSettings, so the core's mouse, cursor and sound read the profiles.
class CProfileManager final : public ProfileSettings {
public:
    CProfileManager();
    ~CProfileManager();

    // Not built yet: no folders, rank titles or stored profiles are read.
    void Init();
    [[nodiscard]] CProfile* GetCurrentProfile();
    // Not built yet: profiles live in memory only; the new profile becomes the current one.
    CProfile* CreateProfile(const std::wstring& name, const std::wstring& rankTitle);
    // Not built yet: no folder is deleted.
    void DeleteProfile(const std::wstring& name);
    [[nodiscard]] std::vector<std::wstring> ProfileNames() const;
    [[nodiscard]] ProfileOptions* CurrentOptions() override;

    CProfile* cachedProfile = nullptr;  // the answer of the last GetCurrentProfile

private:
    std::vector<std::unique_ptr<CProfile>> profiles_;
    CProfile* current_ = nullptr;
};

// Built before start-up; lives for the whole run.
extern CProfileManager g_profileManager;
