/*
 * Fills the free-play map with one room and remembers which entry the player presses. Fill copies
 * the room into the shared map state, swaps the background picture, then unlocks entries from the
 * story progress and resolves their sprites and fonts. Update hit-tests those shared entries while
 * the left button is held and stores the pick, which stays until another available entry is
 * pressed.
 */
#include "dialogs/global_map_locations.h"

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "dialogs/global_map_levels.h"
#include "engine/hge.h"
#include "scenes/globals.h"
#include "scenes/location_list.h"
#include "scenes/profile_manager.h"

namespace {

void ResolveStates(TGlobalMapSub* entry, hgeResourceManager* resources) {
    for (TStateGlobalSub* state : {&entry->state_general, &entry->state_over, &entry->state_inactive}) {
        state->spriteRef = resources->GetSprite(state->sprite.c_str());
        // Sprites come from the room's resources but fonts from the shared g_resourceManager; an
        // entry without a font name keeps a null font.
        state->fontRef = g_resourceManager != nullptr && !state->font.empty()
                             ? g_resourceManager->GetFont(state->font.c_str())
                             : nullptr;
    }
}

// The entry's level is reached when its sub-location's saved state lists its start game.
bool StartGameReached(const TProfileProgress& progress, const TGlobalMapSub& entry) {
    const TLocationState* state = progress.FindLocationState(entry.sub_location);
    return state != nullptr && state->gameNumberSet.contains(entry.start_game);
}

}  // namespace

void CGlobalMapLocations::Fill(const TGlobalMapDesc& room, hgeResourceManager* resources) {
    if (resources == nullptr) {
        return;
    }
    CopyMapRoom(room, resources);
    CBaseGui* background = FindChild("MainBackGround");
    if (background == nullptr) {
        return;
    }
    // Runs before the new picture is set, so no animation of the previous one carries on over it.
    background->ClearAnimations();
    if (g_mapRoomBackSprite != nullptr) {
        background->SetSprite(g_mapRoomBackSprite);
        background->cur_frame = 0;
    }
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    // The story progress is read outside free play, then the free-play progress again.
    g_freePlay = false;
    static_cast<void>(profile->LoadProgress());
    // Has to run between the two loads, while profile->progress holds the story progress; the
    // entries it changes are the shared copies that CopyMapRoom has just made.
    UnlockReachedLevels(profile->progress);
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        ResolveStates(&entry, resources);
    }
    g_freePlay = true;
    static_cast<void>(profile->LoadProgress());
}

// The current level and the levels before it are open; a later level only once its start
// game has been reached.
void CGlobalMapLocations::UnlockReachedLevels(const TProfileProgress& progress) {
    const std::string& current = progress.currentLevelName;
    // Walks back from the current level until the list gives an empty name. With levels A, B, C
    // and current B, this loop opens B and A, and the next one tests C.
    for (std::string name = current; !name.empty(); name = g_locationList.GetPreviousLevelName(name)) {
        for (TGlobalMapSub& entry : g_mapRoomEntries) {
            if (entry.name == name) {
                entry.available = true;
                entry.visible = true;
            }
        }
    }
    for (std::string name = g_locationList.GetNextLevelName(current); !name.empty();
         name = g_locationList.GetNextLevelName(name)) {
        for (TGlobalMapSub& entry : g_mapRoomEntries) {
            // The debug switch opens every entry in a single pass, so the walk ends right after
            // it.
            if (g_debugUnlockAll) {
                entry.available = true;
            } else if (entry.name == name) {
                // Assigns the result either way, so an entry marked available in the room data is
                // closed again when its start game has not been reached. Its visible flag is left
                // alone.
                entry.available = StartGameReached(progress, entry);
            }
        }
        if (g_debugUnlockAll) {
            return;
        }
    }
}

// A held button over an available entry records it, whether or not a close starts.
void CGlobalMapLocations::Update(float dt) {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const TGlobalMapSub* entry = g_hge->Input_GetKeyState(HGEK_LBUTTON) ? HitTestMapEntry(mouse.x, mouse.y) : nullptr;
    if (entry != nullptr && entry->available) {
        chosen_name = entry->name;
        chosen_sub_location = entry->sub_location;
        chosen_start_game = entry->start_game;
    }
    // Comes after the pick is stored, so whatever the base update starts already finds the new
    // choice.
    CGlobalMapHidingDialog::Update(dt);
}
