// The row conversion with AVX2, chosen at run time on CPUs that have it. Built with
// -mavx2: nothing here may be shared with code that runs without it.
#include <immintrin.h>

#include "video/yuv_row_kernel.h"

namespace video {
namespace {

// The instructions work within each 128-bit lane, so a block is two SSE2 blocks side by
// side: bytes 0-15 in the low lane, 16-31 in the high one.
struct Avx2 {
    using Vec = __m256i;
    static constexpr int kPixels = kAvx2BlockPixels;

    static Vec Zero() { return _mm256_setzero_si256(); }
    static Vec Set16(int value) { return _mm256_set1_epi16(static_cast<short>(value)); }
    static Vec Load(const uint8_t* bytes) { return _mm256_loadu_si256(reinterpret_cast<const Vec*>(bytes)); }
    // Half a block of bytes: 0-7 in the low half of the low lane, 8-15 in the high lane's.
    static Vec LoadHalf(const uint8_t* bytes) {
        __m128i half = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        return _mm256_permute4x64_epi64(_mm256_castsi128_si256(half), 0x50);
    }
    static Vec UnpackLow8(Vec a, Vec b) { return _mm256_unpacklo_epi8(a, b); }
    static Vec UnpackHigh8(Vec a, Vec b) { return _mm256_unpackhi_epi8(a, b); }
    static Vec UnpackLow16(Vec a, Vec b) { return _mm256_unpacklo_epi16(a, b); }
    static Vec UnpackHigh16(Vec a, Vec b) { return _mm256_unpackhi_epi16(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm256_add_epi16(a, b); }
    static Vec Xor(Vec a, Vec b) { return _mm256_xor_si256(a, b); }
    static Vec MulHigh(Vec a, Vec b) { return _mm256_mulhi_epi16(a, b); }
    static Vec MulHighUnsigned(Vec a, Vec b) { return _mm256_mulhi_epu16(a, b); }
    static Vec ShiftRightLogical(Vec a, int bits) { return _mm256_srli_epi16(a, bits); }
    static Vec ShiftRightArithmetic(Vec a, int bits) { return _mm256_srai_epi16(a, bits); }
    static Vec PackUnsigned(Vec a, Vec b) { return _mm256_packus_epi16(a, b); }
    // Lane by lane a holds pixels 0-3 | 16-19, b 4-7 | 20-23, c 8-11 | 24-27, d 12-15 | 28-31.
    static void StorePixels(uint8_t* out, Vec a, Vec b, Vec c, Vec d) {
        Vec* target = reinterpret_cast<Vec*>(out);
        _mm256_storeu_si256(target, _mm256_permute2x128_si256(a, b, 0x20));
        _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(c, d, 0x20));
        _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(a, b, 0x31));
        _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(c, d, 0x31));
    }
};

}  // namespace

void ConvertRowAvx2(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels) {
    ConvertRow<Avx2>(colour, alpha, out, pixels);
}

}  // namespace video
