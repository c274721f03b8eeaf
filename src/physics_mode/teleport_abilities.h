// The teleport entry and exit, paired with the editor's link tool: what touches the entry
// fades out there, appears at the exit and fades in. The black hole is an entry without
// exit: what touches it fades out and is destroyed.
#pragma once

#include <map>
#include <vector>

#include "physics_mode/ability.h"
#include "services/media/polygon.h"
#include "services/media/sprite_effects.h"

struct b2Shape;
class hgeSprite;

class CBaseTeleportAbility : public CLinkAbility {
public:
    enum State { kIdle = 0, kLinking = 1, kLinked = 2 };
    static constexpr const char* kLineSprite = "spt_teleport_line";

    // The partner, then param1 the fade time, param3 the blinking highlight.
    void Init() override;
    // Linked when the owner has a partner.
    void TakeSavedPartner() override;
    // The partner looked up again and the highlight blinking.
    void Update(float dt) override;
    void BeginLink() override;
    void EndLink() override;
    void ResetState() override { state = kIdle; }

    int state = kIdle;
    std::map<b2Body*, float> fadingBodies;  // with the seconds left
    float fadeTime = 0.0f;
    CWinkingEffect highlight;
    hgeSprite* lineSprite = nullptr;
    std::vector<b2Vec2> exitPoints;

protected:
    // The alpha of a body with that much of the fade left: 255 at the start, 0 at the end.
    [[nodiscard]] float FadeOutLevel(float secondsLeft) const;
    // Counts the seconds down, not below 0.
    static void Countdown(float* secondsLeft, float dt);
    // The integer part of level as the alpha of the body's entity colour.
    static void SetAlpha(const b2Body* body, float level);
    void ForgetWhenUnpaired();
};

class COutTeleportAbility;

class CInTeleportAbility : public CBaseTeleportAbility {
public:
    static constexpr const char* kSound = "teleportation";

    // Exits only; the exit points are shown while linking.
    void BeginLink() override;
    // Pairs the exit with this entry, both ways.
    void EndLink() override;
    [[nodiscard]] bool CanLinkTo(const b2Body* body) const override;
    void Update(float dt) override;
    void Draw() override;
    // Hands the body, and a wagon's load, to the exit.
    virtual void Teleport(b2Body* body);

    VMPolygon trigger;

protected:
    // Fades what touches the trigger out and passes on what has faded.
    void Absorb(float dt);
    [[nodiscard]] COutTeleportAbility* Exit() const;
};

class COutTeleportAbility : public CBaseTeleportAbility {
public:
    void EndLink() override;
    [[nodiscard]] bool CanLinkTo(const b2Body* body) const override;
    void Update(float dt) override;
    // Puts the body on the exit's offset point, fading in.
    void Teleport(b2Body* body);
    [[nodiscard]] int WorkCount() const override { return received; }

    int received = 0;
};

class CBlackHoleAbility : public CInTeleportAbility {
public:
    static constexpr const char* kSound = "black_hole_absorption";

    // Works without a partner, while its body is switched on.
    void Update(float dt) override;
    // The body is destroyed.
    void Teleport(b2Body* body) override;
};

// The first shape of category 2 and mask 1: what a body touches to enter a teleport.
[[nodiscard]] b2Shape* FindTeleportTrigger(const b2Body* body);
