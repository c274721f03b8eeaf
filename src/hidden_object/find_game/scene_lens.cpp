#include "hidden_object/find_game/scene_lens.h"

#include <cstdlib>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "scenes/base_scene.h"
#include "scenes/scene_manager.h"
#include "services/media/scene_background.h"
#include "services/media/sprite_drawing.h"
#include "services/media/wind_effect.h"
#include "services/render_targets.h"

namespace {

float NumberParam(const CBaseGame& game, const char* key) {
    return static_cast<float>(std::atoi(game.GetGameParam(key).c_str()));
}

// The scene as the screen shows it under the HUD: the game, the scene's decorations over it
// (its base front pass, without the hidden-object screen's HUD), and the wind drifting over
// both. The game is drawn itself: its captured picture holds the lens's own window. The
// decorations come after the game, as on the screen: under it, its opaque background hid them.
void DrawSceneUnderHud(CBaseGame* game) {
    DrawGame(game);
    if (CBaseScene* scene = g_sceneManager.scene.get()) {
        scene->CBaseScene::RenderFront();
    }
    if (g_sceneBackground.wind != nullptr) {
        g_sceneBackground.wind->Render();
    }
}

}  // namespace

bool PointerOverGameField(CBaseGame* game, const hgeVector& point) {
    return g_modalDialogs.empty() && g_worldObjectManager.FindFieldAt(point.x, point.y, game) != nullptr;
}

void CSceneLens::Bind(const CBaseGame& game) {
    m_windowSize = {NumberParam(game, "width"), NumberParam(game, "height")};
    m_windowOffset = {NumberParam(game, "dx"), NumberParam(game, "dy")};
    m_target = g_renderTargets.Find(kLensTarget);
    if (m_target != nullptr && m_target->sprite != nullptr) {
        m_target->sprite->SetBlendMode(BLEND_DEFAULT);
    }
}

void CSceneLens::Capture(CBaseGame* game) {
    if (m_target == nullptr || m_target->target == nullptr) {
        return;
    }
    m_drawingIntoTarget = true;
    g_hge->Gfx_BeginScene(m_target->target);
    g_hge->Gfx_Clear(kOpaqueBlack);
    DrawSceneUnderHud(game);
    g_hge->Gfx_EndScene();
    m_drawingIntoTarget = false;
}

void CSceneLens::Show(const hgeVector& texelOffset, const hgeVector& texelSize, const hgeVector& at,
                      float scale) const {
    hgeSprite* sprite = m_target != nullptr ? m_target->sprite.get() : nullptr;
    if (sprite == nullptr || m_drawingIntoTarget) {
        return;
    }
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
    sprite->GetTextureRect(&x, &y, &w, &h);
    sprite->SetTextureRect(x + texelOffset.x, y + texelOffset.y, texelSize.x, texelSize.y);
    DrawSpriteAt(sprite, at, 0.0f, scale, scale);
    sprite->SetTextureRect(x, y, w, h);
}
