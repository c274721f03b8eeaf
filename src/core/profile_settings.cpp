/*
 * Forwards each read to the store in g_profileSettings, falling back to null options or a volume
 * of 100 without one.
 */
#include "core/profile_settings.h"

ProfileSettings* g_profileSettings = nullptr;

ProfileOptions* CurrentProfileOptions() {
    return g_profileSettings != nullptr ? g_profileSettings->CurrentOptions() : nullptr;
}

int MusicVolume() {
    return g_profileSettings != nullptr ? g_profileSettings->musicVolume : 100;
}

int SoundVolume() {
    return g_profileSettings != nullptr ? g_profileSettings->soundVolume : 100;
}
