// The transformer, its cable and the consumers it powers: sockets and engines.
#include <cmath>
#include <numbers>

#include "core/engine/sprite.h"
#include "core/mouse.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics_mode/energy_abilities.h"
#include "physics_mode/entity.h"
#include "physics_mode/mechanism_abilities.h"
#include "services/camera.h"

b2Vec2 SocketPoint(const b2Body* body) {
    const CBaseAbility* socket = FindAbility(body, kSocketAbility);
    return socket != nullptr ? socket->GetOffsetPoint() : b2Vec2{};
}

// Only powered is cleared. wasPowered survives, so SetPowered can tell a steady supply from a new
// one.
void CEnergyDependenceAbility::Update(float /*dt*/) {
    powered = false;
}

// The comparison is with the previous call, not with powered, which Update may have cleared in
// between. For the calls on, on, off, on the sound plays at the first and the fourth.
void CEnergyDependenceAbility::SetPowered(bool on) {
    if (!wasPowered && on) {
        PlaySound(kSound);
    }
    powered = on;
    wasPowered = on;
}

void CEngineAbility::Init() {
    speed = ParamFloat(1);
}

// Uses the power signal first and clears it last, so the pinion stops at the next update unless
// SetPowered is called again. Only the first child with a pinion is driven.
void CEngineAbility::Update(float /*dt*/) {
    for (b2Body* child : owner->m_children) {
        if (auto* pinion = dynamic_cast<CPinionAbility*>(FindAbility(child, kPinionAbility))) {
            pinion->speed = speed;
            child->m_enable = powered;
            // The child is woken in both cases, so a sleeping pinion body also takes up a change
            // of speed or switch.
            child->WakeUp();
            break;
        }
    }
    powered = false;
}

void CSocketAbility::Init() {
    light = COnEffect(ParamSprite(1), 255.0f, kLightSpeed);
}

// Unlike the base class and the engine, this leaves powered alone, so the socket keeps its state
// until the next SetPowered. The effect is rebuilt only on the step where power arrives. That
// needs poweredLastStep to be compared before it is overwritten.
void CSocketAbility::Update(float dt) {
    if (powered && !poweredLastStep) {
        light = COnEffect(light.sprite, 255.0f, kLightSpeed);
    }
    poweredLastStep = powered;
    owner->m_enable = powered;
    light.Update(dt);
}

void CSocketAbility::Draw() {
    CBaseAbility::Draw();
    // Tests the flag that Update has handled, not powered, so the light is not shown before Update
    // has restarted its effect.
    if (poweredLastStep) {
        DrawSprite(&light, owner->m_position.x, owner->m_position.y, 0.0f);
    }
}

void CTransformerAbility::Init() {
    CLinkAbility::Init();
    cableSprite.sprite = ParamSprite(1);
    loosePlugSprite.sprite = ParamSprite(2);
    spareSprite.sprite = ParamSprite(3);
    pluggedPlugSprite.sprite = ParamSprite(4);
    socketHighlight = CWinkingEffect(ParamSprite(5), kHighlightLow, kHighlightHigh, kHighlightSpeed);
    slack = ParamFloat(6);
}

void CTransformerAbility::TakeSavedPartner() {
    CLinkAbility::TakeSavedPartner();
    // The base call must come first, since the state is read from the partner it leaves.
    state = partner != nullptr ? kPlugged : kUnplugged;
}

bool CTransformerAbility::CanLinkTo(const b2Body* body) const {
    return FindAbility(body, kSocketAbility) != nullptr;
}

// The socket points are gathered once, when plugging starts, and Draw marks those places until the
// next BeginLink. The list is cleared first so that points of an earlier attempt do not stay.
void CTransformerAbility::BeginLink() {
    CLinkAbility::BeginLink();
    socketPoints.clear();
    const b2World* world = g_physicsManager.mainWorld;
    for (const b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr;
         body = body->m_next) {
        if (FindAbility(body, kSocketAbility) != nullptr) {
            socketPoints.push_back(SocketPoint(body));
        }
    }
    state = kPlugging;
}

void CTransformerAbility::EndLink() {
    CLinkAbility::EndLink();
    state = kPlugged;
}

// The owner's enable flag is passed on even when it is off, which is how a consumer learns that
// the power has gone. The search ends at the first consumer, so further ones on the same partner
// get nothing.
void CTransformerAbility::Update(float dt) {
    socketHighlight.Update(dt);
    CLinkAbility::Update(dt);
    const CBodyEntity* entity = GetBodyEntity(partner);
    if (entity == nullptr) {
        return;
    }
    for (const auto& ability : entity->abilities) {
        if (ability->IsEnergyDependent()) {
            // The cast is unchecked and relies on IsEnergyDependent being true only for classes
            // derived from CEnergyDependenceAbility.
            static_cast<CEnergyDependenceAbility*>(ability.get())->SetPowered(owner->m_enable);
            return;
        }
    }
}

void CTransformerAbility::Draw() {
    CBaseAbility::Draw();
    const b2Vec2 plug = GetOffsetPoint();
    if (state == kUnplugged) {
        DrawSprite(&loosePlugSprite, plug.x, plug.y, -owner->m_rotation);
        return;
    }
    // The partner is looked up in the world before its socket is read, as its body may have been
    // removed. This draw then only changes the state; the loose plug appears at the next one.
    if (state == kPlugged && FindBodyInWorld(partner, false) == nullptr) {
        state = kUnplugged;
        return;
    }
    if (state == kPlugged) {
        DrawCable(SocketPoint(partner), true, false);
        return;
    }
    // While plugging, the cable snaps to the candidate's socket if there is one; otherwise it
    // follows the mouse, shortened by the slack and ending in the loose plug.
    if (candidate != nullptr) {
        DrawCable(SocketPoint(candidate), true, false);
    } else {
        float x = 0.0f;
        float y = 0.0f;
        GetMousePos(&x, &y);
        const hgeVector mouse = ScreenToWorld({x, y});
        DrawCable({mouse.x, mouse.y}, false, true);
    }
    const auto alpha = static_cast<uint32_t>(socketHighlight.GetAlpha());
    for (const b2Vec2& point : socketPoints) {
        // The alpha goes into the top byte over white: 255 gives 0xFFFFFFFF and 50 gives
        // 0x32FFFFFF.
        g_physicsRenderer.QueueSprite(socketHighlight.sprite, point.x, point.y, 0.0f, 1.0f, 1.0f,
                                      (alpha << 24) | 0x00FFFFFFu);
    }
}

void CTransformerAbility::DrawCable(const b2Vec2& target, bool plugged, bool shortened) {
    const b2Vec2 plug = GetOffsetPoint();
    b2Vec2 span = target - plug;
    const float angle = -std::atan2(span.y, span.x);
    const float length = span.Length() - (shortened ? slack : 0.0f);
    if (hgeSprite* cable = cableSprite.sprite) {
        float x = 0.0f;
        float y = 0.0f;
        float w = 0.0f;
        float h = 0.0f;
        cable->GetTextureRect(&x, &y, &w, &h);
        // The cable is made as long as needed by setting the texture rectangle's width, not by
        // scaling. The old rectangle is put back afterwards because the sprite keeps it between
        // draws.
        cable->SetTextureRect(x, y, length, h);
        DrawSprite(&cableSprite, plug.x, plug.y, angle);
        cable->SetTextureRect(x, y, w, h);
    }
    // Normalize changes span in place, so the length has to be taken before it. With a span of
    // (300, 400) and a slack of 40, the length is 500 - 40 = 460, the direction (0.6, 0.8) and the
    // end lies (276, 368) from the plug point.
    static_cast<void>(span.Normalize());
    const b2Vec2 end = plug + length * span;
    if (plugged) {
        DrawSprite(&pluggedPlugSprite, end.x, end.y, angle + std::numbers::pi_v<float>);
    } else {
        DrawSprite(&loosePlugSprite, end.x, end.y, angle);
    }
}
