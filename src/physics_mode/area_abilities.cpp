// The anti-gravity beam and the fan: abilities acting on the bodies inside an area in front
// of their body.
#include <numbers>

#include "core/engine/vector.h"
#include "core/profile_settings.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics_mode/entity.h"
#include "physics_mode/force_abilities.h"
#include "physics_mode/globals.h"
#include "services/media/sound_manager.h"

namespace {

// The rectangle of the half-width from the owner along its local axis (reversed in the
// entity's state 0) over the length.
void BuildArea(const b2Body& owner, const CBodyEntity& entity, const b2Vec2& axis, float length,
               float halfWidth, VMPolygon* area) {
    const float angle = owner.m_rotation + (entity.currentState == 0 ? std::numbers::pi_v<float> : 0.0f);
    const b2Vec2 end = owner.m_position + length * TurnVector(axis, angle);
    *area = {};
    area->FromSegment({owner.m_position.x, owner.m_position.y}, {end.x, end.y}, halfWidth);
}

}  // namespace

void CAntiGravAbility::Init() {
    length = ParamFloat(1);
    halfWidth = ParamFloat(2);
}

void CAntiGravAbility::Update(float /*dt*/) {
    const CBodyEntity* entity = GetBodyEntity(owner);
    if (entity == nullptr) {
        return;
    }
    BuildArea(*owner, *entity, {0.0f, -1.0f}, length, halfWidth, &area);
    BodySet inside;
    if (PolygonOverlapsWorld(area, &inside)) {
        for (b2Body* body : inside) {
            if (body == owner) {
                continue;
            }
            body->m_ignoreGravity = true;
            // On the first running step after a pause the bodies inside stop falling at once.
            if (wasPaused) {
                body->m_linearVelocity.y = 0.0f;
            }
            body->m_mass = 0.0f;
        }
    }
    wasPaused = g_physicsManager.paused != 0;
}

void CAntiGravAbility::Draw() {
    CBaseAbility::Draw();
    DrawDebugOutline(area);
}

CFanAbility::~CFanAbility() {
    StopSound();
}

void CFanAbility::Init() {
    length = ParamFloat(1);
    halfWidth = ParamFloat(2);
    power = ParamFloat(3);
}

void CFanAbility::StopSound() {
    if (channel != -1) {
        g_soundManager.StopSound(channel);
        channel = -1;
    }
}

void CFanAbility::Update(float /*dt*/) {
    CBodyEntity* entity = GetBodyEntity(owner);
    if (entity == nullptr) {
        return;
    }
    if (!owner->m_enable || g_physicsManager.paused) {
        StopSound();
        return;
    }
    BuildArea(*owner, *entity, {-1.0f, 0.0f}, length, halfWidth, &area);
    // Along the world's x axis whatever the fan's rotation.
    b2Vec2 direction = entity->currentState == 0 ? b2Vec2{1.0f, 0.0f} : b2Vec2{-1.0f, 0.0f};
    direction *= InvSqrt(b2Dot(direction, direction));
    BodySet inside;
    // A fan of no length has no area to blow in (and would divide by 0).
    if (length > 0.0f && PolygonOverlapsWorld(area, &inside)) {
        for (b2Body* body : inside) {
            if (body == owner) {
                continue;
            }
            const float d = (body->m_position - owner->m_position).Length();
            const float magnitude = 10.0f * power * (1.0f - d / length);
            body->ApplyForce(magnitude * direction, body->m_position + direction);
        }
    }
    if (channel == -1) {
        channel = g_soundManager.PlaySoundByName(kSound, true, SoundVolume(), 1);
    }
}

void CFanAbility::Draw() {
    CBaseAbility::Draw();
    DrawDebugOutline(area);
}

void CFanAbility::Reverse() {
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->currentState = entity->currentState == 0 ? 1 : 0;
    }
}
