// Lightning flashes.
#pragma once

class CLightningEffect {
public:
    // Not built yet: there are no flashes.
    void Update(float dt);
    void Release();
};

// Built before start-up; released at shutdown.
extern CLightningEffect g_lightningEffect;
