// Effects that animate one sprite (not owned): blinking, fading in, drawing at a
// percentage scale, and the found-object effect that grows and bounces an object, then
// flies it towards the inventory (or lets it vanish) and fades it out with an optional
// particle trail. Speeds run on the engine's frame time; dt is used only where said.
#pragma once

#include <cstdint>
#include <string>

#include "core/engine/vector.h"

class hgeSprite;

// Where and how an effect drew its sprite.
struct SpriteEffectPlacement {
    float x = 0.0f;
    float y = 0.0f;
    float rotation = 0.0f;
    uint32_t colour = 0;
};

class CSpriteEffect {
public:
    CSpriteEffect() = default;
    explicit CSpriteEffect(hgeSprite* sprite) : sprite(sprite) {}
    virtual ~CSpriteEffect() = default;
    CSpriteEffect(const CSpriteEffect&) = default;
    CSpriteEffect& operator=(const CSpriteEffect&) = default;

    virtual void Update(float dt);
    // At world point (x, y); the sprite's colour alpha is lowered to alpha, never raised.
    virtual void Render(float x, float y, float rotation, SpriteEffectPlacement* out, float scale,
                        float alpha);
    [[nodiscard]] virtual bool IsFinished() const;
    virtual void Release();

    hgeSprite* sprite = nullptr;

protected:
    // The integer part of alpha into the sprite's colour, its colour below kept.
    void SetSpriteAlpha(float alpha) const;
};

// Blinks between alpha A and alpha B, starting from B.
class CWinkingEffect : public CSpriteEffect {
public:
    CWinkingEffect() = default;
    CWinkingEffect(hgeSprite* sprite, float alphaA, float alphaB, float speed);
    void Update(float dt) override;

    [[nodiscard]] float GetAlpha() const { return alpha_; }

private:
    float alphaA_ = 0.0f;
    float alphaB_ = 0.0f;
    float alpha_ = 0.0f;
    float speed_ = 0.0f;
    int phase_ = 0;  // 0 towards A, 1 towards B
};

// Fades once from the start alpha to the target.
class COnEffect : public CSpriteEffect {
public:
    COnEffect() = default;
    COnEffect(hgeSprite* sprite, float targetAlpha, float speed, float startAlpha = 0.0f);
    void Update(float dt) override;

    [[nodiscard]] float GetAlpha() const { return alpha_; }
    [[nodiscard]] bool IsRunning() const { return running_; }

private:
    float targetAlpha_ = 0.0f;
    float alpha_ = 0.0f;
    float speed_ = 0.0f;
    bool running_ = false;
};

// Draws the sprite at percent / 100 of its size about its centre; the owner moves percent.
// One made without a sprite is already finished.
class CScaleEffect : public CSpriteEffect {
public:
    CScaleEffect() = default;
    explicit CScaleEffect(hgeSprite* sprite, float percent = 100.0f);
    void Update(float dt) override;
    void Render(float x, float y, float rotation, SpriteEffectPlacement* out, float scale,
                float alpha) override;
    [[nodiscard]] bool IsFinished() const override;

    float percent = 100.0f;

private:
    bool finished_ = true;
};

// The found-object effect.
class CScaleFadeEffect : public CSpriteEffect {
public:
    enum State {
        kGrow = 0,
        kStay = 1,
        kShrink = 2,
        kBounceDown = 3,
        kBounceUp = 4,
        kHop = 6,
        kVanish = 7,
        kDone = 8
    };

    struct Settings {
        float targetScale = 1.0f;  // factor of the sprite's size the object grows to
        float scaleSpeed = 0.0f;
        std::string trailName;  // a trail only with a name and the switch on
        bool trail = false;
        hgeVector target{-60.0f, 680.0f};  // logical screen point
        float bounceDepth = 0.0f;          // percent
        float startAlpha = 0.0f;
        hgeVector trailOffset;
        bool worldSpace = false;   // drawn through the camera
        float directSpeed = 0.0f;  // flight speed without the inventory
        bool flyToInventory = false;
    };

    // Inert: no sprite, so it finishes on its first update; owners copy a built one over it.
    CScaleFadeEffect() = default;
    // Sets the sprite's colour to opaque white and starts the trail.
    CScaleFadeEffect(hgeSprite* sprite, const Settings& settings);

    // dt runs the trail and the linger after the end.
    void Update(float dt) override;
    // (x, y) is the owner's position of the object; scale and alpha are not used.
    void Render(float x, float y, float rotation, SpriteEffectPlacement* out, float scale,
                float alpha) override;
    [[nodiscard]] bool IsFinished() const override { return state_ == kDone; }
    void Release() override;

    [[nodiscard]] int GetState() const { return state_; }
    [[nodiscard]] float GetPercent() const { return percent_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }
    // Radians the vanish has turned the object by; drawn on top of the owner's rotation.
    [[nodiscard]] float GetAddedRotation() const { return addedRotation_; }
    [[nodiscard]] const hgeVector& GetPosition() const { return position_; }
    [[nodiscard]] int GetTrail() const { return trail_; }
    // Set by the first Update.
    [[nodiscard]] bool WasUpdated() const { return updated_; }
    // A flight to the inventory follows its target while the strip moves, and may start
    // from a point of its owner's choice.
    void SetTarget(const hgeVector& target) { settings_.target = target; }
    void SetPosition(const hgeVector& position) { position_ = position; }
    // Drawn through the camera or at screen places, as the owner draws itself this frame.
    void SetWorldSpace(bool worldSpace) { settings_.worldSpace = worldSpace; }

    // Set by owners after construction.
    float shrinkTarget = 0.0f;  // percent; 0 means 50
    float shrinkSpeedFactor = 1.0f;
    bool vanish = false;

private:
    void EndBounce();
    void Hop();
    void Vanish();
    void Finish();
    [[nodiscard]] hgeVector FlightTarget(float f) const;
    void Fly(const hgeVector& target);
    void MoveTrail(const hgeVector& drawPoint, float f);
    void DrawSprite(hgeVector drawPoint, float rotation, float f);

    int state_ = kGrow;
    Settings settings_;
    float targetPercent_ = 100.0f;
    float percent_ = 100.0f;
    float alpha_ = 0.0f;
    int trail_ = -1;
    float bounceTime_ = 0.0f;
    float hopSpeed_ = 0.0f;
    hgeVector hopBase_;
    hgeVector hopOffset_;
    bool secondLeg_ = false;
    bool targetRight_ = false;
    float addedRotation_ = 0.0f;
    float linger_ = 0.0f;
    bool updated_ = false;
    hgeVector position_;
};
