// The lever and the push switch: zones of their body that switch the body tree and a linked
// body on and off.
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/shapes/shape.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/level_scoring.h"
#include "physics_mode/mechanism_abilities.h"
#include "scenes/physics_level_list.h"

namespace {

// Turns contact on marked shapes of a body into switching two body trees, the owner's and the
// partner's. The lever's Update finds its zones by mask bits, asks whether something touches them,
// and uses latch so that a lasting contact acts once. The switcher uses the off zone alone, as a
// toggle whose switching off waits on a timer. Both end in SwitchTrees, and both draw from
// owner->m_enable, so the picture follows the body's state and not the latch.
constexpr uint16_t kOffZone = 10;
constexpr uint16_t kOnZone = 11;

void ScoreSwitch() {
    static_cast<void>(g_levelProgress.Add(CLevelProgress::kSwitch, g_currentPhysicsLevel));
}

}  // namespace

void CLeverAbility::Init() {
    CLinkAbility::Init();
    onSprite.sprite = ParamSprite(1);
    offSprite.sprite = ParamSprite(2);
}

b2Shape* CLeverAbility::Zone(uint16_t mask) const {
    for (b2Shape* shape = owner->m_shapeList; shape != nullptr; shape = shape->m_next) {
        if (shape->m_maskBits == mask) {
            return shape;
        }
    }
    return nullptr;
}

void CLeverAbility::SwitchTrees(bool on) {
    SetEnableTree(owner, on);
    // Neither Update here calls the base one, which would refresh partner, so the pointer is
    // checked against the world at the moment of use.
    SetEnableTree(FindBodyInWorld(partner, false), on);
}

void CLeverAbility::Update(float /*dt*/) {
    const b2Shape* offZone = Zone(kOffZone);
    if (g_physicsManager.paused || offZone == nullptr) {
        return;
    }
    const b2Shape* onZone = Zone(kOnZone);
    const bool offPressed = ShapeTouchesOthers(offZone);
    // With both zones pressed the off zone wins: offPressed is true, so SwitchTrees gets false.
    if (offPressed || ShapeTouchesOthers(onZone)) {
        if (!latch) {
            PlaySound(kSound);
            ScoreSwitch();
            SwitchTrees(!offPressed);
        }
        latch = true;
    } else if (onZone != nullptr) {
        // A lever with an off zone only keeps its latch: it switches off once.
        latch = false;
    }
}

void CLeverAbility::DrawOverBody() {
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->DrawBodyLayer(true);
    }
}

void CLeverAbility::Draw() {
    CBaseAbility::Draw();
    const b2Vec2 at = GetOffsetPoint();
    DrawSprite(owner->m_enable ? &onSprite : &offSprite, at.x, at.y, -owner->m_rotation);
    DrawOverBody();
}

void CLeverAbility::EndLink() {
    // A null candidate is taken over as well and leaves the owner without a link.
    partner = candidate;
    candidate = nullptr;
    owner->m_linker = partner;
}

void CSwitcherAbility::Init() {
    CLinkAbility::Init();
    onSprite.sprite = ParamSprite(1);
    // param2 is the on offset, and a file may name an off sprite there instead.
    offSprite.sprite = ParamSprite(2);
    onOffset = ParamFloat(2);
}

void CSwitcherAbility::Update(float dt) {
    if (g_physicsManager.paused) {
        return;
    }
    const b2Shape* zone = Zone(kOffZone);
    if (ShapeTouchesOthers(zone)) {
        if (!latch) {
            if (!owner->m_enable) {
                ScoreSwitch();
                SwitchTrees(true);
            } else {
                // A second press during the wait lands here again, since the body is still on, and
                // starts the full hold time anew.
                timing = 1;
                timer = kHoldTime;
            }
        }
        latch = true;
    } else {
        latch = false;
    }
    if (timing != 1) {
        return;
    }
    // With dt 0.25 the press leaves the timer at 0.15 and the next update at -0.1, so the third
    // update is the first that may switch off.
    if (timer <= 0.0f) {
        if (ShapeTouchesOthers(zone)) {
            // While the zone is still held, the timer is put back to zero and stays expired, so
            // the release acts at once.
            timer = 0.0f;
        } else {
            SwitchTrees(false);
            ScoreSwitch();
            timing = 0;
        }
    }
    timer -= dt;
}

void CSwitcherAbility::Draw() {
    CBaseAbility::Draw();
    const b2Vec2 at = LocalToWorld(dx, dy + (owner->m_enable ? onOffset : 0.0f));
    DrawSprite(&onSprite, at.x, at.y, -owner->m_rotation);
    DrawOverBody();
}
