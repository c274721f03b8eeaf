/*
 * Draws the map and switches the HUD panel between map and play mode. Render works from back to
 * front: the dialog's controls, the entries with their labels, the passed-level sprites, the
 * movie, the hint, then the dialog's own fade and the screen's fade over everything. Drawing also
 * changes state, since it requests the cursor, advances the hint's alpha and sets the screen
 * fade's alpha. The entries come from the global room lists, which must be filled before there is
 * anything to draw.
 */
#include <string>

#include "core/engine/font.h"
#include "core/engine/number_format.h"
#include "core/engine/particle_system.h"
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/localization_table.h"
#include "core/mouse.h"
#include "core/text.h"
#include "data/records/globals.h"
#include "dialogs/control_text.h"
#include "dialogs/dialog_helpers.h"
#include "dialogs/global_map_hiding_dialog.h"
#include "dialogs/global_map_hooks.h"
#include "dialogs/global_map_levels.h"
#include "dialogs/player_progress.h"
#include "game/progress_use.h"
#include "gui/globals.h"
#include "gui/text.h"
#include "scenes/globals.h"
#include "scenes/wide_text.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/black_blender.h"
#include "services/media/layered_movie.h"

namespace {

constexpr int kSelectCursor = 6;
// The alpha at which the hint's dimming stops, about half of the 255 that RenderFade sets for a
// black screen, so the map stays visible beneath.
constexpr float kHintDim = 128.0f;
constexpr float kHintSpeed = 500.0f;
// Must stay equal to kEndFadeModeGameCompleted in the code that leaves the location, which sets
// this mode; otherwise RenderFade would not hold the screen black.
constexpr int kFadeModeGameCompleted = 3;
constexpr const char* kPlayOnlyControls[] = {"HidingBackGround_add_ex", "HidingBackGround_add_re", "remaining_obj"};
// Unlike the controls above, these are only hidden and disabled on entering map mode;
// UpdateHud(false) leaves them as they are.
constexpr const char* kPlayButtons[] = {"ButtonHint", "NotepadBtn", "ButtonSkip"};

void SetShown(CBaseGui* control, bool shown) {
    if (control != nullptr) {
        control->SetVisible(shown);
    }
}

void SetUsable(CBaseGui* control, bool enabled) {
    if (control != nullptr) {
        control->SetEnabled(enabled);
    }
}

}  // namespace

void CGlobalMapHidingDialog::UpdateHud(bool mapMode) {
    if (hud_panel == nullptr) {
        return;
    }
    if (g_gameParams.global_map || g_freePlay) {
        hud_panel->SetVisible(true);
    }
    if (mapMode) {
        SetShown(hud_panel->FindChild("list_game"), false);
        for (const char* name : kPlayButtons) {
            SetShownAndEnabled(hud_panel->FindChild(name), false);
        }
    }
    SetUsable(hud_panel->FindChild("ButtonPause"), !mapMode);
    // The map button needs play mode, a game with a global map and no free play; in free play it
    // stays hidden even during play.
    SetShownAndEnabled(hud_panel->FindChild("ButtonMap"), !mapMode && g_gameParams.global_map && !g_freePlay);
    SetShown(hud_panel->FindChild("place_desc"), mapMode);
    for (const char* name : kPlayOnlyControls) {
        SetShown(hud_panel->FindChild(name), !mapMode);
    }
    UpdateHudTexts();
}

// Relies on UpdateHud having checked hud_panel. Without a profile the old texts remain.
void CGlobalMapHidingDialog::UpdateHudTexts() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr) {
        return;
    }
    std::wstring timeText = g_localizationTable.Localize("Relax Mode");
    if (profile->settings.relaxMode == 0) {
        const auto record = profile->progress.itemStores.find(g_currentLocationIndex);
        // A location with no saved record yet shows a time of 0.
        const int timeLeft = record != profile->progress.itemStores.end() ? record->second.header2 : 0;
        timeText = FormatTextW(L"%ls: %ls", g_localizationTable.Localize("Time").c_str(), FormatTime(timeLeft).c_str());
    }
    SetControlText(hud_panel->FindChild("text_time_left"), timeText);
    SetControlText(hud_panel->FindChild("text_scores"), PlayerScoreText());
}

void CGlobalMapHidingDialog::Render() {
    if (!g_gameParams.global_map && !g_freePlay) {
        return;
    }
    CXDialog::Render();
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    RenderEntries(HitTestMapEntry(mouse.x, mouse.y));
    RenderLevelSprites();
    if (map_movie != nullptr) {
        map_movie->Render();
    }
    RenderHint();
    CBlackBlender::Render();
    RenderFade();
}

// The plain cursor is asked for first, so that the selection cursor of a hovered entry
// holds for the frame.
void CGlobalMapHidingDialog::RenderEntries(const TGlobalMapSub* hovered) {
    g_requestedCursor = 0;
    for (TGlobalMapSub& entry : g_mapRoomEntries) {
        const TStateGlobalSub* state = ChooseEntryState(entry);
        if (entry.available && entry.visible) {
            if (hgeParticleSystem* particles = entry.transition.particleSystem) {
                particles->MoveTo(entry.transition.position.x, entry.transition.position.y);
            }
            // The hovered entry is the first box under the mouse, so where boxes overlap only that
            // one asks for the cursor. The hover picture is chosen box by box and can appear on
            // both.
            if (entry.transition.selectSprite != nullptr && hovered != nullptr && hovered->n == entry.n) {
                g_requestedCursor = kSelectCursor;
            }
        }
        if (entry.visible && state->spriteRef != nullptr) {
            state->spriteRef->RenderEx(entry.position.x, entry.position.y, 0.0f, 1.0f);
        }
        // A finished place keeps its picture but loses its label.
        if (!entry.finished && entry.visible) {
            RenderEntryLabel(entry, *state);
        }
    }
    // The label is drawn here for every entry; the dialog's own pass then draws nothing.
    SetControlText(name_label, std::wstring());
}

// One text control serves every entry: it is filled, moved and drawn at once, before the next
// entry overwrites it. A saved state adds its progress after a space, so "Attic" with "3/7" reads
// "Attic 3/7".
void CGlobalMapHidingDialog::RenderEntryLabel(const TGlobalMapSub& entry, const TStateGlobalSub& state) {
    auto* label = dynamic_cast<CText*>(name_label);
    if (label == nullptr) {
        return;
    }
    std::wstring text = DecodeUtf8(entry.default_name_desc);
    const TProfileProgress* progress = CurrentPlayerProgress();
    if (const TLocationState* saved = progress != nullptr ? progress->FindLocationState(entry.n) : nullptr) {
        text += L' ';
        text += DecodeUtf8(saved->progressText);
    }
    // With no font in the state, the label keeps the one it was last given, which may be from an
    // earlier entry.
    if (state.fontRef != nullptr) {
        label->font = state.fontRef;
    }
    label->SetText(text);
    label->SetPosV(entry.text_position);
    RenderChildInPlace(*this, *label);
}

void CGlobalMapHidingDialog::RenderLevelSprites() {
    const int level = CurrentMapLevel();
    // The level is a count of sprites from the start of the list: level 2 of 5 draws the first
    // two, level 7 draws all five and level 0 none.
    for (int i = 0; i < level && i < static_cast<int>(level_sprites.size()); ++i) {
        if (hgeSprite* sprite = level_sprites[i].sprite) {
            sprite->RenderEx(level_sprites[i].coord.x, level_sprites[i].coord.y, 0.0f, 1.0f);
        }
    }
}

void CGlobalMapHidingDialog::RenderHint() {
    if (!show_hint) {
        return;
    }
    RenderBlackOverlay(hint_alpha);
    const hgeVector& animAt = g_gameParams.pos_anim_hint;
    g_animationManager.Render(hint_animation, animAt.x, animAt.y, 0.0f, nullptr, nullptr);
    if (hint_sprite != nullptr) {
        hint_sprite->Render(g_gameParams.pos_spt_hint.x, g_gameParams.pos_spt_hint.y);
    }
    // Advanced after drawing, so the first frame shows the starting alpha and the dimming grows
    // from there with each drawn frame.
    ApproachValueSnap(&hint_alpha, &kHintDim, kHintSpeed);
}

// The screen's fade covers the map while the map is the top dialog; under another dialog the
// fade is dropped, so that dialog is not drawn dimmed. On the way to the main menu after the
// game's end the screen stays black.
void CGlobalMapHidingDialog::RenderFade() {
    const bool completed = g_globalMapHooks.screenFadeMode() == kFadeModeGameCompleted;
    if (completed) {
        // Set again on every frame, so a lower alpha set elsewhere in between cannot let the map
        // show through.
        g_globalMapHooks.setScreenFadeAlpha(255.0f);
    }
    // The empty test must come first, since back() on an empty list is undefined.
    const bool onTop = !g_modalDialogs.empty() && g_modalDialogs.back() == this;
    if (g_fadeSprite != nullptr && (onTop || completed)) {
        // After the game's end this is drawn even when another dialog is on top. If the fade
        // sprite is missing, the alpha is dropped to 0 in the other modes but kept at 255 in this
        // one.
        RenderFadeSprite(g_globalMapHooks.screenFadeAlpha());
    } else if (!completed) {
        g_globalMapHooks.setScreenFadeAlpha(0.0f);
    }
}
