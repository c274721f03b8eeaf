// Lightning: sprites that stay dark for a random pause, then flash one to three times in
// quick succession and go dark again.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>

class hgeResourceManager;
class hgeSprite;

struct LightningDecl {
    std::string sprite;  // found by name in the service's resource manager
    bool switchedOff = false;
    int peakAlpha = 255;
    std::string shortestPause;  // decimal seconds
    std::string longestPause;
    int glowCount = 0;
};

struct LightningFlash {
    const LightningDecl* declaration = nullptr;
    float x = 0.0f, y = 0.0f;
    uint32_t colour = 0xFFFFFFFF;
    hgeSprite* sprite = nullptr;  // owned by the resource manager
    float pause = 2.0f;
    float alpha = 0.0f;
    int flashesLeft = 0;
    float riseSpeed = 100.0f;
    float fallSpeed = 50.0f;
    int phase = 0;  // kRising, kFalling or kHolding
    float hold = 0.0f;

    static constexpr int kRising = 0;
    static constexpr int kFalling = 1;
    static constexpr int kHolding = 2;
};

class CLightningEffect {
public:
    CLightningEffect();
    ~CLightningEffect();
    CLightningEffect(const CLightningEffect&) = delete;
    CLightningEffect& operator=(const CLightningEffect&) = delete;

    // Null for a null or undeclared name; the service keeps the flash.
    LightningFlash* AddFlash(const char* name, float x, float y);
    // Frees a flash of this service and clears the caller's pointer.
    void RemoveFlash(LightningFlash*& flash);
    void Update(float dt);
    void UpdateFlash(LightningFlash* flash, float dt);
    void RenderFlash(const LightningFlash* flash) const;
    // Shutdown: every flash and the resource manager.
    void Release();

    // Nothing in the game fills these yet: the service starts with no declaration and no
    // resource manager, so AddFlash finds nothing.
    std::unique_ptr<hgeResourceManager> resources;
    std::map<std::string, LightningDecl> declarations;
    std::set<LightningFlash*> flashes;
    float brightestAlpha = 0.0f;
    int strongestGlow = 0;

private:
    void StartStrike(LightningFlash* flash) const;
};

// Built before start-up; released at shutdown.
extern CLightningEffect g_lightning;
// The name the frame and shutdown code use for the same service.
extern CLightningEffect& g_lightningEffect;
