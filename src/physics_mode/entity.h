// The game-side objects that bodies and joints carry in their user data: sprites, render
// states, animations and abilities that the physics engine does not know about.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/records/physics_desc.h"
#include "physics_mode/ability.h"
#include "services/media/animation_manager.h"
#include "services/media/sprite_drawing.h"

struct b2Body;
struct b2Joint;
class hgeSprite;

// The sprite name a dump of the world writes where a body has no sprite.
inline constexpr const char* kNoSpriteName = "empty";

// One look of a body, built from a render block. The inactive members fall back on the
// active ones when the block leaves them empty.
struct CEntityState {
    enum Slot { kActiveBody = 0, kActiveShadow = 1, kInactiveBody = 2, kInactiveShadow = 3 };

    hgeSprite* activeBodySprite = nullptr;
    hgeSprite* activeShadowSprite = nullptr;
    hgeSprite* inactiveBodySprite = nullptr;
    hgeSprite* inactiveShadowSprite = nullptr;
    std::array<AnimationDesc*, 4> animations{};  // by Slot
    std::array<PartKey, 4> keys{};               // empty where the animation is null
};

class CBaseEntity {
public:
    explicit CBaseEntity(int kind) : kind(kind) {}
    virtual ~CBaseEntity() = default;
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    virtual void Init() = 0;
    virtual void BuildStates() = 0;
    virtual void RewindAnimation(const PartKey& key) = 0;
    virtual void Draw() = 0;
    virtual void Update(float /*dt*/) {}

    // The first ability of that kind; null when there is none.
    [[nodiscard]] CBaseAbility* FindAbility(int abilityKind) const;

    int kind;  // 0 body, 1 joint
    std::string bodySpriteName;
    std::string shadowSpriteName;
    std::string iconSpriteName;  // shown by the editor and the instrument panel
    std::vector<TRenderBlockDesc> renderBlocks;
    std::vector<CEntityState> states;  // one per render block
    float settingRadius = 0.0f;
    std::vector<TAbility> abilityDescs;
    std::vector<TBodyEvent> bodyEvents;
    uint8_t hidden = 0;     // nothing of the entity is drawn
    int currentState = -1;  // index into states
    // The animation draws of the current frame, for the controller's snapshots.
    std::vector<DrawRecord> animationRecords;
    std::string explode;  // the name of the body's debris set
    int renderPriority = 0;
    uint32_t colour = 0xFFFFFFFF;
    uint8_t animationFlag = 1;  // 1 forward, 0 backward
    std::vector<std::unique_ptr<CBaseAbility>> abilities;
};

class CBodyEntity : public CBaseEntity {
public:
    explicit CBodyEntity(b2Body* owner) : CBaseEntity(0), owner(owner) {}

    // Resolves the sprites from the object library's resources, then builds the states.
    void Init() override;
    void BuildStates() override;
    // Back to the first frame of the first part; a playing part goes on playing.
    void RewindAnimation(const PartKey& key) override;
    // The body layer with animations, then every ability's drawing.
    void Draw() override;
    // Advances the current state's animations while the body is enabled or animated.
    void Update(float dt) override;

    // The body sprite and the current state's look; the outline mesh while debugging.
    void DrawBodyLayer(bool withAnimations);
    // The active or inactive look of the current state, by the owner's enable flag.
    void DrawState(bool withAnimations);

    b2Body* owner;
    uint8_t spritesResolved = 0;
    std::unique_ptr<StripMesh> renderMesh;  // the outline strips of the body's shapes
    hgeSprite* bodySprite = nullptr;
    hgeSprite* shadowSprite = nullptr;
    int materialId = 0;
    float sink = 0.0f;  // rows cut off the top of the body sprite when drawn

private:
    void DrawSprite(hgeSprite* sprite) const;
    void DrawAnimation(const PartKey& key);
};

class CJointEntity : public CBaseEntity {
public:
    explicit CJointEntity(b2Joint* owner) : CBaseEntity(1), owner(owner) {}

    void Init() override {}
    void BuildStates() override {}
    void RewindAnimation(const PartKey& /*key*/) override {}
    void Draw() override {}

    b2Joint* owner;
    float prismaticLimitShift = 0.0f;  // the limit segment's offset along a prismatic joint's axis
};

// The first ability of that kind of the body's entity; null for a null body, one without
// entity or without such an ability.
[[nodiscard]] CBaseAbility* FindAbility(const b2Body* body, int abilityKind);
