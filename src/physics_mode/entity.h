// The game-side objects that bodies and joints carry in their user data.
#pragma once

#include <memory>

#include "core/media/sprite_drawing.h"

struct b2Body;
struct b2Joint;

// Not built yet: sprites, render states and abilities. Only what the physics manager and
// renderer call is here.
class CBaseEntity {
public:
    explicit CBaseEntity(int kind) : kind(kind) {}
    virtual ~CBaseEntity() = default;
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    virtual void Draw() = 0;
    virtual void Update(float /*dt*/) {}

    int kind;  // 0 body, 1 joint
};

class CBodyEntity : public CBaseEntity {
public:
    explicit CBodyEntity(b2Body* owner) : CBaseEntity(0), owner(owner) {}

    // Not built yet: draws nothing.
    void Draw() override {}

    b2Body* owner;
    std::unique_ptr<StripMesh> renderMesh;  // the outline strips of the body's shapes
};

class CJointEntity : public CBaseEntity {
public:
    explicit CJointEntity(b2Joint* owner) : CBaseEntity(1), owner(owner) {}

    void Draw() override {}

    b2Joint* owner;
    float prismaticLimitShift = 0.0f;  // the limit segment's offset along a prismatic joint's axis
};
