/*
 * Pulls source frames through a buffer and interpolates between the two neighbours current_ and
 * next_. Render moves fraction_ on by the step and calls Step for each whole source frame passed;
 * Step shifts next_ into current_ and Pull fetches the following frame, with Refill reading more
 * or wrapping a loop.
 */
#include "engine/resampler.h"

#include <algorithm>

namespace {

constexpr int kChunkFrames = 1024;

}  // namespace

Resampler::Resampler(std::unique_ptr<AudioSource> source, bool loop)
    : source_(std::move(source)), loop_(loop), buffer_(2 * kChunkFrames) {
    Restart(0);
}

int Resampler::Render(float* stereo, int frames, double step) {
    for (int i = 0; i < frames; ++i) {
        if (finished_) {
            return i;
        }
        const auto frac = static_cast<float>(fraction_);
        stereo[2 * i] = current_[0] + (next_[0] - current_[0]) * frac;
        stereo[2 * i + 1] = current_[1] + (next_[1] - current_[1]) * frac;
        fraction_ += step;
        // With step 2.5 from fraction 0, two Steps run and 0.5 remains, so the next output lies
        // halfway between the new pair.
        while (fraction_ >= 1.0 && !finished_) {
            fraction_ -= 1.0;
            finished_ = !Step();
        }
    }
    return frames;
}

double Resampler::Position() const {
    if (finished_) {
        return Length();
    }
    return (static_cast<double>(currentIndex_) + fraction_) / source_->SampleRate();
}

double Resampler::Length() const {
    return static_cast<double>(source_->Length()) / source_->SampleRate();
}

void Resampler::Seek(double seconds) {
    const auto frame = static_cast<int64_t>(seconds * source_->SampleRate());
    Restart(std::clamp<int64_t>(frame, 0, source_->Length() - 1));
}

void Resampler::Restart(int64_t frame) {
    if (!source_->Seek(frame)) {
        frame = 0;
        source_->Seek(0);
    }
    nextIndex_ = frame;
    bufferFrames_ = bufferNext_ = 0;
    fraction_ = 0.0;
    sourceDone_ = false;
    // Pull puts the first frame into next_; Step then shifts it into current_ and fetches its
    // successor, so both neighbours are set before Render reads them.
    finished_ = !Pull(next_, nextFrameIndex_);
    if (!finished_) {
        finished_ = !Step();
    }
}

// Moves one source frame on; false once the silence after a one-shot sound's end is passed.
bool Resampler::Step() {
    if (sourceDone_) {
        return false;
    }
    current_ = next_;
    currentIndex_ = nextFrameIndex_;
    // After the last frame of a one-shot sound, next_ becomes silence, so the sound fades out over
    // one source frame; the following Step ends it.
    if (!Pull(next_, nextFrameIndex_)) {
        next_ = {0.0f, 0.0f};
        sourceDone_ = true;
    }
    return true;
}

bool Resampler::Pull(Frame& frame, int64_t& index) {
    if (bufferNext_ == bufferFrames_ && !Refill()) {
        return false;
    }
    frame = {buffer_[2 * bufferNext_], buffer_[2 * bufferNext_ + 1]};
    ++bufferNext_;
    index = nextIndex_++;
    return true;
}

bool Resampler::Refill() {
    bufferNext_ = 0;
    bufferFrames_ = source_->Read(buffer_.data(), kChunkFrames);
    // A source that yields nothing right after its start would make a loop spin forever.
    if (bufferFrames_ == 0 && loop_ && nextIndex_ != 0 && source_->Seek(0)) {
        nextIndex_ = 0;
        bufferFrames_ = source_->Read(buffer_.data(), kChunkFrames);
    }
    return bufferFrames_ > 0;
}
