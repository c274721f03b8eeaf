// The passes with which the hidden-object screen draws the games.
#include "core/globals.h"
#include "core/services/camera.h"
#include "core/services/render_targets.h"
#include "engine/hge.h"
#include "game/world_object_manager.h"
#include "hidden_object/find_object.h"
#include "hidden_object/globals.h"
#include "hidden_object/hiding_objects_game.h"

void DrawGameIntoTarget(const char* target, CBaseGame* game) {
    RenderTargetEntry* entry = g_renderTargets.Find(target);
    if (entry == nullptr || entry->target == nullptr) {
        return;
    }
    g_hge->Gfx_BeginScene(entry->target);
    g_hge->Gfx_Clear(0xFF000000);
    if (game != nullptr) {
        const bool backgroundLast = game->BackgroundOnTop();
        if (!backgroundLast) {
            game->RenderBackground();
        }
        g_worldObjectManager.RenderObjects(game);
        if (backgroundLast) {
            game->RenderBackground();
        }
    }
    g_hge->Gfx_EndScene();
}

void CHidingObjectsGame::RenderCurrentGame() {
    if (g_currentGame != nullptr) {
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
    const CameraAtOrigin origin;
    for (CBaseGame* child : LiveChildGames()) {
        child->RenderFlyingObjects();
    }
}
