// The dynamite's fuse, the mine's delay and trigger, and the rocket's flight and warhead.
#include <algorithm>

#include "core/engine/particle_system.h"
#include "core/engine/sprite.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/explosive_abilities.h"
#include "services/camera.h"
#include "services/media/particle_system_cache.h"
#include "services/media/sound_manager.h"

namespace {

// Limits and speed handed to the mine's blinking light in CMineAbility::Init.
constexpr float kMineLightLow = 10.0f;
constexpr float kMineLightHigh = 255.0f;
constexpr float kMineLightSpeed = 5000.0f;
// Fly multiplies both by the thrust, so a thrust of 10 gives an impulse of 100 and a force of 1000
// on each flying step.
constexpr float kFlightImpulse = 10.0f;
constexpr float kFlightForce = 100.0f;
constexpr int kTriggerKind = 3;

bool IsHidden(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    return entity != nullptr && entity->hidden != 0;
}

// What a warhead passes through without going off.
bool IsPortal(const b2Body* body) {
    // One of the three abilities is enough, so either end of a teleport lets the warhead through.
    return FindAbility(body, kBlackHoleAbility) != nullptr ||
           FindAbility(body, kInTeleportAbility) != nullptr ||
           FindAbility(body, kOutTeleportAbility) != nullptr;
}

}  // namespace

void CDynamitAbility::Init() {
    CExplodeAbility::Init();
    burnLength = ParamFloat(5);
    fuseTime = ParamFloat(6);
}

// The step that lights the fuse adds no time. With a fuse time of 1 and steps of 0.25, step 1
// lights it and step 5 explodes it. While the owner is switched off, elapsed keeps its value and
// the burning resumes from there. The base update comes first, so a running explosion animation
// goes on either way.
void CDynamitAbility::Update(float dt) {
    CExplodeAbility::Update(dt);
    if (!owner->m_enable) {
        return;
    }
    if (fuse == kUnlit) {
        elapsed = 0.0f;
        fuse = kBurning;
    } else if (fuse == kBurning && !g_physicsManager.paused) {
        elapsed += dt;
        if (fuseTime <= elapsed) {
            // Leaving kBurning first means this branch can't be entered again, so the fuse sets
            // off one explosion.
            fuse = kExploded;
            Explode();
            PlaySound(kSound);
            // Cuts off the overshoot of the last step, so that the burn offset ends at exactly
            // burnLength.
            elapsed = fuseTime;
        }
    }
    // A fuse of no time has burnt all at once when it went off (and would divide by 0).
    if (fuseTime > 0.0f) {
        // A burn length of 30 and a fuse time of 2 give an offset of 7.5 after 0.5.
        burnOffset = burnLength * elapsed / fuseTime;
    } else {
        burnOffset = fuse == kExploded ? burnLength : 0.0f;
    }
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->sink = burnOffset;
    }
}

void CMineAbility::Init() {
    CExplodeAbility::Init();
    light = CWinkingEffect(ParamSprite(4), kMineLightLow, kMineLightHigh, kMineLightSpeed);
    delay = ParamFloat(5);
    fuse = ParamFloat(6);
}

bool CMineAbility::Lit() const {
    return owner->m_enable || mineState == kTriggered;
}

// Switched on, the mine goes from kWaiting to kArmed at the first unpaused update and counts its
// delay from the next one. Switched off, it swings between the two states, so the trigger is
// tested on every second unpaused update, until a touch moves it to kTriggered.
void CMineAbility::Update(float dt) {
    CExplodeAbility::Update(dt);
    if (Lit()) {
        light.Update(dt);
    } else {
        // An unlit mine forgets its time, so switching it on again starts the full delay.
        elapsed = 0.0f;
    }
    if (mineState == kWaiting) {
        if (!g_physicsManager.paused) {
            mineState = kArmed;
        }
        return;
    }
    if (mineState != kArmed && mineState != kTriggered) {
        return;
    }
    if (!owner->m_enable && mineState == kArmed) {
        elapsed = 0.0f;
        mineState = kWaiting;
        const b2Shape* trigger =
            FindShape(owner, [](const b2Shape& shape) { return GetShapeKind(&shape) == kTriggerKind; });
        if (ShapeTouchesOthers(trigger)) {
            mineState = kTriggered;
            // The fuse takes the delay's place, so the comparison below serves both cases. With a
            // delay of 3 and a fuse of 0.5, a touched mine goes off after 0.5.
            delay = fuse;
        }
        return;
    }
    // Once armed, the delay runs on while the physics is paused.
    elapsed += dt;
    if (delay <= elapsed) {
        // kGone ends the countdown for good and also turns off the light in Draw.
        mineState = kGone;
        PlaySound(kSound);
        Explode();
    }
}

void CMineAbility::Draw() {
    CExplodeAbility::Draw();
    if (Lit() && mineState != kGone) {
        DrawSprite(&light, owner->m_position.x, owner->m_position.y, -owner->m_rotation);
    }
}

CRocketAbility::~CRocketAbility() {
    // The flight sound is looped and would play on after the rocket is gone.
    StopFlightSound();
}

void CRocketAbility::Init() {
    CExplodeAbility::Init();
    thrust = ParamFloat(1);
    const std::string& flameName = Param(4);
    flame = flameName.empty() ? nullptr : g_particleSystemCache.Get(flameName.c_str(), this, 0, true);
    // An empty parameter keeps the default, which is to explode on contact.
    if (!Param(5).empty()) {
        explodeOnContact = ParamInt(5) != 0;
    }
    if (flame != nullptr) {
        if (flame->info.sprite != nullptr) {
            flame->info.sprite->SetBlendMode(0);
        }
        flame->Fire();
    }
}

void CRocketAbility::StopFlightSound() {
    if (flightChannel != -1) {
        g_soundManager.StopSound(flightChannel);
        // With -1 back in place, a second call does nothing, so the contact and the destructor can
        // both stop the sound.
        flightChannel = -1;
    }
}

CDynamitAbility* CRocketAbility::Warhead() const {
    // Looked up afresh at each call, so a rocket that loses its first child simply gets null here.
    return owner->m_children.empty()
               ? nullptr
               : dynamic_cast<CDynamitAbility*>(FindAbility(owner->m_children.front(), kDynamitAbility));
}

void CRocketAbility::Fly() {
    if (IsHidden(owner)) {
        return;
    }
    // At rotation 0 the direction is (0, 1). Impulse and force both act one unit further along it
    // than the offset point.
    const b2Vec2 direction = TurnVector({0.0f, 1.0f}, owner->m_rotation);
    const b2Vec2 at = GetOffsetPoint() + direction;
    owner->ApplyImpulse(kFlightImpulse * thrust * direction, at);
    owner->ApplyForce(kFlightForce * thrust * direction, at);
    // The channel doubles as the flag that keeps the loop from being started on each step.
    if (flightChannel == -1) {
        flightChannel = PlaySound(kFlightSound, true);
    }
}

bool CRocketAbility::WarheadHit(const CDynamitAbility& warhead) const {
    BodySet touching;
    static_cast<void>(BodyOverlapsWorld(warhead.owner, &touching));
    const bool struck = std::any_of(touching.begin(), touching.end(), [this](const b2Body* body) {
        return !IsPortal(body) && body != owner && body != owner->m_parent;
    });
    // The count includes the bodies passed over above. The rocket and a wall set the warhead off;
    // the rocket and a teleport don't.
    return touching.size() > 1 && struck && explodeOnContact;
}

void CRocketAbility::MoveFlame(float dt) {
    if (flame == nullptr) {
        return;
    }
    const b2Vec2 at = GetOffsetPoint();
    const hgeVector screen = WorldToScreen({at.x, at.y});
    // At zoom 2 a screen x of 400 becomes 200.
    flame->MoveTo(screen.x / g_camera.zoom, screen.y / g_camera.zoom);
    flame->Update(dt);
}

void CRocketAbility::Update(float dt) {
    CExplodeAbility::Update(dt);
    if (g_physicsManager.paused) {
        // The flame keeps burning and follows the body while the physics is paused.
        MoveFlame(dt);
        return;
    }
    CDynamitAbility* warhead = Warhead();
    if (state != kIdle || !owner->m_enable) {
        return;
    }
    // Comes before the warhead check, so a rocket without a warhead still flies.
    Fly();
    if (warhead == nullptr) {
        return;
    }
    if (WarheadHit(*warhead)) {
        // The blast is the warhead's; the rocket's own explosion never runs.
        warhead->Explode();
        // Any state but kIdle ends flight and contact tests at the top of later updates.
        state = kSpent;
        PlaySound(kSound);
        StopFlightSound();
        exploded = true;
        if (CBodyEntity* entity = GetBodyEntity(owner)) {
            entity->hidden = 1;
        }
    }
    MoveFlame(dt);
}

void CRocketAbility::Draw() {
    CExplodeAbility::Draw();
    if (owner->m_enable && !exploded) {
        DrawParticles(flame);
    }
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->DrawBodyLayer(true);
    }
}
