// The mirror: beams on its front go on reflected, a beam on its back destroys it.
#include <algorithm>
#include <numbers>

#include "core/engine/particle_system.h"
#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/entity.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/particle_system_cache.h"

namespace {

// The incidence angles of the front: a quarter turn either side of the mirror's face.
constexpr float kFrontFrom = kPi / 2.0f;
constexpr float kFrontTo = 4.712389f;
constexpr float kMirrorBeamLength = 500.0f;

// Whether some laser ability of the body is firing. The source is looked up through its body
// each time: a pointer into an ability would outlive the ability when the body goes.
bool IsFiring(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return false;
    }
    return std::any_of(entity->abilities.begin(), entity->abilities.end(), [](const auto& ability) {
        const auto* laser = dynamic_cast<const CLazerAbility*>(ability.get());
        return laser != nullptr && laser->state == CLazerAbility::kFiring;
    });
}

}  // namespace

void CMirrorAbility::Init() {
    reflections = 0;
    beamSprite = ParamSprite(2);
    if (beamSprite != nullptr) {
        beamWidth = std::max(beamSprite->GetWidth(), beamSprite->GetHeight());
    }
    const std::string& particles = Param(5);
    beamParticles = particles.empty() ? nullptr : g_particleSystemCache.Get(particles.c_str(), this, 0, true);
    if (beamParticles != nullptr) {
        if (beamParticles->info.sprite != nullptr) {
            beamParticles->info.sprite->SetBlendMode(0);
        }
        beamParticles->Fire();
    }
    lastPosition = owner->m_position;
    beamStart = owner->m_position;
}

void CMirrorAbility::ReceiveBeam(float angle, float x, float y, b2Body* source, bool fromMirror) {
    const auto held = std::count_if(incoming.begin(), incoming.end(),
                                    [source](const Incoming& record) { return record.source == source; });
    if (held >= 2) {
        return;
    }
    const float m = NormalizeAngle(owner->m_rotation);
    const float out = NormalizeAngle(kPi - NormalizeAngle(angle - m) + m);
    const float incidence = AngleBetween(TurnVector({-1.0f, 0.0f}, m), TurnVector({-1.0f, 0.0f}, angle));
    if (incidence >= kFrontFrom && incidence <= kFrontTo) {
        currentAngle = out;
        targetAngle = out;
        entryPoint = {x, y};
        incoming.push_back({out, x, y, source, fromMirror ? 1 : 0});
        ++reflections;
        state = kFiring;
        return;
    }
    g_physicsManager.DestroyBodyLater(owner);
    const hgeVector screen = WorldToScreen({x, y});
    PlayOneShot(Param(10).c_str(), screen.x, screen.y);
    Blast(hits.empty() ? owner->m_position : b2Vec2{hits.front().x, hits.front().y});
}

// Runs while paused too; the scans then find nothing.
void CMirrorAbility::Update(float dt) {
    if (state == kFiring) {
        static_cast<void>(Scan());
        beamLength = kMirrorBeamLength;
        if (beamParticles != nullptr) {
            beamParticles->Update(dt);
        }
        // Each record is a beam of its own; a hit is destroyed only when this scan found it,
        // so a paused world loses nothing.
        for (size_t i = 0; i < incoming.size(); ++i) {
            beamStart = {incoming[i].x, incoming[i].y};
            currentAngle = incoming[i].angle;
            if (Scan()) {
                TraceThroughMirror();
                DestroyHits();
            }
        }
    }
    for (Incoming& record : incoming) {
        if (record.age >= 1) {
            ++record.age;
        }
    }
    DropStaleRecord();
    lastPosition = owner->m_position;
}

void CMirrorAbility::DropStaleRecord() {
    const auto stale = std::find_if(incoming.begin(), incoming.end(), [](const Incoming& record) {
        return record.source == nullptr || record.age > 1 ||
               FindBodyInWorld(record.source, false) == nullptr || !IsFiring(record.source);
    });
    if (stale != incoming.end()) {
        incoming.erase(stale);
    }
}

void CMirrorAbility::Draw() {
    CBaseAbility::Draw();
    for (const Incoming& record : incoming) {
        beamStart = {record.x, record.y};
        currentAngle = record.angle;
        DrawBeam();
    }
    if (beamParticles != nullptr) {
        const hgeVector screen = WorldToScreen({entryPoint.x, entryPoint.y});
        beamParticles->MoveTo(screen.x, screen.y, true);
    }
}
