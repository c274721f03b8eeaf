// The pinion and the conveyor: motors that turn their body, belts that pass the turning on
// to a linked pinion, and the belt that carries what lies on it.
#include <cmath>
#include <cwchar>
#include <iterator>
#include <numbers>

#include "core/mouse.h"
#include "dialogs/control_text.h"
#include "gui/gui_manager.h"
#include "physics/dynamics/body.h"
#include "physics/globals.h"
#include "physics/joints/revolute_joint.h"
#include "physics/physics_overlap.h"
#include "physics/shapes/shape.h"
#include "physics_mode/body_tree.h"
#include "physics_mode/entity.h"
#include "physics_mode/mechanism_abilities.h"
#include "services/camera.h"
#include "services/media/approach.h"

namespace {

// The belt's end stops this short of a linked pinion.
constexpr float kBeltGap = 6.0f;

// A developer's readout, shown when the physics screen has a "debug" text.
void ShowBeltAngle(float angle) {
    if (CBaseGui* debug = g_guiManager.FindGui(kPhysicsLayer, "debug")) {
        wchar_t text[64];
        std::swprintf(text, std::size(text), L"AngleL: %f", static_cast<double>(angle));
        SetControlText(debug, text);
    }
}

// The cast relies on FirstRevoluteJoint giving only nodes of revolute joints; null when it finds
// none.
b2RevoluteJoint* RevoluteJointOf(const b2Body* body) {
    const b2JointNode* node = FirstRevoluteJoint(body);
    return node != nullptr ? static_cast<b2RevoluteJoint*>(node->joint) : nullptr;
}

CPinionAbility* PinionOf(const b2Body* body) {
    return dynamic_cast<CPinionAbility*>(FindAbility(body, kPinionAbility));
}

// Compares the size of the speed, so both turning directions count. A null body counts as still,
// which lets Update ask about a parent that may not exist.
bool TurnsFast(const b2Body* body) {
    return body != nullptr && std::fabs(body->m_angularVelocity) > CPinionAbility::kStillSpeed;
}

hgeVector PinionScreenPoint(const b2Vec2& world) {
    return WorldToScreen({world.x, world.y});
}

}  // namespace

void CPinionAbility::Init() {
    CLinkAbility::Init();
    // The parameter's own sign is dropped; the direction comes from the owner's mirror switch
    // alone. A parameter of -3 gives 3 on a plain body and -3 on a mirrored one.
    speed = std::fabs(ParamFloat(1));
    speed = SignedSpeed();
    radius = ParamFloat(2);
    pinionSprite.sprite = ParamSprite(6);
    strand = AddAnimation(Param(3).c_str());
    looseEnd = AddAnimation(Param(4).c_str());
    pinionEnd = AddAnimation(Param(5).c_str());
    for (const int handle : {strand, looseEnd, pinionEnd}) {
        static_cast<void>(PlayAnimation(handle, true));
    }
    if (b2RevoluteJoint* joint = RevoluteJointOf(owner)) {
        joint->m_motorSpeed = speed;
    }
}

// Works from the magnitude, so repeated calls do not flip the direction back: with the mirror set,
// 3 becomes -3 and stays -3, and clearing the mirror gives 3 again.
float CPinionAbility::SignedSpeed() const {
    return owner->m_mirror ? -std::fabs(speed) : std::fabs(speed);
}

void CPinionAbility::BeginLink() {
    CLinkAbility::BeginLink();
    beltPreview = true;
}

bool CPinionAbility::CanLinkTo(const b2Body* body) const {
    return PinionOf(body) != nullptr;
}

// Takes the owner's direction from its mirror switch, which is not flipped here, so the switch
// must already have its new value. The partner's switch is flipped, and its speed follows in its
// own next Update. A disabled owner changes neither.
void CPinionAbility::Reverse() {
    if (!owner->m_enable) {
        return;
    }
    speed = SignedSpeed();
    if (partner != nullptr) {
        partner->m_mirror = !partner->m_mirror;
    }
}

// True for a driven roller whose parent conveyor is switched off. Its motor is turned off so that
// it does not work against the turning CoupleRollers passes on. Update then returns early, which
// leaves driven set and lastRotation unchanged.
bool CPinionAbility::HeldByConveyor() {
    const b2Body* parent = owner->m_parent;
    if (!driven || parent == nullptr || parent->m_enable ||
        FindAbility(parent, kConveyorAbility) == nullptr) {
        return false;
    }
    if (b2RevoluteJoint* joint = RevoluteJointOf(owner)) {
        joint->m_enableMotor = false;
        joint->m_motorSpeed = 0.0f;
        if (!owner->m_enable) {
            owner->m_linearVelocity.SetZero();
            owner->m_angularVelocity = 0.0f;
        }
    }
    return true;
}

// A pinion that is driven by another, or already turns faster than kStillSpeed, keeps the motor
// settings it has. A new speed or enable switch therefore reaches the joint through here only when
// the pinion is nearly still.
void CPinionAbility::DriveMotor() {
    b2RevoluteJoint* joint = RevoluteJointOf(owner);
    if (joint == nullptr || driven || TurnsFast(owner)) {
        return;
    }
    joint->m_motorSpeed = owner->m_enable ? speed : 0.0f;
    joint->m_enableMotor = owner->m_enable;
}

// Only a partner that is not enabled is driven, so two enabled pinions each run on their own
// motor. The driven mark keeps the partner's DriveMotor from setting its motor and lasts until the
// partner's own Update clears it.
void CPinionAbility::DrivePartner() {
    if (partner == nullptr || !(owner->m_enable || moving) || partner->m_enable) {
        return;
    }
    if (CPinionAbility* other = PinionOf(partner); other != nullptr && RevoluteJointOf(partner) != nullptr) {
        other->driven = true;
    }
    FollowBody(partner, owner);
}

void CPinionAbility::Update(float dt) {
    // Cleared before the early return below, so a held roller reports that it is not moving.
    moving = false;
    // Woken every step, so a pinion at rest still answers its motor. Only the sleep flag is
    // cleared: the static, frozen and destroy flags stay.
    owner->WakeUp();
    speed = SignedSpeed();
    // The link is looked up again each step, so a partner that has left the world becomes null
    // before anything below reads it.
    partner = FindBodyInWorld(partner, false);
    if (HeldByConveyor()) {
        return;
    }
    // True when the angle has fallen since the last full step: from 1.0 to 0.9 gives true, while a
    // rise or no change gives false.
    direction = lastRotation - owner->m_rotation > 0.0f;
    moving = TurnsFast(owner) || TurnsFast(owner->m_parent);
    if (!g_physicsManager.paused && partner != nullptr && (owner->m_enable || partner->m_enable)) {
        for (const int handle : {strand, looseEnd, pinionEnd}) {
            SetAnimationFlag(handle, direction ? 1 : 0);
            UpdateAnimation(handle, dt);
        }
    }
    // DriveMotor must see the driven mark before it is cleared; whoever drives this pinion sets it
    // again for the next step. lastRotation is stored last because direction needs the previous
    // step's angle.
    DriveMotor();
    DrivePartner();
    driven = false;
    lastRotation = owner->m_rotation;
}

void CPinionAbility::Draw() {
    CBaseAbility::Draw();
    if (beltPreview || partner != nullptr) {
        b2Vec2 target;
        // A candidate for linking comes before the present partner, and with neither the belt runs
        // to the mouse.
        if (const b2Body* other = candidate != nullptr ? candidate : partner) {
            target = other->m_position;
        } else {
            float x = 0.0f;
            float y = 0.0f;
            GetMousePos(&x, &y);
            const hgeVector world = ScreenToWorld({x, y});
            target = {world.x, world.y};
        }
        DrawBelt(target);
    }
    DrawSprite(&pinionSprite, owner->m_position.x, owner->m_position.y, -owner->m_rotation);
    // Worked out after drawing, so it decides about the preview belt of the next Draw.
    beltPreview = owner == g_physicsRenderer.linkingBody || g_physicsRenderer.treeFlag != 0;
}

void CPinionAbility::DrawBelt(const b2Vec2& target) {
    const b2Vec2 toTarget = target - owner->m_position;
    const float angle = VectorAngle(toTarget.x, toTarget.y);
    const float d = toTarget.Length();
    // With a partner 100 away the belt is 94 long; a loose belt covers the full 100 and gets the
    // loose end's picture at its target.
    const float length = partner != nullptr ? d - kBeltGap : d;
    const b2Vec2 upper = owner->m_position + TurnVector({0.0f, radius}, angle);
    const b2Vec2 lower = owner->m_position + TurnVector({0.0f, -radius}, angle);
    hgeVector at = PinionScreenPoint(upper);
    DrawAnimation(pinionEnd, at.x, at.y, angle);
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
    float hotX = 0.0f;
    float hotY = 0.0f;
    if (GetAnimationRect(strand, &x, &y, &w, &h) && GetAnimationHotSpot(strand, &hotX, &hotY)) {
        // The strand's picture is stretched over the belt's length, hung from its far end on
        // the upper side and from its near end on the lower side.
        SetAnimationRect(strand, x, y, length, h);
        SetAnimationHotSpot(strand, length, hotY);
        DrawAnimation(strand, at.x, at.y, angle);
        SetAnimationHotSpot(strand, 0.0f, hotY);
        at = PinionScreenPoint(lower);
        DrawAnimation(strand, at.x, at.y, std::numbers::pi_v<float> - angle);
        // Puts back the size and hot spot read above; otherwise the stretched width would stay in
        // the animation after this draw.
        SetAnimationRect(strand, x, y, w, h);
        SetAnimationHotSpot(strand, hotX, hotY);
    }
    if (partner == nullptr) {
        at = PinionScreenPoint(target);
        DrawAnimation(looseEnd, at.x, at.y, angle);
    }
    ShowBeltAngle(angle);
}

void CConveyerAbility::Init() {
    beltAngle = ParamFloat(1);
    param2Value = ParamFloat(2);
    param3Value = ParamFloat(3);
    // Matters only as zero or not zero: Carry multiplies it by the animation flag and tests the
    // product, so with 0 the belt has one fixed direction.
    directionFactor = ParamFloat(4);
    if (CBodyEntity* entity = GetBodyEntity(owner)) {
        entity->animationFlag = 0;
    }
}

// The first two children are the rollers. If only the first is linked, the second follows it; if
// the second is linked, the first follows it, even when both have partners. The result is the
// outside pinion that turns the linked roller, not a roller itself.
CPinionAbility* CConveyerAbility::CoupleRollers() {
    CPinionAbility* a = owner->m_children.size() >= 2 ? PinionOf(owner->m_children[0]) : nullptr;
    CPinionAbility* b = owner->m_children.size() >= 2 ? PinionOf(owner->m_children[1]) : nullptr;
    if (a == nullptr || b == nullptr) {
        return nullptr;
    }
    b2Body* driver = nullptr;
    if (b->partner == nullptr && a->partner != nullptr) {
        FollowBody(b->owner, a->owner);
        b->driven = true;
        driver = a->partner;
    } else if (b->partner != nullptr) {
        FollowBody(a->owner, b->owner);
        a->driven = true;
        driver = b->partner;
    }
    return PinionOf(driver);
}

void CConveyerAbility::Update(float /*dt*/) {
    CBodyEntity* entity = GetBodyEntity(owner);
    if (entity == nullptr || owner->m_children.size() < 2 || PinionOf(owner->m_children[0]) == nullptr ||
        PinionOf(owner->m_children[1]) == nullptr) {
        return;
    }
    const CPinionAbility* driver = CoupleRollers();
    if (driver != nullptr) {
        entity->animationFlag = driver->lastRotation - owner->m_rotation <= 0.0f ? 1 : 0;
    }
    owner->m_animate = false;
    // The flag is settled before Carry, which reads it for the direction. While paused the flags
    // are still updated, but nothing is carried.
    if (driver != nullptr && driver->moving) {
        owner->m_animate = true;
        if (FirstRevoluteJoint(owner) != nullptr) {
            entity->animationFlag = driver->direction ? 1 : 0;
        }
    }
    if (!g_physicsManager.paused) {
        Carry(driver);
    }
}

// Moves whatever overlaps the belt shape while the conveyor is enabled or its driver moves. Update
// has already made sure that the owner has an entity, so it is used here without a check.
void CConveyerAbility::Carry(const CPinionAbility* driver) {
    const b2Shape* belt = FindShape(
        owner, [](const b2Shape& shape) { return shape.m_categoryBits == 2 || shape.m_maskBits == 1; });
    BodySet touching;
    if (belt == nullptr || !ShapeOverlapsWorld(belt, &touching) ||
        !(owner->m_enable || (driver != nullptr && driver->moving))) {
        return;
    }
    const CBodyEntity* entity = GetBodyEntity(owner);
    // The step is one world unit per call, whatever the time step. With a factor of 1, flag 1
    // gives sign 1 and flag 0 gives -1; at a total angle of 0 these move a body by (-1, 0) and (1,
    // 0).
    const float sign = directionFactor * static_cast<float>(entity->animationFlag) != 0.0f ? 1.0f : -1.0f;
    const b2Vec2 step = sign * TurnVector({-1.0f, 0.0f}, owner->m_rotation + beltAngle);
    // A carried body is woken: moved only by the belt it would fall asleep and, once past
    // the belt's end, hang in the air.
    for (b2Body* body : touching) {
        body->WakeUp();
        body->SetCenterPosition(body->m_position + step, body->m_rotation);
    }
}
