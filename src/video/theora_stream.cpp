#include "video/theora_stream.h"

#include "d3d/d3d9.h"
#include "video/video_log.h"

namespace video {
namespace {

constexpr long kBlockSize = 4096;
constexpr int kHeaderCount = 3;

}  // namespace

TheoraStream::TheoraStream() {
    ogg_sync_init(&sync_);
    theora_info_init(&info_);
    theora_comment_init(&comment_);
}

TheoraStream::~TheoraStream() {
    Close();
    ogg_sync_clear(&sync_);
    theora_comment_clear(&comment_);
    theora_info_clear(&info_);
}

bool TheoraStream::Open(const char* path) {
    Close();
    file_.reset(std::fopen(path, "rb"));
    if (!file_) {
        return false;
    }
    theora_info_clear(&info_);
    theora_info_init(&info_);
    if (!ReadHeaders(&info_)) {
        Log("%s: no Theora stream", path);
        return false;
    }
    if (info_.frame_width == 0 || info_.frame_height == 0 || info_.frame_width > kMaxTextureSide ||
        info_.frame_height > kMaxTextureSide) {
        Log("%s: a %ux%u picture cannot be shown", path, info_.frame_width, info_.frame_height);
        return false;
    }
    if (theora_decode_init(&decoder_, &info_) != 0) {
        Log("%s: the Theora decoder refuses the stream", path);
        return false;
    }
    decoderReady_ = true;
    return true;
}

void TheoraStream::Rewind() {
    if (!file_) {
        return;
    }
    std::fseek(file_.get(), 0, SEEK_SET);
    // The running decoder keeps the info record it was started with.
    theora_info scratch;
    theora_info_init(&scratch);
    if (!ReadHeaders(&scratch)) {
        Log("the headers of a rewound clip are no longer readable");
    }
    theora_info_clear(&scratch);
}

void TheoraStream::Close() {
    if (decoderReady_) {
        theora_clear(&decoder_);
        decoderReady_ = false;
    }
    picture_ = {};
    ClearHeaderState();
    file_.reset();
}

void TheoraStream::ClearHeaderState() {
    if (streamReady_) {
        ogg_stream_clear(&stream_);
        streamReady_ = false;
    }
    ogg_sync_reset(&sync_);
    theora_comment_clear(&comment_);
    theora_comment_init(&comment_);
}

bool TheoraStream::ReadBlock() {
    char* buffer = ogg_sync_buffer(&sync_, kBlockSize);
    size_t read = buffer ? std::fread(buffer, 1, kBlockSize, file_.get()) : 0;
    ogg_sync_wrote(&sync_, static_cast<long>(read));
    return read > 0;
}

bool TheoraStream::ReadHeaders(theora_info* info) {
    ClearHeaderState();
    int headers = FindTheoraStream(info) ? 1 : 0;
    ogg_packet packet;
    while (headers > 0 && headers < kHeaderCount && NextPacket(&packet) &&
           theora_decode_header(info, &comment_, &packet) >= 0) {
        ++headers;
    }
    return headers == kHeaderCount;
}

// Pages that begin a logical stream come first; the first whose packet is a Theora header
// becomes the clip's stream. The first data page ends the search and belongs to it.
bool TheoraStream::FindTheoraStream(theora_info* info) {
    ogg_page page;
    for (;;) {
        int result = ogg_sync_pageout(&sync_, &page);
        if (result == 0 && !ReadBlock()) {
            return false;
        }
        if (result <= 0) {
            continue;
        }
        if (!ogg_page_bos(&page)) {
            if (streamReady_) {
                ogg_stream_pagein(&stream_, &page);
            }
            return streamReady_;
        }
        if (streamReady_) {
            continue;
        }
        ogg_stream_init(&stream_, ogg_page_serialno(&page));
        ogg_stream_pagein(&stream_, &page);
        ogg_packet packet;
        streamReady_ = ogg_stream_packetout(&stream_, &packet) == 1 &&
                       theora_decode_header(info, &comment_, &packet) >= 0;
        if (!streamReady_) {
            ogg_stream_clear(&stream_);
        }
    }
}

bool TheoraStream::NextPacket(ogg_packet* packet) {
    if (!streamReady_) {
        return false;
    }
    for (;;) {
        int result = ogg_stream_packetout(&stream_, packet);
        if (result > 0) {
            return true;
        }
        if (result < 0) {
            continue;  // a gap in the data; the packet after it follows
        }
        ogg_page page;
        int pages;
        while ((pages = ogg_sync_pageout(&sync_, &page)) <= 0) {
            if (pages == 0 && !ReadBlock()) {
                return false;
            }
        }
        ogg_stream_pagein(&stream_, &page);
    }
}

bool TheoraStream::Decode(ogg_packet* packet, bool fetchPicture) {
    if (!decoderReady_ || theora_decode_packetin(&decoder_, packet) < 0) {
        return false;
    }
    if (fetchPicture) {
        theora_decode_YUVout(&decoder_, &picture_);
    }
    return true;
}

PictureView TheoraStream::Picture() const {
    PictureView view;
    view.y = {picture_.y, picture_.y_width, picture_.y_height, picture_.y_stride};
    view.cb = {picture_.u, picture_.uv_width, picture_.uv_height, picture_.uv_stride};
    view.cr = {picture_.v, picture_.uv_width, picture_.uv_height, picture_.uv_stride};
    // The picture region starts at the stream's offset: read from the planes' first sample,
    // a clip whose coded frame is larger than its picture showed the padding and lost as
    // much of the picture at the other side.
    view.x = static_cast<int>(info_.offset_x);
    view.y0 = static_cast<int>(info_.offset_y);
    view.width = Width();
    view.height = Height();
    return view;
}

double TheoraStream::FramesPerSecond() const {
    if (info_.fps_numerator == 0 || info_.fps_denominator == 0) {
        return 25.0;  // the stream leaves its rate undefined
    }
    return static_cast<double>(info_.fps_numerator) / info_.fps_denominator;
}

}  // namespace video
