// Ogg Vorbis files decoded with libvorbisfile straight from memory.
#pragma once

#include <type_traits>

#include "engine/audio_source.h"

struct OggVorbis_File;

class VorbisSource final : public AudioSource {
public:
    // Null, with the reason in `error`, unless the bytes are an Ogg Vorbis stream with samples.
    [[nodiscard]] static std::unique_ptr<VorbisSource> Open(const AudioBytes& bytes, std::string* error);
    ~VorbisSource() override;

    VorbisSource(const VorbisSource&) = delete;
    VorbisSource& operator=(const VorbisSource&) = delete;

    [[nodiscard]] int SampleRate() const override { return sampleRate_; }
    [[nodiscard]] int64_t Length() const override { return frames_; }
    int Read(float* stereo, int frames) override;
    bool Seek(int64_t frame) override;

    // Where libvorbisfile reads from; its callbacks get a pointer to this.
    struct Reader {
        AudioBytes bytes;
        size_t position = 0;
    };

private:
    VorbisSource();

    Reader reader_;
    std::unique_ptr<OggVorbis_File> file_;
    bool open_ = false;
    int sampleRate_ = 0;
    int64_t frames_ = 0;
};

static_assert(!std::is_copy_constructible_v<VorbisSource>);
