#include "video/yuv_converter.h"

#include <array>
#include <cmath>

namespace video {
namespace {

// Each table entry packs the contributions to blue (bits 0-10), red (11-21) and green
// (22-31). The three entries of a pixel are added as one word; the Y entry carries a bias
// per channel (512, 512, 256) that keeps every field's sum positive and inside its field,
// so the addition never carries from one channel into the next. A channel is in range
// exactly when its field's bits from bit 8 up equal the bias bits, so one mask tests all
// three guards at once and only out-of-range pixels take the clamping path.
constexpr int kBlueShift = 0;
constexpr int kRedShift = 11;
constexpr int kGreenShift = 22;
constexpr uint32_t kBlueBias = 512;
constexpr uint32_t kRedBias = 512;
constexpr uint32_t kGreenBias = 256;
constexpr uint32_t kGuardMask =
    (0x7u << (kBlueShift + 8)) | (0x7u << (kRedShift + 8)) | (0x3u << (kGreenShift + 8));
constexpr uint32_t kInRange =
    (kBlueBias << kBlueShift) | (kRedBias << kRedShift) | (kGreenBias << kGreenShift);

struct Tables {
    std::array<uint32_t, 256> y, cb, cr;
};

uint32_t Pack(long blue, long red, long green) {
    // Modular arithmetic: negative parts cancel against the Y entry's bias in the sum.
    return static_cast<uint32_t>(blue) + (static_cast<uint32_t>(red) << kRedShift) +
           (static_cast<uint32_t>(green) << kGreenShift);
}

Tables BuildTables() {
    Tables tables;
    for (int i = 0; i < 256; ++i) {
        long luma = std::lround(1.164 * (i - 16));
        tables.y[i] = Pack(luma + kBlueBias, luma + kRedBias, luma + kGreenBias);
        tables.cb[i] = Pack(std::lround(2.018 * (i - 128)), 0, std::lround(-0.391 * (i - 128)));
        tables.cr[i] = Pack(0, std::lround(1.596 * (i - 128)), std::lround(-0.813 * (i - 128)));
    }
    return tables;
}

const Tables& ConversionTables() {
    static const Tables tables = BuildTables();
    return tables;
}

uint8_t Clamped(uint32_t field, uint32_t bias) {
    if (field < bias) {
        return 0;
    }
    return field - bias > 255 ? 255 : static_cast<uint8_t>(field - bias);
}

Rgb Unpack(uint32_t sum) {
    if ((sum & kGuardMask) == kInRange) {
        return {static_cast<uint8_t>(sum >> kRedShift), static_cast<uint8_t>(sum >> kGreenShift),
                static_cast<uint8_t>(sum >> kBlueShift)};
    }
    return {Clamped((sum >> kRedShift) & 0x7FF, kRedBias), Clamped(sum >> kGreenShift, kGreenBias),
            Clamped(sum & 0x7FF, kBlueBias)};
}

// Walks one row of a picture, fetching the chroma sample that covers each pixel.
class RowReader {
public:
    RowReader(const PictureView& picture, int row) : tables_(ConversionTables()) {
        int frameRow = picture.y0 + row;
        xShift_ = picture.cb.width < picture.y.width ? 1 : 0;
        int yShift = picture.cb.height < picture.y.height ? 1 : 0;
        y_ = picture.y.data + static_cast<long>(frameRow) * picture.y.stride + picture.x;
        long chromaRow = static_cast<long>(frameRow >> yShift);
        cb_ = picture.cb.data + chromaRow * picture.cb.stride;
        cr_ = picture.cr.data + chromaRow * picture.cr.stride;
        x0_ = picture.x;
    }
    Rgb Pixel(int column) const {
        int chroma = (x0_ + column) >> xShift_;
        return Unpack(tables_.y[y_[column]] + tables_.cb[cb_[chroma]] + tables_.cr[cr_[chroma]]);
    }

private:
    const Tables& tables_;
    const uint8_t* y_;
    const uint8_t* cb_;
    const uint8_t* cr_;
    int x0_;
    int xShift_;
};

}  // namespace

Rgb YCbCrToRgb(int y, int cb, int cr) {
    const Tables& tables = ConversionTables();
    return Unpack(tables.y[y & 0xFF] + tables.cb[cb & 0xFF] + tables.cr[cr & 0xFF]);
}

bool IsValidPicture(const PictureView& picture) {
    auto covers = [](const PlaneView& plane, int columns, int rows) {
        return plane.data && plane.width >= columns && plane.height >= rows && plane.stride >= plane.width;
    };
    if (picture.x < 0 || picture.y0 < 0 || picture.width <= 0 || picture.height <= 0) {
        return false;
    }
    int right = picture.x + picture.width, bottom = picture.y0 + picture.height;
    if (!covers(picture.y, right, bottom)) {
        return false;
    }
    int xShift = picture.cb.width < picture.y.width ? 1 : 0;
    int yShift = picture.cb.height < picture.y.height ? 1 : 0;
    int columns = ((right - 1) >> xShift) + 1, rows = ((bottom - 1) >> yShift) + 1;
    return covers(picture.cb, columns, rows) && covers(picture.cr, columns, rows);
}

bool ConvertPicture(const PictureView& picture, const PictureView* alpha, uint8_t* destination, int pitch) {
    if (!IsValidPicture(picture) || pitch < picture.width * 4) {
        return false;
    }
    if (alpha &&
        (alpha->width != picture.width || alpha->height != picture.height || !IsValidPicture(*alpha))) {
        alpha = nullptr;
    }
    for (int row = 0; row < picture.height; ++row) {
        RowReader colour(picture, row);
        uint8_t* out = destination + static_cast<long>(row) * pitch;
        if (alpha) {
            RowReader opacity(*alpha, row);
            for (int x = 0; x < picture.width; ++x, out += 4) {
                Rgb rgb = colour.Pixel(x);
                out[0] = rgb.b, out[1] = rgb.g, out[2] = rgb.r, out[3] = opacity.Pixel(x).r;
            }
        } else {
            for (int x = 0; x < picture.width; ++x, out += 4) {
                Rgb rgb = colour.Pixel(x);
                out[0] = rgb.b, out[1] = rgb.g, out[2] = rgb.r, out[3] = 255;
            }
        }
    }
    return true;
}

}  // namespace video
