// Sound through SDL2's audio output, 48 kHz interleaved stereo float; SDL's own thread
// pulls the mix, so the engine's frame clock plays no part.
#pragma once

#include <cstdint>

#include "engine/audio_device.h"

class SdlAudioDevice final : public IAudioDevice {
public:
    explicit SdlAudioDevice(int sampleRate) : sampleRate_(sampleRate) {}
    ~SdlAudioDevice() override { Close(); }
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    bool Open(RenderFunc render) override;
    void Close() override;
    void Advance(double) override {}

private:
    static void Callback(void* self, uint8_t* stream, int bytes);

    int sampleRate_;
    RenderFunc render_;
    uint32_t device_ = 0;
};
