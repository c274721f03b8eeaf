// The row conversion with SSE2, present on every x86-64 CPU.
#include <emmintrin.h>

#include "video/yuv_row_kernel.h"

namespace video {
namespace {

// With a single 128-bit lane the unpacks and packs keep the bytes in their order, so LoadHalf and
// StorePixels need no permutes.
struct Sse2 {
    using Vec = __m128i;
    static constexpr int kPixels = kSse2BlockPixels;

    static Vec Zero() { return _mm_setzero_si128(); }
    // The cast keeps the low 16 bits: kLumaFactor 38143 becomes -27393, which MulHighUnsigned
    // reads as 38143 again.
    static Vec Set16(int value) { return _mm_set1_epi16(static_cast<short>(value)); }
    static Vec Load(const uint8_t* bytes) { return _mm_loadu_si128(reinterpret_cast<const Vec*>(bytes)); }
    // Half a block of bytes, in the low half of the vector.
    static Vec LoadHalf(const uint8_t* bytes) { return _mm_loadl_epi64(reinterpret_cast<const Vec*>(bytes)); }
    static Vec UnpackLow8(Vec a, Vec b) { return _mm_unpacklo_epi8(a, b); }
    static Vec UnpackHigh8(Vec a, Vec b) { return _mm_unpackhi_epi8(a, b); }
    static Vec UnpackLow16(Vec a, Vec b) { return _mm_unpacklo_epi16(a, b); }
    static Vec UnpackHigh16(Vec a, Vec b) { return _mm_unpackhi_epi16(a, b); }
    static Vec Add16(Vec a, Vec b) { return _mm_add_epi16(a, b); }
    static Vec Xor(Vec a, Vec b) { return _mm_xor_si128(a, b); }
    static Vec MulHigh(Vec a, Vec b) { return _mm_mulhi_epi16(a, b); }
    static Vec MulHighUnsigned(Vec a, Vec b) { return _mm_mulhi_epu16(a, b); }
    // Luma needs the logical shift: for y = 255 the sum is 37994 + 5872 = 43866, negative as a
    // signed lane.
    static Vec ShiftRightLogical(Vec a, int bits) { return _mm_srli_epi16(a, bits); }
    static Vec ShiftRightArithmetic(Vec a, int bits) { return _mm_srai_epi16(a, bits); }
    // The saturation is the kernel's clamp to a byte: a sum of -5 gives 0 and one of 300 gives
    // 255.
    static Vec PackUnsigned(Vec a, Vec b) { return _mm_packus_epi16(a, b); }
    // Four vectors of pixels, in order.
    static void StorePixels(uint8_t* out, Vec a, Vec b, Vec c, Vec d) {
        Vec* target = reinterpret_cast<Vec*>(out);
        _mm_storeu_si128(target, a);
        _mm_storeu_si128(target + 1, b);
        _mm_storeu_si128(target + 2, c);
        _mm_storeu_si128(target + 3, d);
    }
};

}  // namespace

// pixels must be a multiple of 16: with 20 the loop would run two blocks and write 128 bytes
// instead of 80.
void ConvertRowSse2(const RowSource& colour, const RowSource* alpha, uint8_t* out, int pixels) {
    ConvertRow<Sse2>(colour, alpha, out, pixels);
}

}  // namespace video
