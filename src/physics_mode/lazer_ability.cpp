// The laser cannon: aiming, scanning the world along the beam, the shot and its blast.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/engine/particle_system.h"
#include "core/engine/sprite.h"
#include "core/engine/vector.h"
#include "core/globals.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/beam_abilities.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "scenes/physics_level_list.h"
#include "services/camera.h"
#include "services/media/approach.h"

namespace {

constexpr float kProbeHalfWidth = 2.0f;
constexpr float kOutlineHalfWidth = 1.0f;
// Start value for the search of the nearest hit.
constexpr float kNoHit = 999999.0f;
// The length that stands after a scan without a hit.
constexpr float kFreeBeamLength = 2000.0f;

hgeVector BeamPoint(const b2Vec2& v) {
    return {v.x, v.y};
}

VMPolygon BeamProbe(const b2Vec2& start, const b2Vec2& end, float halfWidth) {
    VMPolygon probe;
    probe.FromSegment(BeamPoint(start), BeamPoint(end), halfWidth);
    return probe;
}

// Where the beam's centre line first crosses the outline, when it does: the overlap test
// reports any vertex inside the probe, which may be the far side of the body.
bool BeamEntry(const VMPolygon& outline, const b2Vec2& start, const b2Vec2& end, hgeVector* entry) {
    const b2Vec2 beam = end - start;
    // Crossings lie between 0 and 1, so 2 means that none was found yet.
    float nearest = 2.0f;
    const size_t count = outline.vertices.size();
    for (size_t i = 0; i < count; ++i) {
        const b2Vec2 a{outline.vertices[i].x, outline.vertices[i].y};
        const b2Vec2 b{outline.vertices[(i + 1) % count].x, outline.vertices[(i + 1) % count].y};
        const b2Vec2 edge = b - a;
        const float denominator = b2Cross(beam, edge);
        // Parallel to the beam, the edge has no single crossing point, and the division below
        // would be by 0.
        if (denominator == 0.0f) {
            continue;
        }
        // t is the place along the beam and u the place along the edge, both as fractions. For a
        // beam from (0, 0) to (10, 0) and an edge from (4, -1) to (4, 1) the denominator is 20, t
        // is 8 / 20 = 0.4 and u is 10 / 20 = 0.5, so they cross at (4, 0).
        const float t = b2Cross(a - start, edge) / denominator;
        const float u = b2Cross(a - start, beam) / denominator;
        if (t >= 0.0f && t <= 1.0f && u >= 0.0f && u <= 1.0f && t < nearest) {
            nearest = t;
        }
    }
    if (nearest > 1.0f) {
        // The entry is left untouched here, and Scan relies on that to keep the contact of the
        // overlap test.
        return false;
    }
    const b2Vec2 point = start + nearest * beam;
    *entry = {point.x, point.y};
    return true;
}

// Bodies without an entity, hidden ones and those of material -1 neither stop the beam nor attract
// the aim.
bool IsTargetable(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    return entity != nullptr && entity->hidden == 0 && entity->materialId != -1;
}

}  // namespace

// Both vectors must have length 1, since the dot product is taken as the cosine. It gives the size
// of the angle and the cross product its sign: from (-1, 0) to (0, 1) the dot is 0 and the cross
// is -1, so the angle is -kPi / 2 before normalizing. The clamps keep rounding just past 1 from
// turning the result into NaN.
float AngleBetween(const b2Vec2& from, const b2Vec2& to) {
    const float angle = std::acos(std::clamp(b2Dot(from, to), -1.0f, 1.0f));
    return NormalizeAngle(std::asin(std::clamp(b2Cross(from, to), -1.0f, 1.0f)) < 0.0f ? -angle : angle);
}

void CLazerAbility::Init() {
    if (!Param(3).empty()) {
        cooldown = ParamFloat(3);
    }
    float start = NormalizeAngle(owner->m_rotation);
    // A start strictly between 0 and half a turn becomes 0: a rotation of 1 gives a target of 0,
    // while currentAngle keeps the 1.
    if (start > 0.0f && start < kPi) {
        start = 0.0f;
    }
    char text[64];
    std::snprintf(text, sizeof(text), "%f", start);
    params[3] = text;
    targetAngle = start;
    currentAngle = owner->m_rotation;
    beamSprite = ParamSprite(2);
    if (beamSprite != nullptr) {
        // Takes the longer side, whichever way the sprite lies.
        beamWidth = std::max(beamSprite->GetWidth(), beamSprite->GetHeight());
    }
    // The solver must not turn the body, because ApplyAngles sets its rotation.
    owner->m_fixedRotation = true;
    autoAim = ParamInt(6) != 0;
}

// Works from any state, so it also breaks off a shot or a cooldown.
void CLazerAbility::Aim(float angle) {
    targetAngle = NormalizeAngle(angle);
    state = kAiming;
}

// At a total angle of 0 the beam points along the world's -x axis. The total is the parent's angle
// plus the laser's own.
b2Vec2 CLazerAbility::BeamDirection() const {
    return TurnVector({-1.0f, 0.0f}, baseAngle + currentAngle);
}

b2Vec2 CLazerAbility::GetPointAlongBeam(float distance) const {
    return GetBeamStart() + distance * BeamDirection();
}

b2Vec2 CLazerAbility::GetBeamStart() const {
    // Without a sprite the beam starts at the plain (dx, dy) offset.
    const float spriteWidth = beamSprite != nullptr ? beamSprite->GetWidth() : 0.0f;
    return owner->m_position + TurnVector({dx + spriteWidth, dy}, baseAngle + currentAngle);
}

// The angular velocity is kept at 0: the angle is the laser's own, not the island's.
void CLazerAbility::ApplyAngles() {
    // A laser without a parent keeps the base angle it had.
    if (owner->m_parent != nullptr) {
        baseAngle = NormalizeAngle(owner->m_parent->m_rotation);
    }
    owner->m_rotation = baseAngle + currentAngle;
    // Both rotations are set alike, so the turn doesn't look like movement made during the step.
    owner->m_rotation0 = owner->m_rotation;
    owner->m_angularVelocity = 0.0f;
}

// One walk over the world fills two lists. Hits gets the nearest body that the beam strikes;
// candidates gets each targetable body, in the beam or not, for ChooseAim. The result tells only
// whether something was struck.
bool CLazerAbility::Scan() {
    if (g_physicsManager.paused || !owner->m_enable) {
        return false;
    }
    const b2Vec2 start = GetBeamStart();
    const b2Vec2 end = GetPointAlongBeam(kProbeLength);
    const hgeVector reference = BeamPoint(start);
    const VMPolygon probe = BeamProbe(start, end, kProbeHalfWidth);
    hits.clear();
    candidates.clear();
    float best = kNoHit;
    beamLength = kFreeBeamLength;
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr;
         body = body->m_next) {
        if (body == owner || !IsTargetable(body)) {
            continue;
        }
        b2Vec2 toBody = body->m_position - owner->m_position;
        toBody.Normalize();
        const float angle = AngleBetween({-1.0f, 0.0f}, toBody);
        for (const b2Shape* shape = body->m_shapeList; shape != nullptr; shape = shape->m_next) {
            hgeVector contact;
            if (!ShapeOverlapsPolygon(shape, probe, &contact, &reference)) {
                continue;
            }
            VMPolygon outline;
            if (ShapeToPolygon(outline, shape)) {
                // The result can be dropped: without a crossing the contact found by the overlap
                // test stands.
                static_cast<void>(BeamEntry(outline, start, end, &contact));
            }
            const float distance = (contact - reference).Length();
            if (distance < best) {
                // Replaces the earlier hit, so the list never holds more than one. Distances of
                // 300, 120 and 200 met in that order leave only the 120.
                hits.assign(1, {distance, contact.x, contact.y, angle, body, 0.0f});
                best = distance;
                beamLength = distance;
            }
        }
        // The first angle is measured from the world's -x axis, the last one from the parent's
        // rotation, which is the frame of targetAngle.
        candidates.push_back({0.0f, 0.0f, 0.0f, angle, body, NormalizeAngle(angle - baseAngle)});
    }
    ChooseAim();
    return !hits.empty();
}

// The candidate of the smallest angle in the upper half turn, else one in the lower half
// turns the laser to the nearer end of it; lasers are never aimed at.
void CLazerAbility::ChooseAim() {
    // More than a full turn in radians, so the first angle can beat it.
    float best = 10.0f;
    const CBeamHit* choice = nullptr;
    const CBeamHit* fallback = nullptr;
    for (const CBeamHit& candidate : candidates) {
        if (FindAbility(candidate.body, kLazerAbility) != nullptr || !(candidate.angle < best)) {
            continue;
        }
        if (candidate.relativeAngle >= kPi) {
            choice = &candidate;
            // Only a choice lowers the limit. Fallbacks don't compete by angle, so the last one
            // that passes the test above stays.
            best = candidate.angle;
        } else {
            fallback = &candidate;
        }
    }
    if (choice != nullptr) {
        targetAngle = choice->relativeAngle;
    } else if (fallback != nullptr) {
        const float relative = fallback->relativeAngle;
        // A relative angle of 0.5 turns the laser to 0 and one of 2.5 to kPi. Exactly 0 or kPi / 2
        // leaves the target as it was.
        if (relative > 0.0f && relative < kPi / 2.0f) {
            targetAngle = 0.0f;
        } else if (relative > kPi / 2.0f && relative < kPi) {
            targetAngle = kPi;
        }
    }
    // With the target on the current angle there is nothing to turn, so a laser without auto-aim
    // stays put.
    if (!autoAim) {
        targetAngle = currentAngle;
    }
}

void CLazerAbility::TraceThroughMirror() {
    const CBeamHit* mirrorHit = nullptr;
    for (const CBeamHit& hit : hits) {
        if (FindAbility(hit.body, kMirrorAbility) != nullptr &&
            (mirrorHit == nullptr || hit.distance < mirrorHit->distance)) {
            mirrorHit = &hit;
        }
    }
    if (mirrorHit == nullptr) {
        return;
    }
    // Copied, because erasing from hits would leave the pointer on a moved or removed element.
    const CBeamHit entry = *mirrorHit;
    const size_t before = hits.size();
    // Drops the mirror and what lies behind it, but keeps bodies that carry a laser. As Scan
    // leaves one hit at most, a struck plain mirror empties the list: the shot is still shown up
    // to the mirror but destroys nothing itself.
    std::erase_if(hits, [&entry](const CBeamHit& hit) {
        const bool beyondOrMirror =
            hit.distance > entry.distance || FindAbility(hit.body, kMirrorAbility) != nullptr;
        return beyondOrMirror && FindAbility(hit.body, kLazerAbility) == nullptr;
    });
    beamLength = entry.distance;
    const bool fromMirror = FindAbility(owner, kMirrorAbility) != nullptr;
    auto* mirror = dynamic_cast<CMirrorAbility*>(FindAbility(entry.body, kMirrorAbility));
    if (mirror != nullptr && DeliversBeam() && (hits.size() != before || fromMirror)) {
        mirror->ReceiveBeam(currentAngle, entry.x, entry.y, owner, fromMirror);
    }
}

// A hit starts a shot and returns true, which makes Update leave the angles alone for that step.
// With noFire the scan, the mirror and the turning still run, but the state stays and the result
// is false.
bool CLazerAbility::Search(bool noFire) {
    if (Scan()) {
        TraceThroughMirror();
        if (noFire) {
            return false;
        }
        timer = 0.0f;
        state = kFiring;
        shotCounter = 0;
        return true;
    }
    // ApproachAngle must stand first in the condition, since it does the turning, which has to go
    // on during a cooldown too.
    if (!ApproachAngle(&currentAngle, &targetAngle, kTurnSpeed) && !noFire) {
        state = kArrived;
    }
    return false;
}

// The cycle runs from searching through kFiring and kCooldown back to kIdle. A laser that has
// finished its turn passes through kArrived for one update and then searches again. While paused
// or switched off, all of it stands still, timers included.
void CLazerAbility::Update(float dt) {
    if (g_physicsManager.paused || !owner->m_enable) {
        return;
    }
    switch (state) {
        case kIdle:
        case kAiming:
            if (!Search(false)) {
                ApplyAngles();
            }
            return;
        case kArrived:
            state = kIdle;
            break;
        case kFiring:
            if (beamParticles != nullptr) {
                beamParticles->Update(dt);
            }
            // True only in the first update of a shot, so the sound and the detonations come once.
            if (shotCounter == 0) {
                PlaySound(kShotSound);
                for (const CBeamHit& hit : hits) {
                    // Hits keeps bare pointers from an earlier update, so each body is looked up
                    // before use.
                    DetonateOthers(FindBodyInWorld(hit.body, false));
                }
            }
            // Tested before dt is added: with steps of a quarter of kShotDuration, the fifth
            // firing update destroys the hits.
            if (timer >= kShotDuration) {
                DestroyHits();
                timer = 0.0f;
                state = kCooldown;
                if (CBodyEntity* entity = GetBodyEntity(owner)) {
                    entity->BuildStates();
                }
                PlaySound(kCanonSound);
            }
            ++shotCounter;
            timer += dt;
            break;
        case kCooldown:
            // Keeps the aim and the hits fresh while no shot is allowed.
            Search(true);
            if (timer >= cooldown) {
                state = kIdle;
                timer = 0.0f;
            }
            timer += dt;
            break;
        default:
            break;
    }
    ApplyAngles();
}

void CLazerAbility::DestroyHits() {
    const std::string& flash = Param(10);
    for (const CBeamHit& hit : hits) {
        // The body may have gone during the shot; it then brings no flash and no score.
        b2Body* body = FindBodyInWorld(hit.body, false);
        if (body == nullptr) {
            continue;
        }
        // A struck chain goes without sound or flash but is scored and destroyed like the rest.
        if (FindAbility(body, kChainAbility) == nullptr) {
            PlaySound(kExplosionSound);
            const hgeVector screen = WorldToScreen({hit.x, hit.y});
            PlayOneShot(flash.c_str(), screen.x, screen.y);
        }
        static_cast<void>(g_levelProgress.Add(CLevelProgress::kLaser, g_currentPhysicsLevel));
        g_physicsManager.DestroyBodyLater(body);
    }
    // The shot blasts where it struck, also when the body struck has left meanwhile.
    if (!hits.empty()) {
        Blast({hits.front().x, hits.front().y});
    }
}

// The push falls off in a straight line: nearly full close to the point, half at half of
// kBlastRadius and 0 at its edge. The laser and its parent are spared.
void CLazerAbility::Blast(const b2Vec2& point) const {
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr;
         body = body->m_next) {
        if (body == owner || body == owner->m_parent) {
            continue;
        }
        b2Vec2 away = body->m_position - point;
        const float d = away.Length();
        // A body centred on the point has no direction to be pushed in.
        if (d > kBlastRadius || d == 0.0f) {
            continue;
        }
        away *= 1.0f / d;
        // Applied at the body's own position, so the push gives it no spin.
        body->ApplyForce(kBlastForce * (1.0f - d / kBlastRadius) * away, body->m_position);
    }
}

void CLazerAbility::Reverse() {
    currentAngle = NormalizeAngle(currentAngle + kPi);
    // With auto-aim only the two rotations change here, and later scans may turn the laser on to a
    // new target. Without it the body is placed anew at its turned angle.
    if (!autoAim) {
        owner->SetCenterPosition(owner->m_position, owner->m_rotation + kPi);
    } else {
        owner->m_rotation = baseAngle + currentAngle;
        owner->m_rotation0 = owner->m_rotation;
    }
}

void CLazerAbility::Rotate(float angle) {
    if (owner->m_parent != nullptr) {
        TurnBody(owner->m_parent, angle);
    }
    // The laser is turned against its parent, by the same angle with the opposite sign.
    TurnBody(owner, -angle);
    currentAngle = owner->m_rotation;
    // The target moves along, so no turn is left over until a scan picks another one.
    targetAngle = owner->m_rotation;
}

void CLazerAbility::Draw() {
    CBaseAbility::Draw();
    DrawBeam();
}

void CLazerAbility::DrawBeam() {
    if (state == kFiring) {
        const b2Vec2 end = GetPointAlongBeam(beamLength);
        if (beamSprite != nullptr) {
            float x = 0.0f;
            float y = 0.0f;
            float width = 0.0f;
            float height = 0.0f;
            beamSprite->GetTextureRect(&x, &y, &width, &height);
            // The sprite is placed at the far end of the beam, and beamLength is passed in place
            // of the texture's own width, so the strip is as long as the beam.
            g_physicsRenderer.QueueSprite(beamSprite, end.x, end.y, -(baseAngle + currentAngle), 1.0f, 1.0f,
                                          0xFFFFFFFF, x, y, beamLength, height);
        }
        if (beamParticles != nullptr) {
            const hgeVector screen = WorldToScreen(BeamPoint(end));
            beamParticles->MoveTo(screen.x, screen.y, true);
            beamParticles->Update(g_hge->Timer_GetDelta());
            g_physicsRenderer.QueueParticleSystem(beamParticles);
        }
    }
    const b2Vec2 start = GetBeamStart();
    // Drawn at full probe length in any state, and at half the half-width that Scan uses.
    DrawDebugOutline(BeamProbe(start, start + kProbeLength * BeamDirection(), kOutlineHalfWidth));
}
