// Mixing cost: how many seconds of 48 kHz output the mixer makes per second of work, with
// N looped channels of resampled WAV or of Ogg Vorbis decoded as they play.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio_mixer.h"
#include "platform/engine/test_sounds.h"

namespace {

void MixChannels(benchmark::State& state, bool ogg) {
    AudioMixer mixer(std::make_unique<NullAudioDevice>(AudioMixer::kSampleRate), nullptr);
    const std::vector<float> noise = Noise(0.1f, 2.0, 2, 44100);
    const uint32_t sound =
        mixer.Load(ogg ? MakeOgg(noise, 2, 44100) : MakeWav(noise, 2, 44100), AudioGroup::Effect, "bench");
    for (int i = 0; i < state.range(0); ++i) {
        (void)mixer.Play(sound, {.pitch = 1.0f + 0.01f * static_cast<float>(i), .loop = true});
    }
    constexpr int kFrames = 1024;
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.Render(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
    }
    // Seconds of sound made per second of work: above 1 keeps up with a sound card.
    state.counters["realtime_x"] = benchmark::Counter(static_cast<double>(kFrames) / AudioMixer::kSampleRate,
                                                      benchmark::Counter::kIsIterationInvariantRate);
}

void BM_MixWav(benchmark::State& state) {
    MixChannels(state, false);
}
void BM_MixOgg(benchmark::State& state) {
    MixChannels(state, true);
}

BENCHMARK(BM_MixWav)->Arg(1)->Arg(16)->Arg(64);
BENCHMARK(BM_MixOgg)->Arg(1)->Arg(16)->Arg(64);

}  // namespace
