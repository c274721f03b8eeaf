#include "video/yuv_converter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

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
        EXPECT_NEAR(rgb.r, Reference(luma + 1.596 * (c.cr - 128)), 1);
        EXPECT_NEAR(rgb.g, Reference(luma - 0.391 * (c.cb - 128) - 0.813 * (c.cr - 128)), 1);
        EXPECT_NEAR(rgb.b, Reference(luma + 2.018 * (c.cb - 128)), 1);
    }
}

// A 4x4 coded frame (2x2 chroma) whose 3x3 picture starts at (1, 1).
struct SmallFrame {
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
    frame.cr[3] = 240;         // chroma (1, 1) covers picture pixels from (1, 1) on
    const int pitch = 3 * 4 + 8;
    std::vector<uint8_t> out(pitch * 3, 0xEE);
    ASSERT_TRUE(video::ConvertPicture(frame.View(), nullptr, out.data(), pitch));
    auto at = [&](int x, int y) { return &out[y * pitch + x * 4]; };
    EXPECT_EQ(at(0, 0)[2], 255);
    EXPECT_EQ(at(0, 0)[3], 255);
    EXPECT_EQ(at(1, 0)[2], 0);    // black, neutral chroma
    EXPECT_GT(at(1, 1)[2], 150);  // red chroma from (1, 1) of the coded frame
    EXPECT_EQ(at(0, 1)[2], 0);
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        EXPECT_EQ(out[row * pitch + 12], 0xEE);  // padding past the row is left alone
    }
}

TEST(YuvConverter, AlphaComesFromASameSizedPictureOnly) {
    SmallFrame frame, mask;
    mask.y[2 * 4 + 2] = 235;
    SmallFrame smaller;
    video::PictureView otherSize = smaller.View();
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
