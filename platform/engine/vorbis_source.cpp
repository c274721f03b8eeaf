/*
 * Decodes an Ogg Vorbis stream held in memory into interleaved stereo floats through
 * libvorbisfile. Open hands the library the callbacks below, which read and move one shared
 * position in the reader, then refuses streams whose format or length is unusable. Read and Seek
 * afterwards work on that same decoder state, so each Read goes on from where the last call left
 * it.
 */
#include "engine/vorbis_source.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cstring>

namespace {


size_t ReadBytes(void* out, size_t size, size_t count, void* source) {
    auto* reader = static_cast<VorbisSource::Reader*>(source);
    if (size == 0) {
        return 0;
    }
    const size_t left = reader->bytes->size() - reader->position;
    // Only whole items are copied: with 10 bytes left, size 4 and count 5, two items go out and
    // the position moves by 8. At the end this gives 0.
    const size_t items = std::min(count, left / size);
    std::memcpy(out, reader->bytes->data() + reader->position, items * size);
    reader->position += items * size;
    return items;
}

int SeekBytes(void* source, ogg_int64_t offset, int whence) {
    auto* reader = static_cast<VorbisSource::Reader*>(source);
    const auto size = static_cast<ogg_int64_t>(reader->bytes->size());
    ogg_int64_t base = 0;
    if (whence == SEEK_CUR) {
        base = static_cast<ogg_int64_t>(reader->position);
    } else if (whence == SEEK_END) {
        base = size;
    }
    // Compared without adding base to offset, which could overflow. With size 100 and position 40,
    // SEEK_CUR takes -40 to 60; landing exactly on the end is allowed.
    if (offset < -base || offset > size - base) {
        return -1;
    }
    reader->position = static_cast<size_t>(base + offset);
    return 0;
}

long TellBytes(void* source) {
    return static_cast<long>(static_cast<VorbisSource::Reader*>(source)->position);
}

// The library must not close the memory it reads: the source owns it.
constexpr ov_callbacks kMemoryCallbacks = {ReadBytes, SeekBytes, nullptr, TellBytes};

// Vorbis puts the centre between left and right in layouts of three and of five or more channels.
int RightChannel(const vorbis_info* info) {
    if (info == nullptr || info->channels < 2) {
        return 0;
    }
    return info->channels == 3 || info->channels >= 5 ? 2 : 1;
}

}  // namespace

VorbisSource::VorbisSource() : file_(std::make_unique<OggVorbis_File>()) {}

VorbisSource::~VorbisSource() {
    // Set only once the library has opened the stream, so a failed open is not cleared here.
    if (open_) {
        ov_clear(file_.get());
    }
}

std::unique_ptr<VorbisSource> VorbisSource::Open(const AudioBytes& bytes, std::string* error) {
    std::unique_ptr<VorbisSource> source(new VorbisSource());
    source->reader_.bytes = bytes;
    // The library keeps the address of reader_, which therefore has to stay in place as long as
    // file_ is in use.
    if (ov_open_callbacks(&source->reader_, source->file_.get(), nullptr, 0, kMemoryCallbacks) != 0) {
        *error = "not an Ogg Vorbis stream";
        return nullptr;
    }
    source->open_ = true;
    const vorbis_info* info = ov_info(source->file_.get(), -1);
    if (info == nullptr || info->channels < 1 || info->rate < kMinSampleRate || info->rate > kMaxSampleRate) {
        *error = "Ogg Vorbis stream with an unusable format";
        return nullptr;
    }
    source->sampleRate_ = static_cast<int>(info->rate);
    source->frames_ = ov_pcm_total(source->file_.get(), -1);
    if (source->frames_ <= 0) {
        *error = "Ogg Vorbis stream without samples";
        return nullptr;
    }
    return source;
}

int VorbisSource::Read(float* stereo, int frames) {
    int done = 0;
    while (done < frames) {
        float** pcm = nullptr;
        int link = 0;
        // May deliver fewer frames than asked for, hence the loop.
        const long got = ov_read_float(file_.get(), &pcm, frames - done, &link);
        if (got == OV_HOLE) {
            continue;  // a gap in the data; decoding goes on after it
        }
        if (got <= 0) {
            break;  // the end, or damage the decoder cannot pass
        }
        // Looked up for every block, since chained streams can change their channel count between
        // links; mono gives channel 0 for both sides.
        const float* right = pcm[RightChannel(ov_info(file_.get(), link))];
        for (long i = 0; i < got; ++i, ++done) {
            stereo[2 * done] = CleanSample(pcm[0][i]);
            stereo[2 * done + 1] = CleanSample(right[i]);
        }
    }
    return done;
}

bool VorbisSource::Seek(int64_t frame) {
    return frame >= 0 && frame < frames_ && ov_pcm_seek(file_.get(), frame) == 0;
}
