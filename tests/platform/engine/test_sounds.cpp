/*
 * Builds audio test inputs in memory: the generators return interleaved float frames, and two
 * encoders turn such a vector into the bytes of a WAV or an Ogg Vorbis file. The WAV side writes
 * header and samples through small little-endian helpers, while the Ogg side drives libvorbis and
 * gathers the pages libogg hands back. Nothing is kept between calls, so equal arguments give
 * equal samples, noise included.
 */
#include "platform/engine/test_sounds.h"

#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <numbers>

namespace {

// Lowest byte first, whatever the host's byte order. Higher bits are dropped, so a negative 24-bit
// sample can be passed as a 32-bit word.
void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
    }
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<uint8_t>(tag[i]));
    }
}

int BitsOf(WavEncoding encoding) {
    switch (encoding) {
        case WavEncoding::Unsigned8:
            return 8;
        case WavEncoding::Signed16:
            return 16;
        case WavEncoding::Signed24:
            return 24;
        default:
            return 32;
    }
}

void PutSample(std::vector<uint8_t>& out, float sample, WavEncoding encoding) {
    const int bits = BitsOf(encoding);
    if (encoding == WavEncoding::Float32) {
        uint32_t raw;
        std::memcpy(&raw, &sample, sizeof raw);
        PutLe(out, raw, 4);
    } else if (encoding == WavEncoding::Unsigned8) {
        // Eight-bit WAV is unsigned with silence at 128: -1 becomes 1, 0 becomes 128 and 1 becomes
        // 255.
        out.push_back(static_cast<uint8_t>(std::lround(sample * 127.0f) + 128));
    } else {
        // For 16 bits the scale is 32767, so +1 still fits. It is a double because a float cannot
        // hold the 32-bit scale, 2147483647. Samples must already lie in -1..1.
        const double scale = std::ldexp(1.0, bits - 1) - 1.0;
        PutLe(out, static_cast<uint32_t>(static_cast<int32_t>(std::lround(sample * scale))), bits / 8);
    }
}

// Copies at once, because the page only points into the stream's memory, which later calls may
// reuse.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

}  // namespace

std::vector<uint8_t> MakeWav(const std::vector<float>& samples, int channels, int sampleRate,
                             WavEncoding encoding) {
    const int bytesPerSample = BitsOf(encoding) / 8;
    const auto dataSize = static_cast<uint32_t>(samples.size() * bytesPerSample);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The size after this field: 4 bytes of WAVE, 24 of the fmt chunk and 8 of the data header
    // make 36.
    PutLe(out, 36 + dataSize, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, encoding == WavEncoding::Float32 ? 3 : 1, 2);
    PutLe(out, channels, 2);
    PutLe(out, sampleRate, 4);
    PutLe(out, sampleRate * channels * bytesPerSample, 4);
    PutLe(out, channels * bytesPerSample, 2);
    PutLe(out, BitsOf(encoding), 2);
    PutTag(out, "data");
    PutLe(out, dataSize, 4);
    for (float sample : samples) {
        PutSample(out, sample, encoding);
    }
    return out;
}

std::vector<uint8_t> MakeOgg(const std::vector<float>& samples, int channels, int sampleRate) {
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, channels, sampleRate, 0.5f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block block;
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 1);

    std::vector<uint8_t> out;
    ogg_packet headers[3];
    vorbis_analysis_headerout(&dsp, &comment, &headers[0], &headers[1], &headers[2]);
    for (ogg_packet& header : headers) {
        ogg_stream_packetin(&stream, &header);
    }
    ogg_page page;
    // Ends the header pages here, since Vorbis audio has to start on a fresh page.
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }

    const int frames = static_cast<int>(samples.size()) / channels;
    float** buffer = vorbis_analysis_buffer(&dsp, frames);
    for (int i = 0; i < frames; ++i) {
        for (int c = 0; c < channels; ++c) {
            // libvorbis takes one array per channel: in stereo, samples[5] goes to buffer[1][2].
            buffer[c][i] = samples[static_cast<size_t>(i) * channels + c];
        }
    }
    vorbis_analysis_wrote(&dsp, frames);
    // A count of zero marks the end of input, so the encoder releases its last blocks.
    vorbis_analysis_wrote(&dsp, 0);
    ogg_packet packet;
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
        vorbis_analysis(&block, nullptr);
        vorbis_bitrate_addblock(&block);
        while (vorbis_bitrate_flushpacket(&dsp, &packet) != 0) {
            ogg_stream_packetin(&stream, &packet);
            while (ogg_stream_pageout(&stream, &page) != 0) {
                AppendPage(out, page);
            }
        }
    }
    while (ogg_stream_flush(&stream, &page) != 0) {
        AppendPage(out, page);
    }
    // Cleared in reverse order of setup, as the block and dsp state refer to objects made before
    // them.
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

std::vector<float> Constant(float value, double seconds, int channels, int sampleRate) {
    // Rounds to whole frames before multiplying: 0.5 s of stereo at 44100 Hz is 22050 frames, or
    // 44100 values.
    return std::vector<float>(static_cast<size_t>(std::lround(seconds * sampleRate)) * channels, value);
}

std::vector<float> Sine(float level, double frequency, double seconds, int channels, int sampleRate) {
    const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<float> out;
    out.reserve(frames * channels);
    for (size_t i = 0; i < frames; ++i) {
        // Taken from the index rather than summed, so rounding errors do not build up.
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / sampleRate;
        out.insert(out.end(), channels, level * static_cast<float>(std::sin(phase)));
    }
    return out;
}

std::vector<float> Noise(float level, double seconds, int channels, int sampleRate) {
    const auto frames = static_cast<size_t>(std::lround(seconds * sampleRate));
    std::vector<float> out;
    out.reserve(frames * channels);
    uint32_t state = 12345;
    for (size_t i = 0; i < frames; ++i) {
        state = state * 1664525u + 1013904223u;
        // The top 24 bits divided by 2^23 lie from 0 to just under 2, which gives -1 to just under
        // 1.
        const float value = static_cast<float>(state >> 8) / static_cast<float>(1 << 23) - 1.0f;
        out.insert(out.end(), channels, level * value);
    }
    return out;
}
