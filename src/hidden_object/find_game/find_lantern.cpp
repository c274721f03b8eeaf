#include "hidden_object/find_game/find_lantern.h"

#include <cstdint>
#include <cstdlib>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "data/records/game_params.h"
#include "data/records/globals.h"
#include "dialogs/dialog_helpers.h"
#include "game/world_object_manager.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kLanternScale = 17.0f;

}  // namespace

bool CFindObjectLantern::Init() {
    static_cast<void>(CFindObject::Init());
    m_lanternSprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_lantern") : nullptr;
    m_hintAlpha = std::atoi(GetGameParam("hint_alpha").c_str());
    return true;
}

// A scene whose fields leave the screen's corner free gives the pointer back its plain look.
void CFindObjectLantern::Update(float dt) {
    CFindObject::Update(dt);
    if (g_worldObjectManager.FindFieldAt(0.0f, 0.0f, this) == nullptr) {
        g_cursorManager.SetCursorKind(0);
    }
}

// Drawn in the pass over the HUD, so the dark covers the HUD as well.
void CFindObjectLantern::RenderObjects() {
    CFindObject::RenderObjects();
    m_lanternPosition = MousePosition();
    if (m_lanternSprite != nullptr) {
        const uint32_t colour = WhiteWithAlpha(g_gameParams.finding_with_lantern_alpha);
        DrawSpriteAt(m_lanternSprite, m_lanternPosition, 0.0f, kLanternScale, kLanternScale, &colour);
    }
}
