#include "video/yuv_converter.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <optional>

#include "video/yuv_rows.h"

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
    // Whether a vector span may start at column: not between two pixels of one chroma sample.
    [[nodiscard]] bool SpanMayStart(int column) const { return xShift_ == 0 || ((x0_ + column) & 1) == 0; }
    [[nodiscard]] RowSource Span(int column) const {
        int chroma = (x0_ + column) >> xShift_;
        return {y_ + column, cb_ + chroma, cr_ + chroma, xShift_ == 1};
    }

private:
    const Tables& tables_;
    const uint8_t* y_;
    const uint8_t* cb_;
    const uint8_t* cr_;
    int x0_;
    int xShift_;
};

// Pixels [from, to) of a row, with the tables: the reference every vector path matches.
void ConvertPixels(const RowReader& colour, const RowReader* opacity, int from, int to, uint8_t* row) {
    uint8_t* out = row + static_cast<ptrdiff_t>(from) * 4;
    for (int x = from; x < to; ++x, out += 4) {
        Rgb rgb = colour.Pixel(x);
        out[0] = rgb.b, out[1] = rgb.g, out[2] = rgb.r, out[3] = opacity ? opacity->Pixel(x).r : 255;
    }
}

// One row: whole vector blocks where the chroma layout allows, the rest with the tables.
void ConvertRow(const RowReader& colour, const RowReader* opacity, int width, const VectorConverter* vector,
                uint8_t* row) {
    int start = colour.SpanMayStart(0) ? 0 : 1;
    if (vector && opacity && !opacity->SpanMayStart(start)) {
        vector = nullptr;  // the two pictures' chroma pairs straddle each other
    }
    int blocks = vector ? (width - start) / vector->blockPixels : 0;
    if (blocks <= 0) {
        ConvertPixels(colour, opacity, 0, width, row);
        return;
    }
    int end = start + blocks * vector->blockPixels;
    ConvertPixels(colour, opacity, 0, start, row);
    RowSource alphaSpan = opacity ? opacity->Span(start) : RowSource{};
    vector->convert(colour.Span(start), opacity ? &alphaSpan : nullptr, row + static_cast<ptrdiff_t>(start) * 4,
                    end - start);
    ConvertPixels(colour, opacity, end, width, row);
}

const VectorConverter* VectorConverterFor(ConversionPath path) {
#if defined(__x86_64__)
    static constexpr VectorConverter kSse2{&ConvertRowSse2, kSse2BlockPixels};
    static constexpr VectorConverter kAvx2{&ConvertRowAvx2, kAvx2BlockPixels};
    switch (path) {
        case ConversionPath::kSse2:
            return &kSse2;
        case ConversionPath::kAvx2:
            return &kAvx2;
        case ConversionPath::kScalar:
            break;
    }
#else
    static_cast<void>(path);
#endif
    return nullptr;
}

std::vector<ConversionPath> DetectConversionPaths() {
    std::vector<ConversionPath> paths{ConversionPath::kScalar};
#if defined(__x86_64__)
    paths.push_back(ConversionPath::kSse2);
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2")) {
        paths.push_back(ConversionPath::kAvx2);
    }
#endif
    return paths;
}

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

const std::vector<ConversionPath>& AvailableConversionPaths() {
    static const std::vector<ConversionPath> paths = DetectConversionPaths();
    return paths;
}

const char* ConversionPathName(ConversionPath path) {
    switch (path) {
        case ConversionPath::kSse2:
            return "sse2";
        case ConversionPath::kAvx2:
            return "avx2";
        case ConversionPath::kScalar:
            break;
    }
    return "scalar";
}

bool ConvertPicture(const PictureView& picture, const PictureView* alpha, uint8_t* destination, int pitch) {
    return ConvertPicture(picture, alpha, destination, pitch, AvailableConversionPaths().back());
}

bool ConvertPicture(const PictureView& picture, const PictureView* alpha, uint8_t* destination, int pitch,
                    ConversionPath path) {
    if (!IsValidPicture(picture) || pitch < picture.width * 4) {
        return false;
    }
    if (alpha &&
        (alpha->width != picture.width || alpha->height != picture.height || !IsValidPicture(*alpha))) {
        alpha = nullptr;
    }
    const VectorConverter* vector = VectorConverterFor(path);
    for (int row = 0; row < picture.height; ++row) {
        RowReader colour(picture, row);
        std::optional<RowReader> opacity;
        if (alpha) {
            opacity.emplace(*alpha, row);
        }
        ConvertRow(colour, opacity ? &*opacity : nullptr, picture.width, vector,
                   destination + static_cast<ptrdiff_t>(row) * pitch);
    }
    return true;
}

}  // namespace video
