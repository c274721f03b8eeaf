// The vector runs along a texture row and the bilinear quad rows (AVX2 and AVX-512, where the
// processor has them) against the one-pixel rules, at every start, length and tail, so that
// each path is checked on a processor that would pick another one when drawing.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <vector>

#include "engine/pixel_ops.h"
#include "engine/span_avx2.h"
#include "engine/span_avx512.h"
#include "engine/texel_sources.h"

namespace {

constexpr int kSide = 40;
constexpr uint32_t kUnder = 0x80405060;

struct RowCase {
    int x, y, stride;
    bool filter;
    uint32_t wx, wy, colour;
    bool alphaBlend;
    int count;
};

// Pixel k of the run by the one-pixel rules.
uint32_t Expected(const texels::Texture& t, const RowCase& c, int k) {
    const int64_t column = c.x + static_cast<int64_t>(k) * c.stride;
    const uint32_t texel = c.filter ? texels::SampleBilinearShifted(t, column << 32 | int64_t{c.wx} << 24,
                                                                    int64_t{c.y} << 32 | int64_t{c.wy} << 24)
                                    : texels::SampleNearest(t, column << 32, int64_t{c.y} << 32);
    const uint32_t source = pixel::Modulate(texel, c.colour);
    return c.alphaBlend ? pixel::AlphaBlend(source, kUnder) : pixel::AlphaAdd(source, kUnder);
}

// The pixels of the run whose texels lie inside the texture.
int InsideCount(const texels::Texture& t, const RowCase& c) {
    const int reach = c.filter ? 1 : 0;
    if (c.x < 0 || c.y < 0 || c.y + reach >= t.height) {
        return 0;
    }
    int inside = 0;
    while (inside < c.count && c.x + inside * c.stride + reach < t.width) {
        ++inside;
    }
    return inside;
}

// Draws the run with one path onto a row with room past it; checks that it drew the inside
// pixels (all of them when allInside, else a first part), each by the rules, and no others.
template <class Draw>
void CheckPath(const char* path, const texels::Texture& t, const RowCase& c, bool allInside, Draw draw) {
    SCOPED_TRACE(path);
    std::vector<uint32_t> row(c.count + 24, kUnder);
    const int drawn = draw(row.data());
    const int inside = InsideCount(t, c);
    if (allInside) {
        EXPECT_EQ(drawn, inside);
    }
    ASSERT_LE(drawn, inside);
    for (int k = 0; k < static_cast<int>(row.size()); ++k) {
        const uint32_t wanted = k < drawn ? Expected(t, c, k) : kUnder;
        ASSERT_EQ(row[k], wanted) << "pixel " << k << " of " << drawn << " drawn";
    }
}

TEST(SpanRowsTest, VectorRunsDrawTheOnePixelRulesAtEveryStartLengthAndTail) {
    std::vector<uint32_t> texels(kSide * kSide);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u) | 0x10000000u;
    }
    for (const bool opaque : {false, true}) {
        const texels::Texture t{texels.data(), kSide, kSide, false, false, opaque ? 0xFF000000u : 0};
        uint32_t seed = 11;
        auto random = [&](uint32_t range) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % range;
        };
        for (int i = 0; i < 600; ++i) {
            RowCase c{};
            c.stride = 1 + static_cast<int>(random(2));
            c.filter = random(2) != 0;
            c.x = static_cast<int>(random(kSide + 2)) - 2;
            // Rows up to the last, where a square's bottom row would leave the texture.
            c.y = i % 50 == 0 ? kSide - 1 : static_cast<int>(random(kSide - 1));
            c.wx = random(256);
            c.wy = random(256);
            c.colour = random(3) == 0 ? 0xFFFFFFFF : 0x80000000u | random(0x1000000);
            c.alphaBlend = random(2) != 0;
            c.count = 1 + static_cast<int>(random(40));
            SCOPED_TRACE(testing::Message()
                         << "x " << c.x << " y " << c.y << " stride " << c.stride << " filter " << c.filter
                         << " count " << c.count << " opaque " << opaque);
            if (avx512::Available()) {
                const avx512::RowRun run{c.x, c.y, c.stride, c.filter, c.wx, c.wy, c.colour, c.alphaBlend};
                CheckPath("AVX-512", t, c, true,
                          [&](uint32_t* pixels) { return avx512::BlendRow(t, run, c.count, pixels); });
            }
            // The AVX2 runs stop at the last whole block inside: any count up to the inside ones.
            CheckPath("AVX2", t, c, false, [&](uint32_t* pixels) {
                const int room = c.count + 24;
                return c.filter ? avx2::BlendRowBilinear(t, c.x, c.y, c.stride, c.wx, c.wy, c.colour,
                                                         c.alphaBlend, c.count, room, pixels)
                                : avx2::BlendRowNearest(t, c.x, c.y, c.stride, c.colour, c.alphaBlend,
                                                        c.count, room, pixels);
            });
        }
    }
}

// Up to four colours, blended or added one after another, over pixels of every value, at
// every length and tail: the one-pixel rules layer by layer, and nothing past the run.
TEST(SpanRowsTest, VectorOneColourRunsDrawTheOnePixelRules) {
    if (!avx512::Available()) {
        GTEST_SKIP() << "no AVX-512 on this processor";
    }
    const uint32_t colours[] = {0x7F000000u, 0xFF3070A0u, 0x00FFFFFFu, 0x60FFA0FFu, 0xC0204080u, 0x7F000000u};
    uint32_t seed = 5;
    for (int i = 0; i < 400; ++i) {
        seed = seed * 1103515245u + 12345u;
        const int layers = 1 + static_cast<int>((seed >> 8) % OneColourRects::kMost);
        const int count = 1 + static_cast<int>((seed >> 12) % 40);
        uint32_t colour[OneColourRects::kMost];
        bool alphaBlend[OneColourRects::kMost];
        for (int k = 0; k < layers; ++k) {
            colour[k] = colours[(seed >> (16 + 2 * k)) % std::size(colours)];
            alphaBlend[k] = ((seed >> (24 + k)) & 1) == 0;
        }
        SCOPED_TRACE(testing::Message() << "case " << i << ", " << layers << " layers over " << count);
        std::vector<uint32_t> row(count + 24);
        for (size_t k = 0; k < row.size(); ++k) {
            row[k] = static_cast<uint32_t>((k + i) * 0x9E3779B9u);
        }
        std::vector<uint32_t> wanted = row;
        for (int k = 0; k < count; ++k) {
            for (int layer = 0; layer < layers; ++layer) {
                wanted[k] = alphaBlend[layer] ? pixel::AlphaBlend(colour[layer], wanted[k])
                                              : pixel::AlphaAdd(colour[layer], wanted[k]);
            }
        }
        ASSERT_TRUE(avx512::BlendFlat(colour, alphaBlend, layers, count, row.data()));
        ASSERT_EQ(row, wanted);
    }
}

// A texture coordinate of random origin and slopes, in texels, 32.32 fixed point.
TexturePlane RandomPlane(const std::function<double(double, double)>& random) {
    auto fixed = [](double texels) { return static_cast<int64_t>(texels * 4294967296.0); };
    return {fixed(random(-4, kSide + 2)), fixed(random(-1.6, 1.6)), fixed(random(-1.6, 1.6))};
}

TEST(SpanRowsTest, VectorQuadRowsDrawTheOnePixelRulesOnEitherPlane) {
    std::vector<uint32_t> texels(kSide * kSide);
    for (size_t i = 0; i < texels.size(); ++i) {
        texels[i] = static_cast<uint32_t>(i * 0x9E3779B9u) | 0x10000000u;
    }
    constexpr int kPitch = 48, kRows = 12;
    uint32_t seed = 5;
    const std::function<double(double, double)> random = [&](double low, double high) {
        seed = seed * 1103515245u + 12345u;
        return low + (high - low) * static_cast<double>(seed >> 8) / 16777216.0;
    };
    for (int i = 0; i < 300; ++i) {
        const bool clamp = i % 2 == 1, samePlanes = i % 3 == 0;
        const texels::Texture t{texels.data(), kSide, kSide, clamp, clamp, i % 5 == 0 ? 0xFF000000u : 0};
        QuadPlanes planes{{RandomPlane(random), {}}, {RandomPlane(random), {}}};
        planes.u[1] = samePlanes ? planes.u[0] : RandomPlane(random);
        planes.v[1] = samePlanes ? planes.v[0] : RandomPlane(random);
        std::vector<QuadRow> rows;
        for (int y = 0; y < kRows; ++y) {
            const int first = static_cast<int>(random(0, kPitch - 1)),
                      end = static_cast<int>(random(first + 1, kPitch));
            rows.push_back(
                {y, first, static_cast<int>(random(first, end)), end, static_cast<int>(random(0, 2))});
        }
        const uint32_t colour = i % 4 == 0 ? 0xFFFFFFFF : 0xC0FFC080;
        const bool alphaBlend = i % 2 == 0;
        std::vector<uint32_t> expected(kPitch * kRows, kUnder);
        for (const QuadRow& row : rows) {
            for (int x = row.first; x < row.end; ++x) {
                const int plane = x < row.split ? row.firstPlane : 1 - row.firstPlane;
                const uint32_t texel =
                    texels::SampleBilinear(t, planes.u[plane].At(x, row.y), planes.v[plane].At(x, row.y));
                const uint32_t source = pixel::Modulate(texel, colour);
                uint32_t& pixel = expected[row.y * kPitch + x];
                pixel = alphaBlend ? pixel::AlphaBlend(source, pixel) : pixel::AlphaAdd(source, pixel);
            }
        }
        SCOPED_TRACE(testing::Message() << "case " << i);
        auto check = [&](const char* path, auto draw) {
            SCOPED_TRACE(path);
            std::vector<uint32_t> pixels(kPitch * kRows, kUnder);
            if (draw(pixels.data())) {
                EXPECT_EQ(pixels, expected);
            }
        };
        check("AVX-512", [&](uint32_t* pixels) {
            return avx512::BlendQuadBilinear(t, planes, rows.data(), kRows, colour, alphaBlend, pixels,
                                             kPitch);
        });
        check("AVX2", [&](uint32_t* pixels) {
            return avx2::BlendQuadBilinear(t, planes, rows.data(), kRows, colour, alphaBlend, pixels, kPitch);
        });
    }
}

}  // namespace
