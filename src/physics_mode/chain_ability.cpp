// The chain: laid by the player with the mouse, built of link bodies of its own template
// joined one to the next, its ends attached to what lies under them, and taken back whole.
#include <cmath>

#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"
#include "physics/common/settings.h"
#include "physics/dynamics/body.h"
#include "physics/dynamics/world.h"
#include "physics/globals.h"
#include "physics/joints/distance_joint.h"
#include "physics/joints/joint.h"
#include "physics/joints/prismatic_joint.h"
#include "physics/joints/revolute_joint.h"
#include "physics_mode/body_template.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/mechanism_abilities.h"
#include "physics_mode/object_library.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/sprite_drawing.h"

namespace {

constexpr float kShadowShift = 8.0f;

// Laid points are kept in world coordinates, so they stay put when the camera moves; ScreenPoint
// converts them back for drawing.
b2Vec2 MouseInWorld() {
    float x = 0.0f;
    float y = 0.0f;
    GetMousePos(&x, &y);
    const hgeVector world = ScreenToWorld({x, y});
    return {world.x, world.y};
}

// Joins the two bodies with the template's joint; null when the world refuses it.
b2Joint* JoinWith(TJointDesc desc, b2Body* body1, b2Body* body2) {
    b2RevoluteJointDef revolute;
    b2DistanceJointDef distance;
    b2PrismaticJointDef prismatic;
    const b2JointDef* def = desc.ToJointDef(&revolute, &distance, &prismatic, body1, body2);
    return def != nullptr ? CreateJointWithEntity(def) : nullptr;
}

hgeVector ScreenPoint(const b2Vec2& world) {
    return WorldToScreen({world.x, world.y});
}

}  // namespace

void CChainAbility::Init() {
    // An empty parameter keeps the spacing the ability already has.
    if (!Param(2).empty()) {
        spacing = ParamFloat(2);
    }
    linkSprite.sprite = ParamSprite(3);
    shadowSprite.sprite = ParamSprite(4);
    endSprite.sprite = ParamSprite(5);
}

// Begins laying at the mouse. If the button is still down, it only waits: Update would take that
// same press for the click that ends the chain. Update calls this again on release.
void CChainAbility::StartLaying() {
    if (g_hge->Input_GetKeyState(HGEK_LBUTTON)) {
        state = kWaitingForRelease;
        return;
    }
    state = kLaying;
    points.clear();
    points.push_back(MouseInWorld());
}

void CChainAbility::Update(float /*dt*/) {
    const bool left = g_hge->Input_GetKeyState(HGEK_LBUTTON);
    // Laying starts only with the button up, so a button found down here is a new click, and it
    // sets the end point.
    if (state == kLaying && left) {
        state = kIdle;
        points.push_back(MouseInWorld());
        Build();
    } else if (state == kWaitingForRelease && !left) {
        StartLaying();
    }
    previousLeft = left;
}

void CChainAbility::Build() {
    // Taking the points out leaves none behind, whichever way Build ends.
    const std::vector<b2Vec2> laid = std::move(points);
    points.clear();
    if (laid.size() < 2) {
        return;
    }
    // The owner is the first body of the chain and moves to its start; the links are added after
    // it.
    owner->SetCenterPosition(laid[0], 0.0f);
    // A chain without spacing would need endless links: it gets none, its end lies at the start.
    if (!(spacing > 0.0f)) {
        return;
    }
    b2Body* prev = owner;
    for (size_t i = 1; i < laid.size(); ++i) {
        const b2Vec2 segment = laid[i] - laid[i - 1];
        const float squared = b2Dot(segment, segment);
        // With length 100 and spacing 30 this is 3 + 2 = 5, so the first segment runs k = 2, 3, 4
        // and sets links at 30, 60 and 90. With length 20 it is 2: the loop never runs, and the
        // owner stays alone and unattached.
        const int count = static_cast<int>(std::sqrt(squared) / spacing) + 2;
        // The segment shortened or stretched to one spacing; a segment of no length gives a zero
        // step instead of a division by zero.
        const b2Vec2 step = squared > 0.0f ? (InvSqrt(squared) * spacing) * segment : b2Vec2{};
        const bool first = i == 1;
        const bool last = i + 1 == laid.size();
        for (int k = first ? 2 : 1; k < count; ++k) {
            // True on the first pass of each segment: the body standing at the laid point is
            // attached before the next link is made.
            if (k == 1 || (first && k == 2)) {
                AttachToBodyAt(prev, prev->m_position);
            }
            prev = AddLink(prev, step);
            if (last && k == count - 1) {
                AttachToBodyAt(prev, prev->m_position);
            }
        }
    }
}

// Returns the body the next link hangs from: the new link once it is joined, otherwise prev, so
// the next attempt starts from the same place.
b2Body* CChainAbility::AddLink(b2Body* prev, const b2Vec2& step) {
    const b2Vec2 at = prev->m_position + step;
    b2Body* link = bodyTemplate != nullptr ? CreateBodyWithEntity(&bodyTemplate->bodyDef, false) : nullptr;
    if (link == nullptr) {
        return prev;
    }
    // The template is the chain's own, so each link gets a chain ability too; Draw and OnRemove
    // depend on that.
    CreateFromTemplate(bodyTemplate, at.x, at.y, link, false, false);
    link->SetCenterPosition(at, 0.0f);
    // Set only after CreateFromTemplate, whose depth check climbs m_parent: set earlier, a long
    // chain would count as a deep tree.
    link->m_parent = prev;
    const std::vector<TJointDesc>& joints = bodyTemplate->desc.joints;
    return !joints.empty() && JoinWith(joints[0], prev, link) != nullptr ? link : prev;
}

// Ties the link to another body under the point with the template's second joint; the first joins
// link to link. With no body there, the end hangs free.
void CChainAbility::AttachToBodyAt(b2Body* link, const b2Vec2& where) {
    b2Body* body = FirstBodyAtPoint(where.x, where.y, link);
    if (body == nullptr || bodyTemplate == nullptr || bodyTemplate->desc.joints.size() < 2) {
        return;
    }
    TJointDesc desc = bodyTemplate->desc.joints[1];
    // The link's centre in the body's own frame. For a body at (10, 0) turned by half a circle and
    // a link at (10, 5), the offset (0, 5) becomes (0, -5).
    const b2Vec2 anchor = TurnVector(link->m_position - body->m_position, -body->m_rotation);
    // Written for all three joint types, as the type is not looked at here; desc is a copy, so the
    // template keeps its own anchors.
    desc.data_revolute.loc_anchor2 = anchor;
    desc.data_distance.loc_anchor2 = anchor;
    desc.data_prismatic.loc_anchor2 = anchor;
    static_cast<void>(JoinWith(desc, link, body));
}

// Spreads from any link to the whole chain, up through m_parent and down through the world's
// bodies. Removing B of A-B-C queues B, then A, then C.
void CChainAbility::OnRemove() {
    // Queued first: the IsBodyQueued checks below then keep the neighbours from calling back into
    // this link without end.
    g_physicsManager.DestroyBodyLater(owner);
    b2Body* parent = owner->m_parent;
    if (auto* before = dynamic_cast<CChainAbility*>(FindAbility(parent, kChainAbility));
        before != nullptr && !g_physicsManager.IsBodyQueued(parent)) {
        before->OnRemove();
    }
    const b2World* world = g_physicsManager.mainWorld;
    // Links are not in their parent's m_children, so those after this one are found by searching
    // the world for bodies whose parent is the owner.
    for (b2Body* body = world != nullptr ? world->m_bodyList : nullptr; body != nullptr;
         body = body->m_next) {
        auto* after = dynamic_cast<CChainAbility*>(FindAbility(body, kChainAbility));
        if (body->m_parent == owner && after != nullptr && !g_physicsManager.IsBodyQueued(body)) {
            after->OnRemove();
        }
    }
}

void CChainAbility::Draw() {
    CBaseAbility::Draw();
    const b2Vec2 here = owner->m_position;
    if (const b2Body* parent = owner->m_parent) {
        const b2Vec2 toParent = parent->m_position - here;
        const float angle = VectorAngle(toParent.x, toParent.y);
        // Each link draws the piece between itself and the one before it, centred halfway; the
        // first body has no parent and draws an end piece instead.
        const b2Vec2 middle = here + 0.5f * toParent;
        DrawSprite(&shadowSprite, middle.x - kShadowShift, middle.y - kShadowShift, -angle);
        DrawSprite(&linkSprite, middle.x, middle.y, -angle);
    } else {
        DrawSprite(&endSprite, here.x, here.y, -owner->m_rotation);
    }
    if (state == kLaying) {
        DrawLaying();
    }
    const b2JointNode* joint = FirstRevoluteJoint(owner);
    // The link's first revolute joint leads to a body that is no chain link, so this is an
    // attached end.
    if (joint != nullptr && FindAbility(joint->other, kChainAbility) == nullptr) {
        DrawSprite(&endSprite, here.x, here.y, -owner->m_rotation);
    }
}

void CChainAbility::DrawLaying() const {
    if (points.empty()) {
        return;
    }
    for (size_t i = 1; i < points.size(); ++i) {
        DrawThickLine(ScreenPoint(points[i - 1]), ScreenPoint(points[i]), kLayingColour, 0.0f);
    }
    // The open stretch from the last laid point follows the mouse until the click.
    DrawThickLine(ScreenPoint(points.back()), ScreenPoint(MouseInWorld()), kLayingColour, 0.0f);
}
