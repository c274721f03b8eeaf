// The behaviour objects a body entity carries: the base every kind shares and the kind
// names that body templates use.
#pragma once

#include <array>
#include <string>

struct b2Body;
struct CBodyTemplate;

inline constexpr int kAbilityKindCount = 25;
// Index = kind: "EOA_BodyAbility" (0) to "EOA_LazerTimerAbility" (24).
extern const std::array<const char*, kAbilityKindCount> g_abilityKindNames;

// The kind whose name equals name exactly (case and length); -1 for none.
[[nodiscard]] int AbilityKindOf(const std::string& name);

// Kinds 0, 5, 8 and 9 are plain base abilities that only carry their kind; the other kinds
// derive from it. Init runs once the record's values are copied in, Update after every
// fixed step (and while paused), Draw after the owner's body layer.
class CBaseAbility {
public:
    CBaseAbility() = default;
    virtual ~CBaseAbility() = default;
    CBaseAbility(const CBaseAbility&) = delete;
    CBaseAbility& operator=(const CBaseAbility&) = delete;

    virtual void Init() {}
    virtual void Update(float /*dt*/) {}
    virtual void Draw() {}
    // How often the ability has done its work (a mirror's reflected beams, an out-teleport's
    // sent bodies), which the group goals count; 0 for kinds that count nothing.
    [[nodiscard]] virtual int WorkCount() const { return 0; }

    std::array<std::string, 10> params;  // param1 .. param10, read by each kind itself
    b2Body* owner = nullptr;
    float maxRadiusEffect = 0.0f;
    float dx = 0.0f;  // offset point in the owner's body frame
    float dy = 0.0f;
    int kind = -1;
    CBodyTemplate* bodyTemplate = nullptr;  // the owner's template
};
