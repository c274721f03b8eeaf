// The instruments that act on other bodies through space: the magnet and its partner tag
// (kind 5, a plain base ability), the gravitation that fixes or frees its own body, the
// anti-gravity beam and the fan.
#pragma once

#include "physics_mode/ability.h"
#include "services/media/polygon.h"

// Pulls magnets and magnetic bodies (kind-5 tag) within max_radius_effect toward itself, and
// itself toward them; each body follows its nearest magnet only.
class CMagnetAbility : public CBaseAbility {
public:
    static constexpr float kDefaultStrength = 1000.0f;
    // A magnet pulls another magnet this much harder than a plain magnetic body.
    static constexpr float kMagnetCoefficient = 100.0f;

    // param1: the strength; empty keeps the default.
    void Init() override;
    void Update(float dt) override;

    float strength = kDefaultStrength;
};

// While fixed (always, or while its body is switched on) the body is immovable and collides
// only with the dynamic bodies; otherwise it falls with its template's mass.
class CGravitationAbility : public CBaseAbility {
public:
    // param1: a non-zero integer keeps the body fixed for good.
    void Init() override;
    void Update(float dt) override;

    CBodyTemplate* gravityTemplate = nullptr;
    bool alwaysFixed = false;
    bool wasFixed = false;
};

// Bodies inside the beam along the owner's local -y axis (+y in state 0) lose their gravity.
class CAntiGravAbility : public CBaseAbility {
public:
    // param1: the length, param2: the half-width.
    void Init() override;
    void Update(float dt) override;
    // The area's outline while the debug switch is on.
    void Draw() override;

    float length = 0.0f;
    float halfWidth = 0.0f;
    VMPolygon area;
    bool wasPaused = false;
};

// Blows the bodies inside its area (along the local -x axis, +x in state 0) along the world's
// x axis, hardest at the fan and not at all at the far end; plays the looped "fan" sound
// while it runs.
class CFanAbility : public CBaseAbility {
public:
    static constexpr const char* kSound = "fan";

    // Stops the sound.
    ~CFanAbility() override;
    // param1: the length, param2: the half-width, param3: the power.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;
    // Flips the area and the blowing direction.
    void Reverse() override;

    float length = 0.0f;
    float halfWidth = 0.0f;
    VMPolygon area;
    float power = 0.0f;
    int channel = -1;

private:
    void StopSound();
};
