// Electricity: a transformer plugged by cable into the socket of another instrument powers
// that instrument's first energy consumer every step while the transformer's body is on. A
// powered socket switches its own body on and lights up; a powered engine drives the pinion
// of its instrument.
#pragma once

#include <vector>

#include "physics_mode/ability.h"
#include "services/media/sprite_effects.h"

// Power is a per-step signal: a consumer forgets it at its own update.
class CEnergyDependenceAbility : public CBaseAbility {
public:
    static constexpr const char* kSound = "electricity";

    void Update(float dt) override;
    [[nodiscard]] bool IsEnergyDependent() const override { return true; }
    // Plays the sound when the power comes on after being off.
    void SetPowered(bool on);

    bool powered = false;
    bool wasPowered = false;
};

// A consumer a transformer's cable may be plugged into.
class CReceiverAbility : public CEnergyDependenceAbility {
public:
    [[nodiscard]] bool AcceptsLink() const override { return true; }
};

// Sets its pinion child's speed and switches it on while powered.
class CEngineAbility : public CEnergyDependenceAbility {
public:
    // param1 the speed.
    void Init() override;
    void Reverse() override { speed = -speed; }
    void Update(float dt) override;

    float speed = 0.0f;
};

// Switches its own body by the power of the last call and shows a light that rises each
// time the power comes on.
class CSocketAbility : public CReceiverAbility {
public:
    static constexpr float kLightSpeed = 1500.0f;

    // param1 the light sprite.
    void Init() override;
    // Keeps the power of the last SetPowered.
    void Update(float dt) override;
    void Draw() override;

    bool poweredLastStep = false;
    COnEffect light;
};

// The cable and its plug: linked only to sockets, it powers its partner's first energy
// consumer every step, also while the physics is paused.
class CTransformerAbility : public CLinkAbility {
public:
    enum State { kUnplugged = 0, kPlugging = 1, kPlugged = 2 };
    static constexpr float kHighlightLow = 50.0f;
    static constexpr float kHighlightHigh = 255.0f;
    static constexpr float kHighlightSpeed = 5000.0f;

    // param1 the cable, param2 the loose plug, param3 a spare sprite, param4 the plugged
    // plug, param5 the socket highlight, param6 the slack.
    void Init() override;
    // Plugged when the owner has a partner.
    void TakeSavedPartner() override;
    void BeginLink() override;
    void EndLink() override;
    void ResetState() override { state = kUnplugged; }
    [[nodiscard]] bool CanLinkTo(const b2Body* body) const override;
    void Update(float dt) override;
    void Draw() override;

    CSpriteEffect cableSprite;
    CSpriteEffect loosePlugSprite;
    CSpriteEffect spareSprite;
    CSpriteEffect pluggedPlugSprite;
    int state = kUnplugged;
    float slack = 0.0f;
    std::vector<b2Vec2> socketPoints;
    CWinkingEffect socketHighlight;

private:
    // The cable from the plug point toward target (less the slack when shortened), with the
    // plugged or the loose plug at its end.
    void DrawCable(const b2Vec2& target, bool plugged, bool shortened);
};

// The offset point of the body's socket; (0, 0) for a body without one.
[[nodiscard]] b2Vec2 SocketPoint(const b2Body* body);
