// Teleport entries and exits and the black hole: fading bodies out at the entry and in at
// the exit, the pairing through the editor's link tool, and the entry's drawing.
#include <algorithm>
#include <cmath>
#include <string>

#include "core/engine/resource_manager.h"
#include "core/engine/sprite.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/entity.h"
#include "physics_mode/globals.h"
#include "physics_mode/object_library.h"
#include "physics_mode/teleport_abilities.h"

namespace {

constexpr float kHighlightLow = 20.0f;
constexpr float kHighlightHigh = 255.0f;
constexpr float kHighlightSpeed = 5000.0f;
constexpr float kLineReach = 1000.0f;
constexpr uint32_t kTriggerOutlineColour = 0xFF00FF00;
// Compared with m_typeName letter for letter, so the spelling has to match the type name in the
// data.
constexpr const char* kWagonType = "vagon";

}  // namespace

// Both masks are compared for equality, not tested for a bit: a shape of category 3 is no trigger
// although it contains bit 2.
b2Shape* FindTeleportTrigger(const b2Body* body) {
    return FindShape(body,
                     [](const b2Shape& shape) { return shape.m_categoryBits == 2 && shape.m_maskBits == 1; });
}

void CBaseTeleportAbility::Init() {
    CLinkAbility::Init();
    fadeTime = ParamFloat(1);
    if (hgeSprite* sprite = ParamSprite(3)) {
        highlight = CWinkingEffect(sprite, kHighlightLow, kHighlightHigh, kHighlightSpeed);
    }
    // Without a library or its resources lineSprite stays null, and Draw then leaves the
    // connecting line out.
    if (g_physObjectLibrary != nullptr && g_physObjectLibrary->resources != nullptr) {
        lineSprite = g_physObjectLibrary->resources->GetSprite(kLineSprite);
    }
}

void CBaseTeleportAbility::TakeSavedPartner() {
    CLinkAbility::TakeSavedPartner();
    state = partner != nullptr ? kLinked : kIdle;
}

void CBaseTeleportAbility::Update(float dt) {
    CLinkAbility::Update(dt);
    highlight.Update(dt);
}

void CBaseTeleportAbility::BeginLink() {
    CLinkAbility::BeginLink();
    state = kLinking;
}

void CBaseTeleportAbility::EndLink() {
    CLinkAbility::EndLink();
    // Set before anyone has checked the partner. The derived EndLink does that afterwards and
    // clears partner if it lacks the matching ability; ForgetWhenUnpaired can then take the state
    // back to idle.
    state = kLinked;
}

// With a fadeTime of 2 and 0.5 seconds left the share is 0.25, the percentage 25 and the level
// about 63.75, which SetAlpha cuts to 63.
float CBaseTeleportAbility::FadeOutLevel(float secondsLeft) const {
    // A fade of no time is over at once (and would divide by 0).
    if (!(fadeTime > 0.0f)) {
        return 0.0f;
    }
    const float share = secondsLeft / fadeTime;
    const float percent = share * 100.0f;
    return percent * 2.55f;
}

void CBaseTeleportAbility::Countdown(float* secondsLeft, float dt) {
    *secondsLeft = std::max(0.0f, *secondsLeft - dt);
}

void CBaseTeleportAbility::SetAlpha(const b2Body* body, float level) {
    if (CBodyEntity* entity = GetBodyEntity(body)) {
        // The level has to lie within 0 to 255, since the narrowing to 8 bits would turn 256 into
        // 0. Only the top byte changes: level 63.75 makes 0xFF112233 into 0x3F112233.
        const auto alpha = static_cast<uint32_t>(static_cast<uint8_t>(static_cast<int>(level)));
        entity->colour = (entity->colour & 0x00FFFFFFu) | (alpha << 24);
    }
}

void CBaseTeleportAbility::ForgetWhenUnpaired() {
    if (partner == nullptr && candidate == nullptr) {
        state = kIdle;
    }
}

bool CInTeleportAbility::CanLinkTo(const b2Body* body) const {
    return FindAbility(body, kOutTeleportAbility) != nullptr;
}

void CInTeleportAbility::BeginLink() {
    CBaseTeleportAbility::BeginLink();
    // A snapshot for Draw, taken once when linking starts; an exit that moves while the link is
    // being drawn keeps its old mark.
    exitPoints.clear();
    const b2World* world = g_physicsManager.mainWorld;
    for (const b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr;
         body = body->m_next) {
        if (const CBaseAbility* exit = FindAbility(body, kOutTeleportAbility)) {
            exitPoints.push_back(exit->GetOffsetPoint());
        }
    }
}

void CInTeleportAbility::EndLink() {
    CBaseTeleportAbility::EndLink();
    if (COutTeleportAbility* exit = Exit()) {
        exit->partner = owner;
        // Drops the countdowns of the former pairing. A body still touching the trigger is taken
        // in again by the next Absorb with the full fadeTime.
        fadingBodies.clear();
    } else {
        partner = nullptr;
    }
}

COutTeleportAbility* CInTeleportAbility::Exit() const {
    return dynamic_cast<COutTeleportAbility*>(FindAbility(partner, kOutTeleportAbility));
}

void CInTeleportAbility::Update(float dt) {
    CBaseTeleportAbility::Update(dt);
    if (g_physicsManager.paused || !owner->m_enable) {
        return;
    }
    if (state == kLinked) {
        Absorb(dt);
    }
    ForgetWhenUnpaired();
}

// Touching the trigger once is enough: a body stays in fadingBodies after it leaves the shape and
// goes on fading until it is passed on or vanishes from the world. The trigger polygon is rebuilt
// on each call because the owner may have moved, and Draw outlines the latest one.
void CInTeleportAbility::Absorb(float dt) {
    const b2Shape* triggerShape = FindTeleportTrigger(owner);
    trigger = {};
    BodySet touching;
    if (triggerShape != nullptr && ShapeToPolygon(trigger, triggerShape) &&
        ShapeOverlapsWorld(triggerShape, &touching)) {
        bool entered = false;
        for (b2Body* body : touching) {
            // A body already fading keeps its remaining time instead of starting over, and black
            // holes are never swallowed.
            if (!fadingBodies.contains(body) && FindAbility(body, kBlackHoleAbility) == nullptr) {
                body->m_angularVelocity = 0.0f;
                fadingBodies[body] = fadeTime;
                entered = true;
            }
        }
        if (entered) {
            // One sound per call, however many bodies entered. The name resolves to this class's
            // kSound, so a black hole also plays this one on entry and its own sound when it
            // destroys the body.
            PlaySound(kSound);
        }
    }
    std::vector<b2Body*> faded;
    for (auto it = fadingBodies.begin(); it != fadingBodies.end();) {
        // A body gone from the world is forgotten: a new body may come to have its address.
        if (FindBodyInWorld(it->first, false) == nullptr) {
            it = fadingBodies.erase(it);
            continue;
        }
        // A new body is counted down in the same call that took it in. With fadeTime 1 and dt 0.25
        // its alpha goes 191, 127, 63, 0, and the fourth call passes it on; with fadeTime 0 the
        // first call does.
        Countdown(&it->second, dt);
        SetAlpha(it->first, FadeOutLevel(it->second));
        if (it->second <= 0.0f) {
            faded.push_back(it->first);
        }
        ++it;
    }
    // Teleport is virtual and may move the body or schedule its destruction, so it runs only after
    // the walk over the map is done. The pointer then serves merely as the key to erase.
    for (b2Body* body : faded) {
        Teleport(body);
        fadingBodies.erase(body);
    }
}

void CInTeleportAbility::Teleport(b2Body* body) {
    COutTeleportAbility* exit = Exit();
    if (body == nullptr || exit == nullptr) {
        return;
    }
    // The load has to be found while the wagon still stands at the entry, hence the wagon itself
    // goes last. The owner is skipped because the entry may overlap the wagon and must not be sent
    // to its own exit.
    if (body->m_typeName == kWagonType) {
        BodySet load;
        static_cast<void>(BodyOverlapsWorld(body, &load));
        for (b2Body* carried : load) {
            if (carried != owner) {
                exit->Teleport(carried);
            }
        }
    }
    exit->Teleport(body);
}

void CInTeleportAbility::Draw() {
    CBaseAbility::Draw();
    DrawDebugOutline(trigger, kTriggerOutlineColour);
    if (state == kLinking) {
        for (const b2Vec2& point : exitPoints) {
            DrawSprite(&highlight, point.x, point.y, owner->m_rotation);
        }
    }
    const CLinkAbility* other = FindLinkAbility(partner);
    if (lineSprite == nullptr || other == nullptr || FindAbility(partner, kAntiBoomAbility) == nullptr) {
        return;
    }
    const b2Vec2 from = GetOffsetPoint();
    const b2Vec2 span = other->GetOffsetPoint() - from;
    const float distance = span.Length();
    // For a span of (300, 400) the distance is 500, so the line is drawn with a texture rectangle
    // 500 wide and turned by -atan2(400, 300), about -0.93 radians. From 1000 on there is no line.
    if (distance >= kLineReach) {
        return;
    }
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    lineSprite->GetTextureRect(&x, &y, &w, &h);
    lineSprite->SetTextureRect(x, y, distance, h);
    CSpriteEffect line(lineSprite);
    DrawSprite(&line, from.x, from.y, -std::atan2(span.y, span.x));
    // The sprite belongs to the library's resources and is shared, so the rectangle has to be put
    // back after drawing; otherwise the next reader would take the stretched width for the
    // original one.
    lineSprite->SetTextureRect(x, y, w, h);
}

bool COutTeleportAbility::CanLinkTo(const b2Body* body) const {
    return FindAbility(body, kInTeleportAbility) != nullptr;
}

void COutTeleportAbility::EndLink() {
    CBaseTeleportAbility::EndLink();
    if (auto* entry = dynamic_cast<CInTeleportAbility*>(FindAbility(partner, kInTeleportAbility))) {
        // The entry takes bodies in only when linked: an exit linked to it switches it on too.
        entry->partner = owner;
        entry->state = kLinked;
    } else {
        partner = nullptr;
    }
}

void COutTeleportAbility::Teleport(b2Body* body) {
    // The rotation is kept and only the centre moves. The body must not be null:
    // CInTeleportAbility::Teleport checks it before calling.
    body->SetCenterPosition(GetOffsetPoint(), body->m_rotation);
    fadingBodies[body] = fadeTime;
    ++received;
}

void COutTeleportAbility::Update(float dt) {
    // The partner is looked up again while paused too: the paused editor may remove the
    // entry, and a kept pointer to it would then be read after the body is gone.
    CBaseTeleportAbility::Update(dt);
    if (g_physicsManager.paused) {
        return;
    }
    // Neither state nor partner is consulted here, so bodies that have already arrived finish
    // fading in even if the pairing is dissolved meanwhile.
    for (auto it = fadingBodies.begin(); it != fadingBodies.end();) {
        b2Body* body = FindBodyInWorld(it->first, false);
        if (body == nullptr) {
            it = fadingBodies.erase(it);
            continue;
        }
        Countdown(&it->second, dt);
        // The complement of the entry's fade: with a quarter of the time left the alpha is 255 -
        // 63.75, cut to 191. A fadeTime of 0 gives 255 at once.
        SetAlpha(body, 255.0f - FadeOutLevel(it->second));
        if (it->second > 0.0f) {
            ++it;
            continue;
        }
        body->m_ignoreGravity = false;
        // A sleeping body is not simulated and would not respond to gravity, so it is woken once
        // the flag is cleared.
        body->WakeUp();
        it = fadingBodies.erase(it);
    }
    ForgetWhenUnpaired();
}

void CBlackHoleAbility::Update(float dt) {
    if (g_physicsManager.paused) {
        return;
    }
    // Set anew on each call, because without a partner ForgetWhenUnpaired puts the state back to
    // idle at the end of the base Update, and Absorb runs only when linked.
    state = kLinked;
    CInTeleportAbility::Update(dt);
}

void CBlackHoleAbility::Teleport(b2Body* body) {
    // Absorb still holds this pointer and erases it from its map after the call, so the
    // destruction is handed over for later.
    g_physicsManager.DestroyBodyLater(body);
    PlaySound(kSound);
}
