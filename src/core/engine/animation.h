// Frames cut from a texture strip, played with a random pause before each run.
#pragma once

#include "core/engine/sprite.h"

// Mode bits: direction, ping-pong and looping.
constexpr int HGEANIM_FWD = 0;
constexpr int HGEANIM_REV = 1;
constexpr int HGEANIM_NOPINGPONG = 0;
constexpr int HGEANIM_PINGPONG = 2;
constexpr int HGEANIM_NOLOOP = 0;
constexpr int HGEANIM_LOOP = 4;

class hgeAnimation : public hgeSprite {
public:
    // Frames run left to right from (x, y) and continue on the next row of the image.
    hgeAnimation(HTEXTURE tex, int frames, float fps, float x, float y, float w, float h);

    // Restarts from the first frame (the last when reversed) after a fresh pause.
    void Play();
    void Stop() { playing_ = false; }
    void Resume() { playing_ = true; }
    void Update(float dt);

    void SetMode(int mode, bool resetFrame = true);
    void SetFrame(int n);
    // The current frame with texture spans w by h; the first two arguments are not read.
    void SetFrameSpan(float a, float b, float w, float h);
    // Each pause is drawn from [min, max]; the first is drawn at once.
    void SetDelay(float min, float max);

    [[nodiscard]] bool IsPlaying() const { return playing_; }
    [[nodiscard]] bool IsWaiting() const { return waiting_; }
    [[nodiscard]] bool IsWrapped() const { return wrapped_; }
    [[nodiscard]] int GetMode() const { return mode_; }
    [[nodiscard]] int GetFrame() const { return frame_; }
    [[nodiscard]] int GetFrames() const { return frames_; }
    // The animation manager carries time between the parts of a sequence through these.
    [[nodiscard]] float GetTimeSinceLastFrame() const { return sinceLastFrame_; }
    void SetTimeSinceLastFrame(float t) { sinceLastFrame_ = t; }
    [[nodiscard]] float GetPause() const { return pause_; }
    void SetPause(float pause) { pause_ = pause; }
    [[nodiscard]] float GetPauseMin() const { return pauseMin_; }
    [[nodiscard]] float GetPauseMax() const { return pauseMax_; }

private:
    void ApplyFrame(int n, float spanW, float spanH);
    // Decides what a step past either end does; false when the run ends.
    bool TurnAtEnd(int next);
    void EndRun();

    float pause_ = 0.0f;
    float pauseMin_ = 0.0f;
    float pauseMax_ = 0.0f;
    int imageWidth_ = 0;
    bool playing_ = false;
    bool waiting_ = false;
    bool wrapped_ = false;
    float frameTime_ = 0.0f;
    float sinceLastFrame_ = -1.0f;  // -1: the next update starts the run
    int mode_ = HGEANIM_FWD | HGEANIM_LOOP;
    int step_ = 1;
    int frames_ = 0;
    int frame_ = 0;
};
