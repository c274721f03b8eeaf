// Any bytes as a sound file: loading, playing it looped and seeking must never crash, never
// hang, and the mix must stay finite and within full scale.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio_mixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    AudioMixer mixer(std::make_unique<NullAudioDevice>(AudioMixer::kSampleRate), nullptr);
    const uint32_t sound = mixer.Load(std::vector<uint8_t>(data, data + size), AudioGroup::Effect, "fuzz");
    if (sound == 0) {
        return 0;
    }
    const uint32_t channel = mixer.Play(sound, {.pitch = 3.0f, .loop = true});
    std::vector<float> out(2 * 4096);
    for (int pass = 0; pass < 4; ++pass) {
        mixer.Render(out.data(), 4096);
        for (float sample : out) {
            if (!std::isfinite(sample) || std::abs(sample) > 1.0f) {
                __builtin_trap();
            }
        }
        mixer.SetPosition(channel, mixer.Length(channel) * 0.5f * static_cast<float>(pass));
    }
    return 0;
}
