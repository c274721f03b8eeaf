// The current player's progress, as the dialogs that spend or show it reach it.
#pragma once

#include "scenes/profile_manager.h"

// Null while there is no player.
[[nodiscard]] inline TProfileProgress* CurrentPlayerProgress() {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    return profile != nullptr ? &profile->progress : nullptr;
}
