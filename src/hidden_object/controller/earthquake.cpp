// The earthquake: the camera shakes on both axes around where it stood, with a strength that
// decays, while the picture grows a little; afterwards the camera is put back and the picture
// shrinks to its size again.
#include <algorithm>

#include "core/globals.h"
#include "engine/hge.h"
#include "hidden_object/controller/globals.h"
#include "hidden_object/controller/hiding_objects_game.h"
#include "hidden_object/find_game/find_object.h"
#include "services/camera.h"
#include "services/media/approach.h"

namespace {

constexpr float kStrengthDecay = 0.7f;
constexpr float kLeastSpeedFactor = 0.2f;
constexpr float kTargetSpread = 2.7f;
constexpr float kSpeedX = 215.0f;
constexpr float kSpeedY = 217.0f;
constexpr float kScaleSpeed = 45.5f;
constexpr float kQuakeScale = 100.1f;
constexpr float kRestScale = 100.0f;

// The current game's picture scale, in hundredths, moved toward a target; true while moving.
bool ApproachGameScale(float targetHundredths) {
    if (g_currentGame == nullptr) {
        return false;
    }
    float hundredths = g_currentGame->m_scale * 100.0f;
    const bool moving = ApproachValue(&hundredths, targetHundredths, kScaleSpeed);
    g_currentGame->m_scale = hundredths / 100.0f;
    return moving;
}

}  // namespace

void CHidingObjectsGame::StartEarthquake(float strength) {
    if (g_quakeActive) {
        return;
    }
    m_quakeCameraX = g_camera.offsetX;
    m_quakeCameraY = g_camera.offsetY;
    m_quakeStrength = strength;
    m_quakeMovingX = false;
    m_quakeMovingY = false;
    g_quakeActive = true;
}

// An axis at rest picks a target on its side, at about the strength; a moving one goes there
// and then turns to the other side.
void CHidingObjectsGame::ShakeAxis(QuakeAxis axis, float speed) const {
    const float s = m_quakeStrength;
    if (!*axis.moving) {
        const float r = g_hge->Random_Float(s - kTargetSpread, s + kTargetSpread);
        const float reach = r > 0.0f ? r : s;
        *axis.target = *axis.positive ? reach : -reach;
        *axis.moving = s > 0.0f;
        return;
    }
    if (!ApproachValue(axis.offset, *axis.target, speed)) {
        *axis.moving = false;
        *axis.positive = !*axis.positive;
    }
}

void CHidingObjectsGame::UpdateEarthquake(float /*dt*/) {
    if (m_quakeAlphaRestore) {
        m_quakeAlphaRestore = ApproachGameScale(kRestScale);
    }
    if (!g_quakeActive) {
        return;
    }
    if (!ApproachValue(&m_quakeStrength, 0.0f, kStrengthDecay) && !m_quakeMovingX && !m_quakeMovingY) {
        g_quakeActive = false;
        g_camera.offsetX = m_quakeCameraX;
        g_camera.offsetY = m_quakeCameraY;
        m_quakeOffsetX = 0.0f;
        m_quakeOffsetY = 0.0f;
        m_quakeAlphaRestore = true;
        return;
    }
    const float v = std::max(m_quakeStrength, kLeastSpeedFactor);
    ShakeAxis({&m_quakeOffsetX, &m_quakeTargetX, &m_quakeMovingX, &m_quakePositiveX}, v * kSpeedX);
    ShakeAxis({&m_quakeOffsetY, &m_quakeTargetY, &m_quakeMovingY, &m_quakePositiveY}, v * kSpeedY);
    g_camera.offsetX = m_quakeCameraX + m_quakeOffsetX;
    g_camera.offsetY = m_quakeCameraY + m_quakeOffsetY;
    ApproachGameScale(kQuakeScale);
}
