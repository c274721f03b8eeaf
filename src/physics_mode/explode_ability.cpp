// The explosion every explosive shares: its animation, its victims, the push and the debris.
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/debris_store.h"
#include "physics_mode/entity.h"
#include "physics_mode/explosive_abilities.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/object_library.h"
#include "scenes/physics_level_list.h"
#include "services/camera.h"
#include "services/media/animation_manager.h"
#include "services/media/polygon.h"

namespace {

// The half-width of the line a shield must cross to hide a body.
constexpr float kBlastLineHalfWidth = 1.0f;
constexpr float kBlastScale = 1000.0f;
constexpr float kDebrisForce = 3.5f;

// Reads m_next after the visit, so a visitor must not free the body it is given. Without a main
// world nothing is visited.
template <typename Visit>
void ForEachBody(Visit visit) {
    const b2World* world = g_physicsManager.mainWorld;
    for (b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr;
         body = body->m_next) {
        visit(body);
    }
}

hgeVector ToHge(const b2Vec2& v) {
    return {v.x, v.y};
}

}  // namespace

// The two distances are separate: radius limits the push in ApplyBlast, while maxRadiusEffect
// limits which bodies CollectVictims destroys. They are equal only when param2 is empty or says
// so.
void CExplodeAbility::Init() {
    power = Param(1).empty() ? kDefaultPower : ParamFloat(1);
    radius = Param(2).empty() ? maxRadiusEffect : ParamFloat(2);
    animation = AddAnimation(Param(3).c_str());
    static_cast<void>(PlayAnimation(animation, true));
}

// The exploding body stays in the world until its animation has ended, and only then is its
// removal requested. Going back to idle keeps the request from being repeated.
void CExplodeAbility::Update(float dt) {
    if (state != kExploding) {
        return;
    }
    UpdateAnimation(animation, dt);
    static_cast<void>(PlayAnimation(animation, g_physicsManager.paused == 0));
    // The end is read from the animation that Explode started by name, not from this ability's own
    // instance.
    if (!g_animationManager.IsNamedPlaying(Param(3).c_str())) {
        g_physicsManager.DestroyBodyLater(owner);
        state = kIdle;
    }
}

void CExplodeAbility::Draw() {
    CBaseAbility::Draw();
    if (state != kExploding) {
        return;
    }
    const CBodyEntity* entity = GetBodyEntity(owner);
    // Explode hides the owner, so the animation normally stays at the stored explosion point; a
    // visible owner is followed instead.
    const b2Vec2 at = entity != nullptr && entity->hidden == 0 ? owner->m_position : explosionPoint;
    const hgeVector screen = WorldToScreen(ToHge(at));
    DrawAnimation(animation, screen.x, screen.y, 0.0f);
}

// Only shows the animation once at the owner's place: the state stays as it is, and nothing is
// pushed or destroyed.
void CExplodeAbility::Detonate() {
    if (state == kExploding) {
        return;
    }
    const hgeVector screen = WorldToScreen(ToHge(owner->m_position));
    PlayOneShot(Param(3).c_str(), screen.x, screen.y);
}

// The order matters. Victims are chosen before anything is pushed, and their debris is made after
// the push, so ApplyBlast never reaches the fragments, which get their own force in SpawnDebris.
void CExplodeAbility::Explode() {
    state = kExploding;
    g_animationManager.PlayNamed(Param(3).c_str());
    CollectVictims();
    // The parent (a rocket's body) is hidden with its warhead; either way the push starts
    // at the owner, so a body with a parent pushes twice.
    for (b2Body* body : {owner->m_parent, owner}) {
        // An owner without a parent has no entity to find on the first pass, so it pushes once.
        if (CBodyEntity* entity = GetBodyEntity(body)) {
            entity->hidden = 1;
            explosionPoint = owner->m_position;
            ApplyBlast();
        }
    }
    DestroyVictims();
}

// The shields are gathered in a pass of their own, because each candidate has to be tested against
// the complete list.
void CExplodeAbility::CollectVictims() {
    victims.clear();
    blastSegments.clear();
    std::vector<b2Body*> shields;
    ForEachBody([&shields](b2Body* body) {
        if (FindAbility(body, kShieldAbility) != nullptr) {
            shields.push_back(body);
        }
    });
    ForEachBody([this, &shields](b2Body* body) {
        if (body == owner || GetBodyEntity(body) == nullptr ||
            FindAbility(body, kAntiBoomAbility) != nullptr || FindAbility(body, kShieldAbility) != nullptr ||
            FindAbility(body, kDynamitAbility) != nullptr) {
            return;
        }
        const float d = (body->m_position - owner->m_position).Length();
        // The distance is tested first, so lines are traced, and blastSegments filled, only for
        // bodies within reach.
        if (d > maxRadiusEffect || Shielded(body, shields, d)) {
            return;
        }
        // The parent is tested like the others, which may add blast segments, but it is never
        // listed as a victim.
        if (body != owner->m_parent) {
            victims.push_back(body);
        }
    });
}

// Does not stop at the first shield, because every contact is recorded in blastSegments.
bool CExplodeAbility::Shielded(const b2Body* body, const std::vector<b2Body*>& shields, float distance) {
    VMPolygon line;
    const hgeVector from = ToHge(owner->m_position);
    line.FromSegment(from, ToHge(body->m_position), kBlastLineHalfWidth);
    bool shielded = false;
    for (const b2Body* shield : shields) {
        for (const b2Shape* shape = shield->m_shapeList; shape != nullptr; shape = shape->m_next) {
            hgeVector contact;
            if (!ShapeOverlapsPolygon(shape, line, &contact, &from)) {
                continue;
            }
            blastSegments.emplace_back(owner->m_position, b2Vec2{contact.x, contact.y});
            // Only a contact nearer than the body hides it: for a body 300 away, a contact at 120
            // shields it and one at 300 does not.
            shielded = shielded || (b2Vec2{contact.x, contact.y} - owner->m_position).Length() < distance;
        }
    }
    return shielded;
}

// Pushes every body within the radius except the owner and its parent. Shields play no part here,
// so a body spared by CollectVictims can still be thrown.
void CExplodeAbility::ApplyBlast() {
    const b2Vec2 centre = owner->m_position;
    ForEachBody([this, &centre](b2Body* body) {
        const b2Vec2 away = body->m_position - centre;
        const float d = away.Length();
        if (body == owner || body == owner->m_parent || d > radius) {
            return;
        }
        b2Vec2 direction = away;
        static_cast<void>(direction.Normalize());
        // The push falls off in a straight line to 0 at the radius. With a power of 2, a radius of
        // 200 and a distance of 50 it is 1000 * 2 * 0.75 = 1500.
        const float magnitude = kBlastScale * power * (1.0f - d / radius);
        body->ApplyForce(magnitude * direction, body->m_position);
    });
}

void CExplodeAbility::DestroyVictims() {
    for (b2Body* victim : victims) {
        // A child of the exploding body is passed over: no removal, no debris and no progress is
        // counted for it.
        if (victim->m_parent == owner) {
            continue;
        }
        g_physicsManager.DestroyBodyLater(victim);
        // Reads the victim's position and entity, which works because the removal requested above
        // is deferred.
        SpawnDebris(victim);
        static_cast<void>(g_levelProgress.Add(CLevelProgress::kExplosion, g_currentPhysicsLevel));
    }
}

// Needs the debris template, a sprite set for the victim and the victim's entity. If one is
// missing, the victim still goes, but without fragments.
void CExplodeAbility::SpawnDebris(const b2Body* victim) const {
    CBodyTemplate* debris =
        g_physObjectLibrary != nullptr ? g_physObjectLibrary->FindTemplate(kDebrisTemplate) : nullptr;
    const std::vector<hgeSprite*>* sprites = g_explodeCrashStore.FindForBody(victim);
    const CBodyEntity* victimEntity = GetBodyEntity(victim);
    if (debris == nullptr || sprites == nullptr || victimEntity == nullptr) {
        return;
    }
    const int count = static_cast<int>(sprites->size());
    for (int i = 0; i < count; ++i) {
        hgeSprite* sprite = (*sprites)[static_cast<size_t>(i)];
        // A null sprite makes no fragment but still uses up its index, so the others keep their
        // places around the victim.
        b2Body* fragment = sprite != nullptr ? CreateBodyWithEntity(&debris->bodyDef, false) : nullptr;
        if (fragment == nullptr) {
            continue;
        }
        CreateFromTemplate(debris, victim->m_position.x, victim->m_position.y, fragment, false, false);
        if (CBodyEntity* entity = GetBodyEntity(fragment)) {
            // Set after the template has been applied, so the fragment shows its own piece.
            // spritesResolved must be set too, or DrawBodyLayer would skip the sprite.
            entity->bodySprite = sprite;
            entity->spritesResolved = 1;
        }
        const b2Vec2 offset = DebrisFragmentOffset(i, count, victimEntity->settingRadius);
        fragment->SetCenterPosition(victim->m_position + offset, fragment->m_rotation);
        // Not normalized, so the force grows with the distance from the blast: at 110 away and a
        // power of 2 it is 3.5 * 2 * 110 = 770.
        const b2Vec2 away = fragment->m_position - owner->m_position;
        fragment->ApplyForce(kDebrisForce * power * away, away + victim->m_position);
    }
}
