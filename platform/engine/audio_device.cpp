/*
 * Converts elapsed engine time into whole frames and has the render function mix them into a
 * scratch buffer that is then overwritten.
 */
#include "engine/audio_device.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kBlockFrames = 1024;
// A stalled clock (a debugger stop, a hung frame) must not turn into minutes of mixing.
constexpr double kMaxAdvanceSeconds = 60.0;

}  // namespace

NullAudioDevice::NullAudioDevice(int sampleRate) : sampleRate_(sampleRate), scratch_(2 * kBlockFrames) {}

bool NullAudioDevice::Open(RenderFunc render) {
    render_ = std::move(render);
    owedFrames_ = 0.0;
    return true;
}

void NullAudioDevice::Close() {
    render_ = nullptr;
}

void NullAudioDevice::Advance(double seconds) {
    // Written as a negation so that NaN is refused too.
    if (!render_ || !(seconds > 0.0)) {
        return;
    }
    owedFrames_ += std::min(seconds, kMaxAdvanceSeconds) * sampleRate_;
    // At 44100 Hz, 0.0125 s makes 551.25 frames: 551 are mixed now and 0.25 waits for the next
    // call.
    auto frames = static_cast<int64_t>(std::floor(owedFrames_));
    owedFrames_ -= static_cast<double>(frames);
    while (frames > 0) {
        const int block = static_cast<int>(std::min<int64_t>(frames, kBlockFrames));
        render_(scratch_.data(), block);
        frames -= block;
    }
}
