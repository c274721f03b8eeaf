// A whole-screen fade to black and back that tells its owner, through the event
// dispatcher, when the screen is black (the owner swaps its content then) and when the
// fade is over.
#pragma once

#include <optional>

// Event family and numbers the blender fires, with the blender as sender.
inline constexpr int kFaderEvents = 1;
inline constexpr int kFaderBlack = 0;
inline constexpr int kFaderDone = 1;

class CBlackBlender {
public:
    enum State { kIdle = 0, kToBlack = 1, kFromBlack = 2, kFinishing = 3 };

    // From black the screen starts black (alpha 255 unless keepAlpha) and "black" is fired
    // at once unless silent; otherwise the fade goes to black first.
    void Start(bool fromBlack, bool silent, bool keepAlpha, std::optional<float> speed = std::nullopt);
    // dt is not used: the fade runs on the engine's frame time.
    void Update(float dt);
    void Render() const;
    void Reset();
    // Back to 300 alpha units per second, the speed Start uses when given none.
    void SetDefaultSpeed();
    // False, and nothing changed, before the global resource manager exists.
    bool ClearAlpha();

    // Another fade drawn through this one: its alpha, whatever this one's state.
    void SetAlpha(float alpha) { alpha_ = alpha; }
    [[nodiscard]] int GetState() const { return state_; }
    [[nodiscard]] float GetAlpha() const { return alpha_; }

private:
    int state_ = kIdle;
    bool blackPending_ = false;  // the "black" event goes out on the update after black is reached
    float alpha_ = 0.0f;
    float speed_ = 300.0f;
};

// A black quad over the whole logical screen and 512 units beyond either side, fixed to
// the screen whatever the camera, with the integer part of alpha.
void RenderBlackOverlay(float alpha);

// The shared fade sprite over the screen with the integer part of alpha, its colour kept;
// nothing without the sprite or at alpha 0.
void RenderFadeSprite(float alpha);
