// Plays a source at the mixer's rate: linear interpolation between the source's frames, stepping
// through them faster or slower for pitch, and wrapping to the start when looped.
#pragma once

#include <array>

#include "engine/audio_source.h"

class Resampler {
public:
    Resampler(std::unique_ptr<AudioSource> source, bool loop);

    // Writes up to `frames` interleaved stereo frames, advancing `step` source frames per output
    // frame; returns fewer once a sound that does not loop has ended.
    int Render(float* stereo, int frames, double step);
    [[nodiscard]] bool Finished() const { return finished_; }
    [[nodiscard]] int SampleRate() const { return source_->SampleRate(); }
    [[nodiscard]] double Position() const;  // seconds into the sound
    [[nodiscard]] double Length() const;    // seconds
    // Clamped to the sound; a sound that had ended plays again from there.
    void Seek(double seconds);

private:
    using Frame = std::array<float, 2>;

    void Restart(int64_t frame);
    bool Pull(Frame& frame, int64_t& index);
    bool Refill();
    bool Step();

    std::unique_ptr<AudioSource> source_;
    bool loop_;
    std::vector<float> buffer_;
    int bufferFrames_ = 0;
    int bufferNext_ = 0;
    int64_t nextIndex_ = 0;  // source frame that Pull hands out next
    Frame current_{};
    Frame next_{};
    int64_t currentIndex_ = 0;
    int64_t nextFrameIndex_ = 0;
    double fraction_ = 0.0;    // how far the output has moved from current_ towards next_
    bool sourceDone_ = false;  // next_ is the silence after the last frame
    bool finished_ = false;
};
