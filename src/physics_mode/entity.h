// The game-side objects that bodies and joints carry in their user data.
#pragma once

struct b2Body;

// Not built yet: sprites, render states, abilities and the per-frame update. Only the draw
// slot that the body-tree drawing calls is here.
class CBaseEntity {
public:
    explicit CBaseEntity(int kind) : kind(kind) {}
    virtual ~CBaseEntity() = default;
    CBaseEntity(const CBaseEntity&) = delete;
    CBaseEntity& operator=(const CBaseEntity&) = delete;

    virtual void Draw() = 0;

    int kind;  // 0 body, 1 joint
};

class CBodyEntity : public CBaseEntity {
public:
    explicit CBodyEntity(b2Body* owner) : CBaseEntity(0), owner(owner) {}

    // Not built yet: draws nothing.
    void Draw() override {}

    b2Body* owner;
};
