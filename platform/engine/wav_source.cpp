/*
 * Turns the bytes of a RIFF/WAVE file held in memory into stereo float frames. Open finds the
 * format and data chunks, works out the sample encoding and refuses what it cannot read, so that
 * Read can step through the samples without checking them again. Read and Seek share position_,
 * counted in frames; Read turns it into a byte address from dataOffset_ and the frame size. Sample
 * scales integers to the range from -1 to just under 1 and passes floats through CleanSample.
 */
#include "engine/wav_source.h"

#include <cstring>
#include <optional>

namespace {

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;

// Builds the value from the last byte down, so the host's byte order does not matter: the bytes 34
// 12 (hex) give 0x1234. The caller must have at least `bytes` bytes at `at`.
uint32_t ReadLe(const uint8_t* at, int bytes) {
    uint32_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = (value << 8) | at[i];
    }
    return value;
}

struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

struct Chunk {
    const uint8_t* data;
    size_t size;
};

// The first chunk with this id after the RIFF header; a chunk running past the end of the file
// is cut to what is there (streamed recordings often leave its size unset).
std::optional<Chunk> FindChunk(const std::vector<uint8_t>& file, const char* id) {
    // The RIFF id, a 4-byte size and the WAVE id take 12 bytes, so the first chunk starts there; a
    // 4-byte id and a 4-byte size precede the data of a chunk.
    size_t at = 12;
    while (at + 8 <= file.size()) {
        const size_t size = ReadLe(&file[at + 4], 4);
        const size_t available = file.size() - at - 8;
        if (std::memcmp(&file[at], id, 4) == 0) {
            return Chunk{&file[at + 8], std::min(size, available)};
        }
        // Nothing can follow a chunk that reaches the end of the file.
        if (size >= available) {
            break;
        }
        // Chunks start on even offsets: one of 5 bytes is followed by a pad byte, so the next
        // begins 8 + 5 + 1 = 14 bytes on.
        at += 8 + size + (size & 1);
    }
    return std::nullopt;
}

std::optional<Format> ReadFormat(const Chunk& chunk) {
    if (chunk.size < 16) {
        return std::nullopt;
    }
    Format format;
    format.tag = static_cast<uint16_t>(ReadLe(chunk.data, 2));
    format.channels = static_cast<int>(ReadLe(chunk.data + 2, 2));
    // Capped one above the limit while still unsigned: a huge value could turn negative as an int,
    // and this way CheckFormat still sees it as too high.
    format.sampleRate = static_cast<int>(std::min<uint32_t>(ReadLe(chunk.data + 4, 4), kMaxSampleRate + 1));
    format.blockAlign = static_cast<int>(ReadLe(chunk.data + 12, 2));
    format.bits = static_cast<int>(ReadLe(chunk.data + 14, 2));
    if (format.tag == kFormatExtensible) {
        // The real format is the first two bytes of the sub-format identifier.
        if (chunk.size < 26) {
            return std::nullopt;
        }
        format.tag = static_cast<uint16_t>(ReadLe(chunk.data + 24, 2));
    }
    return format;
}

std::optional<WavSource::Encoding> EncodingOf(const Format& format) {
    using Encoding = WavSource::Encoding;
    if (format.tag == kFormatFloat) {
        return format.bits == 32 ? std::optional(Encoding::Float32) : std::nullopt;
    }
    if (format.tag != kFormatPcm) {
        return std::nullopt;
    }
    switch (format.bits) {
        case 8:
            return Encoding::Unsigned8;
        case 16:
            return Encoding::Signed16;
        case 24:
            return Encoding::Signed24;
        case 32:
            return Encoding::Signed32;
        default:
            return std::nullopt;
    }
}

const char* CheckFormat(const Format& format) {
    if (format.channels < 1) {
        return "no channels";
    }
    if (format.sampleRate < kMinSampleRate || format.sampleRate > kMaxSampleRate) {
        return "unusable sample rate";
    }
    // Read takes a frame as channels times bytes per sample, so the file must agree: 24-bit stereo
    // needs 2 * 3 = 6.
    if (format.blockAlign != format.channels * (format.bits / 8)) {
        return "block size does not match the channels";
    }
    return nullptr;
}

}  // namespace

std::unique_ptr<WavSource> WavSource::Open(const AudioBytes& bytes, std::string* error) {
    const std::vector<uint8_t>& file = *bytes;
    if (file.size() < 12 || std::memcmp(file.data(), "RIFF", 4) != 0 ||
        std::memcmp(&file[8], "WAVE", 4) != 0) {
        *error = "not a WAV file";
        return nullptr;
    }
    const std::optional<Chunk> fmt = FindChunk(file, "fmt ");
    const std::optional<Format> format = fmt ? ReadFormat(*fmt) : std::nullopt;
    if (!format) {
        *error = "WAV file without a format chunk";
        return nullptr;
    }
    const std::optional<Encoding> encoding = EncodingOf(*format);
    if (!encoding) {
        *error = "WAV sample format " + std::to_string(format->tag) + " with " +
                 std::to_string(format->bits) + " bits is not supported";
        return nullptr;
    }
    if (const char* problem = CheckFormat(*format)) {
        *error = std::string("WAV file with ") + problem;
        return nullptr;
    }
    const std::optional<Chunk> data = FindChunk(file, "data");
    // The checks above leave at least one channel and 8 bits, so blockAlign is not zero. The
    // division drops a partial last frame: 10 bytes at 4 per frame give 2 frames.
    const int64_t frames = data ? static_cast<int64_t>(data->size / format->blockAlign) : 0;
    if (frames == 0) {
        *error = "WAV file without samples";
        return nullptr;
    }
    std::unique_ptr<WavSource> source(new WavSource());
    source->bytes_ = bytes;
    source->dataOffset_ = static_cast<size_t>(data->data - file.data());
    source->encoding_ = *encoding;
    source->channels_ = format->channels;
    source->bytesPerSample_ = format->bits / 8;
    source->sampleRate_ = format->sampleRate;
    source->frames_ = frames;
    return source;
}

// Integers are divided by the size of their lowest value: for 16 bits, -32768 gives exactly -1 and
// 32767 about 0.99997. Unsigned 8-bit samples have their zero at 128, which is taken off first.
float WavSource::Sample(const uint8_t* at) const {
    switch (encoding_) {
        case Encoding::Unsigned8:
            return (static_cast<float>(at[0]) - 128.0f) / 128.0f;
        case Encoding::Signed16:
            return static_cast<float>(static_cast<int16_t>(ReadLe(at, 2))) / 32768.0f;
        case Encoding::Signed24:
            // Shift the 24 bits to the top of an int so the sign comes along.
            return static_cast<float>(static_cast<int32_t>(ReadLe(at, 3) << 8)) / 2147483648.0f;
        case Encoding::Signed32:
            return static_cast<float>(static_cast<int32_t>(ReadLe(at, 4))) / 2147483648.0f;
        case Encoding::Float32: {
            const uint32_t raw = ReadLe(at, 4);
            float value;
            // Copies the bit pattern; a cast would convert the integer's value instead.
            std::memcpy(&value, &raw, sizeof value);
            return CleanSample(value);
        }
    }
    return 0.0f;
}

int WavSource::Read(float* stereo, int frames) {
    // Near the end this is less than asked, and 0 once position_ has reached frames_; the rest of
    // `stereo` is left untouched.
    const int count = static_cast<int>(std::min<int64_t>(frames, frames_ - position_));
    const size_t frameBytes = static_cast<size_t>(channels_) * bytesPerSample_;
    const uint8_t* at = bytes_->data() + dataOffset_ + static_cast<size_t>(position_) * frameBytes;
    for (int i = 0; i < count; ++i, at += frameBytes) {
        // Mono goes to both sides; beyond two channels only the front pair is heard.
        stereo[2 * i] = Sample(at);
        stereo[2 * i + 1] = channels_ > 1 ? Sample(at + bytesPerSample_) : stereo[2 * i];
    }
    position_ += count;
    return count;
}

bool WavSource::Seek(int64_t frame) {
    // The end itself is refused, although Read can leave position_ there; a refused seek keeps the
    // old position.
    if (frame < 0 || frame >= frames_) {
        return false;
    }
    position_ = frame;
    return true;
}
