// The first-run intro: it shows nothing and opens the main menu on its first drawn frame
// (or at once on Escape).
#pragma once

#include "scenes/base_scene.h"

class CIntroScene : public CBaseScene {
public:
    bool Init(const char*) override { return true; }
    void Update(float dt) override;
    void RenderFront() override;
    void Release() override;
    // Requests the main menu once.
    virtual void Finish();

    bool finished = false;
};
