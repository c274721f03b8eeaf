// The player profiles: options read by the screen, mouse and sound code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CProfile {
public:
    // Not built yet: the profile and options files are not written.
    void Save();
    // Not built yet: nothing is applied.
    void ApplySettings();

    std::wstring name;
    uint8_t full_screen = 0;
    uint8_t custom_cursor = 0;
    uint8_t wide_screen = 0;
    int32_t displayType = 0;
    uint8_t displayFlags[5] = {};
    int effectsLevel = 0;
};

class CProfileManager {
public:
    // Not built yet: no folders, rank titles or stored profiles are read.
    void Init();
    [[nodiscard]] CProfile* GetCurrentProfile();
    // Not built yet: profiles live in memory only; the new profile becomes the current one.
    CProfile* CreateProfile(const std::wstring& name, const std::wstring& rankTitle);
    // Not built yet: no folder is deleted.
    void DeleteProfile(const std::wstring& name);
    [[nodiscard]] std::vector<std::wstring> ProfileNames() const;

    CProfile* cachedProfile = nullptr;  // the answer of the last GetCurrentProfile
    int musicVolume = 100;
    int soundVolume = 100;

private:
    std::vector<std::unique_ptr<CProfile>> profiles_;
    CProfile* current_ = nullptr;
};

// Built before start-up; lives for the whole run.
extern CProfileManager g_profileManager;
