// The HUD pass of the hidden-object screen: what lies over the games (the overlays of the
// current, outgoing and child games, the sub-game window's picture with its buttons and skip
// movie, the hint charge, the HUD emitters, the inventory's description and the dimming under a
// dialog) and the controls' states kept in step with the play.
// The GUI layer draws every control its file leaves unmarked; a control marked
// "manual_render" is skipped there and drawn here, in the HUD's order over the games.
#include <string>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "data/records/game_desc.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "gui/button.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/game_frame.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/hud_controls.h"
#include "hidden_object/hud/inventory_panel.h"
#include "scenes/globals.h"
#include "scenes/profile.h"
#include "scenes/profile_manager.h"
#include "services/camera.h"
#include "services/media/black_blender.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"
#include "services/media/theora_object.h"
#include "services/render_targets.h"

namespace {

constexpr int kOpaqueAlpha = 255;
constexpr int kDrawerGameType = 43;
constexpr int kStripAtBottom = 1;
constexpr int kStripInDrawer = 0;
constexpr int kExpertMode = 1;
// A control's glide toward its target place (CBaseGui::move_state).
constexpr int kGlidingToTarget = 1;
const hgeVector kHintSpritesDelta{-1.0f, 15.0f};

bool Shown(const CBaseGui* control) {
    return control != nullptr && control->visible;
}

void DrawControl(CBaseGui* control) {
    if (Shown(control) && control->manual_render) {
        control->Render();
    }
}

// A child of the right-hand menu is placed relative to the menu.
void DrawMenuControl(CBaseGui* control) {
    if (g_rightMenu == nullptr || !Shown(control) || !control->manual_render) {
        return;
    }
    control->pos += g_rightMenu->pos;
    control->Render();
    control->pos -= g_rightMenu->pos;
}

// Where a child of the right menu stands on the screen: its position is the menu's own.
hgeVector MenuScreenPos(const CBaseGui& control) {
    return g_rightMenu != nullptr ? control.pos + g_rightMenu->pos : control.pos;
}

void SetControlAlpha(CBaseGui* control, float alpha) {
    if (control != nullptr) {
        control->SetAlpha(static_cast<int>(alpha));
    }
}

bool MenuShown() {
    return g_rightMenu != nullptr && !g_hudSuppressed;
}

void DrawEmitterAt(int emitter, const hgeVector& at, bool draw) {
    const float position[2] = {at.x, at.y};
    g_particleManager.MoveTo(emitter, position, true);
    if (draw) {
        g_particleManager.Render(emitter, nullptr, false, nullptr, nullptr);
    }
}

// The strip's description follows the held element, else the one under the mouse; not while
// an element is carried or the mouse is over the strip's buttons.
void DescribeInventoryElement() {
    auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control);
    if (!Shown(strip) || strip->drag_state != CMultiElement::kIdle || strip->IsMouseOverInventoryButtons()) {
        return;
    }
    strip->ShowElementDescription(strip->held != -1 ? strip->held : strip->ElementAtMouse(false));
}

// While a dialog suppresses the HUD, the screen over it is dimmed by the render pass's fade.
void DrawSuppressedDimming() {
    if (g_hudSuppressed) {
        RenderFadeSprite(g_screenFadeAlpha);
    }
}

}  // namespace

void CHidingObjectsGame::DrawHud() {
    if (MenuShown()) {
        DrawMenuControl(g_rightMenu->FindChild("MainBackGround_1"));
    }
    if (g_currentGameRecord == nullptr) {
        return;
    }
    CBaseGame* child = FindPlayingChildGame();
    if (child == nullptr) {
        g_skipMovieRestart = true;
    }
    KeepHudButtonsInStep(child);
    DrawGameOverlays();
    DrawSubGameWindowPicture();
    SetControlAlpha(HudChild("place_desc"), kOpaqueAlpha);
    if (!g_hudSuppressed && !Shown(HudControl("dialog_dialogs"))) {
        DrawBottomControls();
    }
    if (g_gameParams.inventory_type == kStripInDrawer) {
        DrawBottomPanel();
    }
    DrawMenuControl(HudChild("remaining_obj"));
    if (MenuShown()) {
        for (const char* name : {"ButtonMenu", "ButtonHint", "ButtonGameMap", "NotepadBtn", "ButtonLock"}) {
            DrawMenuControl(HudChild(name));
        }
    }
    DrawHintCharge(child);
    DrawHudEmitters();
    DrawCanvases();
    DrawSkipMovie(child);
    DrawControl(HudControl("CloseMiniWindowBtn"));
    TakeDebugStopMovies();
    DrawTeleportEmitter();
    DrawControl(m_resetButton);
    DrawControl(HudControl("game_obj_state"));
    DrawArrowsAndHintTargets();
    DescribeInventoryElement();
    DrawSuppressedDimming();
}

// The reset button serves the child game on its play frame; the hint button fades out with
// the sub-game window opening and hides while its charge movie plays.
void CHidingObjectsGame::KeepHudButtonsInStep(CBaseGame* child) {
    if (m_resetButton != nullptr) {
        const bool reset = child != nullptr && child->HasResetButton();
        m_resetButton->SetVisible(reset);
        m_resetButton->SetEnabled(reset);
        if (child != nullptr) {
            const TGame* record = child->m_owner;
            m_resetButton->SetPosV(record != nullptr && record->set_reset_pos ? record->reset_pos
                                                                              : m_resetButton->home_pos);
        }
    }
    if (m_hintButton == nullptr) {
        return;
    }
    int alpha = kOpaqueAlpha;
    if (child != nullptr) {
        m_hintButton->SetEnabled(false);
        alpha = static_cast<int>(kOpaqueAlpha - g_subGameWindowAlpha);
    } else if (m_hintChargeMovie.IsPlaying()) {
        m_hintButton->SetEnabled(false);
        m_hintButton->SetVisible(false);
    }
    m_hintButton->SetAlpha(alpha);
    m_hintChargeMovie.maxAlpha = alpha;
}

// The outgoing game's overlays stand where its picture does, at the camera it was left with;
// a released one (the previous game) has none left. Mended: placed by the camera of the last
// teleport, the overlays of a game left any other way (a player's button, a game ended, a
// sub-game going back) stood off their objects while the cross-fade ran.
void CHidingObjectsGame::DrawGameOverlays() {
    if (g_currentGame != nullptr) {
        g_currentGame->RenderObjects();
    }
    if (g_fadingGame != nullptr && g_fadingGame != g_previousGame) {
        const float x = g_camera.offsetX;
        const float y = g_camera.offsetY;
        g_camera.offsetX = m_fadingCamera.x;
        g_camera.offsetY = m_fadingCamera.y;
        g_fadingGame->RenderObjects();
        g_fadingGame->RenderTranslateArrow();
        g_camera.offsetX = x;
        g_camera.offsetY = y;
    }
    if (g_currentGame != nullptr) {
        g_currentGame->RenderHintTarget();
    }
}

// The part of the window's target the children drew into, less its one-pixel edge, at its
// own place on the screen; then the children's overlays.
void CHidingObjectsGame::DrawSubGameWindowPicture() {
    hgeSprite* sprite = m_miniGameTarget != nullptr ? m_miniGameTarget->sprite.get() : nullptr;
    if (sprite != nullptr && m_windowArea.maxX > m_windowArea.minX + 2.0f &&
        m_windowArea.maxY > m_windowArea.minY + 2.0f) {
        const float left = m_windowArea.minX + 1.0f;
        const float top = m_windowArea.minY + 1.0f;
        sprite->SetBlendMode(BLEND_DEFAULT);
        sprite->SetColor(WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha)));
        sprite->SetTextureRect(left, top, (m_windowArea.maxX - 1.0f) - left,
                               (m_windowArea.maxY - 1.0f) - top);
        sprite->RenderEx(left, top, 0.0f, 1.0f, 1.0f);
        sprite->SetTextureRect(0.0f, 0.0f, static_cast<float>(m_miniGameTarget->width),
                               static_cast<float>(m_miniGameTarget->height));
    }
    const CameraAtOrigin origin;
    for (CBaseGame* game : LiveChildGames()) {
        game->RenderObjects();
    }
}

// The bottom panel: the strip's back, the panel, the search-list or window buttons, and the
// inventory's introduction for a new player.
void CHidingObjectsGame::DrawBottomControls() {
    CBaseGui* back = HudControl("back_inv");
    if (back != nullptr) {
        back->SetAnimation(g_currentGameRecord->game_type == kDrawerGameType ? 1 : 0);
    }
    CBaseGui* searchButton = HudControl("SearchListBtn");
    CBaseGui* windowButton = HudControl("MiniGameBtn");
    DrawControl(back);
    if (g_gameParams.inventory_type == kStripAtBottom) {
        DrawBottomPanel();
    }
    DrawControl(HudControl("back_dublicat"));
    if (CBaseGui* over = HudControl("back_over"); Shown(over)) {
        DrawControl(over);
        // The drawer's button takes a press while the drawer is open or opening.
        if (const CBaseGui* drawer = g_inventoryPanel.control; g_inventoryButton2 != nullptr && drawer != nullptr) {
            g_inventoryButton2->SetEnabled(drawer->IsAtTarget() || drawer->move_state == kGlidingToTarget);
        }
    }
    if (g_inventoryButton == nullptr || searchButton == nullptr || g_inventoryButton2 == nullptr) {
        return;
    }
    bool drawnAny = Shown(g_inventoryButton);
    DrawControl(g_inventoryButton);
    if (Shown(searchButton) && (HasOpenSubGame() || g_currentGameRecord->sub_game)) {
        DrawSearchOrWindowButton(back, searchButton, windowButton);
        drawnAny = true;
    }
    SetControlAlpha(HudChild("place_desc"), m_miniWindowOpen);
    if (auto* button = dynamic_cast<CButton*>(g_inventoryButton);
        Shown(button) && (button->state == CButton::kPressed || button->state == CButton::kPressedHover)) {
        DrawControl(button);
        drawnAny = true;
    }
    if (g_gameParams.list_object_up) {
        DrawControl(HudSearchList());
        if (CBaseGui* place = HudChild("place_desc"); Shown(place)) {
            place->SetPosV(place->home_pos);
            DrawControl(place);
        }
    }
    IntroduceInventory(drawnAny);
    DrawControl(g_inventoryButton2);
}

// Over the scene the search list's button shows; with a window in front its list, button and
// the strip fade with the window.
void CHidingObjectsGame::DrawSearchOrWindowButton(CBaseGui* back, CBaseGui* searchButton,
                                                  CBaseGui* windowButton) {
    CBaseGame* last = nullptr;
    bool onPlay = false;
    for (CBaseGame* game : LiveChildGames()) {
        last = game;
        if (IsGameOnPlayFrame(game)) {
            onPlay = true;
            break;
        }
    }
    if (!onPlay && (last == nullptr || !last->IsShiftMode())) {
        DrawControl(searchButton);
        return;
    }
    if (back != nullptr) {
        back->MoveToTarget(true, false);
    }
    SetControlAlpha(HudSearchList(), g_subGameWindowAlpha);
    SetControlAlpha(windowButton, m_miniWindowOpen);
    SetControlAlpha(searchButton, g_subGameWindowAlpha);
    if (g_inventoryPanel.control != nullptr) {
        g_inventoryPanel.control->MoveToTarget(true, true);
    }
    DrawControl(windowButton);
}

// A new player meets the drawer's button only once the strip has held something: then it
// fades in, the first stored item gives up a unit, and the profile remembers it.
void CHidingObjectsGame::IntroduceInventory(bool drawnAny) {
    CProfile* profile = g_profileManager.GetCurrentProfile();
    if (profile == nullptr || !g_gameParams.first_inventory_kill || profile->settings.inventoryOption != 0) {
        UpdateInventoryFlag(profile);
        return;
    }
    const bool flag = profile->progress.inventoryFlag != 0;
    if (!flag) {
        g_inventoryButton2->SetVisible(false);
        g_inventoryButton2->SetEnabled(false);
    } else if (!m_inventoryFlagSeen) {
        if (!drawnAny) {
            g_inventoryButton2->StartAppear(true);
            g_inventoryButton2->SetEnabled(true);
        }
        CInventoryItemStore& store = profile->progress.GetItemStore(g_currentLocationIndex);
        if (!store.items.empty()) {
            const std::string first = store.items.front().name;
            static_cast<void>(store.RemoveItem(first, false, CInventoryItemStore::kMainList));
        }
        profile->settings.inventoryOption = 1;
        static_cast<void>(profile->Save());
        if (auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control)) {
            strip->ClearElements();
        }
    }
    UpdateInventoryFlag(profile);
}

void CHidingObjectsGame::UpdateInventoryFlag(CProfile* profile) {
    if (profile == nullptr) {
        return;
    }
    m_inventoryFlagSeen = profile->progress.inventoryFlag != 0;
    const auto* strip = dynamic_cast<const CMultiElement*>(g_inventoryPanel.control);
    if (strip != nullptr && !strip->elements.empty()) {
        profile->progress.inventoryFlag = 1;
    }
}

// The charge over the hint button: grey, the green part growing with the timer, the text;
// then the two movies and the task button, which follows the hint button.
void CHidingObjectsGame::DrawHintCharge(CBaseGame* child) {
    const bool movie = m_hintChargeMovie.IsPlaying();
    const bool charging = !IsHintCharged() || movie;
    if (g_currentGame != nullptr && !g_currentGame->IsMiniGame() && child == nullptr &&
        m_hintGraySprite != nullptr && m_hintGreenSprite != nullptr && m_hintTextSprite != nullptr &&
        m_hintButton != nullptr && charging && m_currentStage != kStageGlobalMap) {
        DrawHintSprites(movie);
    }
    const hgeVector moviePos =
        m_hintButton != nullptr ? MenuScreenPos(*m_hintButton) + g_gameParams.delta_hint_anim : hgeVector();
    if (!m_hintChargeMovie2.IsPlaying()) {
        m_hintChargeMovie.x = moviePos.x;
        m_hintChargeMovie.y = moviePos.y;
        m_hintChargeMovie.Render();
    }
    const bool windowOnPlay = HasChildOnPlayFrame();
    if (m_hintButton != nullptr && m_taskButton != nullptr) {
        const bool enabled = m_hintButton->enable && !(g_subGameWindowAlpha >= 0.01f && windowOnPlay);
        m_taskButton->SetEnabled(enabled);
        const CProfile* profile = g_profileManager.GetCurrentProfile();
        if (profile != nullptr && profile->settings.playMode == kExpertMode) {
            m_taskButton->SetVisible(false);
            m_taskButton->SetEnabled(false);
        }
    }
    m_hintChargeMovie2.x = moviePos.x;
    m_hintChargeMovie2.y = moviePos.y;
    m_hintChargeMovie2.Render();
    if (CBaseGui* task = HudChild("ButtonTask"); Shown(task)) {
        task->SetAlpha(windowOnPlay ? static_cast<int>(kOpaqueAlpha - g_subGameWindowAlpha) : kOpaqueAlpha);
        DrawMenuControl(task);
    }
}

// While the charge movie plays it shows the charge instead of the sprites.
void CHidingObjectsGame::DrawHintSprites(bool moviePlaying) {
    if (moviePlaying) {
        return;
    }
    const hgeVector at = MenuScreenPos(*m_hintButton) + kHintSpritesDelta;
    DrawSpriteAt(m_hintGraySprite, at, 0.0f, 1.0f, 1.0f);
    const float first = g_gameParams.first_hint_charge_time;
    const float span = g_gameParams.hint_charge_time - first;
    if (g_hintTimer >= first && span > 0.0f) {
        float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
        m_hintGreenSprite->GetTextureRect(&x, &y, &w, &h);
        m_hintGreenSprite->SetTextureRect(x, y, w * (g_hintTimer - first) / span, h);
        DrawSpriteAt(m_hintGreenSprite, at, 0.0f, 1.0f, 1.0f);
        m_hintGreenSprite->SetTextureRect(x, y, w, h);
    }
    DrawSpriteAt(m_hintTextSprite, at, 0.0f, 1.0f, 1.0f);
}

void CHidingObjectsGame::DrawHudEmitters() {
    DrawEmitterAt(m_notebookEmitter, g_gameParams.notebook_particle_pos, true);
    DrawEmitterAt(m_menuEmitter, g_gameParams.particle_menu_pos, false);
    DrawEmitterAt(m_hintReadyEmitter, g_gameParams.particle_get_hint_pos, false);
    DrawEmitterAt(m_hintNotReadyEmitter, g_gameParams.particle_get_hint_pos, false);
    for (const int emitter : {m_menuEmitter, m_hintReadyEmitter, m_hintNotReadyEmitter}) {
        g_particleManager.Render(emitter, nullptr, false, nullptr, nullptr);
    }
}

void CHidingObjectsGame::DrawCanvases() {
    if (g_currentGame != nullptr) {
        g_currentGame->RenderCanvas();
    }
    const CameraAtOrigin origin;
    for (CBaseGame* game : LiveChildGames()) {
        game->RenderCanvas();
    }
}

// The skip movie starts once per window opened on its play frame; the skip button waits for
// it to end and the movie fades with the window.
void CHidingObjectsGame::DrawSkipMovie(CBaseGame* child) {
    CBaseGui* skip = HudControl("SkipMiniWindowBtn");
    if (child != nullptr && g_skipMovieRestart) {
        if (skip != nullptr) {
            skip->video.Restart();
            skip->video.Update(kMovieStep);
        }
        SetDifficultyMovies();
        g_hoVideo.Stop(true);
        if (!m_skipMovieName.empty() && g_hoVideo.Open(m_skipMovieName)) {
            g_hoVideo.SetLoop(false);
            g_hoVideo.Play();
            g_hoVideo.Update(kMovieStep);
        }
        g_skipMovieRestart = false;
    }
    if (!Shown(skip)) {
        return;
    }
    const bool moviePlaying = g_hoVideo.IsPlaying();
    if (!moviePlaying) {
        DrawControl(skip);
    }
    skip->SetEnabled(!moviePlaying);
    if (g_gameParams.inventory_type == kStripInDrawer) {
        if (CBaseGui* close = HudControl("CloseMiniWindowBtn")) {
            close->SetEnabled(false);
            close->SetVisible(false);
        }
    }
    g_hoVideo.x = skip->pos.x + g_gameParams.skip_anim_delta.x;
    g_hoVideo.y = skip->pos.y + g_gameParams.skip_anim_delta.y;
    g_hoVideo.maxAlpha = static_cast<int>(g_subGameWindowAlpha);
    g_hoVideo.Render();
}

// The teleport's particles end by themselves once its delay has run out.
void CHidingObjectsGame::DrawTeleportEmitter() {
    if (m_teleportDelay <= 0.0f && g_fadingGame == nullptr && g_particleManager.IsPlaying(g_scaleEmitter)) {
        g_particleManager.Stop(g_scaleEmitter, false);
    }
    DrawEmitterAt(g_scaleEmitter, hgeVector(), true);
}

void CHidingObjectsGame::DrawArrowsAndHintTargets() {
    if (g_currentGame != nullptr) {
        g_currentGame->RenderTranslateArrow();
    }
    const CameraAtOrigin origin;
    for (CBaseGame* game : LiveChildGames()) {
        game->RenderTranslateArrow();
        if (game->RenderHintTarget() && g_currentGame != nullptr) {
            g_currentGame->ClearHintTarget();
        }
    }
}

void CHidingObjectsGame::SetDifficultyMovies() {
    const CProfile* profile = g_profileManager.GetCurrentProfile();
    const int mode = profile != nullptr ? profile->settings.playMode : -1;
    if (mode == 0) {
        m_hintMovieName = g_gameParams.easy_level_hint_movie;
        m_skipMovieName = g_gameParams.easy_level_skip_movie;
    } else if (mode == kExpertMode) {
        m_hintMovieName = g_gameParams.middle_level_hint_movie;
        m_skipMovieName = g_gameParams.middle_level_skip_movie;
    }
}
