// What a world tells its owner: joints that go and bodies that leave the world box.
#pragma once

#include <cstdint>

struct b2Body;
struct b2Joint;

class b2WorldListener {
public:
    virtual ~b2WorldListener() = default;
    // For every joint of a body being destroyed, just before the joint goes.
    virtual void NotifyJointDestroyed(b2Joint* joint) = 0;
    // First thing for every joint destroyed in any way.
    virtual void OnJointDestroyed(b2Joint* joint) = 0;
    // For every frozen body of a solved island: 0 keeps it frozen, 1 destroys it.
    virtual int32_t NotifyBoundaryViolated(b2Body* body) = 0;
};
