// The passes with which the hidden-object screen draws the games.
#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "dialogs/dialog_helpers.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "hidden_object/hud/inventory_panel.h"
#include "services/camera.h"
#include "services/cursor_manager.h"
#include "services/render_targets.h"

namespace {

// The fade sprite is a small square that covers the screen at this scale.
constexpr float kFadeSpriteScale = 64.0f;
constexpr float kBlurScale = 4.0f;
constexpr float kDimShare = 0.5f;
constexpr int kArrowCursor = 0;
constexpr int kOpaqueBackdropAlpha = 255;

// The blur of the last open child that brings one.
hgeSprite* ChildBlurSprite() {
    hgeSprite* blur = nullptr;
    for (CBaseGame* child : LiveChildGames()) {
        if (child->m_blurBackSprite != nullptr) {
            blur = child->m_blurBackSprite;
        }
    }
    return blur;
}

}  // namespace

void DrawGame(CBaseGame* game) {
    if (game == nullptr) {
        return;
    }
    const bool backgroundLast = game->BackgroundOnTop();
    if (backgroundLast) {
        // The picture is opaque: a game drawing its background pass over its objects (the
        // match-3 board) has its scene and its main pass (the cells) put under them here.
        game->RenderBackgroundPictures();
        game->RenderMain();
    } else {
        game->RenderBackground();
    }
    g_worldObjectManager.RenderObjects(game);
    if (backgroundLast) {
        game->RenderBackground();
    }
}

void DrawGameIntoTarget(const char* target, CBaseGame* game) {
    RenderTargetEntry* entry = g_renderTargets.Find(target);
    if (entry == nullptr || entry->target == nullptr) {
        return;
    }
    g_hge->Gfx_BeginScene(entry->target);
    g_hge->Gfx_Clear(kOpaqueBlack);
    DrawGame(game);
    g_hge->Gfx_EndScene();
}

// A game whose main pass goes into its captured picture is not drawn again under it.
void CHidingObjectsGame::RenderCurrentGame() {
    const RenderTargetEntry* captured = g_renderTargets.Find(kCurrentGameTarget);
    const bool inPicture = captured != nullptr && captured->target != nullptr;
    if (g_currentGame != nullptr && !(inPicture && g_currentGame->BackgroundOnTop())) {
        g_currentGame->RenderMain();
    }
}

float CHidingObjectsGame::RenderCurrentGameToTarget() {
    DrawGameIntoTarget(kCurrentGameTarget, g_currentGame);
    return static_cast<float>(static_cast<int>(g_gameFadeAlpha));
}

// The outgoing game's picture was captured when the switch began; drawing it again places
// its objects where its own camera left them.
float CHidingObjectsGame::RenderFadingGameToTarget(bool skip) {
    if (g_fadingGame != nullptr && !skip) {
        const hgeVector camera(g_camera.offsetX, g_camera.offsetY);
        g_camera.offsetX = m_fadingCamera.x;
        g_camera.offsetY = m_fadingCamera.y;
        DrawGameIntoTarget(kFadingGameTarget, g_fadingGame);
        g_camera.offsetX = camera.x;
        g_camera.offsetY = camera.y;
    }
    return static_cast<float>(static_cast<int>(255.0f - g_gameFadeAlpha));
}

// A flight moves only while it is drawn: a child's flight left undrawn would never land, and
// a game that waits for its flights would never finish.
void CHidingObjectsGame::RenderOverlay() {
    if (g_currentGame != nullptr) {
        g_currentGame->RenderFlyingObjects();
    }
    {
        const CameraAtOrigin origin;
        for (CBaseGame* child : LiveChildGames()) {
            child->RenderFlyingObjects();
        }
    }
    // The carried item goes above the flights and whatever the strip lies under, and is
    // seen while the strip is hidden.
    if (auto* strip = dynamic_cast<CMultiElement*>(g_inventoryPanel.control)) {
        strip->DrawHeldElement();
    }
}

// Behind the sub-game window the scene dims with the window (or a child's blur covers it);
// over a button of the menu layer the pointer is the plain arrow.
void CHidingObjectsGame::DrawSubGameBackdrop() {
    if (g_transitionMode == kTransitionMainMenu || g_transitionMode == kTransitionNextLocation) {
        g_screenFadeAlpha = m_fader.GetAlpha();
    }
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    CBaseGui* hovered = nullptr;
    if (g_guiManager.HitTest(mouse, kMenuLayer, 0, &hovered) || g_mouseOverButton) {
        g_cursorManager.SetCursorKind(kArrowCursor);
    }
    // A cut scene plays over black: the scene is covered until its conversation ends.
    if (g_currentGame != nullptr && g_currentGame->m_cutSceneOn && g_fadeSprite != nullptr) {
        g_fadeSprite->SetColor(WhiteWithAlpha(kOpaqueBackdropAlpha));
        g_fadeSprite->RenderEx(0.0f, 0.0f, 0.0f, kFadeSpriteScale);
        return;
    }
    // Drawn in both passes that ask for it; the software renderer keeps the stretched blur
    // sampled and mixes the dimming square's few texture rows once a draw, so each is a
    // one-to-one run a row.
    hgeSprite* blur = ChildBlurSprite();
    if (blur != nullptr) {
        blur->SetColor(WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha)));
        blur->RenderEx(-g_camera.offsetX, g_camera.offsetY, 0.0f, kBlurScale);
    } else if (g_fadeSprite != nullptr && g_subGameWindowAlpha > 0.0f) {
        g_fadeSprite->SetColor(WhiteWithAlpha(static_cast<int>(g_subGameWindowAlpha * kDimShare)));
        g_fadeSprite->RenderEx(0.0f, 0.0f, 0.0f, kFadeSpriteScale);
    }
}
