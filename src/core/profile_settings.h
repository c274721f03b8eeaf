// The profile's options and volumes as the core reads them. The profiles themselves live in
// the scenes, above the core: their profile derives from ProfileOptions and their profile
// store from ProfileSettings, which puts itself in g_profileSettings.
#pragma once

#include <cstdint>

struct ProfileOptions {
    uint8_t custom_cursor = 0;
    uint8_t wide_screen = 0;
    int effectsLevel = 0;
};

class ProfileSettings {
public:
    // The current profile, or null when there is none.
    [[nodiscard]] virtual ProfileOptions* CurrentOptions() = 0;

    int musicVolume = 100;
    int soundVolume = 100;

protected:
    ProfileSettings() = default;
    ~ProfileSettings() = default;
    ProfileSettings(const ProfileSettings&) = delete;
    ProfileSettings& operator=(const ProfileSettings&) = delete;
};

// The program's profile store; null while none is linked in (then no profile exists).
extern ProfileSettings* g_profileSettings;

// The current profile's options through g_profileSettings; null without a profile.
[[nodiscard]] ProfileOptions* CurrentProfileOptions();
// The master volumes through g_profileSettings; 100 without a profile store.
[[nodiscard]] int MusicVolume();
[[nodiscard]] int SoundVolume();
