// WAV files: RIFF "WAVE" with integer PCM of 8, 16, 24 or 32 bits or 32-bit float samples.
#pragma once

#include "engine/audio_source.h"

class WavSource final : public AudioSource {
public:
    enum class Encoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

    // Null, with the reason in `error`, unless the bytes are a WAV file this class can play.
    [[nodiscard]] static std::unique_ptr<WavSource> Open(const AudioBytes& bytes, std::string* error);

    [[nodiscard]] int SampleRate() const override { return sampleRate_; }
    [[nodiscard]] int64_t Length() const override { return frames_; }
    int Read(float* stereo, int frames) override;
    bool Seek(int64_t frame) override;

private:
    WavSource() = default;
    [[nodiscard]] float Sample(const uint8_t* at) const;

    AudioBytes bytes_;
    size_t dataOffset_ = 0;
    Encoding encoding_ = Encoding::Signed16;
    int channels_ = 0;
    int bytesPerSample_ = 0;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
    int64_t position_ = 0;
};
