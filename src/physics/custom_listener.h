// The game's listener of every physics world: it frees the entity of a joint the world
// destroys, and leaves bodies that cross the world box frozen.
#pragma once

#include "physics/dynamics/world_listener.h"

class Cb2CustomListener : public b2WorldListener {
public:
    void NotifyJointDestroyed(b2Joint* joint) override;
    void OnJointDestroyed(b2Joint* joint) override;
    int32_t NotifyBoundaryViolated(b2Body* body) override;
};
