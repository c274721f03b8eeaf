// Any bytes as a video clip: reading the Ogg pages, the Theora headers, decoding packets
// and converting the pictures must never crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "video/frame_record.h"
#include "video/theora_stream.h"

namespace {

// Bounds the decoding done for one input, however many packets its bytes make.
constexpr int kMaxPackets = 64;

// The process id keeps fuzzers running side by side from overwriting each other's clip.
const std::string& ClipPath() {
    static const std::string path = "/tmp/theora_clip_fuzz_" + std::to_string(getpid()) + ".ogv";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Mode "wb" empties the file first, so a short input is not followed by the tail of a longer
    // earlier one.
    FILE* file = std::fopen(ClipPath().c_str(), "wb");
    if (!file) {
        return 0;
    }
    std::fwrite(data, 1, size, file);
    std::fclose(file);
    video::TheoraStream stream;
    if (!stream.Open(ClipPath().c_str())) {
        return 0;
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(stream.Width()) * stream.Height() * 4);
    ogg_packet packet;
    for (int i = 0; i < kMaxPackets && stream.NextPacket(&packet); ++i) {
        if (stream.Decode(&packet, true) && stream.HasPicture()) {
            video::PictureCopy copy(stream.Picture());
            video::ConvertPicture(copy.View(), nullptr, pixels.data(), stream.Width() * 4);
        }
        // At i = 32, after 33 packets, the stream goes back, so the up to 31 packets left are read
        // after a rewind in mid-clip.
        if (i == kMaxPackets / 2) {
            stream.Rewind();
        }
    }
    return 0;
}
