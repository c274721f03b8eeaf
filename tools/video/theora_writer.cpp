/*
 * Encodes painted frames as a Theora video in an Ogg stream held in memory. EncodeTheora sets up
 * the encoder and writes the headers; then, for each frame, the painter's colours are converted
 * into a FrameBuffer, its planes go to libtheora, and the resulting packets go to OggPages. The
 * order matters: the headers come first on pages of their own, and the last frame has to be marked
 * as such. A failure gives an empty vector instead of part of a file.
 */
#include "video/theora_writer.h"

#include <ogg/ogg.h>
#include <theora/theoraenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

namespace tools {
namespace {

struct EncoderDeleter {
    void operator()(th_enc_ctx* encoder) const { th_encode_free(encoder); }
};
using EncoderPtr = std::unique_ptr<th_enc_ctx, EncoderDeleter>;

// Owns the Ogg stream state and collects the pages it gives out.
class OggPages {
public:
    OggPages() { ogg_stream_init(&stream_, 0x4b454c4d); }
    ~OggPages() { ogg_stream_clear(&stream_); }
    OggPages(const OggPages&) = delete;
    OggPages& operator=(const OggPages&) = delete;

    void Add(ogg_packet* packet) { ogg_stream_packetin(&stream_, packet); }
    // flush: end the page now (headers must end their pages before data starts).
    void Drain(bool flush) {
        ogg_page page;
        // Pageout gives a page only when enough data has gathered; flush also gives a part-filled
        // one. The page points into the stream's own memory, so its bytes are copied before the
        // next call.
        while (flush ? ogg_stream_flush(&stream_, &page) : ogg_stream_pageout(&stream_, &page)) {
            bytes_.insert(bytes_.end(), page.header, page.header + page.header_len);
            bytes_.insert(bytes_.end(), page.body, page.body + page.body_len);
        }
    }
    std::vector<uint8_t>& Bytes() { return bytes_; }

private:
    ogg_stream_state stream_;
    std::vector<uint8_t> bytes_;
};

int RoundUp16(int value) {
    // 100 becomes 115, and clearing the low four bits leaves 112; a multiple of 16 stays as it is.
    return (value + 15) & ~15;
}

// One frame in full-resolution Y, Cb and Cr; chroma is averaged over 2x2 blocks on output.
class FrameBuffer {
public:
    FrameBuffer(int width, int height)
        : width_(width),
          height_(height),
          planes_(3, std::vector<uint8_t>(static_cast<size_t>(width) * height)),
          half_(2, std::vector<uint8_t>(static_cast<size_t>(width / 2) * (height / 2))) {}
    void Set(int x, int y, YCbCr colour) {
        size_t at = static_cast<size_t>(y) * width_ + x;
        planes_[0][at] = colour.y;
        planes_[1][at] = colour.cb;
        planes_[2][at] = colour.cr;
    }
    // The planes handed out point into this object, so they are valid only while it lives, and the
    // next call overwrites the chroma.
    void Buffer(th_ycbcr_buffer out) {
        out[0] = {width_, height_, width_, planes_[0].data()};
        for (int i = 1; i < 3; ++i) {
            Subsample(planes_[i], half_[i - 1]);
            out[i] = {width_ / 2, height_ / 2, width_ / 2, half_[i - 1].data()};
        }
    }

private:
    void Subsample(const std::vector<uint8_t>& full, std::vector<uint8_t>& half) const {
        for (int y = 0; y < height_ / 2; ++y) {
            for (int x = 0; x < width_ / 2; ++x) {
                // p is the top left pixel of a 2x2 block and p[width_] the one below it. The added
                // 2 rounds to nearest: 10, 11, 11 and 11 give 45 / 4 = 11.
                const uint8_t* p = &full[static_cast<size_t>(2 * y) * width_ + static_cast<size_t>(2 * x)];
                half[static_cast<size_t>(y) * (width_ / 2) + x] =
                    static_cast<uint8_t>((p[0] + p[1] + p[width_] + p[width_ + 1] + 2) / 4);
            }
        }
    }

    int width_, height_;
    std::vector<std::vector<uint8_t>> planes_;  // Y, Cb, Cr at full resolution
    std::vector<std::vector<uint8_t>> half_;    // Cb, Cr as encoded
};

th_info MakeInfo(const TheoraClipRecipe& recipe) {
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16x16 macroblocks, so the frame is rounded up, and the pic fields tell a
    // player which part to show.
    info.frame_width = RoundUp16(recipe.picX + recipe.width);
    info.frame_height = RoundUp16(recipe.picY + recipe.height);
    info.pic_width = recipe.width;
    info.pic_height = recipe.height;
    info.pic_x = recipe.picX;
    info.pic_y = recipe.picY;
    info.fps_numerator = recipe.fpsNumerator;
    info.fps_denominator = recipe.fpsDenominator;
    info.aspect_numerator = 1;
    info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    info.pixel_fmt = TH_PF_420;
    info.quality = recipe.quality;
    info.target_bitrate = 0;
    int shift = 0;
    // Finds the smallest power of two that reaches the interval: 25 gives shift 5, as 16 is too
    // small and 32 is enough. Theora counts the frames since the last keyframe in that many low
    // bits of the granule position.
    while ((1 << shift) < recipe.keyframeInterval) {
        ++shift;
    }
    info.keyframe_granule_shift = shift;
    return info;
}

bool WriteHeaders(th_enc_ctx* encoder, OggPages& pages) {
    th_comment comment;
    th_comment_init(&comment);
    ogg_packet packet;
    bool first = true;
    int result;
    // The result is positive for each header packet, 0 after the last and negative on failure,
    // hence the test at the end.
    while ((result = th_encode_flushheader(encoder, &comment, &packet)) > 0) {
        pages.Add(&packet);
        if (first) {
            pages.Drain(true);  // the first header page begins the stream on its own
            first = false;
        }
    }
    th_comment_clear(&comment);
    pages.Drain(true);
    return result == 0;
}

void PaintFrame(const TheoraClipRecipe& recipe, const FramePainter& painter, int frame, FrameBuffer& buffer,
                int frameWidth, int frameHeight) {
    for (int y = 0; y < frameHeight; ++y) {
        for (int x = 0; x < frameWidth; ++x) {
            int px = x - recipe.picX;
            int py = y - recipe.picY;
            bool inside = px >= 0 && py >= 0 && px < recipe.width && py < recipe.height;
            // Without a padColour, padding repeats the nearest picture pixel: in a picture 100
            // wide at picX 0, column 105 is painted as column 99. The painter is thus never asked
            // for a point outside the picture.
            uint32_t rgb = inside || !recipe.padColour ? painter(frame, std::clamp(px, 0, recipe.width - 1),
                                                                 std::clamp(py, 0, recipe.height - 1))
                                                       : *recipe.padColour;
            buffer.Set(x, y, RgbToYCbCr(rgb));
        }
    }
}

}  // namespace

// Scales to video range, where luma runs from 16 to 235: black gives 16, 128, 128, white 235, 128,
// 128 and pure red 82, 90, 240.
YCbCr RgbToYCbCr(uint32_t rgb) {
    double r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
    auto byte = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {byte(16 + 0.257 * r + 0.504 * g + 0.098 * b), byte(128 - 0.148 * r - 0.291 * g + 0.439 * b),
            byte(128 + 0.439 * r - 0.368 * g - 0.071 * b)};
}

std::vector<uint8_t> EncodeTheora(const TheoraClipRecipe& recipe, const FramePainter& painter) {
    if (recipe.width <= 0 || recipe.height <= 0 || recipe.frames <= 0) {
        return {};
    }
    th_info info = MakeInfo(recipe);
    EncoderPtr encoder(th_encode_alloc(&info));
    // The sizes are read before th_info_clear wipes the structure.
    int frameWidth = static_cast<int>(info.frame_width), frameHeight = static_cast<int>(info.frame_height);
    th_info_clear(&info);
    OggPages pages;
    if (!encoder || !WriteHeaders(encoder.get(), pages)) {
        return {};
    }
    FrameBuffer buffer(frameWidth, frameHeight);
    for (int frame = 0; frame < recipe.frames; ++frame) {
        PaintFrame(recipe, painter, frame, buffer, frameWidth, frameHeight);
        th_ycbcr_buffer planes;
        buffer.Buffer(planes);
        if (th_encode_ycbcr_in(encoder.get(), planes) != 0) {
            return {};
        }
        ogg_packet packet;
        while (th_encode_packetout(encoder.get(), frame + 1 == recipe.frames, &packet) > 0) {
            pages.Add(&packet);
        }
        pages.Drain(false);
    }
    pages.Drain(true);
    // Bytes returns a reference, so without the move the whole file would be copied.
    return std::move(pages.Bytes());
}

bool WriteTheoraFile(const std::string& path, const TheoraClipRecipe& recipe, const FramePainter& painter) {
    std::vector<uint8_t> bytes = EncodeTheora(recipe, painter);
    // Checked before opening, since mode "wb" would empty an existing file even though there is
    // nothing to write.
    if (bytes.empty()) {
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    return file && std::fwrite(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

}  // namespace tools
