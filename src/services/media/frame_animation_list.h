// The animation handles the frame callback advances every frame.
#pragma once

#include <vector>

class CFrameAnimationList {
public:
    void Update(float dt);

    std::vector<int> handles;
};

// Built before start-up; lives for the whole run.
extern CFrameAnimationList g_frameAnimations;
