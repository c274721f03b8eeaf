// The beam instruments: the laser cannon that turns toward targets and shoots the nearest
// body in its line, the timed laser that shoots at a fixed interval, and the mirror that
// sends a beam on, reflected, and is destroyed by a beam on its back.
#pragma once

#include <vector>

#include "physics_mode/ability.h"
#include "services/media/polygon.h"

class hgeParticleSystem;
class hgeSprite;

// A body the beam hits (distance from the beam start, contact point) or a body the laser
// may aim at (its angle seen from the laser, and relative to the laser's base).
struct CBeamHit {
    float distance = 0.0f;
    float x = 0.0f, y = 0.0f;
    float angle = 0.0f;
    b2Body* body = nullptr;
    float relativeAngle = 0.0f;
};

// The angle from the unit vector from to the unit vector to, counter-clockwise in 0..2 pi.
[[nodiscard]] float AngleBetween(const b2Vec2& from, const b2Vec2& to);

// The barrel points along the local -x axis. Angles are measured from (-1, 0): the current
// and target angles relative to the base, the rotation of the owner's parent.
class CLazerAbility : public CBaseAbility {
public:
    enum State { kIdle = 0, kAiming = 1, kArrived = 2, kFiring = 3, kCooldown = 4 };
    static constexpr float kShotDuration = 0.1f;
    static constexpr float kProbeLength = 800.0f;
    static constexpr float kBlastRadius = 500.0f;
    static constexpr float kBlastForce = 90000000.0f;
    static constexpr float kTurnSpeed = 10.0f;  // radians per second
    static constexpr const char* kShotSound = "laser_shot";
    static constexpr const char* kCanonSound = "laser_canon";
    static constexpr const char* kExplosionSound = "explosion_of_bomp";

    // param3: the cooldown (seconds), param2: the beam sprite, param6: a non-zero integer
    // aims automatically; param4 is rewritten with the start angle.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;
    void Reverse() override;
    void Rotate(float angle) override;

    virtual void Aim(float angle);
    [[nodiscard]] virtual b2Vec2 GetPointAlongBeam(float distance) const;
    [[nodiscard]] virtual b2Vec2 GetBeamStart() const;

    // The beam's unit direction: (-1, 0) turned by base + current angle.
    [[nodiscard]] b2Vec2 BeamDirection() const;
    // Whether the beam hits a body now; the candidates and the aim are refreshed too. False
    // (hits and candidates kept) while paused or while the owner is switched off.
    bool Scan();
    // After a hit: a mirror in the beam takes it (the beam ends there, while the beam is
    // delivered), and neither the mirror nor the bodies beyond it are hit.
    void TraceThroughMirror();
    // Queues the hit bodies still in the world for destruction, with flash, sound and
    // points, and blasts from the first hit.
    void DestroyHits();

    float cooldown = 0.0f;
    float currentAngle = 0.0f;
    float targetAngle = 0.0f;
    hgeSprite* beamSprite = nullptr;
    float beamLength = 100.0f;
    float beamWidth = 0.0f;
    std::vector<CBeamHit> hits;        // at most one: the nearest
    std::vector<CBeamHit> candidates;  // every targetable body
    float baseAngle = 0.0f;
    int shotCounter = 0;  // steps since the shot started
    float timer = 0.0f;   // seconds firing or cooling down
    hgeParticleSystem* beamParticles = nullptr;
    int state = kCooldown;
    bool autoAim = false;

protected:
    // Whether a beam in the line now reaches a mirror: not while cooling down.
    [[nodiscard]] virtual bool DeliversBeam() const { return state != kCooldown; }
    // The owner's rotation := base + current angle.
    void ApplyAngles();
    // Scan, then start a shot on a hit (unless noFire), else turn toward the target. True
    // when a shot started.
    bool Search(bool noFire);
    // Pushes every body near the point away from it, but the owner and its parent.
    void Blast(const b2Vec2& point) const;
    // The beam while firing, and the probe's outline while debugging.
    void DrawBeam();

private:
    void ChooseAim();
};

// Fires every cooldown seconds whatever lies in front; an indicator animation counts down.
class CLazerTimerAbility : public CLazerAbility {
public:
    // param7: the indicator animation, param8 and param9: its place in the body frame.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;

    int indicator = -1;
    float elapsed = 0.0f;
    float indicatorX = 0.0f;
    float indicatorY = 0.0f;

protected:
    // Its scans run between shots too: only a shot reaches a mirror.
    [[nodiscard]] bool DeliversBeam() const override { return state == kFiring; }

private:
    void EndShot();
};

// A beam on the mirror's front goes on reflected about its axis, as a beam of the mirror's
// own; a beam on its back destroys it.
class CMirrorAbility : public CLazerAbility {
public:
    // One beam the mirror reflects: where it enters and the direction it leaves in.
    struct Incoming {
        float angle = 0.0f;
        float x = 0.0f, y = 0.0f;
        b2Body* source = nullptr;
        int age = 0;  // 0 from a laser; from a mirror 1, and one more every step
    };

    // param2: the beam sprite, param5: the beam's particle system, param10: the flash.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;
    void Aim(float /*angle*/) override {}
    [[nodiscard]] b2Vec2 GetBeamStart() const override { return beamStart; }
    [[nodiscard]] int WorkCount() const override { return reflections; }

    // A beam of the source body arrives at (x, y) along angle.
    void ReceiveBeam(float angle, float x, float y, b2Body* source, bool fromMirror);

    std::vector<Incoming> incoming;
    b2Vec2 entryPoint;
    b2Vec2 lastPosition;
    b2Vec2 beamStart;
    int reflections = 0;

private:
    // Drops the first record whose source stopped firing, left or is too old.
    void DropStaleRecord();
};
