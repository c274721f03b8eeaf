/*
 * Fills one room of the map from the saved progress, moves between rooms, turns mouse presses into
 * entered places and closes through a fade. ShowLocationEnd puts the room into shared globals
 * (g_mapRoomEntries, g_mapRoomTransitions, g_mapRoomIndex), which Update, the hit tests and the
 * drawing code then read. While the map is in use, Update advances the animations and the fade,
 * then handles transitions, then entries. Leaving takes two steps: Close or a pressed entry stores
 * a result and starts the fade, and the fader's black event closes the dialog with that result.
 */
#include "dialogs/global_map_hiding_dialog.h"

#include <cmath>

#include "core/engine/particle_system.h"
#include "core/engine/resource_manager.h"
#include "core/event_dispatcher.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "core/profile_settings.h"
#include "core/text.h"
#include "data/binding/document_loader.h"
#include "data/records/globals.h"
#include "dialogs/control_text.h"
#include "dialogs/global_map_hooks.h"
#include "dialogs/global_map_levels.h"
#include "dialogs/global_map_rules.h"
#include "dialogs/player_progress.h"
#include "engine/hge.h"
#include "gui/gui_manager.h"
#include "scenes/globals.h"
#include "scenes/wide_text.h"
#include "services/media/animation_manager.h"
#include "services/media/layered_movie.h"
#include "services/media/particle_system_cache.h"
#include "services/media/sound_manager.h"

namespace {


// The map is drawn and played only where the game has a global map or in free play.
bool MapInUse() {
    return g_gameParams.global_map || g_freePlay;
}

// Fonts come from the global resource manager, while the state's sprite comes from the location's
// own. An empty name gives null, and RenderEntryLabel then leaves the label's font as it is.
hgeFont* GlobalFont(const std::string& name) {
    return g_resourceManager != nullptr && !name.empty() ? g_resourceManager->GetFont(name.c_str()) : nullptr;
}

void ResolveState(TStateGlobalSub* state, hgeResourceManager* resources) {
    state->spriteRef = resources->GetSprite(state->sprite.c_str());
    state->fontRef = GlobalFont(state->font);
}

}  // namespace

CGlobalMapHidingDialog::~CGlobalMapHidingDialog() {
    // The dispatcher and the particle cache were both given this object's address, so they must
    // let go of it before it is gone. The room lists are globals that outlive the dialog, so their
    // particle systems have to be released by hand.
    g_eventDispatcher.RemoveSubscriber(this);
    ReleaseTransitionParticles();
    DestroyLayeredMovie(map_movie);
    g_animationManager.Release(arrow_animation, true);
    g_animationManager.Release(hint_animation, true);
}

bool CGlobalMapHidingDialog::Load() {
    Reset();
    CXDialog::Load();
    if (!g_gameParams.global_map) {
        Start(false, true, false);
    }
    // The sender is given as the blender base, whose address under multiple inheritance need not
    // equal the dialog's. The listener is passed as the dialog itself, because FadedBlack casts
    // the plain pointer straight back to this class.
    g_eventDispatcher.Subscribe(kFaderEvents, kFaderBlack, static_cast<CBlackBlender*>(this), this, FadedBlack);
    name_label = FindChild("desc_name");
    end_dialog = FindLayerDialog(kHiddenObjectLayer, "end_location_dialog");
    if (end_dialog != nullptr) {
        // OK and cancel lead to the same handlers, so the road to the next location goes on
        // however the player closes the end dialog or the comics. OnEndComicsClosed checks
        // end_comics_state, so comics closed at another time change nothing.
        for (const int event : {kGuiDialogOk, kGuiDialogCancel}) {
            g_eventDispatcher.Subscribe(0, event, end_dialog, this, EndDialogClosed);
            if (CXDialog* comics = FindLayerDialog(kHiddenObjectLayer, "comics_dialog")) {
                g_eventDispatcher.Subscribe(0, event, comics, this, EndComicsClosed);
            }
        }
    }
    arrow_animation = g_animationManager.Create("arrow_global_map");
    g_animationManager.Start(arrow_animation, true, true, true);
    static_cast<void>(LoadGlobalMapDesc(kGlobalMapDescPath));
    hint_animation = g_animationManager.Create(g_gameParams.global_map_hint_anim.c_str());
    if (hint_animation != -1) {
        g_animationManager.Start(hint_animation, true, true, true);
    }
    hint_sprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite(g_gameParams.global_map_hint_spt.c_str())
                                               : nullptr;
    return true;
}

// A TechName of "park" with player block 2 gives "park2", so each player block of a location has
// its own first visit.
std::string CGlobalMapHidingDialog::VisitKey() const {
    return location.TechName + std::to_string(g_currentLocationIndex);
}

void CGlobalMapHidingDialog::Show() {
    CXDialog::Show();
    // A go_next still set would turn the next fade to black into leaving the location instead of
    // closing the map.
    go_next = false;
    closed_with_cancel = false;
    Start(true, true, false);
    g_guiManager.CloseAllDialogsExcept(this);
    const TProfileProgress* progress = CurrentPlayerProgress();
    const bool visited = progress != nullptr && progress->mapVisitKeys.contains(VisitKey());
    if (!visited && !g_freePlay) {
        show_hint = true;
    }
    if (MapInUse()) {
        UpdateHud(true);
        if (hud_panel != nullptr) {
            SetControlText(hud_panel->FindChild("place_desc"), DecodeUtf8(g_mapRoomDesc));
        }
    }
    // ShowEndDialogWhenFinished uses end_dialog without a null check, so the test here is what
    // protects it when the layer has no such dialog.
    end_dialog_pending = !g_freePlay && end_dialog != nullptr && IsLocationFinished();
}

void CGlobalMapHidingDialog::ShowLocationEnd(const TLocation& locationDesc, hgeResourceManager* resources) {
    TProfileProgress* progress = CurrentPlayerProgress();
    if (progress == nullptr || resources == nullptr) {
        return;
    }
    static_cast<void>(LoadMapLevelSprites(locationDesc.LevelSpritesPath.c_str(), resources));
    const TPlayerBlockDesc* block = FindLocationById(locationDesc.Players_Desc_Blocks, g_currentLocationIndex);
    const int rooms = block != nullptr ? static_cast<int>(block->rooms.Rooms.size()) : 0;
    const auto record = progress->itemStores.find(g_currentLocationIndex);
    const int saved = record != progress->itemStores.end() ? record->second.trailing1 : 0;
    // A saved room outside the player block's list falls back to the first: with 3 rooms a saved 2
    // is kept, while 3 or -1 gives 0.
    g_mapRoomIndex = saved < 0 || saved >= rooms ? 0 : saved;
    BuildGlobalMapState(locationDesc);
    // Kept beyond this call: a room change and the end comics use it again, so the manager must
    // live as long as the map does.
    g_mapResourceManager = resources;
    // This also covers a missing player block, for which rooms is 0, so block can be used below
    // without another check.
    if (rooms == 0) {
        g_hge->System_Log("Global map: location '%s' has no rooms for player block %d", locationDesc.TechName.c_str(),
                          g_currentLocationIndex);
        return;
    }
    // Must come before CopyMapRoom replaces the room's lists, or the particle systems held by the
    // old room could no longer be released.
    ReleaseTransitionParticles();
    CopyMapRoom(block->rooms.Rooms[g_mapRoomIndex], resources);
    ResolveTransitions(block->rooms.Rooms, locationDesc, resources);
    ShowLevelBackground();
    RestartMapMovie();
    SetControlText(FindChild("level_name"), GetCurrentLevelTitle());
    ReadEntryStates(resources);
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        // Starts as true so that an entry is hidden only if the call clears it.
        bool visible = true;
        entry.available = IsSubLocationComplete(entry.n, locationDesc, &visible);
        entry.visible = visible;
    }
}

bool CGlobalMapHidingDialog::LoadMapLevelSprites(const char* path, hgeResourceManager* resources) {
    TMapLevelSprites sprites;
    if (!LoadXmlWithPackFallback(path, "map_level_sprites", &sprites)) {
        return false;
    }
    // Replaced only after a successful read, so a file that fails to load leaves the earlier
    // sprites in place.
    level_sprites = std::move(sprites.map_level_sprites_array);
    for (TLevelSprite& sprite : level_sprites) {
        sprite.sprite = resources->GetSprite(sprite.spt_name.c_str());
    }
    return true;
}

// A transition opens once every entry of the room it leads to is available; one that leads
// to no room of the player block stays closed.
void CGlobalMapHidingDialog::ResolveTransitions(const std::vector<TGlobalMapDesc>& rooms, const TLocation& locationDesc,
                                                hgeResourceManager* resources) {
    int id = 0;
    for (TTransitionGlobalMap& transition : g_mapRoomTransitions) {
        transition.active = transition.dst_room >= 0 && transition.dst_room < static_cast<int>(rooms.size());
        if (!transition.active) {
            g_hge->System_Log("Global map: room %d leads to room %d of %zu", g_mapRoomId, transition.dst_room,
                              rooms.size());
        }
        // Testing active first keeps an out-of-range dst_room from being used as an index, and
        // also ends the loop at the first entry that is not available. A target room without
        // entries leaves the transition open.
        for (size_t i = 0; transition.active && i < rooms[transition.dst_room].location.size(); ++i) {
            transition.active = IsSubLocationComplete(rooms[transition.dst_room].location[i].n, locationDesc, nullptr);
        }
        transition.selectSprite = resources->GetSprite(transition.sprite_select.c_str());
        // The counter runs on through both loops, so no two requests of this dialog share an id:
        // with 2 transitions they take 0 and 1, and the entries start at 2.
        transition.particleSystem = g_particleSystemCache.Get(transition.particle.c_str(), this, id++, false);
    }
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        entry.transition.particleSystem = g_particleSystemCache.Get(entry.transition.particle.c_str(), this, id++, false);
    }
}

// Walks the same two lists that ResolveTransitions fills; a particle system added to another list
// would need its release here too.
void CGlobalMapHidingDialog::ReleaseTransitionParticles() {
    for (TTransitionGlobalMap& transition : g_mapRoomTransitions) {
        g_particleSystemCache.Release(&transition.particleSystem);
    }
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        g_particleSystemCache.Release(&entry.transition.particleSystem);
    }
}

void CGlobalMapHidingDialog::ShowLevelBackground() {
    CBaseGui* background = FindChild("MainBackGround");
    if (background == nullptr) {
        return;
    }
    // Done even when the level has no background sprite, so animations set earlier do not run on.
    background->ClearAnimations();
    if (hgeSprite* sprite = GetLevelBackgroundSprite()) {
        background->SetSprite(sprite);
        background->cur_frame = 0;
    }
}

void CGlobalMapHidingDialog::RestartMapMovie() {
    // The dialog owns the movie, so the old one goes before its pointer is overwritten. The new
    // one may be null, which Update and Render both check.
    DestroyLayeredMovie(map_movie);
    map_movie = g_movieLibrary.CreateMovie(GetMapMovieName().c_str());
    if (map_movie != nullptr) {
        map_movie->SetFlags(1);
    }
}

void CGlobalMapHidingDialog::ReadEntryStates(hgeResourceManager* resources) {
    const TProfileProgress* progress = CurrentPlayerProgress();
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        // Without a saved state the entry keeps the finished flag and the name that came with the
        // room.
        if (const TLocationState* state = progress != nullptr ? progress->FindLocationState(entry.n) : nullptr) {
            entry.finished = state->enteredFlag != 0;
            entry.default_name_desc = state->gameDescription;
        }
        ResolveState(&entry.state_general, resources);
        ResolveState(&entry.state_over, resources);
        ResolveState(&entry.state_inactive, resources);
        entry.transition.selectSprite = resources->GetSprite(entry.transition.sprite_select.c_str());
    }
}

void CGlobalMapHidingDialog::Update(float dt) {
    CXDialog::Update(dt);
    // Repeated every frame because ShowLocationEnd works out available afresh for each room. Only
    // entries are unlocked; transitions and the visible flag stay as they were.
    if (g_debugUnlockAll) {
        for (TGlobalMapSub& entry : g_mapRoomEntries) {
            entry.available = true;
        }
    }
    g_animationManager.Update(arrow_animation, dt);
    g_animationManager.Update(hint_animation, dt);
    if (map_movie != nullptr) {
        map_movie->Update(dt);
    }
    if (!MapInUse()) {
        CloseWithoutMap();
        return;
    }
    CBlackBlender::Update(dt);
    ShowEndDialogWhenFinished();
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    const bool down = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Runs while was_pressed still holds the last frame's button, which is how a release is
    // recognised. Transitions react to a release and entries to a new press, so one frame cannot
    // trigger both.
    UpdateTransitions(dt, mouse, down);
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        if (entry.transition.particleSystem != nullptr) {
            entry.transition.particleSystem->Update(dt);
        }
    }
    if (down && !was_pressed) {
        PressEntry(mouse);
    }
    was_pressed = down;
}

// Without a global map the map only passes on: it closes with OK at once.
void CGlobalMapHidingDialog::CloseWithoutMap() {
    Start(false, true, false);
    if (hud_panel != nullptr) {
        SetControlText(hud_panel->FindChild("place_desc"), std::wstring());
        hud_panel->SetVisible(true);
    }
    // The base Close is called directly because this class's own Close only starts a fade and
    // waits for black, and Update returns on this path before the fade is advanced.
    CXDialog::Close(1);
}

// A release within a transition's radius, after a press anywhere, moves to its room.
void CGlobalMapHidingDialog::UpdateTransitions(float dt, const hgeVector& mouse, bool down) {
    for (TTransitionGlobalMap& transition : g_mapRoomTransitions) {
        if (!transition.active) {
            continue;
        }
        if (transition.particleSystem != nullptr) {
            transition.particleSystem->Update(dt);
        }
        const float distance = std::hypot(mouse.x - transition.position.x, mouse.y - transition.position.y);
        // The radius itself is excluded: a mouse 3 across and 4 down from the centre is 5 away,
        // which misses a radius of 5 but hits one of 6.
        if (distance < transition.click_radius && was_pressed && !down) {
            if (TProfileProgress* progress = CurrentPlayerProgress()) {
                // ShowLocationEnd reads the room back from this record, so it must be written
                // before that call.
                progress->GetItemStore(g_currentLocationIndex).trailing1 = transition.dst_room;
            }
            ShowLocationEnd(location, g_mapResourceManager);
            // The call replaces the list this loop is walking, so the loop has to end here.
            return;
        }
    }
}

void CGlobalMapHidingDialog::PressEntry(const hgeVector& mouse) {
    const TGlobalMapSub* entry = HitTestMapEntry(mouse.x, mouse.y);
    if (entry == nullptr || !entry->available) {
        return;
    }
    g_soundManager.PlaySoundByName(entry->finished ? "location_end_click" : "location_click", false, SoundVolume(), 1);
    if (entry->finished) {
        ShowFinishTexts(*entry);
    } else if (entry->visible) {
        // The result equals that of a cancel, but closed_with_cancel stays unset, so the
        // controller does not take over the fade's alpha when a place is entered.
        close_result = 0;
        Start(false, false, false);
    }
}

void CGlobalMapHidingDialog::ShowFinishTexts(const TGlobalMapSub& entry) {
    CXDialog* help = FindLayerDialog(kHiddenObjectLayer, "help_dialog");
    if (help == nullptr) {
        return;
    }
    SetControlText(help->FindChild("rich_text"), DecodeUtf8(entry.finish_text));
    SetControlText(help->FindChild("rich_text_level"), DecodeUtf8(entry.finish_caption));
    help->Show();
}

void CGlobalMapHidingDialog::Close(int result) {
    close_result = result;
    closed_with_cancel = result == 0;
    Start(false, false, false);
    // The visit is recorded as soon as the close begins, not when the screen is black; a cancel
    // records none.
    if (result != 0) {
        g_globalMapHooks.recordMapVisit();
    }
}

void CGlobalMapHidingDialog::FadedBlack(void*, void* dialog) {
    static_cast<CGlobalMapHidingDialog*>(dialog)->OnMapFadedBlack();
}

// Both edges count as inside: a position of (100, 50) with right 40 and bottom 30 covers x from
// 100 to 140 and y from 50 to 80.
bool InsideEntryBox(const TGlobalMapSub& entry, float x, float y) {
    const hgeVector& at = entry.position;
    return at.x <= x && x <= at.x + static_cast<float>(entry.rect.right) && at.y <= y &&
           y <= at.y + static_cast<float>(entry.rect.bottom);
}

// Where boxes overlap, the entry earlier in the room's list wins. The pointer leads into that
// global list, so it must not be kept across a room change.
TGlobalMapSub* HitTestMapEntry(float x, float y) {
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        if (InsideEntryBox(entry, x, y)) {
            return &entry;
        }
    }
    return nullptr;
}

// Availability is tested first, so a closed entry under the mouse still gets its inactive state.
const TStateGlobalSub* ChooseEntryState(const TGlobalMapSub& entry) {
    if (!entry.available) {
        return &entry.state_inactive;
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    if (!entry.finished && InsideEntryBox(entry, mouse.x, mouse.y)) {
        return &entry.state_over;
    }
    return &entry.state_general;
}
