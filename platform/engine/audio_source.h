// Decoded sounds read as a stream of stereo frames, whatever their file held.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The encoded file, shared by the loaded sound and every channel decoding it.
using AudioBytes = std::shared_ptr<const std::vector<uint8_t>>;

// Sample rates a decoder accepts; anything else marks a broken or hostile file.
inline constexpr int kMinSampleRate = 1000;
inline constexpr int kMaxSampleRate = 384000;

class AudioSource {
public:
    virtual ~AudioSource() = default;

    [[nodiscard]] virtual int SampleRate() const = 0;
    // Frames in the whole sound; always above 0 for an opened source.
    [[nodiscard]] virtual int64_t Length() const = 0;
    // Writes up to `frames` interleaved stereo frames; fewer only at the end, 0 after it.
    virtual int Read(float* stereo, int frames) = 0;
    // False (and the position unchanged) for a frame outside the sound.
    virtual bool Seek(int64_t frame) = 0;
};

// Decoders hand out samples within full scale: a hostile file's huge or NaN values would
// otherwise overflow the mix.
inline float CleanSample(float sample) {
    return std::isnan(sample) ? 0.0f : std::clamp(sample, -1.0f, 1.0f);
}

// WAV (integer or float PCM) or Ogg Vorbis, told apart by their first bytes. Null for anything
// else or a broken file, with the reason in `error`.
[[nodiscard]] std::unique_ptr<AudioSource> OpenAudioSource(const AudioBytes& bytes, std::string* error);
