// The instruments that switch and pass on motion: the lever and the push switch, which
// switch their body tree and a linked body; the pinion, which turns under its motor and
// drives a linked pinion through a belt; the conveyor, which carries what lies on its belt;
// and the chain the player lays with the mouse.
#pragma once

#include <vector>

#include "physics_mode/ability.h"
#include "services/media/sprite_effects.h"

struct b2Shape;

// Pressing its off zone (mask bits 10) switches the owner's tree and the partner's off,
// pressing its on zone (mask bits 11) switches them on; once per press, with a sound and
// points.
class CLeverAbility : public CLinkAbility {
public:
    static constexpr const char* kSound = "lever_change";

    // The partner, then param1 the on sprite, param2 the off sprite.
    void Init() override;
    void Update(float dt) override;
    // The handle by the on or off look, then the body again on top of it.
    void Draw() override;
    // The owner names the partner; the partner's own link stays as it was.
    void EndLink() override;
    [[nodiscard]] bool CanLinkTo(const b2Body* /*body*/) const override { return true; }

    bool latch = false;
    CSpriteEffect onSprite;
    CSpriteEffect offSprite;

protected:
    // The owner's first shape whose mask bits are exactly mask; null for none.
    [[nodiscard]] b2Shape* Zone(uint16_t mask) const;
    // The owner's tree and, when it is still in the world, the partner's tree.
    void SwitchTrees(bool on);
    void DrawOverBody();
};

// Pressed while off it switches on; pressed while on it switches off at the first release
// that comes at least kHoldTime after that press. No sound.
class CSwitcherAbility : public CLeverAbility {
public:
    static constexpr float kHoldTime = 0.4f;

    // The partner, then param1 the sprite, param2 how far it sinks when on.
    void Init() override;
    void Update(float dt) override;
    void Draw() override;

    float onOffset = 0.0f;
    int timing = 0;
    float timer = 0.0f;
};

// Turns with its revolute joint's motor while its body is switched on and drives its
// partner pinion (turning it along while the partner is off) through a belt.
class CPinionAbility : public CLinkAbility {
public:
    // Below this angular speed a body counts as standing still.
    static constexpr float kStillSpeed = 0.1f;

    // param1 the speed, param2 the radius, param3..5 the strand, loose-end and pinion-end
    // animations, param6 the pinion sprite.
    void Init() override;
    // Pinions only; the belt is shown while linking.
    void BeginLink() override;
    [[nodiscard]] bool CanLinkTo(const b2Body* body) const override;
    void Reverse() override;
    void Update(float dt) override;
    void Draw() override;

    float speed = 0.0f;
    float radius = 0.0f;
    bool beltPreview = false;
    bool driven = false;  // another pinion or a conveyor turns this one this step
    CSpriteEffect pinionSprite;
    int strand = -1;
    int looseEnd = -1;
    int pinionEnd = -1;
    float lastRotation = 0.0f;
    bool moving = false;
    bool direction = false;

private:
    // The owner's speed with the sign of its mirror flag.
    [[nodiscard]] float SignedSpeed() const;
    // Stops a pinion its switched-off conveyor drives; true when it did.
    bool HeldByConveyor();
    void DriveMotor();
    void DrivePartner();
    void DrawBelt(const b2Vec2& target);
};

// Carries the bodies on its belt (the first shape of category 2 or mask 1) one unit a step
// while it is switched on or its pinions turn; its first two child bodies are its pinions.
class CConveyerAbility : public CBaseAbility {
public:
    // param1 the belt angle, param4 the direction factor; the owner animates backward.
    void Init() override;
    void Update(float dt) override;

    float beltAngle = 0.0f;
    float param2Value = 0.0f;
    float param3Value = 0.0f;
    float directionFactor = 0.0f;

private:
    // The pinion whose partner drives the conveyor, after the other follows it; null for none.
    [[nodiscard]] CPinionAbility* CoupleRollers();
    void Carry(const CPinionAbility* driver);
};

// Laid by the player from the point where the instrument was taken out to the next click:
// link bodies of its own template, joined by the template's first joint, each end attached
// with its second joint to the body found under it.
class CChainAbility : public CBaseAbility {
public:
    enum State { kIdle = 0, kLaying = 1, kWaitingForRelease = 2 };
    static constexpr uint32_t kLayingColour = 0xFFFF0000;

    // param2 the spacing, param3..5 the link, link shadow and end sprites.
    void Init() override;
    // The editor took the chain out of the list: laying starts at the mouse, once the
    // button that took it is up.
    void StartLaying();
    // Runs while paused too: the editor lays chains then.
    void Update(float dt) override;
    void Draw() override;
    // The whole chain goes: this link, the links before and the links after it.
    void OnRemove() override;

    int state = kIdle;
    std::vector<b2Vec2> points;
    bool previousLeft = false;
    float spacing = 0.0f;
    CSpriteEffect linkSprite;
    CSpriteEffect shadowSprite;
    CSpriteEffect endSprite;

private:
    // The links along the points; none with fewer than two points or no spacing.
    void Build();
    // A new link at prev + step joined to prev; the link, or prev when no joint was made.
    b2Body* AddLink(b2Body* prev, const b2Vec2& step);
    // Attaches link to the first other body at where, with the template's second joint.
    void AttachToBodyAt(b2Body* link, const b2Vec2& where);
    void DrawLaying() const;
};
