#include "hidden_object/find_game/scene_lens.h"

#include <cstdlib>

#include "core/engine/sprite.h"
#include "engine/hge.h"
#include "game/base_game.h"
#include "game/world_object_manager.h"
#include "gui/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "services/media/sprite_drawing.h"
#include "services/render_targets.h"

namespace {

float NumberParam(const CBaseGame& game, const char* key) {
    return static_cast<float>(std::atoi(game.GetGameParam(key).c_str()));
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
    if (m_target == nullptr) {
        return;
    }
    m_drawingIntoTarget = true;
    DrawGameIntoTarget(kLensTarget, game);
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
