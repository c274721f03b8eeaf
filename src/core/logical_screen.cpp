/*
 * Picks one of two layouts from the current profile and the engine's window state; without either,
 * ScreenSize's defaults apply.
 */
#include "core/logical_screen.h"

#include "core/globals.h"
#include "core/profile_settings.h"
#include "engine/hge.h"

ScreenSize LogicalScreenSize() {
    const ProfileOptions* profile = CurrentProfileOptions();
    const bool fullScreen = g_hge != nullptr && !g_hge->System_GetState(HGE_WINDOWED);
    if (profile != nullptr && profile->wide_screen != 0 && fullScreen) {
        return {1280, 800};
    }
    return {};
}
