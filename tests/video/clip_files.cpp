/*
 * Gives the video tests a throwaway folder, small encoded clips to put in it and a way to check
 * the colours that come back in a texture. FrameGrey colours frames on the way in; ReadPixel and
 * Near judge them on the way out. The folder and its contents go when the TempFolder is destroyed.
 */
#include "video/clip_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <fstream>

namespace video_test {

TempFolder::TempFolder() {
    // mkdtemp replaces the six X characters in place, so the pattern has to be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "kelmora_video_XXXXXX").string();
    root_ = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string WriteClip(const TempFolder& folder, const std::string& name, tools::TheoraClipRecipe recipe,
                      const tools::FramePainter& painter) {
    std::string path = folder.Path(name);
    EXPECT_TRUE(tools::WriteTheoraFile(path, recipe, painter)) << path;
    return path;
}

// Levels run 30, 70, 110, 150, 190 and frame 5 is back at 30, so frames five apart look alike.
uint32_t FrameGrey(int frame) {
    uint32_t level = 30 + (frame * 40) % 200;
    return level << 16 | level << 8 | level;
}

Pixel ReadPixel(IDirect3DTexture9* texture, int x, int y) {
    D3DLOCKED_RECT locked;
    if (!texture || FAILED(texture->LockRect(0, &locked, nullptr, D3DLOCK_READONLY))) {
        ADD_FAILURE() << "texture not readable";
        return {-1, -1, -1, -1};
    }
    // Rows lie Pitch bytes apart, which can be more than width times 4; the bytes of a pixel are
    // blue, green, red, alpha.
    const uint8_t* p =
        static_cast<const uint8_t*>(locked.pBits) + static_cast<ptrdiff_t>(y) * locked.Pitch + x * 4;
    Pixel pixel{p[2], p[1], p[0], p[3]};
    texture->UnlockRect(0);
    return pixel;
}

bool Near(const Pixel& pixel, uint32_t rgb, int alpha, int tolerance) {
    auto close = [tolerance](int a, uint32_t b) { return std::abs(a - static_cast<int>(b)) <= tolerance; };
    return close(pixel.r, (rgb >> 16) & 0xFF) && close(pixel.g, (rgb >> 8) & 0xFF) &&
           close(pixel.b, rgb & 0xFF) && close(pixel.a, static_cast<uint32_t>(alpha));
}

}  // namespace video_test

#include <ogg/ogg.h>

namespace video_test {

std::string OggWithoutTheora() {
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    std::string bytes;
    unsigned char payload[] = "\x01vorbis-like header";
    for (int i = 0; i < 3; ++i) {
        ogg_packet packet{payload, static_cast<long>(sizeof payload), i == 0, i == 2, i, i};
        ogg_stream_packetin(&stream, &packet);
        ogg_page page;
        // Flushing closes a page after each packet; packets this small would otherwise wait inside
        // the stream.
        while (ogg_stream_flush(&stream, &page)) {
            bytes.append(reinterpret_cast<char*>(page.header), page.header_len);
            bytes.append(reinterpret_cast<char*>(page.body), page.body_len);
        }
    }
    ogg_stream_clear(&stream);
    return bytes;
}

}  // namespace video_test
