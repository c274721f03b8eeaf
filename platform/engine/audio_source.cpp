/*
 * Picks the decoder for an encoded sound by its first four bytes and passes the shared bytes on;
 * on failure the reason goes to `error`.
 */
#include "engine/audio_source.h"

#include <cstring>

#include "engine/vorbis_source.h"
#include "engine/wav_source.h"

namespace {

bool StartsWith(const std::vector<uint8_t>& bytes, const char* tag) {
    const size_t length = std::strlen(tag);
    // The size test comes first, so memcmp stays inside a shorter file.
    return bytes.size() >= length && std::memcmp(bytes.data(), tag, length) == 0;
}

}  // namespace

std::unique_ptr<AudioSource> OpenAudioSource(const AudioBytes& bytes, std::string* error) {
    if (!bytes || bytes->empty()) {
        *error = "empty file";
        return nullptr;
    }
    if (StartsWith(*bytes, "RIFF")) {
        return WavSource::Open(bytes, error);
    }
    if (StartsWith(*bytes, "OggS")) {
        return VorbisSource::Open(bytes, error);
    }
    *error = "neither a WAV nor an Ogg Vorbis file";
    return nullptr;
}
