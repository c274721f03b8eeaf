/*
 * Stores the chosen type in the current profile, derives the help flags from it and saves at once.
 */
#include "scenes/display_type.h"

#include "scenes/profile_manager.h"

void SetDisplayType(int type) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    TProfileSettings& settings = profile->settings;
    settings.playMode = type;
    if (type == 0 || type == 2) {
        const uint8_t flag = type == 0 ? 1 : 0;
        for (uint8_t* assist : {&settings.assistFlag1, &settings.assistFlag2, &settings.assistFlag3,
                                &settings.assistFlag4, &settings.assistFlag5}) {
            *assist = flag;
        }
    } else if (type == 1) {
        // Flags 2 to 5 keep their values: 1 after type 0, 0 after type 2.
        settings.assistFlag1 = 0;
    }
    profile->Save();
}
