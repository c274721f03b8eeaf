// An Ogg file's Theora stream: the file, the Ogg sync and stream states and the decoder.
#pragma once

#include <ogg/ogg.h>
#include <theora/theora.h>

#include <cstdio>
#include <memory>

#include "video/yuv_converter.h"

namespace video {

class TheoraStream {
public:
    TheoraStream();
    ~TheoraStream();
    TheoraStream(const TheoraStream&) = delete;
    TheoraStream& operator=(const TheoraStream&) = delete;

    // Opens the file, reads the three Theora headers and starts the decoder.
    [[nodiscard]] bool Open(const char* path);
    // Back to the first data packet: the file restarts and the headers are read again;
    // the decoder keeps going (the first data packet is a key frame).
    void Rewind();
    void Close();
    [[nodiscard]] bool IsOpen() const { return decoderReady_; }

    // The next packet of the Theora stream; false at the end of the file.
    [[nodiscard]] bool NextPacket(ogg_packet* packet);
    // Feeds a data packet to the decoder; with fetchPicture the decoded picture is taken.
    [[nodiscard]] bool Decode(ogg_packet* packet, bool fetchPicture);
    [[nodiscard]] bool HasPicture() const { return picture_.y != nullptr; }
    // The last decoded picture, planes owned by the decoder until the next Decode.
    [[nodiscard]] PictureView Picture() const;

    [[nodiscard]] int Width() const { return static_cast<int>(info_.frame_width); }
    [[nodiscard]] int Height() const { return static_cast<int>(info_.frame_height); }
    [[nodiscard]] double FramesPerSecond() const;

private:
    bool ReadBlock();
    bool ReadHeaders(theora_info* info);
    bool FindTheoraStream(theora_info* info);
    void ClearHeaderState();

    struct FileCloser {
        void operator()(FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<FILE, FileCloser> file_;
    ogg_sync_state sync_;
    ogg_stream_state stream_;
    bool streamReady_ = false;
    theora_info info_;
    theora_comment comment_;
    theora_state decoder_;
    bool decoderReady_ = false;
    yuv_buffer picture_{};
};

}  // namespace video
