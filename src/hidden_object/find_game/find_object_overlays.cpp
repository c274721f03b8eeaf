/*
 * Updates and draws what lies over the find game's scene: hint emitters and arrows, the carried or
 * dragged object, the overlay effects, the scrolling of the background and its random sounds. The
 * update methods move timers, alphas and the camera, and the render methods read them in the same
 * frame cycle. A hint appears either as emitters on up to two objects or as an arrow at a point,
 * and while the arrow is on the emitters are not drawn. Both ways share one pointer at the
 * screen's edge for places out of view. The global camera offset is shared by scrolling and
 * drawing, so code that changes it for a moment must put it back.
 */
#include "hidden_object/find_game/find_object.h"

#include <algorithm>
#include <numbers>
#include <vector>

#include "core/engine/sprite.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "data/records/game_desc.h"
#include "data/records/globals.h"
#include "data/records/world_object_desc.h"
#include "engine/hge.h"
#include "game/globals.h"
#include "game/world_object.h"
#include "game/world_object_manager.h"
#include "gui/gui_manager.h"
#include "gui/multi_element.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "services/camera.h"
#include "services/cursor_manager.h"
#include "services/media/animation_manager.h"
#include "services/media/approach.h"
#include "services/media/particle_manager.h"
#include "services/media/sound_play.h"

namespace {

// The logical screen and the band beyond its edges in which a point still counts as shown.
constexpr float kScreenWidth = 1024.0f;
// A point at x 1110 still counts as shown, since 1110 - 90 = 1020 lies within 1024; at 1115 it
// does not. On the left the limit is -90.
constexpr float kMarginX = 90.0f;
// With the two edges below, a point leaves the view above -121 (-5 - 116) and below 816 (700 +
// 116).
constexpr float kMarginY = 116.0f;
constexpr float kTopEdge = -5.0f;
constexpr float kBottomEdge = 700.0f;
// Where the off-screen pointer may stand.
constexpr float kPointerLeft = 70.0f;
constexpr float kPointerRight = 954.0f;
constexpr float kPointerTop = 90.0f;
constexpr float kPointerBottom = 678.0f;
constexpr float kTranslateArrowSpeed = 1500.0f;
constexpr float kScrollSlowDistance = 350.0f;
constexpr float kScrollBrakeSpeed = 7500.0f;

// The point moved by half the sprite's size times the scale; the point itself without sprite.
hgeVector SpriteCentre(const hgeVector& point, hgeSprite* sprite, float scale) {
    if (sprite == nullptr) {
        return point;
    }
    // A sprite of 80 by 40 at scale 1 moves the point by 40 and 20; at scale 0.5 by 20 and 10.
    return point + hgeVector(sprite->GetWidth(), sprite->GetHeight()) * (0.5f * scale);
}

void MoveEmitter(int handle, const hgeVector& point, bool jump) {
    const float position[2] = {point.x, point.y};
    g_particleManager.MoveTo(handle, position, jump);
}

hgeSprite* DescriptionSprite(const CWorldObject* object) {
    const THidingObjectDesc* desc = object->GetDescriptor();
    return desc != nullptr ? desc->sprite_slot : nullptr;
}

}  // namespace

void CFindObject::UpdateEffects(float dt) {
    CBaseGame::UpdateEffects(dt);
    m_hintArrowTime -= dt;
    UpdateBackScroll();
    const bool arrowMoving = ApproachValue(&m_hintArrowAlpha, m_hintArrowOn ? 255.0f : 0.0f,
                                           g_gameParams.coeff_int_alpha_hint_arrow);
    // The arrow goes off only when its fade-in is finished and its time is up, so a short life
    // time cannot cut the fade-in. The next update then fades it towards 0.
    if (!arrowMoving && m_hintArrowTime <= 0.0f) {
        m_hintArrowOn = false;
    }
    if (g_subGameWindowAlpha > 0.0f && g_subGameWindowAlpha < 255.0f) {
        m_translateArrowOn = false;
    }
    // With the arrow off, the alpha follows the sub-game window: a window at 120 gives a target of
    // 120, and a negative window alpha counts as 0.
    const float translateTarget = m_translateArrowOn ? 255.0f : std::max(g_subGameWindowAlpha, 0.0f);
    ApproachValue(&m_translateArrowAlpha, translateTarget, kTranslateArrowSpeed);
    g_animationManager.Update(m_hintArrowAnim, dt);
    auto* strip = dynamic_cast<CMultiElement*>(g_guiManager.FindGui(kHiddenObjectLayer, "inventory"));
    if (strip != nullptr && strip->visible && strip->drag_state != CMultiElement::kIdle) {
        strip->Update(dt);
    }
    UpdateHintDisplay(dt);
}

void CFindObject::UpdateHintDisplay(float dt) {
    if (m_hintState == 1) {
        m_hintTimer -= dt;
        if (m_hintTimer <= 0.0f) {
            m_hintState = 0;
            for (const int emitter : m_hintEmitters) {
                g_particleManager.Stop(emitter, false);
            }
        }
    }
    // A target is let go only when its emitter no longer plays, not when the hint's time ends, so
    // an emitter still dying away keeps following its object.
    if (!g_particleManager.IsPlaying(m_hintEmitters[0])) {
        m_hintTarget1 = nullptr;
    }
    if (!g_particleManager.IsPlaying(m_hintEmitters[1])) {
        m_hintTarget2 = nullptr;
    }
}

// Draws in layers from back to front: emitters, blackout, front effect, dialog. The cursor kind
// chosen during the update is handed over here and reset at the end, so it must be chosen anew
// each frame.
void CFindObject::RenderObjects() {
    RenderHintEmitters();
    // While an object is carried as the cursor, the cursor manager is left alone.
    if (m_cursorObject == nullptr) {
        g_cursorManager.SetCursorKind(m_cursorKind);
    }
    for (auto& [object, emitter] : m_openEmitters) {
        MoveEmitter(emitter, SpriteCentre(object->GetPosition(), DescriptionSprite(object), 1.0f), true);
        g_particleManager.Render(emitter, nullptr, true, nullptr, nullptr);
    }
    MoveEmitter(g_falseClickEmitter, g_gameParams.false_clicks_fx_pos, true);
    g_particleManager.Render(g_falseClickEmitter, nullptr, false, nullptr, nullptr);
    if (m_blackout && g_fadeSprite != nullptr) {
        // A vertical scale of 0 makes HGE reuse the horizontal one, so the sprite is stretched 64
        // times both ways.
        g_fadeSprite->RenderEx(0.0f, 0.0f, 0.0f, 64.0f, 0.0f);
    }
    if (m_frontEffectOn) {
        m_frontEffect.Render(m_frontEffect.GetPosition().x, m_frontEffect.GetPosition().y, 0.0f, nullptr,
                             1.0f, 255.0f);
    }
    RenderObjectDialog();
    m_cursorKind = 0;
}

void CFindObject::RenderHintEmitters() {
    // The emitters stand in the scaled scene: the camera is scaled with it while they are placed.
    const float offsetX = g_camera.offsetX;
    const float offsetY = g_camera.offsetY;
    // The offsets are restored only at the end of the method, so an early return in between would
    // leave the camera scaled for everything drawn later.
    g_camera.offsetX *= m_scale;
    g_camera.offsetY *= m_scale;
    // The targets are kept from earlier frames, so the manager is asked for them again before they
    // are used, and its answer may be null.
    m_hintTarget1 = g_worldObjectManager.FindRegisteredObject(m_hintTarget1);
    m_hintTarget2 = g_worldObjectManager.FindRegisteredObject(m_hintTarget2);
    PlaceHintEmitter(m_hintEmitters[0], m_hintTarget1, m_hintEmitterOffset);
    if (m_hintTarget2 != nullptr) {
        const TStateHidingObjDesc* state = m_hintTarget2->GetCurrentState();
        PlaceHintEmitter(m_hintEmitters[1], m_hintTarget2,
                         state != nullptr ? state->hint_delta : hgeVector());
    }
    // The lower of the two wins: a game at 255 with its objects at 100 draws the emitters at 100.
    const int alpha = std::min(static_cast<int>(m_alpha), GetObjectsAlpha());
    if (!m_hintArrowOn) {
        CWorldObject* targets[2] = {m_hintTarget1, m_hintTarget2};
        for (int i = 0; i < 2; ++i) {
            g_particleManager.Render(m_hintEmitters[i], &alpha, true, nullptr, nullptr);
            float position[2] = {};
            if (targets[i] != nullptr &&
                g_particleManager.GetPosition(m_hintEmitters[i], position) != nullptr) {
                DrawOffscreenPointer({position[0], position[1]});
            }
        }
    }
    g_camera.offsetX = offsetX;
    g_camera.offsetY = offsetY;
}

// Without a target or a sprite the emitter keeps its last place and scale.
void CFindObject::PlaceHintEmitter(int emitter, CWorldObject* target, const hgeVector& offset) const {
    hgeSprite* sprite = target != nullptr ? DescriptionSprite(target) : nullptr;
    if (sprite == nullptr) {
        return;
    }
    MoveEmitter(emitter, SpriteCentre(target->GetPosition(), sprite, m_scale) + offset, true);
    g_particleManager.SetScale(emitter, m_scale);
}

// Draws the arrow and returns whether it did. The alpha is cut to a whole number, so one below 1
// already counts as invisible.
bool CFindObject::RenderHintTarget() {
    const hgeVector screen = WorldToScreen(m_hintArrowPos);
    const int alpha = static_cast<int>(m_hintArrowAlpha);
    if (alpha == 0) {
        return false;
    }
    DrawOffscreenPointer(m_hintArrowPos);
    g_animationManager.Render(m_hintArrowAnim, screen.x, screen.y, m_hintArrowAngle, nullptr, &alpha);
    return true;
}

// Draws a pointer at the screen's edge towards a world point, and nothing while the point is
// within the screen and its margins.
void CFindObject::DrawOffscreenPointer(const hgeVector& worldPoint) {
    if (g_lostArrowAnimation == -1) {
        return;
    }
    const hgeVector screen = WorldToScreen(worldPoint);
    const bool right = screen.x - kMarginX > kScreenWidth;
    const bool left = screen.x + kMarginX < 0.0f;
    const bool top = screen.y + kMarginY < kTopEdge;
    const bool bottom = screen.y - kMarginY > kBottomEdge;
    if (!right && !left && !top && !bottom) {
        return;
    }
    // The axis that is in view keeps its place: a point at (1200, 300) gets its pointer at (954,
    // 300).
    hgeVector pointer(std::clamp(screen.x, kPointerLeft, kPointerRight),
                      std::clamp(screen.y, kPointerTop, kPointerBottom));
    if (right) {
        pointer.x = kPointerRight;
    } else if (left) {
        pointer.x = kPointerLeft;
    }
    if (bottom) {
        pointer.y = kPointerBottom;
    } else if (top) {
        pointer.y = kPointerTop;
    }
    const hgeVector towardsPointer = ScreenToWorld(pointer) - worldPoint;
    // The angle runs from the point to the pointer, plus three quarters of a turn. A vector
    // straight to the left has angle pi, which gives 2.5 pi, the same as a quarter turn.
    const float angle = towardsPointer.Angle() + std::numbers::pi_v<float> * 1.5f;
    g_animationManager.Render(g_lostArrowAnimation, pointer.x, pointer.y, angle, nullptr, nullptr);
}

// Restarts the life time but leaves the alpha as it is, so a new target set while the arrow shows
// does not make it fade in again.
void CFindObject::SetHintTarget(const hgeVector& point, float angle) {
    m_hintArrowOn = true;
    m_hintArrowPos = point;
    m_hintArrowTime = g_gameParams.life_time_hint_arrow;
    m_hintArrowAngle = angle;
}

void CFindObject::RenderFlyingObjects() {
    CBaseGame::RenderFlyingObjects();
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    if (m_cursorObject != nullptr) {
        // The object's own alpha is zeroed because its picture is drawn here, centred on the
        // mouse.
        m_cursorObject->alpha = 0.0f;
        if (hgeSprite* sprite = m_cursorObject->GetStateSprite(false)) {
            const hgeVector corner = mouse - hgeVector(sprite->GetWidth(), sprite->GetHeight()) * 0.5f;
            sprite->RenderEx(corner.x, corner.y, m_cursorObject->rotation, 1.0f, 0.0f);
        }
    }
    const CWorldObject* dragged = m_dragObject;
    // In the frame of the release the drag may already be cleared, so the last dragged object
    // stands in for it.
    if (dragged == nullptr && m_releaseDrag) {
        dragged = g_lastDragObject;
    }
    if (dragged != nullptr && !m_hideDragSprite) {
        if (hgeSprite* sprite = dragged->GetStateSprite(false)) {
            sprite->Render(mouse.x - m_dragGrab.x, mouse.y - m_dragGrab.y);
        }
    }
    // This follows the drawing, so a released object is still drawn once at the mouse before both
    // pointers are cleared.
    if (m_dragObject != nullptr) {
        g_lastDragObject = m_dragObject;
        if (m_releaseDrag) {
            m_dragObject = nullptr;
            g_lastDragObject = nullptr;
        }
    }
    // A release counts for one frame only.
    m_releaseDrag = false;
    if (g_lastDragObject != nullptr) {
        m_hideDragSprite = false;
    }
    if (m_overlayEffectOn) {
        m_overlayEffect.Render(m_overlayEffect.GetPosition().x, m_overlayEffect.GetPosition().y, 0.0f,
                               nullptr, 1.0f, 255.0f);
    }
}

// Scrolls to the other end of the background: from offset 0 to half its width, 1024 for a width of
// 2048, and from any other offset back to 0. A call during a running scroll is ignored.
void CFindObject::StartBackScroll() {
    if (m_scrollState == 1) {
        return;
    }
    m_scrollState = 1;
    const float halfWidth = m_owner != nullptr ? m_owner->back_width * 0.5f : 0.0f;
    m_scrollTarget = {g_camera.offsetX == 0.0f ? halfWidth : 0.0f, 0.0f};
    // The speed is set anew each time because the end of the previous scroll may have lowered it.
    m_scrollSpeed = g_gameParams.scroll_int_coeff;
}

void CFindObject::UpdateBackScroll() {
    // The scroll waits, without being cancelled, while this game is the fading or the previous
    // one.
    if (m_scrollState != 1 || this == g_fadingGame || this == g_previousGame) {
        return;
    }
    hgeVector offset(g_camera.offsetX, g_camera.offsetY);
    if (!ApproachPoint(&offset, &m_scrollTarget, m_scrollSpeed / 1000.0f)) {
        m_scrollState = 0;
    }
    // The offset is written back after the last step too, when the state has already returned to
    // 0.
    g_camera.offsetX = offset.x;
    g_camera.offsetY = offset.y;
    // Within 350 of the target the speed falls towards a quarter of its setting, for example from
    // 2000 to 500, so the scroll ends gently.
    if ((m_scrollTarget - offset).Length() < kScrollSlowDistance) {
        ApproachValue(&m_scrollSpeed, g_gameParams.scroll_int_coeff * 0.25f, kScrollBrakeSpeed);
    }
}

// Every back sound keeps its own countdown: a room opened anew starts them all on its first
// update, and each plays again after its own random wait once it has ended.
void CFindObject::UpdateRandomSounds(float dt) {
    // While the sounds are stopped the waits stand still as well.
    if (m_backSoundsStopped || m_owner == nullptr) {
        return;
    }
    TSoundArray& set = m_owner->SoundsBack;
    for (TSoundDesc& sound : set.sounds) {
        sound.wait -= dt;
        if (sound.running) {
            UpdateSoundDesc(sound, dt);
            if (!IsSoundDescPlaying(sound)) {
                sound.running = false;
                // The wait is drawn when the sound has ended, which overwrites whatever the
                // countdown reached while it played; the pause is thus measured from the end of
                // the sound.
                sound.wait = g_hge->Random_Float(set.min_limit_time, set.max_limit_time);
            }
        } else if (sound.wait <= 0.0f) {
            PlaySoundDesc(sound);
            sound.running = true;
        }
    }
}
