#include "video/frame_record.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

// A plane of width x height bytes rows stride apart (negative: bottom row first in memory),
// each byte telling its row and column apart.
struct TestPlane {
    TestPlane(int width, int height, int stride) : bytes(static_cast<size_t>(std::abs(stride)) * height) {
        uint8_t* top = stride < 0 ? bytes.data() + static_cast<size_t>(-stride) * (height - 1) : bytes.data();
        view = {top, width, height, stride};
        for (int row = 0; row < height; ++row) {
            for (int column = 0; column < width; ++column) {
                top[static_cast<long>(row) * stride + column] =
                    static_cast<uint8_t>(row * 31 + column * 7 + 1);
            }
        }
    }
    std::vector<uint8_t> bytes;
    video::PlaneView view;
};

void ExpectSameRows(const video::PlaneView& copy, const video::PlaneView& source) {
    ASSERT_EQ(copy.width, source.width);
    ASSERT_EQ(copy.height, source.height);
    for (int row = 0; row < source.height; ++row) {
        const std::vector<uint8_t> copied(copy.data + static_cast<long>(row) * copy.stride,
                                          copy.data + static_cast<long>(row) * copy.stride + copy.width);
        const std::vector<uint8_t> original(
            source.data + static_cast<long>(row) * source.stride,
            source.data + static_cast<long>(row) * source.stride + source.width);
        ASSERT_EQ(copied, original) << "row " << row;
    }
}

TEST(PlanesPool, CopiesEveryRowOfEveryPlaneWhateverTheirWidthsAndStrides) {
    // Widths below, at and past the streamed copy's blocks; strides wider than the rows or
    // negative, as decoders give them.
    const struct {
        int width, height, stride;
    } shapes[] = {{1, 3, 1}, {15, 2, 32}, {64, 4, 64}, {79, 5, -96}, {1024, 6, 1056}, {1031, 3, -1040}};
    auto pool = std::make_shared<video::PlanesPool>();
    for (const auto& shape : shapes) {
        SCOPED_TRACE(testing::Message() << shape.width << "x" << shape.height << " stride " << shape.stride);
        TestPlane y(shape.width, shape.height, shape.stride);
        TestPlane chroma(shape.width / 2 + 1, shape.height, shape.stride);
        video::PictureView picture;
        picture.y = y.view;
        picture.cb = picture.cr = chroma.view;
        picture.width = shape.width;
        picture.height = shape.height;
        // Twice: the second copy reuses the first one's buffers.
        for (int pass = 0; pass < 2; ++pass) {
            const auto planes = pool->Copy(picture, &picture);
            ExpectSameRows(planes->picture.View().y, y.view);
            ExpectSameRows(planes->picture.View().cr, chroma.view);
            ExpectSameRows(planes->alpha.View().cb, chroma.view);
        }
    }
}

}  // namespace
