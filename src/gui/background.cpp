/*
 * A picture control that reacts when the left button is let go over it and can be the one selected
 * picture, held in g_selectedBackground. Update finds the release by comparing the button with
 * was_down from the previous call, and Render lays the select sprite over a hovered or selected
 * picture.
 */
#include "gui/background.h"

#include "core/engine/resource_manager.h"
#include "core/engine/texture_utils.h"
#include "core/globals.h"
#include "gui/globals.h"
#include "gui/mouse_input.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kAlphaThreshold = 0.1f;
constexpr int kOpaque = 255;

}  // namespace

// The selection is kept until the next one, but never pointing at a freed picture.
CBackGround::~CBackGround() {
    if (g_selectedBackground == this) {
        g_selectedBackground = nullptr;
    }
}

bool CBackGround::Load() {
    CBaseGui::Load();
    selectable = GetPropertyFlag("selected");
    const std::string selectName = GetProperty("select_spt");
    select_sprite = g_resourceManager != nullptr && !selectName.empty()
                        ? g_resourceManager->GetSprite(selectName.c_str())
                        : nullptr;
    return true;
}

bool CBackGround::HitTestMouse(bool rectangleOnly) {
    hgeSprite* sprite = CurrentSprite();
    if (sprite == nullptr) {
        return false;
    }
    return HitTestSpritePixel(sprite, MousePosition() - pos, 0.0f, kAlphaThreshold, rectangleOnly, false, 0, false,
                              true);
}

bool CBackGround::HitTest(const hgeVector&) {
    // The argument is ignored and the live mouse position decides, so callers here can pass pos.
    return HitTestMouse(false);
}

bool CBackGround::HitTestMouseRect() {
    return HitTestMouse(true);
}

void CBackGround::SetVisible(bool v) {
    visible = v;
    // A release that happened while Update was not running is forgotten, while a button still held
    // counts as pressed.
    was_down = LeftButtonDown();
}

void CBackGround::Update(float dt) {
    CBaseGui::Update(dt);
    const bool down = LeftButtonDown();
    // A picture that is still fading, with alpha below 255, fires nothing.
    if (!down && was_down && alpha == kOpaque) {
        if (HitTestMouseRect()) {
            FireGuiEvent(kGuiRelease);
        }
        // Runs after the rectangle test, so one release can fire both events, kGuiRelease first.
        // The selection is set before kGuiClick, so its handlers already see the new one.
        if (selectable && HitTest(pos)) {
            g_selectedBackground = this;
            FireGuiEvent(kGuiClick);
        }
    }
    was_down = down;
}

void CBackGround::DrawSelectSprite() {
    DrawSpriteAt(select_sprite, pos, 0.0f, scale, scale, nullptr, nullptr);
}

void CBackGround::Render() {
    CBaseGui::Render();
    if (!selectable || select_sprite == nullptr) {
        return;
    }
    // Hovering needs enable; the selected picture shows its sprite without it.
    if (enable && HitTest(pos)) {
        DrawSelectSprite();
    }
    if (g_selectedBackground == this) {
        DrawSelectSprite();
    }
}
