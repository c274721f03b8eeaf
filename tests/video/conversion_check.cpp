/*
 * Converts one picture by the scalar path and by each available path, and expects equal buffers,
 * row padding included.
 */
#include "video/conversion_check.h"

#include <gtest/gtest.h>

#include <vector>

namespace video_test {
namespace {

std::vector<uint8_t> Converted(const video::PictureView& picture, const video::PictureView* alpha,
                               video::ConversionPath path) {
    // The 12 extra bytes per row keep their 0xEE filling unless a path writes too far: a 17-pixel
    // row takes 68 of 80 bytes.
    int pitch = picture.width * 4 + 12;
    std::vector<uint8_t> out(static_cast<size_t>(pitch) * picture.height, 0xEE);
    EXPECT_TRUE(video::ConvertPicture(picture, alpha, out.data(), pitch, path));
    return out;
}

}  // namespace

void ExpectEveryPathMatchesTheTables(const video::PictureView& picture, const video::PictureView* alpha) {
    std::vector<uint8_t> reference = Converted(picture, alpha, video::ConversionPath::kScalar);
    for (video::ConversionPath path : video::AvailableConversionPaths()) {
        SCOPED_TRACE(video::ConversionPathName(path));
        EXPECT_TRUE(Converted(picture, alpha, path) == reference);
    }
}

}  // namespace video_test
