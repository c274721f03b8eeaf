#include "engine/span_avx512.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#include "engine/pixel_ops.h"

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vl")))
#define AVX512_FUNCTION AVX512_TARGET inline

namespace avx512 {
namespace {

AVX512_FUNCTION __m512i Div255(__m512i x) {
    return _mm512_mulhi_epu16(_mm512_add_epi16(x, _mm512_set1_epi16(128)), _mm512_set1_epi16(257));
}

// a + (b - a) x w / 256 rounded as the AVX2 path rounds it; w128 holds w x 128.
AVX512_FUNCTION __m512i Lerp256(__m512i a, __m512i b, __m512i w128) {
    return _mm512_add_epi16(a, _mm512_mulhrs_epi16(_mm512_sub_epi16(b, a), w128));
}

// The low or high pixels of each 128-bit quarter, widened to 16-bit lanes.
template <bool kHigh>
AVX512_FUNCTION __m512i Widen(__m512i pixels) {
    return kHigh ? _mm512_unpackhi_epi8(pixels, _mm512_setzero_si512())
                 : _mm512_unpacklo_epi8(pixels, _mm512_setzero_si512());
}

template <bool kAlphaBlend, bool kTinted>
AVX512_FUNCTION __m512i Combine(__m512i texel, __m512i destination, __m512i colour) {
    const __m512i source = kTinted ? Div255(_mm512_mullo_epi16(texel, colour)) : texel;
    const __m512i alpha = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(source, 0xFF), 0xFF);
    if constexpr (kAlphaBlend) {
        const __m512i inverse = _mm512_sub_epi16(_mm512_set1_epi16(255), alpha);
        return Div255(
            _mm512_add_epi16(_mm512_mullo_epi16(source, alpha), _mm512_mullo_epi16(destination, inverse)));
    } else {
        return _mm512_add_epi16(destination, Div255(_mm512_mullo_epi16(source, alpha)));
    }
}

AVX512_FUNCTION __mmask16 FirstLanes(int count) {
    return count >= 16 ? static_cast<__mmask16>(0xFFFF) : static_cast<__mmask16>((1u << count) - 1);
}

// The left (and, kFilter, right) texels of count pixels' squares on a row from row on, at
// kStride texels a pixel, in pixel order. Masked loads: nothing past the last texel used is read.
template <int kStride, bool kFilter>
AVX512_FUNCTION void Load(const uint32_t* row, int count, __m512i* left, __m512i* right) {
    constexpr int kReach = kFilter ? 1 : 0;
    if constexpr (kStride == 1) {
        *left = _mm512_maskz_loadu_epi32(FirstLanes(count), row);
        if constexpr (kFilter) {
            *right = _mm512_maskz_loadu_epi32(FirstLanes(count), row + 1);
        }
    } else {
        const int used = (count - 1) * kStride + 1 + kReach;
        const __m512i a = _mm512_maskz_loadu_epi32(FirstLanes(used), row);
        const __m512i b = _mm512_maskz_loadu_epi32(FirstLanes(std::max(0, used - 16)), row + 16);
        const __m512i even = _mm512_setr_epi32(0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 22, 24, 26, 28, 30);
        *left = _mm512_permutex2var_epi32(a, even, b);
        if constexpr (kFilter) {
            *right = _mm512_permutex2var_epi32(a, _mm512_add_epi32(even, _mm512_set1_epi32(1)), b);
        }
    }
}

template <bool kHigh>
AVX512_FUNCTION __m512i Mix(__m512i left, __m512i right, __m512i bottomLeft, __m512i bottomRight, __m512i wx,
                            __m512i wy) {
    const __m512i upper = Lerp256(Widen<kHigh>(left), Widen<kHigh>(right), wx);
    const __m512i lower = Lerp256(Widen<kHigh>(bottomLeft), Widen<kHigh>(bottomRight), wx);
    return Lerp256(upper, lower, wy);
}

template <int kStride, bool kFilter, bool kAlphaBlend, bool kTinted>
AVX512_TARGET int BlendRun(const texels::Texture& t, const RowRun& run, int count, uint32_t* pixels) {
    constexpr int kReach = kFilter ? 1 : 0;
    if (run.x < 0 || run.x + kReach >= t.width || run.y < 0 || run.y + kReach >= t.height) {
        return 0;
    }
    // Pixel k reads columns x + k stride to x + k stride + reach.
    const int drawn = std::min(count, (t.width - 1 - kReach - run.x) / kStride + 1);
    const __m512i wx = _mm512_set1_epi16(static_cast<int16_t>(run.wx << 7));
    const __m512i wy = _mm512_set1_epi16(static_cast<int16_t>(run.wy << 7));
    const __m512i tint = Widen<false>(_mm512_set1_epi32(static_cast<int>(run.colour)));
    const __m512i opaque = _mm512_set1_epi32(static_cast<int>(t.opaqueMask));
    const uint32_t* row = t.texels + static_cast<size_t>(run.y) * t.width + run.x;
    for (int i = 0; i < drawn; i += 16, row += 16 * kStride) {
        const int n = std::min(16, drawn - i);
        __m512i left, right, texels;
        Load<kStride, kFilter>(row, n, &left, &right);
        if constexpr (kFilter) {
            __m512i bottomLeft, bottomRight;
            Load<kStride, kFilter>(row + t.width, n, &bottomLeft, &bottomRight);
            texels = _mm512_packus_epi16(Mix<false>(left, right, bottomLeft, bottomRight, wx, wy),
                                         Mix<true>(left, right, bottomLeft, bottomRight, wx, wy));
        } else {
            texels = left;
        }
        texels = _mm512_or_si512(texels, opaque);
        const __mmask16 mask = FirstLanes(n);
        const __m512i under = _mm512_maskz_loadu_epi32(mask, pixels + i);
        const __m512i low = Combine<kAlphaBlend, kTinted>(Widen<false>(texels), Widen<false>(under), tint);
        const __m512i high = Combine<kAlphaBlend, kTinted>(Widen<true>(texels), Widen<true>(under), tint);
        _mm512_mask_storeu_epi32(pixels + i, mask, _mm512_packus_epi16(low, high));
    }
    return drawn;
}

// What one colour does to each channel of a pixel widened to 16-bit lanes: blended, the
// channel times (255 - alpha) plus the colour's times alpha, divided by 255 as Div255 rounds
// (x + 128 folded into offset); added, plus the colour's channel times alpha / 255, at most
// 255. The same values as Combine, with the colour's part worked out once.
struct FlatLayer {
    bool blend;
    __m512i scale, offset;
};

AVX512_FUNCTION FlatLayer LayerOf(uint32_t colour, bool alphaBlend) {
    const uint32_t alpha = colour >> 24;
    if (!alphaBlend) {
        uint32_t added = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            added |= pixel::Div255(((colour >> shift) & 0xFF) * alpha) << shift;
        }
        return {false, _mm512_setzero_si512(), Widen<false>(_mm512_set1_epi32(static_cast<int>(added)))};
    }
    const __m512i source = Widen<false>(_mm512_set1_epi32(static_cast<int>(colour)));
    const __m512i offset = _mm512_add_epi16(_mm512_mullo_epi16(source, _mm512_set1_epi16(static_cast<int16_t>(alpha))),
                                            _mm512_set1_epi16(128));
    return {true, _mm512_set1_epi16(static_cast<int16_t>(255 - alpha)), offset};
}

AVX512_FUNCTION __m512i ApplyLayer(const FlatLayer& layer, __m512i wide) {
    if (layer.blend) {
        return _mm512_mulhi_epu16(_mm512_add_epi16(_mm512_mullo_epi16(wide, layer.scale), layer.offset),
                                  _mm512_set1_epi16(257));
    }
    return _mm512_min_epu16(_mm512_add_epi16(wide, layer.offset), _mm512_set1_epi16(255));
}

// The layers' sources are the same in every lane: only the destination is read, once, and
// each channel stays within 255 from layer to layer.
AVX512_TARGET void BlendFlatLayers(const uint32_t* colours, const bool* alphaBlend, int layers, int count,
                                   uint32_t* pixels) {
    FlatLayer layer[OneColourRects::kMost];
    for (int i = 0; i < layers; ++i) {
        layer[i] = LayerOf(colours[i], alphaBlend[i]);
    }
    for (int i = 0; i < count; i += 16) {
        const __mmask16 mask = FirstLanes(count - i);
        const __m512i under = _mm512_maskz_loadu_epi32(mask, pixels + i);
        __m512i low = Widen<false>(under), high = Widen<true>(under);
        for (int k = 0; k < layers; ++k) {
            low = ApplyLayer(layer[k], low);
            high = ApplyLayer(layer[k], high);
        }
        _mm512_mask_storeu_epi32(pixels + i, mask, _mm512_packus_epi16(low, high));
    }
}

// The lanes of the first count pixels of eight (none for 0 or less).
AVX512_FUNCTION __mmask8 FirstEight(int count) {
    return count >= 8   ? static_cast<__mmask8>(0xFF)
           : count <= 0 ? 0
                        : static_cast<__mmask8>((1u << count) - 1);
}

// The texels at eight indices and the texels after them, one pair in each 64-bit lane.
AVX512_FUNCTION __m512i Pairs(const uint32_t* from, const int32_t (&index)[8]) {
    using texels::TwoPairs;
    const __m256i low = _mm256_set_m128i(TwoPairs(from + index[2], from + index[3]),
                                         TwoPairs(from + index[0], from + index[1]));
    const __m256i high = _mm256_set_m128i(TwoPairs(from + index[6], from + index[7]),
                                          TwoPairs(from + index[4], from + index[5]));
    return _mm512_maskz_inserti64x4(0xFF, _mm512_castsi256_si512(low), high, 1);
}

// Each pixel's weight (bits 24 to 31 of its coordinate) times 128 in the four 16-bit lanes
// of its 64-bit lane.
AVX512_FUNCTION __m512i Weights(__m512i coordinates) {
    // Byte 3 of each 64-bit lane (bytes 3 and 11 of each 128-bit quarter) into the high bytes.
    const __m512i fractionHigh =
        _mm512_set_epi64(0x0B800B800B800B80, 0x0380038003800380, 0x0B800B800B800B80, 0x0380038003800380,
                         0x0B800B800B800B80, 0x0380038003800380, 0x0B800B800B800B80, 0x0380038003800380);
    return _mm512_srli_epi16(_mm512_shuffle_epi8(coordinates, fractionHigh), 1);
}

// The low 32 bits of each 64-bit lane. (The masked forms: GCC 12's plain ones warn in debug builds.)
AVX512_FUNCTION __m256i LowHalves(__m512i lanes) {
    return _mm512_maskz_cvtepi64_epi32(0xFF, lanes);
}

// The high 32 bits of each 64-bit lane.
AVX512_FUNCTION __m256i HighHalves(__m512i lanes) {
    return LowHalves(_mm512_maskz_srli_epi64(0xFF, lanes, 32));
}

// 16-bit lanes to bytes, saturated.
AVX512_FUNCTION __m256i Bytes(__m512i lanes) {
    return _mm512_maskz_cvtusepi16_epi8(~__mmask32{0}, lanes);
}

// What a quad's bilinear rows share: the texture and the vertex colour.
struct QuadSetup {
    AVX512_FUNCTION QuadSetup(const texels::Texture& texture, uint32_t colour)
        : t(texture),
          tint(_mm512_cvtepu8_epi16(_mm256_set1_epi32(static_cast<int>(colour)))),
          opaque(_mm256_set1_epi32(static_cast<int>(texture.opaqueMask))),
          width(_mm256_set1_epi32(texture.width)),
          lastX(_mm256_set1_epi32(texture.width - 2)),
          lastY(_mm256_set1_epi32(texture.height - 2)) {}
    const texels::Texture& t;
    __m512i tint;
    __m256i opaque, width, lastX, lastY;
};

// The bilinear mix of eight squares' corner texels (in pixel order) with the weights of the
// coordinates su and sv.
AVX512_FUNCTION __m256i Mixed(const QuadSetup& s, __m256i topLeft, __m256i topRight, __m256i bottomLeft,
                              __m256i bottomRight, __m512i su, __m512i sv) {
    const __m512i wx = Weights(su), wy = Weights(sv);
    const __m512i upper = Lerp256(_mm512_cvtepu8_epi16(topLeft), _mm512_cvtepu8_epi16(topRight), wx);
    const __m512i lower = Lerp256(_mm512_cvtepu8_epi16(bottomLeft), _mm512_cvtepu8_epi16(bottomRight), wx);
    return _mm256_or_si256(Bytes(Lerp256(upper, lower, wy)), s.opaque);
}

// Columns (or rows) wrapped into a texture of the given size: within a size of its sides,
// one addition or subtraction of the size does it.
AVX512_FUNCTION __m256i Wrapped(__m256i i, __m256i size) {
    const __mmask8 below = _mm256_cmplt_epi32_mask(i, _mm256_setzero_si256());
    const __mmask8 above = _mm256_cmpge_epi32_mask(i, size);
    return _mm256_mask_sub_epi32(_mm256_mask_add_epi32(i, below, i, size), above, i, size);
}

// A square's first column (or row) i and the next, wrapped or clamped as the sampler says.
// False where a valid lane lies farther than a texture size from the sides.
AVX512_FUNCTION bool SquareSides(__m256i i, int size, bool clamp, __mmask8 valid, __m256i* first,
                                 __m256i* next) {
    const __m256i after = _mm256_add_epi32(i, _mm256_set1_epi32(1));
    if (clamp) {
        const __m256i zero = _mm256_setzero_si256(), last = _mm256_set1_epi32(size - 1);
        *first = _mm256_min_epi32(_mm256_max_epi32(i, zero), last);
        *next = _mm256_min_epi32(_mm256_max_epi32(after, zero), last);
        return true;
    }
    const __mmask8 near = _mm256_cmpge_epi32_mask(i, _mm256_set1_epi32(-size)) &
                          _mm256_cmplt_epi32_mask(i, _mm256_set1_epi32(2 * size - 1));
    if ((near & valid) != valid) {
        return false;
    }
    const __m256i sizes = _mm256_set1_epi32(size);
    *first = Wrapped(i, sizes);
    *next = Wrapped(after, sizes);
    return true;
}

// Eight texels at the valid lanes' indices (0 elsewhere).
AVX512_FUNCTION __m256i Gathered(const uint32_t* texels, __m256i index, __mmask8 valid) {
    return _mm256_mmask_i32gather_epi32(_mm256_setzero_si256(), valid, index, texels, 4);
}

// The texels of squares that may cross the texture's sides, whose columns are x and rows y:
// their corners wrapped or clamped lane by lane; farther than a texture size away (wrapping
// needs a division there), sampled one by one by the exact rules.
AVX512_FUNCTION __m256i CrossingTexels(const QuadSetup& s, __m256i x, __m256i y, __m512i su, __m512i sv,
                                       __mmask8 valid) {
    __m256i left, right, top, bottom;
    if (!SquareSides(x, s.t.width, s.t.clampU, valid, &left, &right) ||
        !SquareSides(y, s.t.height, s.t.clampV, valid, &top, &bottom)) {
        alignas(64) int64_t u[8], v[8];
        _mm512_store_si512(u, su);
        _mm512_store_si512(v, sv);
        auto at = [&](int k) {
            return (valid >> k & 1) ? static_cast<int>(texels::SampleBilinearShifted(s.t, u[k], v[k])) : 0;
        };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    }
    const __m256i topRow = _mm256_mullo_epi32(top, s.width), bottomRow = _mm256_mullo_epi32(bottom, s.width);
    const uint32_t* texels = s.t.texels;
    return Mixed(s, Gathered(texels, _mm256_add_epi32(topRow, left), valid),
                 Gathered(texels, _mm256_add_epi32(topRow, right), valid),
                 Gathered(texels, _mm256_add_epi32(bottomRow, left), valid),
                 Gathered(texels, _mm256_add_epi32(bottomRow, right), valid), su, sv);
}

// The bilinear texels of eight pixels (in pixel order) whose coordinates less half a texel
// are su and sv; valid: the lanes in use.
// Inline: as a call, its vector arguments and saved registers cost a small quad's row.
AVX512_FUNCTION __attribute__((always_inline)) __m256i BilinearTexels(const QuadSetup& s, __m512i su,
                                                                      __m512i sv, __mmask8 valid) {
    const __m256i x = LowHalves(_mm512_maskz_srai_epi64(0xFF, su, 32));
    const __m256i y = LowHalves(_mm512_maskz_srai_epi64(0xFF, sv, 32));
    // Unsigned: negative coordinates count as far outside.
    const __mmask8 inside = _mm256_cmple_epu32_mask(x, s.lastX) & _mm256_cmple_epu32_mask(y, s.lastY);
    if ((inside & valid) != valid) {
        return CrossingTexels(s, x, y, su, sv, valid);
    }
    // Inside: each square's top texels are one pair, and so are its bottom ones. Lanes past
    // the run read the first texel.
    alignas(32) int32_t index[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(index),
                       _mm256_maskz_mov_epi32(valid, _mm256_add_epi32(_mm256_mullo_epi32(y, s.width), x)));
    const __m512i top = Pairs(s.t.texels, index), bottom = Pairs(s.t.texels + s.t.width, index);
    return Mixed(s, LowHalves(top), HighHalves(top), LowHalves(bottom), HighHalves(bottom), su, sv);
}

// Eight texels onto the valid pixels from pixels on; the others are neither read nor written.
template <bool kAlphaBlend, bool kTinted>
AVX512_FUNCTION void Draw8(__m256i texels, __m512i tint, __mmask8 valid, uint32_t* pixels) {
    const __m256i under = _mm256_maskz_loadu_epi32(valid, pixels);
    const __m512i drawn =
        Combine<kAlphaBlend, kTinted>(_mm512_cvtepu8_epi16(texels), _mm512_cvtepu8_epi16(under), tint);
    _mm256_mask_storeu_epi32(pixels, valid, Bytes(drawn));
}

// A texture plane's change across the eight lanes of a block and from block to block.
struct PlaneSteps {
    AVX512_FUNCTION explicit PlaneSteps(int64_t step)
        : offset(_mm512_setr_epi64(0, step, 2 * step, 3 * step, 4 * step, 5 * step, 6 * step, 7 * step)),
          block(_mm512_set1_epi64(8 * step)) {}
    // The plane's values less half a texel at eight pixels from (x, y) on.
    AVX512_FUNCTION __m512i Lanes(const TexturePlane& plane, int x, int y) const {
        return _mm512_add_epi64(_mm512_set1_epi64(plane.At(x, y) - texels::kHalfTexel), offset);
    }
    __m512i offset, block;
};

// The rows of a quad whose triangles have the same planes (kSplit false) or not.
template <bool kAlphaBlend, bool kTinted, bool kSplit>
AVX512_TARGET void QuadRows(const QuadSetup& setup, const QuadPlanes& planes, const QuadRow* rows, int count,
                            uint32_t* pixels, int pitch) {
    const PlaneSteps uSteps[2] = {PlaneSteps(planes.u[0].dx), PlaneSteps(planes.u[1].dx)};
    const PlaneSteps vSteps[2] = {PlaneSteps(planes.v[0].dx), PlaneSteps(planes.v[1].dx)};
    for (const QuadRow* row = rows; row != rows + count; ++row) {
        const int p = row->firstPlane, q = kSplit ? 1 - p : p;
        __m512i uFirst = uSteps[p].Lanes(planes.u[p], row->first, row->y);
        __m512i vFirst = vSteps[p].Lanes(planes.v[p], row->first, row->y);
        __m512i uSecond = kSplit ? uSteps[q].Lanes(planes.u[q], row->first, row->y) : uFirst;
        __m512i vSecond = kSplit ? vSteps[q].Lanes(planes.v[q], row->first, row->y) : vFirst;
        const int length = row->end - row->first, split = row->split - row->first;
        uint32_t* out = pixels + static_cast<size_t>(row->y) * pitch + row->first;
        for (int i = 0; i < length; i += 8) {
            const __mmask8 valid = FirstEight(length - i);
            __m512i su = uFirst, sv = vFirst;
            if constexpr (kSplit) {
                const __mmask8 onFirst = FirstEight(split - i);
                su = _mm512_mask_blend_epi64(onFirst, uSecond, uFirst);
                sv = _mm512_mask_blend_epi64(onFirst, vSecond, vFirst);
                uSecond = _mm512_add_epi64(uSecond, uSteps[q].block);
                vSecond = _mm512_add_epi64(vSecond, vSteps[q].block);
            }
            Draw8<kAlphaBlend, kTinted>(BilinearTexels(setup, su, sv, valid), setup.tint, valid, out + i);
            uFirst = _mm512_add_epi64(uFirst, uSteps[p].block);
            vFirst = _mm512_add_epi64(vFirst, vSteps[p].block);
        }
    }
}

// The lanes of sixteen pixels inside the three edges whose values they hold: none negative,
// so no sign bit in their OR.
AVX512_FUNCTION uint64_t Inside(__m512i a, __m512i b, __m512i c) {
    uint32_t inside =
        _cvtmask16_u32(_mm512_cmpge_epi32_mask(_mm512_ternarylogic_epi32(a, b, c, 0xFE), _mm512_setzero_si512()));
    // Held in a general register: GCC 12 may otherwise keep the mask in a 16-bit stack slot
    // and read it back as a wider integer, with stale bits above.
    asm("" : "+r"(inside));
    return inside;
}

// A small quad's texels, eight pixels at a time, before any is blended: the loads of the
// surface then come long after the stores of the quad drawn before, which a quad of the same
// effect often overlaps and which could not be forwarded to them.
struct SmallQuadTexels {
    static constexpr int kLargest = SmallQuad::kLargestSide * SmallQuad::kLargestSide / 8;
    __m256i texels[kLargest];
    uint32_t* pixels[kLargest];
    __mmask8 valid[kLargest];
    int count = 0;
};

// Each row's pixels inside either triangle from the edge functions, sixteen columns at a time,
// sampled eight at a time from the first one inside.
AVX512_TARGET void SampleSmallQuad(const QuadSetup& setup, const SmallQuad& q, const QuadPlanes& planes,
                                   uint32_t* pixels, int pitch, SmallQuadTexels* out) {
    const __m512i columns = _mm512_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15);
    __m512i edge[6], rowStep[6], nextSixteen[6];
    for (int e = 0; e < 6; ++e) {
        const __m512i columnStep = _mm512_set1_epi32(q.edgeColumn[e]);
        edge[e] = _mm512_add_epi32(_mm512_set1_epi32(q.edge[e]), _mm512_mullo_epi32(columns, columnStep));
        rowStep[e] = _mm512_set1_epi32(q.edgeRow[e]);
        nextSixteen[e] = _mm512_set1_epi32(16 * q.edgeColumn[e]);
    }
    const PlaneSteps uSteps[2] = {PlaneSteps(planes.u[0].dx), PlaneSteps(planes.u[1].dx)};
    const PlaneSteps vSteps[2] = {PlaneSteps(planes.v[0].dx), PlaneSteps(planes.v[1].dx)};
    const uint64_t inBox = (uint64_t{1} << q.width) - 1;
    for (int y = q.y; y < q.y + q.height; ++y) {
        uint64_t first = Inside(edge[0], edge[1], edge[2]), second = Inside(edge[3], edge[4], edge[5]);
        if (q.width > 16) {
            __m512i further[6];
            for (int e = 0; e < 6; ++e) {
                further[e] = _mm512_add_epi32(edge[e], nextSixteen[e]);
            }
            first |= Inside(further[0], further[1], further[2]) << 16;
            second |= Inside(further[3], further[4], further[5]) << 16;
        }
        for (int e = 0; e < 6; ++e) {
            edge[e] = _mm512_add_epi32(edge[e], rowStep[e]);
        }
        uint64_t covered = (first | second) & inBox;
        uint32_t* row = pixels + static_cast<size_t>(y) * pitch + q.x;
        while (covered != 0) {
            const int k = __builtin_ctzll(covered);
            const auto valid = static_cast<__mmask8>(covered >> k);
            const auto onFirst = static_cast<__mmask8>(first >> k);
            covered &= ~(uint64_t{0xFF} << k);
            const int x = q.x + k;
            const __m512i su = _mm512_mask_blend_epi64(onFirst, uSteps[1].Lanes(planes.u[1], x, y),
                                                       uSteps[0].Lanes(planes.u[0], x, y));
            const __m512i sv = _mm512_mask_blend_epi64(onFirst, vSteps[1].Lanes(planes.v[1], x, y),
                                                       vSteps[0].Lanes(planes.v[0], x, y));
            out->texels[out->count] = BilinearTexels(setup, su, sv, valid);
            out->pixels[out->count] = row + k;
            out->valid[out->count++] = valid;
        }
    }
}

// A small quad: all its texels first, then its pixels.
template <bool kAlphaBlend, bool kTinted>
AVX512_TARGET void BlendSmall(const texels::Texture& t, const SmallQuad& quad, const QuadPlanes& planes,
                              uint32_t colour, uint32_t* pixels, int pitch) {
    const QuadSetup setup(t, colour);
    SmallQuadTexels sampled;
    SampleSmallQuad(setup, quad, planes, pixels, pitch, &sampled);
    for (int i = 0; i < sampled.count; ++i) {
        Draw8<kAlphaBlend, kTinted>(sampled.texels[i], setup.tint, sampled.valid[i], sampled.pixels[i]);
    }
}

// draw(blend, tinted) with both known at compile time (std::bool_constant).
template <class Draw>
auto WithModes(bool alphaBlend, uint32_t colour, Draw draw) {
    const bool tinted = colour != 0xFFFFFFFF;
    using Yes = std::true_type;
    using No = std::false_type;
    if (alphaBlend) {
        return tinted ? draw(Yes{}, Yes{}) : draw(Yes{}, No{});
    }
    return tinted ? draw(No{}, Yes{}) : draw(No{}, No{});
}

template <bool kAlphaBlend, bool kTinted>
AVX512_TARGET void BlendQuad(const texels::Texture& t, const QuadPlanes& planes, const QuadRow* rows,
                             int count, uint32_t colour, uint32_t* pixels, int pitch) {
    const QuadSetup setup(t, colour);
    auto same = [](const TexturePlane& a, const TexturePlane& b) {
        return a.origin == b.origin && a.dx == b.dx && a.dy == b.dy;
    };
    if (same(planes.u[0], planes.u[1]) && same(planes.v[0], planes.v[1])) {
        QuadRows<kAlphaBlend, kTinted, false>(setup, planes, rows, count, pixels, pitch);
    } else {
        QuadRows<kAlphaBlend, kTinted, true>(setup, planes, rows, count, pixels, pitch);
    }
}

// BlendRun with the run's stride, sampling, blend and tint fixed at compile time.
template <int kStride>
int BlendRunOfStride(const texels::Texture& t, const RowRun& run, int count, uint32_t* pixels) {
    auto modes = [&](auto filter) {
        return WithModes(run.alphaBlend, run.colour, [&](auto blend, auto tinted) {
            return BlendRun<kStride, decltype(filter)::value, decltype(blend)::value,
                            decltype(tinted)::value>(t, run, count, pixels);
        });
    };
    return run.filter ? modes(std::true_type{}) : modes(std::false_type{});
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
                                  __builtin_cpu_supports("avx512vl");
    return available;
}

int BlendRow(const texels::Texture& t, const RowRun& run, int count, uint32_t* pixels) {
    if (!Available() || count <= 0) {
        return 0;
    }
    if (run.stride == 1) {
        return BlendRunOfStride<1>(t, run, count, pixels);
    }
    return run.stride == 2 ? BlendRunOfStride<2>(t, run, count, pixels) : 0;
}

bool BlendFlat(const uint32_t* colours, const bool* alphaBlend, int layers, int count, uint32_t* pixels) {
    if (!Available() || layers > OneColourRects::kMost) {
        return false;
    }
    BlendFlatLayers(colours, alphaBlend, layers, count, pixels);
    return true;
}

bool BlendQuadBilinear(const texels::Texture& t, const QuadPlanes& planes, const QuadRow* rows, int count,
                       uint32_t colour, bool alphaBlend, uint32_t* pixels, int pitch) {
    if (!Available() || t.width < 2 || t.height < 2) {
        return false;
    }
    WithModes(alphaBlend, colour, [&](auto blend, auto tinted) {
        BlendQuad<decltype(blend)::value, decltype(tinted)::value>(t, planes, rows, count, colour, pixels,
                                                                   pitch);
    });
    return true;
}

bool DrawsSmallQuads(const texels::Texture& t) {
    return Available() && t.width >= 2 && t.height >= 2;
}

void BlendSmallQuad(const texels::Texture& t, const SmallQuad& quad, const QuadPlanes& planes, uint32_t colour,
                    bool alphaBlend, uint32_t* pixels, int pitch) {
    WithModes(alphaBlend, colour, [&](auto blend, auto tinted) {
        BlendSmall<decltype(blend)::value, decltype(tinted)::value>(t, quad, planes, colour, pixels, pitch);
    });
}

}  // namespace avx512

#else

namespace avx512 {

bool Available() {
    return false;
}

int BlendRow(const texels::Texture&, const RowRun&, int, uint32_t*) {
    return 0;
}

bool BlendFlat(const uint32_t*, const bool*, int, int, uint32_t*) {
    return false;
}

bool BlendQuadBilinear(const texels::Texture&, const QuadPlanes&, const QuadRow*, int, uint32_t, bool,
                       uint32_t*, int) {
    return false;
}

bool DrawsSmallQuads(const texels::Texture&) {
    return false;
}

void BlendSmallQuad(const texels::Texture&, const SmallQuad&, const QuadPlanes&, uint32_t, bool, uint32_t*, int) {}

}  // namespace avx512

#endif
