#include "engine/span_avx2.h"

#if defined(__x86_64__)
#include <immintrin.h>

#define AVX2_FUNCTION __attribute__((target("avx2"))) inline

namespace avx2 {
namespace {

AVX2_FUNCTION __m256i Div255(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

AVX2_FUNCTION __m256i Lerp256(__m256i a, __m256i b, __m256i w) {
    const __m256i sum = _mm256_add_epi16(_mm256_mullo_epi16(a, _mm256_sub_epi16(_mm256_set1_epi16(256), w)),
                                         _mm256_mullo_epi16(b, w));
    return _mm256_srli_epi16(_mm256_add_epi16(sum, _mm256_set1_epi16(128)), 8);
}

template <bool kAlphaBlend, bool kTinted>
AVX2_FUNCTION __m256i Combine(__m256i texel, __m256i destination, __m256i colour) {
    const __m256i source = kTinted ? Div255(_mm256_mullo_epi16(texel, colour)) : texel;
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    if constexpr (kAlphaBlend) {
        const __m256i inverse = _mm256_sub_epi16(_mm256_set1_epi16(255), alpha);
        return Div255(_mm256_add_epi16(_mm256_mullo_epi16(source, alpha), _mm256_mullo_epi16(destination, inverse)));
    } else {
        return _mm256_add_epi16(destination, Div255(_mm256_mullo_epi16(source, alpha)));
    }
}

// The low or high pixels of each 128-bit half, widened to 16-bit lanes.
template <bool kHigh>
AVX2_FUNCTION __m256i Widen(__m256i pixels) {
    return kHigh ? _mm256_unpackhi_epi8(pixels, _mm256_setzero_si256())
                 : _mm256_unpacklo_epi8(pixels, _mm256_setzero_si256());
}

// Bilinear mix of the widened low or high pixels of the squares' four corners.
template <bool kHigh>
AVX2_FUNCTION __m256i Mix(__m256i left, __m256i right, __m256i bottomLeft, __m256i bottomRight, __m256i wx,
                          __m256i wy) {
    const __m256i upper = Lerp256(Widen<kHigh>(left), Widen<kHigh>(right), wx);
    const __m256i lower = Lerp256(Widen<kHigh>(bottomLeft), Widen<kHigh>(bottomRight), wx);
    return Lerp256(upper, lower, wy);
}

// The left and right texels of eight squares in a row from row on.
AVX2_FUNCTION void Load(const uint32_t* row, int stride, __m256i* left, __m256i* right) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    if (stride == 1) {
        *left = first;
        *right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 1));
        return;
    }
    const __m256 a = _mm256_castsi256_ps(first);
    const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8)));
    // Shuffles work within 128-bit halves: put the 64-bit pieces back in order.
    *left = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0))),
                                     _MM_SHUFFLE(3, 1, 2, 0));
    *right = _mm256_permute4x64_epi64(_mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))),
                                      _MM_SHUFFLE(3, 1, 2, 0));
}

template <bool kAlphaBlend, bool kTinted>
__attribute__((target("avx2"))) int BlendRun(const texels::Texture& t, int x, int y, int stride, uint32_t wx,
                                             uint32_t wy, uint32_t colour, int count, uint32_t* pixels) {
    const __m256i weightX = _mm256_set1_epi16(static_cast<int16_t>(wx));
    const __m256i weightY = _mm256_set1_epi16(static_cast<int16_t>(wy));
    const __m256i tint = Widen<false>(_mm256_set1_epi32(static_cast<int>(colour)));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(t.opaqueMask));
    const uint32_t* row = t.texels + static_cast<size_t>(y) * t.width;
    int i = 0;
    for (; i + 8 <= count && x >= 0 && x + 7 * stride + 1 < t.width; i += 8, x += 8 * stride) {
        __m256i left, right, bottomLeft, bottomRight;
        Load(row + x, stride, &left, &right);
        Load(row + t.width + x, stride, &bottomLeft, &bottomRight);
        const __m256i low = Mix<false>(left, right, bottomLeft, bottomRight, weightX, weightY);
        const __m256i high = Mix<true>(left, right, bottomLeft, bottomRight, weightX, weightY);
        const __m256i texels = _mm256_or_si256(_mm256_packus_epi16(low, high), opaque);
        __m256i* destination = reinterpret_cast<__m256i*>(pixels + i);
        const __m256i under = _mm256_loadu_si256(destination);
        const __m256i drawnLow = Combine<kAlphaBlend, kTinted>(Widen<false>(texels), Widen<false>(under), tint);
        const __m256i drawnHigh = Combine<kAlphaBlend, kTinted>(Widen<true>(texels), Widen<true>(under), tint);
        _mm256_storeu_si256(destination, _mm256_packus_epi16(drawnLow, drawnHigh));
    }
    return i;
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

int BlendRowBilinear(const texels::Texture& t, int x, int y, int stride, uint32_t wx, uint32_t wy,
                     uint32_t colour, bool alphaBlend, int count, uint32_t* pixels) {
    if (!Available() || y < 0 || y + 1 >= t.height) {
        return 0;
    }
    const bool tinted = colour != 0xFFFFFFFF;
    if (alphaBlend) {
        return tinted ? BlendRun<true, true>(t, x, y, stride, wx, wy, colour, count, pixels)
                      : BlendRun<true, false>(t, x, y, stride, wx, wy, colour, count, pixels);
    }
    return tinted ? BlendRun<false, true>(t, x, y, stride, wx, wy, colour, count, pixels)
                  : BlendRun<false, false>(t, x, y, stride, wx, wy, colour, count, pixels);
}

}  // namespace avx2

#else

namespace avx2 {

bool Available() {
    return false;
}

int BlendRowBilinear(const texels::Texture&, int, int, int, uint32_t, uint32_t, uint32_t, bool, int, uint32_t*) {
    return 0;
}

}  // namespace avx2

#endif
