/*
 * Turns synthesised samples into the bytes of a complete sound file in memory. EncodeWav writes a
 * header and then the samples as 16-bit integers. EncodeOggVorbis drives a VorbisEncoder, which
 * must be started once, then given the frames in order and finally a write of zero frames. Inside
 * it blocks become packets, packets become Ogg pages, and finished pages are appended to the
 * caller's vector.
 */
#include "soundgen/sound_file.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace tools {

namespace {

void PutLe(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>((value >> (8 * i)) & 0xFF));
}

void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>(tag[i]));
}

// The page only points into memory owned by the Ogg stream, which later calls on the stream may
// reuse, so its bytes are copied at once.
void AppendPage(std::vector<uint8_t>& out, const ogg_page& page) {
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// The libvorbis and libogg states of one encode, released together.
class VorbisEncoder {
public:
    VorbisEncoder() {
        vorbis_info_init(&info_);
        vorbis_comment_init(&comment_);
    }
    ~VorbisEncoder() {
        // Start sets this flag only once the stream, block and dsp states exist; if it refused
        // before that, just the comment and the info need clearing. The order is the reverse of
        // the setup.
        if (streaming_) {
            ogg_stream_clear(&stream_);
            vorbis_block_clear(&block_);
            vorbis_dsp_clear(&dsp_);
        }
        vorbis_comment_clear(&comment_);
        vorbis_info_clear(&info_);
    }
    VorbisEncoder(const VorbisEncoder&) = delete;
    VorbisEncoder& operator=(const VorbisEncoder&) = delete;

    bool Start(int channels, int rate, float quality, std::vector<uint8_t>& out) {
        if (vorbis_encode_init_vbr(&info_, channels, rate, quality) != 0)
            return false;
        vorbis_comment_add_tag(&comment_, "ENCODER", "kelmora soundgen");
        vorbis_analysis_init(&dsp_, &info_);
        vorbis_block_init(&dsp_, &block_);
        ogg_stream_init(&stream_, 1);  // fixed serial: the build is reproducible
        streaming_ = true;
        ogg_packet header, comments, codebooks;
        vorbis_analysis_headerout(&dsp_, &comment_, &header, &comments, &codebooks);
        ogg_stream_packetin(&stream_, &header);
        ogg_stream_packetin(&stream_, &comments);
        ogg_stream_packetin(&stream_, &codebooks);
        ogg_page page;
        // Flush, not pageout, ends the last header page here, so that the audio begins on a new
        // page, as Ogg Vorbis requires.
        while (ogg_stream_flush(&stream_, &page) != 0)
            AppendPage(out, page);
        return true;
    }

    // Feeds frames (none ends the stream) and appends the pages that are complete.
    void Write(const float* interleaved, int frames, int channels, std::vector<uint8_t>& out) {
        if (frames > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp_, frames);
            for (int i = 0; i < frames; ++i)
                for (int c = 0; c < channels; ++c)
                    buffer[c][i] = interleaved[i * channels + c];
        }
        // Zero frames tell libvorbis that the input has ended, which lets the loop below drain the
        // remaining blocks.
        vorbis_analysis_wrote(&dsp_, frames);
        ogg_packet packet;
        ogg_page page;
        while (vorbis_analysis_blockout(&dsp_, &block_) == 1) {
            vorbis_analysis(&block_, nullptr);
            vorbis_bitrate_addblock(&block_);
            while (vorbis_bitrate_flushpacket(&dsp_, &packet) != 0) {
                ogg_stream_packetin(&stream_, &packet);
                while (ogg_stream_pageout(&stream_, &page) != 0)
                    AppendPage(out, page);
            }
        }
        if (frames == 0)
            while (ogg_stream_flush(&stream_, &page) != 0)
                AppendPage(out, page);
    }

private:
    vorbis_info info_{};
    vorbis_comment comment_{};
    vorbis_dsp_state dsp_{};
    vorbis_block block_{};
    ogg_stream_state stream_{};
    bool streaming_ = false;
};

}  // namespace

std::vector<uint8_t> EncodeWav(const Samples& samples) {
    const uint32_t dataBytes = static_cast<uint32_t>(samples.data.size() * 2);
    std::vector<uint8_t> out;
    PutTag(out, "RIFF");
    // The size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and 8
    // for the data chunk's header make 36. One second of mono at 22050 Hz has 44100 data bytes, so
    // 44136 is written.
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2);  // PCM
    PutLe(out, samples.channels, 2);
    PutLe(out, samples.rate, 4);
    PutLe(out, samples.rate * samples.channels * 2, 4);
    PutLe(out, samples.channels * 2, 2);
    PutLe(out, 16, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (float sample : samples.data) {
        // Clamping keeps the product within int16_t: -1 gives -32767, and 0.5 gives 16383.5,
        // rounded to 16384.
        auto value = static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
        PutLe(out, static_cast<uint16_t>(value), 2);
    }
    return out;
}

std::vector<uint8_t> EncodeOggVorbis(const Samples& samples, float quality) {
    constexpr int kChunk = 1024;
    std::vector<uint8_t> out;
    VorbisEncoder encoder;
    if (!encoder.Start(samples.channels, samples.rate, quality, out))
        return {};
    const int frames = static_cast<int>(samples.Frames());
    // 22050 frames go in as 21 chunks of 1024 and a last one of 546. With no frames the loop is
    // skipped, so an empty vector is not indexed.
    for (int done = 0; done < frames; done += kChunk)
        encoder.Write(&samples.data[static_cast<size_t>(done) * samples.channels],
                      std::min(kChunk, frames - done), samples.channels, out);
    encoder.Write(nullptr, 0, samples.channels, out);
    return out;
}

}  // namespace tools
