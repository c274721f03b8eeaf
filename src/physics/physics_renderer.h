// The drawing service of the physics puzzle scene.
#pragma once

#include <cstdint>

struct b2Body;

// Not built yet: the sprite and particle queues, the textured pass and the body strips.
class CPhysicsRenderer {
public:
    uint8_t drawTextured = 1;
    b2Body* linkingBody = nullptr;  // the body the level editor is linking, shown with its tree
    uint8_t treeFlag = 0;           // set while that tree is drawn; abilities then draw highlighted
};
