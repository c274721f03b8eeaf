// The link protocol shared by every ability tied to a partner body.
#include "core/engine/vector.h"
#include "core/mouse.h"
#include "physics/dynamics/body.h"
#include "physics/physics_manager.h"
#include "physics_mode/ability.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "services/camera.h"
#include "services/cursor_manager.h"

namespace {

// Keeps a tie between two bodies on both sides: each link ability holds the other body in partner,
// and m_linker on the bodies holds the same tie, from which Init takes it back. BeginLink drops
// the old tie and picks a candidate under the mouse; EndLink, which has to follow it, makes the
// candidate the partner or leaves the owner unlinked.
constexpr int kDefaultCursor = 0;
constexpr int kLinkCursor = 3;

}  // namespace

CLinkAbility* FindLinkAbility(const b2Body* body) {
    const CBodyEntity* entity = GetBodyEntity(body);
    if (entity == nullptr) {
        return nullptr;
    }
    for (const auto& ability : entity->abilities) {
        // The first ability that accepts links decides: if it is no CLinkAbility the cast gives
        // null, and later abilities are not tried.
        if (ability->AcceptsLink()) {
            return dynamic_cast<CLinkAbility*>(ability.get());
        }
    }
    return nullptr;
}

void CLinkAbility::Init() {
    TakeSavedPartner();
}

void CLinkAbility::TakeSavedPartner() {
    partner = owner->m_linker;
}

void CLinkAbility::Update(float /*dt*/) {
    partner = FindBodyInWorld(partner, false);
}

bool CLinkAbility::CanLinkTo(const b2Body* body) const {
    return FindLinkAbility(body) != nullptr;
}

// Clears the other side and both m_linker fields but leaves this ability's own partner set; the
// callers null it themselves.
void CLinkAbility::Unlink() {
    if (partner != nullptr) {
        if (CLinkAbility* other = FindLinkAbility(partner)) {
            other->partner = nullptr;
        }
        partner->m_linker = nullptr;
    }
    owner->m_linker = nullptr;
}

void CLinkAbility::BeginLink() {
    g_cursorManager.SetCursorKind(kLinkCursor);
    // Has to come before partner is cleared, because Unlink reaches the other side through it.
    Unlink();
    candidate = nullptr;
    partner = nullptr;
    float x = 0.0f;
    float y = 0.0f;
    GetMousePos(&x, &y);
    const hgeVector world = ScreenToWorld({x, y});
    b2Body* body = FirstBodyAtPoint(world.x, world.y, nullptr);
    if (body != nullptr && body != owner && CanLinkTo(body)) {
        candidate = body;
    }
}

void CLinkAbility::EndLink() {
    b2Body* previous = partner;
    partner = candidate;
    candidate = nullptr;
    g_cursorManager.SetCursorKind(kDefaultCursor);
    CLinkAbility* other = FindLinkAbility(partner);
    // A body without a link ability is still accepted when a derived CanLinkTo allows it; then
    // m_linker alone records the tie on its side.
    if (other != nullptr || (partner != nullptr && CanLinkTo(partner))) {
        if (other != nullptr) {
            other->partner = owner;
        }
        partner->m_linker = owner;
        owner->m_linker = partner;
        return;
    }
    // The refused body was not written to, so the earlier partner is put back for Unlink to untie.
    partner = previous;
    Unlink();
    partner = nullptr;
}
