/*
 * Checks the YCbCr to RGB conversion in two stages. The scalar results are compared with the
 * BT.601 formula and with small hand-made frames that test offsets, padding, alpha and refused
 * input. The other paths are then held to the scalar bytes, first over every Y, Cb and Cr
 * combination and then over random pictures of awkward shapes. A fault in the tables would pass
 * the second stage, so the first has to hold for it to mean much.
 */
#include "video/yuv_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "video/conversion_check.h"

namespace {

// Rounds to the nearest whole number before limiting to 0..255, as the formula leaves that range
// for many inputs.
int Reference(double value) {
    return static_cast<int>(std::clamp(std::lround(value), 0L, 255L));
}

TEST(YuvConverter, MatchesBt601WithinOne) {
    const struct {
        int y, cb, cr;
    } cases[] = {
        {16, 128, 128}, {235, 128, 128}, {126, 128, 128}, {81, 90, 240},   {145, 54, 34},  {41, 240, 110},
        {16, 16, 16},   {235, 240, 240}, {0, 0, 0},       {255, 255, 255}, {0, 255, 0},    {255, 0, 255},
        {128, 0, 255},  {200, 255, 0},   {17, 129, 127},  {60, 200, 60},   {180, 40, 200}, {99, 128, 250},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "Y " << c.y << " Cb " << c.cb << " Cr " << c.cr);
        double luma = 1.164 * (c.y - 16);
        video::Rgb rgb = video::YCbCrToRgb(c.y, c.cb, c.cr);
        // For Y 81, Cb 90, Cr 240 luma is 75.66 and red is 75.66 + 1.596 * 112 = 254.4, so 254.
        // Green and blue come out just below zero and are limited to 0. The margin of one allows
        // for rounding in the tables.
        EXPECT_NEAR(rgb.r, Reference(luma + 1.596 * (c.cr - 128)), 1);
        EXPECT_NEAR(rgb.g, Reference(luma - 0.391 * (c.cb - 128) - 0.813 * (c.cr - 128)), 1);
        EXPECT_NEAR(rgb.b, Reference(luma + 2.018 * (c.cb - 128)), 1);
    }
}

// A 4x4 coded frame (2x2 chroma) whose 3x3 picture starts at (1, 1).
struct SmallFrame {
    // Starts as a black picture: luma 16 with neutral chroma 128. View points into these vectors,
    // so the frame must outlive its views and the vectors must not be resized.
    std::vector<uint8_t> y = std::vector<uint8_t>(16, 16);
    std::vector<uint8_t> cb = std::vector<uint8_t>(4, 128);
    std::vector<uint8_t> cr = std::vector<uint8_t>(4, 128);
    video::PictureView View() const {
        video::PictureView view;
        view.y = {y.data(), 4, 4, 4};
        view.cb = {cb.data(), 2, 2, 2};
        view.cr = {cr.data(), 2, 2, 2};
        view.x = 1;
        view.y0 = 1;
        view.width = 3;
        view.height = 3;
        return view;
    }
};

TEST(YuvConverter, StartsAtThePictureOffsetAndKeepsThePitch) {
    SmallFrame frame;
    frame.y[1 * 4 + 1] = 235;  // the picture's first pixel: white
    // Picture pixel (1, 1) is coded pixel (2, 2), whose chroma sample is (1, 1), index 3 of the
    // 2x2 plane. Pixel (1, 0) takes chroma (1, 0) and stays neutral.
    frame.cr[3] = 240;         // chroma (1, 1) covers picture pixels from (1, 1) on
    const int pitch = 3 * 4 + 8;
    std::vector<uint8_t> out(pitch * 3, 0xEE);
    ASSERT_TRUE(video::ConvertPicture(frame.View(), nullptr, out.data(), pitch));
    auto at = [&](int x, int y) { return &out[y * pitch + x * 4]; };
    EXPECT_EQ(at(0, 0)[2], 255);
    EXPECT_EQ(at(0, 0)[3], 255);
    EXPECT_EQ(at(1, 0)[2], 0);    // black, neutral chroma
    // Luma is black here, so red comes from chroma alone: 1.596 * 112 is about 179.
    EXPECT_GT(at(1, 1)[2], 150);  // red chroma from (1, 1) of the coded frame
    EXPECT_EQ(at(0, 1)[2], 0);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(out[row * pitch + 12], 0xEE);  // padding past the row is left alone
    }
}

TEST(YuvConverter, AlphaComesFromASameSizedPictureOnly) {
    SmallFrame frame, mask;
    // Coded pixel (2, 2) is picture pixel (1, 1) because of the offset. It is the one white spot
    // of the mask; the rest has luma 16 and gives alpha 0.
    mask.y[2 * 4 + 2] = 235;
    SmallFrame smaller;
    video::PictureView otherSize = smaller.View();
    // The planes are still large enough, so the width alone makes this mask unusable; the picture
    // then turns out opaque and the conversion still succeeds.
    otherSize.width = 2;
    video::PictureView maskView = mask.View();
    const struct {
        const char* name;
        const video::PictureView* alpha;
        int opaque, masked;
    } cases[] = {
        {"none", nullptr, 255, 255}, {"same size", &maskView, 0, 255}, {"other size", &otherSize, 255, 255}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> out(3 * 3 * 4);
        ASSERT_TRUE(video::ConvertPicture(frame.View(), c.alpha, out.data(), 12));
        EXPECT_EQ(out[3], c.opaque);
        EXPECT_EQ(out[1 * 12 + 1 * 4 + 3], c.masked);
    }
}

TEST(YuvConverter, RefusesPicturesOutsideTheirPlanes) {
    SmallFrame frame;
    video::PictureView wide = frame.View();
    // With the picture starting at column 1, a width of 4 would end at column 5 of a plane 4 wide.
    wide.width = 4;
    video::PictureView shifted = frame.View();
    shifted.y0 = -1;
    video::PictureView noChroma = frame.View();
    noChroma.cr.data = nullptr;
    std::vector<uint8_t> out(4 * 4 * 4);
    for (const auto* view : {&wide, &shifted, &noChroma}) {
        EXPECT_FALSE(video::ConvertPicture(*view, nullptr, out.data(), 16));
    }
}

}  // namespace

namespace {

// The three planes of a coded frame and the picture shown from it.
struct TestPicture {
    std::vector<uint8_t> y, cb, cr;
    video::PictureView view;
};

struct Shape {
    int xShift, yShift;  // 4:2:0 is (1, 1), 4:2:2 (1, 0), 4:4:4 (0, 0)
    int x, y0, width, height;
};

// The same shape and seed give the same picture. The view points into the picture's own vectors;
// moving the result keeps their buffers, but a copy's view would still point at the original.
TestPicture RandomPicture(const Shape& shape, uint32_t seed) {
    int frameWidth = shape.x + shape.width + 3, frameHeight = shape.y0 + shape.height + 1;
    // Rounded up so that an odd last column or row still has chroma: a frame 21 wide with shift 1
    // gets 11 samples.
    int chromaWidth = (frameWidth + shape.xShift) >> shape.xShift;
    int chromaHeight = (frameHeight + shape.yShift) >> shape.yShift;
    TestPicture picture;
    // The seed is captured by reference, so the three planes continue one sequence instead of
    // repeating it. The top byte is taken because the low bits of such a generator repeat after
    // few steps.
    auto fill = [&seed](std::vector<uint8_t>& plane, size_t bytes) {
        plane.resize(bytes);
        for (uint8_t& sample : plane) {
            seed = seed * 1664525u + 1013904223u;
            sample = static_cast<uint8_t>(seed >> 24);
        }
    };
    // Rows a little wider than the plane, as a decoder's strides are.
    int stride = frameWidth + 5, chromaStride = chromaWidth + 7;
    fill(picture.y, static_cast<size_t>(stride) * frameHeight);
    fill(picture.cb, static_cast<size_t>(chromaStride) * chromaHeight);
    fill(picture.cr, static_cast<size_t>(chromaStride) * chromaHeight);
    picture.view.y = {picture.y.data(), frameWidth, frameHeight, stride};
    picture.view.cb = {picture.cb.data(), chromaWidth, chromaHeight, chromaStride};
    picture.view.cr = {picture.cr.data(), chromaWidth, chromaHeight, chromaStride};
    picture.view.x = shape.x;
    picture.view.y0 = shape.y0;
    picture.view.width = shape.width;
    picture.view.height = shape.height;
    return picture;
}

TEST(YuvConverter, VectorPathsMatchTheTablesForEveryInput) {
    // 4:4:4 so that every pixel has its own chroma: Y by column, Cb by row, Cr by picture.
    std::vector<uint8_t> luma(256 * 256), blue(256 * 256), red(256 * 256);
    // The low byte of i is the column and the high byte the row, so one picture holds all 65536
    // pairs of Y and Cb.
    for (int i = 0; i < 256 * 256; ++i) {
        luma[i] = static_cast<uint8_t>(i), blue[i] = static_cast<uint8_t>(i >> 8);
    }
    video::PictureView picture;
    picture.y = {luma.data(), 256, 256, 256};
    picture.cb = {blue.data(), 256, 256, 256};
    picture.cr = {red.data(), 256, 256, 256};
    picture.width = picture.height = 256;
    for (int cr = 0; cr < 256; ++cr) {
        SCOPED_TRACE(cr);
        // Refilled in place, so the pointer already stored in the view stays valid.
        std::fill(red.begin(), red.end(), static_cast<uint8_t>(cr));
        video_test::ExpectEveryPathMatchesTheTables(picture, nullptr);
    }
}

TEST(YuvConverter, VectorPathsMatchTheTablesOnEveryShape) {
    // Widths around the 16- and 32-pixel blocks, odd offsets that split chroma pairs.
    const Shape shapes[] = {
        {1, 1, 0, 0, 1, 1},    {1, 1, 0, 0, 15, 3},  {1, 1, 0, 0, 16, 2},  {1, 1, 1, 1, 17, 5},
        {1, 1, 3, 2, 31, 4},   {1, 1, 0, 0, 32, 2},  {1, 1, 1, 3, 33, 7},  {1, 1, 2, 0, 63, 3},
        {1, 1, 5, 1, 64, 2},   {1, 1, 0, 0, 100, 9}, {1, 0, 0, 0, 17, 3},  {1, 0, 1, 1, 48, 4},
        {1, 0, 4, 2, 71, 2},   {0, 0, 0, 0, 15, 2},  {0, 0, 1, 1, 33, 3},  {0, 0, 3, 0, 96, 2},
    };
    uint32_t seed = 1;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(testing::Message() << "chroma shift " << shape.xShift << "," << shape.yShift << " at "
                                        << shape.x << "," << shape.y0 << " size " << shape.width << "x"
                                        << shape.height);
        // Each picture takes the next seed, so the picture and its masks differ in content.
        TestPicture picture = RandomPicture(shape, seed++);
        video_test::ExpectEveryPathMatchesTheTables(picture.view, nullptr);
        // Alpha pictures in the same layout and with the other chroma pair phase.
        for (int alphaX : {shape.x, shape.x + 1}) {
            Shape alphaShape = shape;
            // Moving the mask by one column changes which pixels share a chroma sample and also
            // widens its stride. Its picture size stays the same, so it is still accepted as
            // alpha.
            alphaShape.x = alphaX;
            TestPicture alpha = RandomPicture(alphaShape, seed++);
            video_test::ExpectEveryPathMatchesTheTables(picture.view, &alpha.view);
        }
    }
}

}  // namespace
