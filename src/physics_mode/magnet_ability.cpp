// The magnet and the gravitation ability: forces between bodies and the body's own weight.
#include <algorithm>
#include <vector>

#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/shapes/shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/force_abilities.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"

namespace {

// The bodies of the main world other than owner that carry an entity.
template <typename Visit>
void ForEachOtherEntityBody(const b2Body* owner, Visit visit) {
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world == nullptr ? nullptr : world->m_bodyList; body != nullptr;
         body = body->m_next) {
        if (body != owner && GetBodyEntity(body) != nullptr) {
            visit(body);
        }
    }
}

// Whether a magnet other than the pulled body's own stands strictly nearer to it than d.
bool NearerMagnetExists(const std::vector<const b2Body*>& magnets, const b2Body* pulled, float d) {
    return std::any_of(magnets.begin(), magnets.end(), [pulled, d](const b2Body* magnet) {
        return magnet != pulled && (magnet->m_position - pulled->m_position).Length() < d;
    });
}

constexpr int kPlainObjectKind = 0;
constexpr int kPlacedObjectKind = 1;

}  // namespace

void CMagnetAbility::Init() {
    if (!Param(1).empty()) {
        strength = ParamFloat(1);
    }
}

void CMagnetAbility::Update(float /*dt*/) {
    if (g_physicsManager.paused) {
        return;
    }
    std::vector<const b2Body*> magnets;
    ForEachOtherEntityBody(owner, [&magnets](const b2Body* body) {
        if (FindAbility(body, kMagnetAbility) != nullptr) {
            magnets.push_back(body);
        }
    });
    const b2Vec2 here = owner->m_position;
    ForEachOtherEntityBody(owner, [&](b2Body* body) {
        const bool isMagnet = FindAbility(body, kMagnetAbility) != nullptr;
        const CBaseAbility* tag = FindAbility(body, kMagnetInfluenceAbility);
        const int objectKind = GetBodyKind(body);
        if ((!isMagnet && tag == nullptr) || objectKind == kPlainObjectKind ||
            objectKind == kPlacedObjectKind) {
            return;
        }
        const b2Vec2 toMagnet = here - body->m_position;
        const float d = toMagnet.Length();
        if (NearerMagnetExists(magnets, body, d) || d >= maxRadiusEffect) {
            return;
        }
        float coefficient = isMagnet ? kMagnetCoefficient : 1.0f;
        if (tag != nullptr && !tag->Param(1).empty()) {
            coefficient = tag->ParamFloat(1);
        }
        const float k = coefficient * strength;
        // The offset is not turned with the magnet.
        body->ApplyForce(k * toMagnet, here + b2Vec2{dx, dy});
        owner->ApplyForce(-k * toMagnet, body->m_position);
    });
}

void CGravitationAbility::Init() {
    gravityTemplate =
        g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(owner->m_typeName) : nullptr;
    alwaysFixed = !Param(1).empty() && ParamInt(1) != 0;
}

void CGravitationAbility::Update(float /*dt*/) {
    if (owner == nullptr || gravityTemplate == nullptr) {
        return;
    }
    // Fixed: a placed instrument (category 8 against 4); falling: a dynamic body (4 against
    // everything but category 2). Trigger shapes keep their bits.
    constexpr uint16_t kTriggerCategory = 2;
    constexpr uint16_t kTriggerMask = 1;
    const bool fixed = alwaysFixed || owner->m_enable;
    for (b2Shape* shape = owner->m_shapeList; shape != nullptr; shape = shape->m_next) {
        if (shape->m_categoryBits == kTriggerCategory || shape->m_maskBits == kTriggerMask) {
            continue;
        }
        shape->m_categoryBits = fixed ? 0x0008 : 0x0004;
        shape->m_maskBits = fixed ? 0x0004 : 0x03FD;
    }
    const TBodyDesc& mass = gravityTemplate->desc;
    owner->m_mass = fixed ? 0.0f : mass.mass;
    owner->m_invMass = fixed ? 0.0f : mass.invMass;
    owner->m_I = fixed ? 0.0f : mass.I;
    owner->m_invI = fixed ? 0.0f : mass.invI;
    // A fixed body with nothing touching it falls asleep at once and would hang on after the
    // release.
    if (wasFixed && !fixed) {
        owner->WakeUp();
    }
    wasFixed = fixed;
}
