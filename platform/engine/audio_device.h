// Where the mixed sound goes. A device pulls frames from the mixer through a render function:
// a real device on its own thread at its own pace, the null device on the engine's clock.
#pragma once

#include <functional>
#include <vector>

class IAudioDevice {
public:
    // Fills `frames` interleaved stereo float frames at the mixer's rate.
    using RenderFunc = std::function<void(float* stereo, int frames)>;

    virtual ~IAudioDevice() = default;
    // False when the device cannot play; the mixer then falls back to the null device.
    [[nodiscard]] virtual bool Open(RenderFunc render) = 0;
    // After Close the render function is never called again.
    virtual void Close() = 0;
    // The engine's frame time; devices with a clock of their own ignore it.
    virtual void Advance(double seconds) = 0;
};

// No output: mixes exactly as much as the engine's clock has moved and drops it, so that
// headless runs and tests see channels start, play and end as they would on a sound card.
class NullAudioDevice final : public IAudioDevice {
public:
    explicit NullAudioDevice(int sampleRate);

    bool Open(RenderFunc render) override;
    void Close() override;
    void Advance(double seconds) override;

private:
    int sampleRate_;
    RenderFunc render_;
    double owedFrames_ = 0.0;  // the clock's fraction of a frame not mixed yet
    std::vector<float> scratch_;
};
