// The instruments that blow up: the dynamite with its fuse, the mine that goes off after a
// delay or when stepped on, and the rocket that flies and sets off its warhead on contact.
// Their common base holds the explosion: victims behind no shield, the radial push, debris
// in place of what was destroyed, and the score.
#pragma once

#include <utility>
#include <vector>

#include "physics_mode/ability.h"
#include "services/media/sprite_effects.h"

class hgeParticleSystem;

class CExplodeAbility : public CBaseAbility {
public:
    enum State { kIdle = 0, kExploding = 1, kSpent = 2 };
    static constexpr float kDefaultPower = 1000.0f;
    static constexpr const char* kSound = "explosion_of_bomp";
    static constexpr const char* kDebrisTemplate = "explode_template";

    // param1 the power, param2 the push radius (max_radius_effect when empty), param3 the
    // explosion animation.
    void Init() override;
    // The explosion's animation; when it has ended the owner goes.
    void Update(float dt) override;
    void Draw() override;
    // A flash of the explosion animation, unless the owner is exploding already.
    void Detonate() override;

    // Hides the owner (and its parent), pushes everything near, destroys the victims.
    void Explode();
    // Pushes every body within the radius away from the owner, hardest nearest it; the
    // owner's parent is spared.
    void ApplyBlast();

    int state = kIdle;
    b2Vec2 explosionPoint;
    float power = kDefaultPower;
    float radius = 0.0f;
    std::vector<b2Body*> victims;
    int animation = -1;
    // Where a shield was met, kept for debugging: {owner position, contact point}.
    std::vector<std::pair<b2Vec2, b2Vec2>> blastSegments;

private:
    // Every entity body within max_radius_effect that no shield hides from the owner;
    // shields, immune bodies and dynamites are never victims.
    void CollectVictims();
    [[nodiscard]] bool Shielded(const b2Body* body, const std::vector<b2Body*>& shields, float distance);
    void DestroyVictims();
    // The victim's debris set as bodies of the debris template, flung away from the owner.
    void SpawnDebris(const b2Body* victim) const;
};

// Lit on its first step while switched on; explodes when the fuse has burnt, the stick
// sinking as it burns.
class CDynamitAbility : public CExplodeAbility {
public:
    enum Fuse { kUnlit = 0, kBurning = 1, kExploded = 2 };

    // param5 the burn length, param6 the fuse time.
    void Init() override;
    void Update(float dt) override;

    float fuseTime = 0.0f;
    float elapsed = 0.0f;
    float burnLength = 0.0f;
    float burnOffset = 0.0f;
    int fuse = kUnlit;
};

// Switched on it explodes its delay after the run starts; switched off, its fuse after
// something touched its trigger. A blinking light shows it is armed.
class CMineAbility : public CExplodeAbility {
public:
    enum Mine { kWaiting = 0, kArmed = 1, kTriggered = 2, kGone = 3 };

    // param4 the light sprite, param5 the delay, param6 the fuse.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;

    int mineState = kWaiting;
    float delay = 0.0f;
    float elapsed = 0.0f;
    CWinkingEffect light;
    float fuse = 0.0f;

private:
    [[nodiscard]] bool Lit() const;
};

// Flies along its body's local y axis while switched on, with a flame and a looped sound;
// its warhead (its first child, a dynamite) explodes when it touches something other than
// teleports and black holes. The rocket body stays, hidden.
class CRocketAbility : public CExplodeAbility {
public:
    static constexpr const char* kFlightSound = "rocket_flight";

    // Stops the flight sound.
    ~CRocketAbility() override;
    // param1 the thrust, param4 the flame, param5 non-zero to explode on contact.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;

    float thrust = 10.0f;
    hgeParticleSystem* flame = nullptr;
    bool exploded = false;
    int flightChannel = -1;
    bool explodeOnContact = true;

private:
    // The warhead's dynamite; null when the first child carries none.
    [[nodiscard]] CDynamitAbility* Warhead() const;
    void Fly();
    // True when the warhead touches something it goes off on.
    [[nodiscard]] bool WarheadHit(const CDynamitAbility& warhead) const;
    void MoveFlame(float dt);
    void StopFlightSound();
};
