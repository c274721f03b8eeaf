// Colour arithmetic of the software renderer on packed 32-bit ARGB pixels (memory order
// B,G,R,A). Products are divided by 255 with rounding, the same way on every machine.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace pixel {

constexpr uint32_t kLanes = 0x00FF00FF;

// round(x / 255) for each 16-bit lane of x (lanes up to 255 x 255).
inline uint32_t Div255Lanes(uint32_t x) {
    x += 0x00800080;
    return ((x + ((x >> 8) & kLanes)) >> 8) & kLanes;
}

inline uint32_t Div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

inline uint32_t Channel(uint32_t argb, int shift) {
    return (argb >> shift) & 0xFF;
}

// Every channel times its weight out of 255 (the weights of two lanes are equal).
inline uint32_t ScaleLanes(uint32_t argb, uint32_t weight) {
    return Div255Lanes((argb & kLanes) * weight) | (Div255Lanes(((argb >> 8) & kLanes) * weight) << 8);
}

// src over dst by src alpha, alpha channel included (as the blend unit treats it).
inline uint32_t AlphaBlend(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 255) {
        return src;
    }
    if (a == 0) {
        return dst;
    }
    const uint32_t rb = (src & kLanes) * a + (dst & kLanes) * (255 - a);
    const uint32_t ag = ((src >> 8) & kLanes) * a + ((dst >> 8) & kLanes) * (255 - a);
    return Div255Lanes(rb) | (Div255Lanes(ag) << 8);
}

// dst + src x src alpha, each channel saturated.
inline uint32_t AlphaAdd(uint32_t src, uint32_t dst) {
    const uint32_t scaled = ScaleLanes(src, src >> 24);
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t sum = Channel(scaled, shift) + Channel(dst, shift);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// Texel times vertex colour, channel by channel.
inline uint32_t Modulate(uint32_t texel, uint32_t colour) {
    if (colour == 0xFFFFFFFF) {
        return texel;
    }
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        out |= Div255(Channel(texel, shift) * Channel(colour, shift)) << shift;
    }
    return out;
}

// Texel plus vertex colour (saturated); alpha still multiplies.
inline uint32_t AddColour(uint32_t texel, uint32_t colour) {
    uint32_t out = Div255((texel >> 24) * (colour >> 24)) << 24;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t sum = Channel(texel, shift) + Channel(colour, shift);
        out |= (sum > 255 ? 255 : sum) << shift;
    }
    return out;
}

// Mix of a and b with b's weight w out of 256, rounded.
inline uint32_t Lerp256(uint32_t a, uint32_t b, uint32_t w) {
    const uint32_t rb = ((a & kLanes) * (256 - w) + (b & kLanes) * w + 0x00800080) >> 8;
    const uint32_t ag = (((a >> 8) & kLanes) * (256 - w) + ((b >> 8) & kLanes) * w + 0x00800080) >> 8;
    return (rb & kLanes) | ((ag & kLanes) << 8);
}

#if defined(__SSE2__)
// Four pixels at once with the same arithmetic as above, so with the same results. The
// helpers work on two pixels widened to 16-bit lanes.

// Div255 on 16-bit lanes: (x + 128) x 257 / 65536 is the same for x up to 255 x 255.
inline __m128i Div255Wide(__m128i x) {
    return _mm_mulhi_epu16(_mm_add_epi16(x, _mm_set1_epi16(128)), _mm_set1_epi16(257));
}

inline __m128i AlphaWide(__m128i wide) {
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(wide, 0xFF), 0xFF);
}

// Lerp256 on 16-bit lanes: a x (256 - w) + b x w stays below 2^16.
inline __m128i Lerp256Wide(__m128i a, __m128i b, __m128i w) {
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(_mm_set1_epi16(256), w)),
                                      _mm_mullo_epi16(b, w));
    return _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(128)), 8);
}

// Texel (times the vertex colour when kTinted) onto the destination, two widened pixels:
// Modulate, then AlphaBlend or AlphaAdd (packing saturates the sums).
template <bool kAlphaBlend, bool kTinted>
inline __m128i CombineWide(__m128i texel, __m128i destination, __m128i colour) {
    const __m128i source = kTinted ? Div255Wide(_mm_mullo_epi16(texel, colour)) : texel;
    const __m128i alpha = AlphaWide(source);
    if constexpr (kAlphaBlend) {
        const __m128i inverse = _mm_sub_epi16(_mm_set1_epi16(255), alpha);
        return Div255Wide(_mm_add_epi16(_mm_mullo_epi16(source, alpha), _mm_mullo_epi16(destination, inverse)));
    } else {
        return _mm_add_epi16(destination, Div255Wide(_mm_mullo_epi16(source, alpha)));
    }
}

// Four texels onto four destination pixels; colour is the vertex colour widened.
template <bool kAlphaBlend, bool kTinted>
inline __m128i Combine4(__m128i texels, __m128i destination, __m128i colour) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i low = CombineWide<kAlphaBlend, kTinted>(_mm_unpacklo_epi8(texels, zero),
                                                          _mm_unpacklo_epi8(destination, zero), colour);
    const __m128i high = CombineWide<kAlphaBlend, kTinted>(_mm_unpackhi_epi8(texels, zero),
                                                           _mm_unpackhi_epi8(destination, zero), colour);
    return _mm_packus_epi16(low, high);
}

inline __m128i Widen(uint32_t argb) {
    return _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(argb)), _mm_setzero_si128());
}
#endif

}  // namespace pixel
