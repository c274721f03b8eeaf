// Small sound files made in memory for the audio tests.
#pragma once

#include <cstdint>
#include <vector>

enum class WavEncoding { Unsigned8, Signed16, Signed24, Signed32, Float32 };

// `samples` are interleaved frames of `channels` values in -1..1.
std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int sampleRate,
                             WavEncoding encoding = WavEncoding::Signed16);
std::vector<uint8_t> MakeOgg(const std::vector<float>& samples, int channels, int sampleRate);

// `seconds` of a constant value on every channel.
std::vector<float> Constant(float value, double seconds, int channels, int sampleRate);
// `seconds` of the same pseudo-random noise of peak `level` on every channel; it compresses badly,
// so Ogg files of it span many pages.
std::vector<float> Noise(float level, double seconds, int channels, int sampleRate);
// `seconds` of a sine of amplitude `level` on every channel.
std::vector<float> Sine(float level, double frequency, double seconds, int channels, int sampleRate);
