// The mouse record of the physics editor: the world mouse position, the mouse tools and the
// one that is active. The only tool is the body tool, which carries a body tree with the
// mouse while the level editor places an instrument.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "core/engine/vector.h"

struct b2Body;
struct b2Joint;

// A mouse tool. Update takes the world mouse position while the active tool is served;
// AfterUpdate follows it in the same frame.
class CBaseInterface {
public:
    explicit CBaseInterface(int kind) : kind(kind) {}
    virtual ~CBaseInterface() = default;
    CBaseInterface(const CBaseInterface&) = delete;
    CBaseInterface& operator=(const CBaseInterface&) = delete;

    // Every registered tool, every input update.
    virtual void OnFrame() {}
    virtual void Update(float x, float y) = 0;
    virtual void AfterUpdate() {}

    int kind;
    b2Body* body = nullptr;
    hgeVector pressPoint;  // where the mouse went down, then the current grab point (world)
    hgeVector dragStep;    // the mouse movement since the previous frame (world)
};

// Moves its body, the body's children and the ground pins of their revolute joints by the
// mouse movement.
class CBodyDescInterface : public CBaseInterface {
public:
    static constexpr int kKind = 4;

    CBodyDescInterface() : CBaseInterface(kKind) {}

    void Update(float x, float y) override;
    // Puts the system mouse on the grab point and brings the body's shapes up to date.
    void AfterUpdate() override;
    // Moves the body and its tree by the drag step, each joint once per update.
    void MoveBody(b2Body* moved);

    std::set<b2Joint*> visitedJoints;
    hgeVector grabPoint;  // the press point in the held body's frame
};

struct CInputState {
    // Serves the active tool while the left button is held, and in the frame it goes down.
    void Update();
    void ClearActiveTool() { activeTool = nullptr; }

    std::vector<CBaseInterface*> tools;  // in registration order; null entries are skipped
    hgeVector mouse;                     // world position, refreshed by Update
    CBaseInterface* activeTool = nullptr;
    uint8_t enabled = 1;  // Update does nothing while 0
};

// Appends the pending tools (the body tool) to the input state once, however often called.
void RegisterPendingTools();
