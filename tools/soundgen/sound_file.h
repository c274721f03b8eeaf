#pragma once

#include <cstdint>
#include <vector>

#include "soundgen/tone.h"

namespace tools {

// 16-bit PCM RIFF/WAVE file bytes.
[[nodiscard]] std::vector<uint8_t> EncodeWav(const Samples& samples);

// Ogg Vorbis file bytes at the given quality (-0.1 to 1); empty when the encoder refuses.
[[nodiscard]] std::vector<uint8_t> EncodeOggVorbis(const Samples& samples, float quality = 0.4f);

}  // namespace tools
