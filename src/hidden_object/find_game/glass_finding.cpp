/*
 * Shows the scene through a window that follows the pointer. Init binds the lens, Update refreshes
 * its picture, and RenderBackground draws the window and then the glass over the base background.
 */
#include "hidden_object/find_game/glass_finding.h"

#include <cstdint>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "dialogs/dialog_helpers.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_drawing.h"

bool CGlassFinding::Init() {
    static_cast<void>(CFindObject::Init());
    m_glassSprite =
        g_resourceManager != nullptr ? g_resourceManager->GetSprite(GetGameParam("glass").c_str()) : nullptr;
    m_lens.Bind(*this);
    return true;
}

void CGlassFinding::Update(float dt) {
    CFindObject::Update(dt);
    g_cursorManager.SetCursorKind(PointerOverGameField(this, MousePosition()) ? CCursorManager::kNoPointer : 0);
    m_lens.Capture(this);
}

// The window is centred on the pointer and shows the same place of the scene.
void CGlassFinding::RenderBackground() {
    CFindObject::RenderBackground();
    const hgeVector pointer = MousePosition();
    if (!PointerOverGameField(this, pointer)) {
        return;
    }
    g_cursorManager.SetCursorKind(CCursorManager::kNoPointer);
    // With the pointer at (400, 300), a 200 by 100 window and no offset, the corner is (300, 250).
    // It serves as both texture offset and screen position, so at scale 1 the two line up.
    const hgeVector corner = pointer - m_lens.m_windowSize / 2.0f + m_lens.m_windowOffset;
    m_lens.Show(corner, m_lens.m_windowSize, corner, 1.0f);
    if (m_glassSprite != nullptr && m_lens.MayDraw()) {
        const uint32_t colour = WhiteWithAlpha(static_cast<int>(m_glassAlpha));
        DrawSpriteAt(m_glassSprite, pointer, 0.0f, 1.0f, 1.0f, &colour);
    }
}
