#include "hidden_object/find_game/lupa_finding.h"

#include <cstdlib>

#include "core/engine/resource_manager.h"
#include "core/globals.h"
#include "services/cursor_manager.h"
#include "services/media/sprite_drawing.h"

bool CLupaFinding::Init() {
    static_cast<void>(CFindObject::Init());
    m_lupaSprite = g_resourceManager != nullptr ? g_resourceManager->GetSprite("spt_lupa") : nullptr;
    m_magnification = static_cast<float>(std::atof(GetGameParam("scale").c_str()));
    m_lens.Bind(*this);
    return true;
}

bool CLupaFinding::LensShown(const hgeVector& pointer) {
    return !IsMouseOverHudButtons() && PointerOverGameField(this, pointer);
}

void CLupaFinding::Update(float dt) {
    CFindObject::Update(dt);
    g_cursorManager.SetCursorKind(LensShown(MousePosition()) ? CCursorManager::kNoPointer : 0);
    m_lens.Capture(this);
}

// A region window/s large of the picture is shown window large, its corner the window's size
// up and left of the pointer (moved by the offset).
void CLupaFinding::RenderObjects() {
    CFindObject::RenderObjects();
    const hgeVector pointer = MousePosition();
    if (!LensShown(pointer)) {
        return;
    }
    g_cursorManager.SetCursorKind(CCursorManager::kNoPointer);
    // An absent or broken "scale" reads as 0, which gives no magnification at all.
    if (m_magnification > 0.0f) {
        const float s = m_magnification;
        const hgeVector& size = m_lens.m_windowSize;
        const hgeVector& offset = m_lens.m_windowOffset;
        m_lens.Show(pointer + offset / s - size / s, size / s, pointer - size + offset, s);
    }
    if (m_lupaSprite != nullptr && m_lens.MayDraw()) {
        DrawSpriteAt(m_lupaSprite, pointer, 0.0f, 1.0f, 1.0f);
    }
}
