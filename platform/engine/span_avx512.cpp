#include "engine/span_avx512.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <type_traits>

#define AVX512_TARGET __attribute__((target("avx512f,avx512bw")))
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

// BlendRun with the run's stride, sampling, blend and tint fixed at compile time.
template <int kStride>
int BlendRunOfStride(const texels::Texture& t, const RowRun& run, int count, uint32_t* pixels) {
    const bool tinted = run.colour != 0xFFFFFFFF;
    auto modes = [&](auto filter) {
        using Yes = std::true_type;
        using No = std::false_type;
        auto draw = [&](auto blend, auto tint) {
            return BlendRun<kStride, decltype(filter)::value, decltype(blend)::value, decltype(tint)::value>(
                t, run, count, pixels);
        };
        if (run.alphaBlend) {
            return tinted ? draw(Yes{}, Yes{}) : draw(Yes{}, No{});
        }
        return tinted ? draw(No{}, Yes{}) : draw(No{}, No{});
    };
    return run.filter ? modes(std::true_type{}) : modes(std::false_type{});
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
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

}  // namespace avx512

#else

namespace avx512 {

bool Available() {
    return false;
}

int BlendRow(const texels::Texture&, const RowRun&, int, uint32_t*) {
    return 0;
}

}  // namespace avx512

#endif
