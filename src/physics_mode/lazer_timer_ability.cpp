// The timed laser: a shot every cooldown seconds, whatever lies in its line.
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/entity.h"
#include "services/camera.h"
#include "services/media/approach.h"

void CLazerTimerAbility::Init() {
    CLazerAbility::Init();
    indicator = AddAnimation(Param(7).c_str());
    static_cast<void>(PlayAnimation(indicator, true));
    indicatorX = ParamFloat(8);
    indicatorY = ParamFloat(9);
}

// Unlike the laser it also runs while its body is switched off; the scans then keep the hits
// of the last scan made while it was on.
void CLazerTimerAbility::Update(float dt) {
    if (g_physicsManager.paused) {
        return;
    }
    UpdateAnimation(indicator, dt);
    elapsed += dt;
    const bool hit = Scan();
    // The approach snaps within 1.0 of the cooldown, so the shot comes that much early.
    if (!ApproachValueSnap(&elapsed, &cooldown, 1.0f)) {
        elapsed = 0.0f;
        if (state != kFiring) {
            state = kFiring;
            if (!hit) {
                beamLength = 2000.0f;
            }
            PlaySound(kShotSound);
        }
    }
    // A mirror in the line sends the beam on instead of being shot.
    if (hit) {
        TraceThroughMirror();
    }
    if (state == kFiring) {
        if (timer >= kShotDuration) {
            EndShot();
        }
        timer += dt;
    } else {
        static_cast<void>(ApproachAngle(&currentAngle, &targetAngle, kTurnSpeed));
    }
    ApplyAngles();
}

// The indicator, stopped while the beam shows, counts down again from its start.
void CLazerTimerAbility::EndShot() {
    DestroyHits();
    timer = 0.0f;
    state = kIdle;
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->BuildStates();
    }
    PlaySound(kCanonSound);
    static_cast<void>(PlayAnimation(indicator, true));
}

void CLazerTimerAbility::Draw() {
    CLazerAbility::Draw();
    if (state == kFiring) {
        StopAnimation(indicator);
    }
    const b2Vec2 place = LocalToWorld(indicatorX, indicatorY);
    const hgeVector screen = WorldToScreen({place.x, place.y});
    DrawAnimation(indicator, screen.x, screen.y, -owner->m_rotation);
}
