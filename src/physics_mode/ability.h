// The behaviour objects a body entity carries: the base every kind shares, its drawing and
// animation helpers, and the kind names that body templates use.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "physics/physics_renderer.h"
#include "physics/types/math.h"
#include "services/media/animation_manager.h"

struct b2Body;
struct b2Shape;
struct CBodyTemplate;
class CSpriteEffect;
class VMPolygon;
class hgeParticleSystem;
class hgeSprite;

inline constexpr int kAbilityKindCount = 25;
// Index = kind: "EOA_BodyAbility" (0) to "EOA_LazerTimerAbility" (24).
extern const std::array<const char*, kAbilityKindCount> g_abilityKindNames;

// The kinds the abilities look for on other bodies.
enum AbilityKind : int {
    kBodyAbility = 0,
    kMagnetAbility = 1,
    kLazerAbility = 2,
    kMirrorAbility = 3,
    kChainAbility = 4,
    kMagnetInfluenceAbility = 5,
    kGravitationAbility = 6,
    kDynamitAbility = 7,
    kShieldAbility = 8,
    kAntiBoomAbility = 9,
    kPinionAbility = 10,
    kMineAbility = 11,
    kConveyorAbility = 12,
    kFanAbility = 13,
    kTransformerAbility = 14,
    kSocketAbility = 15,
    kEngineAbility = 16,
    kInTeleportAbility = 17,
    kOutTeleportAbility = 18,
    kLeverAbility = 19,
    kSwitcherAbility = 20,
    kRocketAbility = 21,
    kAntiGravAbility = 22,
    kBlackHoleAbility = 23,
    kLazerTimerAbility = 24,
};

// The first shape of the body that passes the test; null for a null body or none.
[[nodiscard]] b2Shape* FindShape(const b2Body* body, bool (*test)(const b2Shape& shape));
// The kind whose name equals name exactly (case and length); -1 for none.
[[nodiscard]] int AbilityKindOf(const std::string& name);
// v turned counter-clockwise by angle (radians).
[[nodiscard]] b2Vec2 TurnVector(const b2Vec2& v, float angle);

// Kinds 0, 5, 8 and 9 are plain base abilities that only carry their kind; the other kinds
// derive from it. The object library copies the record's values in and calls Init once;
// the physics manager calls Update after every fixed step (also while paused, so each kind
// checks the paused flag itself); the owner's entity calls Draw after drawing the body.
class CBaseAbility {
public:
    CBaseAbility() = default;
    // Releases the animation parts this ability made.
    virtual ~CBaseAbility();
    CBaseAbility(const CBaseAbility&) = delete;
    CBaseAbility& operator=(const CBaseAbility&) = delete;

    virtual void Update(float /*dt*/) {}
    virtual void Init() {}
    // Empties the three draw queues; kinds that draw fill them again after this.
    virtual void Draw();
    // The editor's mirror action, after it toggled the owner's m_mirror.
    virtual void Reverse() {}
    // Another ability of the same body asks this one to go off.
    virtual void Detonate() {}
    // Every frame of the editor's link mode, until EndLink (a click) or ResetState (cancel).
    virtual void BeginLink() {}
    [[nodiscard]] virtual bool AcceptsLink() const { return false; }
    virtual void EndLink() {}
    // Before the player takes the instrument back into stock.
    virtual void OnRemove() {}
    virtual void ResetState() {}
    // The editor turned the owner's body tree by angle.
    virtual void Rotate(float /*angle*/) {}
    [[nodiscard]] virtual bool IsEnergyDependent() const { return false; }
    // How often the ability has done its work (a mirror's reflected beams, an out-teleport's
    // sent bodies), which the group goals count; 0 for kinds that count nothing.
    [[nodiscard]] virtual int WorkCount() const { return 0; }

    // (x, y) in the owner's body frame, in the world.
    [[nodiscard]] b2Vec2 LocalToWorld(float x, float y) const;
    [[nodiscard]] b2Vec2 GetOffsetPoint() const { return LocalToWorld(dx, dy); }
    // Detonate of every ability of the body's entity but this one.
    void DetonateOthers(const b2Body* body);

    // param<number> (1 to 10) as a number: text that is not a number reads 0, and so does a
    // value that is not finite (with a log line), so no such value reaches the engine.
    [[nodiscard]] float ParamFloat(int number) const;
    // The record's max_radius_effect, DX and DY, each that is not finite read as 0 alike.
    void SetRecordNumbers(float maxRadius, float offsetX, float offsetY);
    [[nodiscard]] int ParamInt(int number) const;
    [[nodiscard]] const std::string& Param(int number) const;
    // param<number> as a sprite of the object library's resources; null when it names none.
    [[nodiscard]] hgeSprite* ParamSprite(int number) const;

    // Animation parts by handle; every operation accepts -1 or an unknown handle and then
    // does nothing (or returns false).
    int AddAnimation(const char* name);
    bool PlayAnimation(int handle, bool restart);
    void StopAnimation(int handle);
    void UpdateAnimation(int handle, float dt);
    bool GetAnimationRect(int handle, float* x, float* y, float* w, float* h);
    void SetAnimationRect(int handle, float x, float y, float w, float h);
    bool GetAnimationHotSpot(int handle, float* x, float* y);
    void SetAnimationHotSpot(int handle, float x, float y);
    // The part's direction byte: set plays forward, clear backward.
    void SetAnimationFlag(int handle, uint8_t flag);

    // Drawing: each draws at once and, unless the physics is paused, queues what it drew for
    // the controller's run recording. Animations take screen points, sprites world points.
    void DrawAnimation(int handle, float x, float y, float rotation);
    void DrawSprite(CSpriteEffect* effect, float x, float y, float rotation);
    void DrawParticles(hgeParticleSystem* system);
    // A fresh instance of the named animation at the screen point, played once.
    void PlayOneShot(const char* name, float x, float y);

    std::vector<PhysicsParticleRecord> particleQueue;
    std::vector<DrawRecord> animationQueue;
    std::vector<PhysicsSpriteRecord> spriteQueue;
    std::array<std::string, 10> params;  // param1 .. param10, read by each kind itself
    b2Body* owner = nullptr;
    float maxRadiusEffect = 0.0f;
    float dx = 0.0f;  // offset point in the owner's body frame
    float dy = 0.0f;
    int kind = -1;
    CBodyTemplate* bodyTemplate = nullptr;  // the owner's template
    int nextAnimationHandle = 0;
    std::map<int, PartKey> animations;

protected:
    // Abilities of a prototype body never step nor draw.
    [[nodiscard]] bool OwnerIsPrototype() const;
    // The world polygon's outline (red unless told) while the physics scene's debug switch is on.
    static void DrawDebugOutline(const VMPolygon& area, uint32_t colour = 0xFFFF0000);
    // The named sound at the player's volume; the channel, or -1 / 0 when none started.
    static int PlaySound(const char* name, bool loop = false);
    // Whether the shape touches a body outside its own body's tree.
    [[nodiscard]] static bool ShapeTouchesOthers(const b2Shape* shape);

private:
    // value, or 0 with a log line naming the ability and what held the value.
    [[nodiscard]] float Finite(float value, const char* what, const char* text) const;
    [[nodiscard]] const PartKey* FindAnimation(int handle) const;
    [[nodiscard]] hgeAnimation* AnimationOf(int handle);
};

// The base of every ability tied to a partner body: levers and switchers, pinions,
// transformers, teleports. The editor's link mode calls BeginLink every frame until the
// click (EndLink) or the cancel (ResetState); the two bodies then name each other in their
// m_linker members.
class CLinkAbility : public CBaseAbility {
public:
    // The partner is the one a level or a saved world gave the owner.
    void Init() override;
    // partner := the owner's m_linker; a level or a saved placement sets m_linker once all
    // its bodies are made, after their abilities' Init.
    virtual void TakeSavedPartner();
    // A partner that left the world is forgotten.
    void Update(float dt) override;
    // Unlinks the owner and its partner, and takes the body under the mouse as the candidate
    // when it may be linked.
    void BeginLink() override;
    [[nodiscard]] bool AcceptsLink() const override { return true; }
    // The candidate becomes the partner, both ways; without one the owner stays unlinked.
    void EndLink() override;
    // True when the body has a link ability; kinds that take other partners override it.
    [[nodiscard]] virtual bool CanLinkTo(const b2Body* body) const;

    b2Body* candidate = nullptr;
    b2Body* partner = nullptr;

protected:
    // The partner's link ability forgets the owner and both m_linker members are cleared.
    void Unlink();
};

// The first ability of the body's entity that accepts links; null for a null body, a body
// without entity or without such an ability.
[[nodiscard]] CLinkAbility* FindLinkAbility(const b2Body* body);
