/*
 * Animates a single sprite's alpha, scale, position and rotation: Update steps the values and
 * Render draws them. The simple effects write alpha into the sprite's own colour or draw it scaled
 * about its centre. The found-object effect is a state machine that grows and bounces, then
 * vanishes, flies straight to its target, or hops and shrinks into the inventory. Its straight and
 * shrinking flights advance in Render, so an owner must call both methods each frame for it to
 * finish. An optional particle trail follows the object's centre and briefly outlives it.
 */
#include "services/media/sprite_effects.h"

#include <algorithm>
#include <cmath>

#include "core/engine/sprite.h"
#include "services/camera.h"
#include "services/media/approach.h"
#include "services/media/game_hooks.h"
#include "services/media/particle_manager.h"
#include "services/media/sprite_drawing.h"

namespace {

// The fraction is cut off before the clamp, so 254.9 gives 254, -3 gives 0 and 300 gives 255.
uint32_t AlphaByte(float alpha) {
    return static_cast<uint32_t>(std::clamp(static_cast<int>(alpha), 0, 255));
}

uint32_t WithAlpha(uint32_t colour, float alpha) {
    return (AlphaByte(alpha) << 24) | (colour & 0xFFFFFFu);
}

hgeVector HalfSize(const hgeSprite& sprite) {
    return {sprite.GetWidth() * 0.5f, sprite.GetHeight() * 0.5f};
}

}  // namespace

void CSpriteEffect::Update(float) {}

bool CSpriteEffect::IsFinished() const {
    return true;
}

void CSpriteEffect::Release() {}

void CSpriteEffect::SetSpriteAlpha(float alpha) const {
    sprite->SetColor(WithAlpha(sprite->GetColor(), alpha));
}

void CSpriteEffect::Render(float x, float y, float rotation, SpriteEffectPlacement* out, float scale,
                           float alpha) {
    if (sprite == nullptr) {
        return;
    }
    // A lowered alpha stays in the sprite: after a call with 50, a call with 100 still draws at 50
    // unless something raises the colour in between.
    if ((sprite->GetColor() >> 24) > AlphaByte(alpha)) {
        SetSpriteAlpha(alpha);
    }
    DrawSpriteWorld(sprite, x, y, rotation, scale, scale);
    if (out != nullptr) {
        *out = {x, y, rotation, sprite->GetColor()};
    }
}

CWinkingEffect::CWinkingEffect(hgeSprite* sprite, float alphaA, float alphaB, float speed)
    : CSpriteEffect(sprite), alphaA_(alphaA), alphaB_(alphaB), alpha_(alphaB), speed_(speed) {}

void CWinkingEffect::Update(float) {
    if (sprite == nullptr) {
        return;
    }
    // alpha_ starts at B, so phase 0 heads for A first; a false return counts as arrival and turns
    // the blink round.
    const float* target = phase_ == 0 ? &alphaA_ : &alphaB_;
    if (!ApproachValueSnap(&alpha_, target, speed_)) {
        phase_ = 1 - phase_;
    }
    SetSpriteAlpha(alpha_);
}

COnEffect::COnEffect(hgeSprite* sprite, float targetAlpha, float speed, float startAlpha)
    : CSpriteEffect(sprite), targetAlpha_(targetAlpha), alpha_(startAlpha), speed_(speed), running_(true) {}

void COnEffect::Update(float) {
    if (sprite == nullptr) {
        return;
    }
    if (running_ && !ApproachValue(&alpha_, targetAlpha_, speed_)) {
        running_ = false;
    }
    SetSpriteAlpha(alpha_);
}

CScaleEffect::CScaleEffect(hgeSprite* sprite, float percent)
    : CSpriteEffect(sprite), percent(percent), finished_(false) {}

void CScaleEffect::Update(float) {
    finished_ = true;
}

bool CScaleEffect::IsFinished() const {
    return finished_;
}

void CScaleEffect::Render(float x, float y, float rotation, SpriteEffectPlacement* out, float, float) {
    if (sprite == nullptr) {
        return;
    }
    const float f = percent / 100.0f;
    const hgeVector half = HalfSize(*sprite);
    // Shifting by the lost half size keeps the centre in place: a sprite 100 wide at 50 percent
    // moves by 25 and covers 25 to 75 of its full width.
    const float drawX = x + (1.0f - f) * half.x;
    const float drawY = y + (1.0f - f) * half.y;
    DrawSpriteWorld(sprite, drawX, drawY, rotation, f, f);
    if (out != nullptr) {
        *out = {drawX, drawY, rotation, sprite->GetColor()};
    }
}

namespace {

constexpr float kLingerSeconds = 3.0f;  // the trail's particles run out meanwhile
constexpr float kFadeDistance = 200.0f;

}  // namespace

CScaleFadeEffect::CScaleFadeEffect(hgeSprite* sprite, const Settings& settings)
    : CSpriteEffect(sprite),
      settings_(settings),
      targetPercent_(settings.targetScale * 100.0f),
      alpha_(settings.startAlpha) {
    if (sprite != nullptr) {
        sprite->SetColor(0xFFFFFFFFu);
    }
    // The emitter is held by number and no destructor frees it, so an effect dropped early needs
    // Release. A copy of the effect shares the same emitter.
    if (settings.trail && !settings.trailName.empty()) {
        trail_ = g_particleManager.CreateEmitter(settings.trailName.c_str(), nullptr, nullptr);
        g_particleManager.Start(trail_);
    }
}

void CScaleFadeEffect::Update(float dt) {
    if (sprite == nullptr) {
        state_ = kDone;
        return;
    }
    if (state_ != kShrink && state_ != kVanish) {
        ApproachValue(&alpha_, 255.0f, 300.0f);
    }
    const float v = settings_.scaleSpeed;
    switch (state_) {
        case kGrow:
            if (!ApproachValue(&percent_, targetPercent_, v / 3.0f)) {
                state_ = kBounceDown;
                // Growth starts from 100 percent. A target of 150 bounces for 1.7, 100.5 for 0.1,
                // and exactly 100 for 0, which ends the bounce on the next update.
                bounceTime_ = std::fabs(targetPercent_ - 100.0f) < 1.0f ? 0.1f : 1.7f;
                if (targetPercent_ == 100.0f) {
                    bounceTime_ = 0.0f;
                }
            }
            break;
        case kBounceDown:
            if (!ApproachValue(&percent_, targetPercent_ - settings_.bounceDepth, v / 10.0f)) {
                state_ = kBounceUp;
            }
            // The end is tested only on the way down, and after the turn above, so the state
            // EndBounce picks replaces a kBounceUp set in this same update. kBounceUp runs the
            // clock too but has to come back here to end.
            if (!ApproachValue(&bounceTime_, 0.0f, 1.0f)) {
                EndBounce();
            }
            break;
        case kBounceUp:
            if (!ApproachValue(&percent_, targetPercent_, v / 10.0f)) {
                state_ = kBounceDown;
            }
            ApproachValue(&bounceTime_, 0.0f, 1.0f);
            break;
        case kStay:
            if (!settings_.flyToInventory) {
                ApproachValue(&percent_, targetPercent_, v / 10.0f);
            }
            break;
        case kHop:
            Hop();
            break;
        case kShrink:
            // This state has no exit here: Fly, called from Render, ends it on arrival. hopSpeed_
            // carries over from the hop and eases towards 1800.
            ApproachValue(&hopSpeed_, 1800.0f, 2800.0f);
            ApproachValue(&percent_, shrinkTarget != 0.0f ? shrinkTarget : 50.0f,
                          3.0f * v / 10.0f * shrinkSpeedFactor);
            break;
        case kVanish:
            Vanish();
            break;
        default:
            break;
    }
    g_particleManager.Update(dt, trail_);
    if (state_ == kDone) {
        linger_ -= dt;
        if (linger_ <= 0.0f && trail_ != -1) {
            g_particleManager.ReleaseEmitter(trail_);
        }
    }
    updated_ = true;
}

void CScaleFadeEffect::EndBounce() {
    hopBase_ = position_;
    // Vanishing takes precedence over the inventory hop; with neither, the object flies straight
    // to its target from kStay.
    if (vanish) {
        state_ = kVanish;
    } else if (settings_.flyToInventory) {
        state_ = kHop;
        targetRight_ = ScreenToWorld(settings_.target).x > position_.x;
        hopSpeed_ = 1300.0f;
        hopOffset_ = {targetRight_ ? 38.0f : -38.0f, -44.0f};
        secondLeg_ = false;
    } else {
        state_ = kStay;
        hopSpeed_ = 1000.0f;
    }
}

void CScaleFadeEffect::Hop() {
    g_gameHooks.openInventoryForHop();
    if (secondLeg_) {
        ApproachValue(&hopSpeed_, 2800.0f, 1800.0f);
    } else {
        ApproachValue(&hopSpeed_, 4100.0f, 300.0f);
    }
    // Both offsets count from hopBase_, not from the end of the first leg: from (500, 400) with
    // the target to the right, the object goes to (538, 356) and then to (560, 400).
    const hgeVector destination = hopBase_ + hopOffset_;
    if (ApproachPoint(&position_, &destination, hopSpeed_ / 1000.0f)) {
        return;
    }
    if (secondLeg_) {
        state_ = kShrink;
    } else {
        secondLeg_ = true;
        hopOffset_ = {targetRight_ ? 60.0f : -60.0f, 0.0f};
    }
}

void CScaleFadeEffect::Vanish() {
    // From 255 the alpha runs out in about 0.64 seconds, so the turn gets to roughly 0.32 of its
    // 1.72 radians.
    if (!ApproachValue(&alpha_, 0.0f, 400.0f)) {
        Finish();
    }
    ApproachValue(&percent_, 75.0f, settings_.scaleSpeed / 4.5f);
    // Moved in hundredths of a radian, so it settles within 0.01.
    float hundredths = addedRotation_ * 100.0f;
    ApproachValue(&hundredths, 172.0f, 50.0f);
    addedRotation_ = hundredths / 100.0f;
}

void CScaleFadeEffect::Finish() {
    if (state_ != kDone) {
        linger_ = kLingerSeconds;
    }
    state_ = kDone;
    g_particleManager.Stop(trail_, false);
}

void CScaleFadeEffect::Release() {
    if (trail_ != -1) {
        g_particleManager.ReleaseEmitter(trail_);
    }
}

// Worked out afresh for each Render of a flight, so the object follows a scrolling camera, a moved
// target and its own changing scale.
hgeVector CScaleFadeEffect::FlightTarget(float f) const {
    hgeVector target = ScreenToWorld(settings_.target);
    if (settings_.flyToInventory) {
        target = target - HalfSize(*sprite) * f;
    }
    return target;
}

void CScaleFadeEffect::Fly(const hgeVector& target) {
    const hgeVector way = target - position_;
    const float distance = std::sqrt(way.Dot(way));
    // Near the target alpha depends on the distance left, not on time: at 100 units it is 127.5.
    if (distance < kFadeDistance) {
        alpha_ = distance / kFadeDistance * 100.0f * 2.55f;
    }
    const float speed = settings_.flyToInventory ? hopSpeed_ / 1000.0f : settings_.directSpeed;
    if (ApproachPoint(&position_, &target, speed)) {
        return;
    }
    if (alpha_ >= 255.0f || state_ == kShrink || !vanish) {
        percent_ /= 100.0f;
        Finish();
    }
}

void CScaleFadeEffect::Render(float x, float y, float rotation, SpriteEffectPlacement* out, float, float) {
    if (sprite == nullptr || !updated_) {
        return;
    }
    rotation += addedRotation_;
    float f = percent_ / 100.0f;
    if (state_ == kStay || state_ == kShrink) {
        Fly(FlightTarget(f));
        f = percent_ / 100.0f;
    } else if (state_ != kHop && state_ != kDone) {
        // The hop moves the object itself, and a finished object stays where it arrived.
        position_ = {x, y};
    }
    if (state_ == kDone) {
        ApproachValue(&alpha_, 0.0f, 500.0f);
    }
    const hgeVector drawPoint = position_ + HalfSize(*sprite) * (1.0f - f);
    // The trail is drawn first so that it lies beneath the object, and it is still drawn after
    // kDone while its particles run out.
    MoveTrail(drawPoint, f);
    if (state_ != kDone) {
        DrawSprite(drawPoint, rotation, f);
    }
    if (out != nullptr) {
        *out = {drawPoint.x, drawPoint.y, rotation, sprite->GetColor()};
    }
}

void CScaleFadeEffect::MoveTrail(const hgeVector& drawPoint, float f) {
    if (trail_ == -1) {
        return;
    }
    // The draw point holds half * (1 - f), so adding half * f gives the same centre at any scale.
    // The trail offset comes after the conversion and is therefore in screen units in both modes.
    hgeVector centre = drawPoint + HalfSize(*sprite) * f;
    if (settings_.worldSpace) {
        centre = WorldToScreen(centre);
    }
    centre = centre + settings_.trailOffset;
    const float position[2] = {centre.x, centre.y};
    g_particleManager.MoveTo(trail_, position, false);
    g_particleManager.Render(trail_, nullptr, false, nullptr, nullptr);
}

void CScaleFadeEffect::DrawSprite(hgeVector drawPoint, float rotation, float f) {
    // The fly-in to the inventory stays opaque until the panel is open to receive it.
    const bool applyAlpha = !settings_.flyToInventory || g_gameHooks.inventoryOpen();
    const uint32_t colour = WithAlpha(sprite->GetColor(), applyAlpha ? alpha_ : 255.0f);
    float hotX = 0.0f, hotY = 0.0f;
    sprite->GetHotSpot(&hotX, &hotY);
    const bool centreHotSpot = hotX == 0.0f && hotY == 0.0f;
    // Rotation turns about the hot spot, so an unset one is put at the centre for this draw and
    // the point is moved to match: a 100 by 60 sprite at f 0.5 moves by (25, 15).
    if (centreHotSpot) {
        const hgeVector half = HalfSize(*sprite);
        sprite->SetHotSpot(half.x, half.y);
        drawPoint = drawPoint + half * f;
    }
    if (settings_.worldSpace) {
        DrawSpriteWorld(sprite, drawPoint.x, drawPoint.y, rotation, f, f, &colour);
    } else {
        DrawSpriteAt(sprite, drawPoint, rotation, f, f, &colour);
    }
    // A hot spot left at the centre would pass for the sprite's own on the next draw, which would
    // then skip the shift.
    if (centreHotSpot) {
        sprite->SetHotSpot(0.0f, 0.0f);
    }
}
