// Texture sampling of the software renderer: one texel at a time by the exact rules, and the
// sources a run of pixels draws from, four pixels at a time where SSE2 is there. Every path
// gives every pixel the same texel value bit for bit.
#pragma once

#include <cstddef>
#include <climits>
#include <cstdint>

#include "engine/pixel_ops.h"

namespace texels {

// What sampling needs of a texture and its sampler state.
struct Texture {
    const uint32_t* texels = nullptr;
    int width = 0, height = 0;
    bool clampU = false, clampV = false;
    uint32_t opaqueMask = 0;  // ORed into texels of textures without alpha
};

// A texture coordinate in texels, 32.32 fixed point.
inline int Whole(int64_t fixed) {
    return static_cast<int>(fixed >> 32);
}

inline uint32_t Fraction8(int64_t fixed) {
    return static_cast<uint32_t>(fixed) >> 24;
}

constexpr int64_t kHalfTexel = int64_t{1} << 31;

inline int Wrap(int i, int size, bool clamp) {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) {
        return i;
    }
    if (clamp) {
        return i < 0 ? 0 : size - 1;
    }
    // Squares crossing a side reach one texel beyond it: no division for those.
    if (i >= -size && i < 2 * size) {
        return i < 0 ? i + size : i - size;
    }
    const int wrapped = i % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

inline uint32_t Texel(const Texture& t, int x, int y) {
    return t.texels[static_cast<size_t>(Wrap(y, t.height, t.clampV)) * t.width + Wrap(x, t.width, t.clampU)] |
           t.opaqueMask;
}

inline uint32_t SampleNearest(const Texture& t, int64_t u, int64_t v) {
    return Texel(t, Whole(u), Whole(v));
}

// Texel centres sit at i + 0.5; weights have 8 fractional bits. su, sv: the coordinate less
// half a texel.
inline uint32_t SampleBilinearShifted(const Texture& t, int64_t su, int64_t sv) {
    const int x = Whole(su), y = Whole(sv);
    const uint32_t fx = Fraction8(su), fy = Fraction8(sv);
    // The square's columns and rows, each wrapped or clamped once.
    const int left = Wrap(x, t.width, t.clampU), right = Wrap(x + 1, t.width, t.clampU);
    const uint32_t* top = t.texels + static_cast<size_t>(Wrap(y, t.height, t.clampV)) * t.width;
    const uint32_t* bottom = t.texels + static_cast<size_t>(Wrap(y + 1, t.height, t.clampV)) * t.width;
    const uint32_t upper = pixel::Lerp256(top[left] | t.opaqueMask, top[right] | t.opaqueMask, fx);
    const uint32_t lower = pixel::Lerp256(bottom[left] | t.opaqueMask, bottom[right] | t.opaqueMask, fx);
    return pixel::Lerp256(upper, lower, fy);
}

inline uint32_t SampleBilinear(const Texture& t, int64_t u, int64_t v) {
    return SampleBilinearShifted(t, u - kHalfTexel, v - kHalfTexel);
}

#if defined(__SSE2__)
// The two texels from a on in the low 64 bits and those from b on in the high ones: plain
// loads, which cost less than gathers on some processors.
inline __m128i TwoPairs(const uint32_t* a, const uint32_t* b) {
    const __m128i low = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(a));
    return _mm_castpd_si128(_mm_loadh_pd(_mm_castsi128_pd(low), reinterpret_cast<const double*>(b)));
}
#endif

// A coordinate along a run: its value at the next pixel and its change per pixel, and
// from the pixel untilSplit pixels ahead on, those of a second plane (a run over two
// triangles).
struct Walk {
    int64_t value, step;
    int untilSplit = INT_MAX;
    int64_t splitValue = 0, splitStep = 0;

    int64_t Next() {
        int64_t out[4];
        NextFour(1, out);
        return out[0];
    }
    // The next four values (lanes from valid on repeat the last valid one), then moves on
    // by valid pixels.
    void NextFour(int valid, int64_t (&out)[4]) {
        for (int k = 0; k < 4; ++k) {
            const int i = k < valid ? k : valid - 1;
            out[k] = i < untilSplit ? value + i * step : splitValue + (i - untilSplit) * splitStep;
        }
        if (valid < untilSplit) {
            value += valid * step;
            untilSplit -= valid;
        } else {
            value = splitValue + (valid - untilSplit) * splitStep;
            step = splitStep;
            untilSplit = INT_MAX;
        }
    }
    // The same walk less a constant.
    [[nodiscard]] Walk Less(int64_t amount) const {
        return {value - amount, step, untilSplit, splitValue - amount, splitStep};
    }
};

// The sources below hand out the texels of consecutive pixels: Four(valid) the next four
// (only the first valid of them are used; the rest are texels it may read safely), One()
// the next one. Four is forced inline: as a call it would cost more than its work.
#define TEXELS_INLINE __attribute__((always_inline)) inline

// Texels one to one with pixels along a row: the run is a slice of it.
class RowSlice {
public:
    RowSlice(const Texture& t, const uint32_t* first) : next_(first), opaque_(t.opaqueMask) {}
#if defined(__SSE2__)
    TEXELS_INLINE __m128i Four(int valid) {
        __m128i four;
        if (valid == 4) {
            four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next_));
        } else {
            auto at = [&](int k) { return static_cast<int>(next_[k < valid ? k : valid - 1]); };
            four = _mm_setr_epi32(at(0), at(1), at(2), at(3));
        }
        next_ += valid;
        return _mm_or_si128(four, _mm_set1_epi32(static_cast<int>(opaque_)));
    }
#endif
    uint32_t One() { return *next_++ | opaque_; }

private:
    const uint32_t* next_;
    uint32_t opaque_;
};

// The texel under each pixel centre.
class Nearest {
public:
    Nearest(const Texture& t, Walk u, Walk v) : t_(t), u_(u), v_(v) {}
#if defined(__SSE2__)
    TEXELS_INLINE __m128i Four(int valid) {
        int64_t u[4], v[4];
        u_.NextFour(valid, u);
        v_.NextFour(valid, v);
        // Coordinates change linearly: when the first and last texels are inside, all are.
        if (Inside(u[0], v[0]) && Inside(u[3], v[3])) {
            auto at = [&](int k) {
                return static_cast<int>(t_.texels[static_cast<size_t>(Whole(v[k])) * t_.width + Whole(u[k])]);
            };
            const __m128i four = _mm_setr_epi32(at(0), at(1), at(2), at(3));
            return _mm_or_si128(four, _mm_set1_epi32(static_cast<int>(t_.opaqueMask)));
        }
        auto wrapped = [&](int k) { return static_cast<int>(SampleNearest(t_, u[k], v[k])); };
        return _mm_setr_epi32(wrapped(0), wrapped(1), wrapped(2), wrapped(3));
    }
#endif
    uint32_t One() {
        const int64_t u = u_.Next();
        return SampleNearest(t_, u, v_.Next());
    }

private:
    bool Inside(int64_t u, int64_t v) const {
        return static_cast<unsigned>(Whole(u)) < static_cast<unsigned>(t_.width) &&
               static_cast<unsigned>(Whole(v)) < static_cast<unsigned>(t_.height);
    }

    const Texture& t_;
    Walk u_, v_;
};

// The bilinear mix of the four texels around each pixel centre.
class Bilinear {
public:
    Bilinear(const Texture& t, Walk u, Walk v)
        : t_(t), u_(u.Less(kHalfTexel)), v_(v.Less(kHalfTexel)) {}
#if defined(__SSE2__)
    TEXELS_INLINE __m128i Four(int valid) {
        int64_t u[4], v[4];
        u_.NextFour(valid, u);
        v_.NextFour(valid, v);
        if (!Inside(u[0], v[0]) || !Inside(u[3], v[3])) {
            // Lanes past the valid ones are never used.
            auto wrapped = [&](int k) {
                return k < valid ? static_cast<int>(SampleBilinearShifted(t_, u[k], v[k])) : 0;
            };
            return _mm_setr_epi32(wrapped(0), wrapped(1), wrapped(2), wrapped(3));
        }
        __m128i top[4], bottom[4];
        for (int k = 0; k < 4; ++k) {
            const uint32_t* square = t_.texels + static_cast<size_t>(Whole(v[k])) * t_.width + Whole(u[k]);
            top[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(square));
            bottom[k] = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(square + t_.width));
        }
        // Each weight in the four 16-bit lanes of its pixel.
        auto weights = [](const int64_t(&c)[4]) {
            auto at = [&](int k) { return static_cast<int>(Fraction8(c[k]) * 0x10001u); };
            return _mm_setr_epi32(at(0), at(1), at(2), at(3));
        };
        const __m128i wx = weights(u), wy = weights(v);
        const __m128i low = Mix2(_mm_unpacklo_epi32(top[0], top[1]), _mm_unpacklo_epi32(bottom[0], bottom[1]),
                                 _mm_unpacklo_epi32(wx, wx), _mm_unpacklo_epi32(wy, wy));
        const __m128i high = Mix2(_mm_unpacklo_epi32(top[2], top[3]), _mm_unpacklo_epi32(bottom[2], bottom[3]),
                                  _mm_unpackhi_epi32(wx, wx), _mm_unpackhi_epi32(wy, wy));
        return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(t_.opaqueMask)));
    }
#endif
    uint32_t One() {
        const int64_t u = u_.Next();
        return SampleBilinearShifted(t_, u, v_.Next());
    }
    // Moves on by four pixels.
    void SkipFour() {
        int64_t skipped[4];
        u_.NextFour(4, skipped);
        v_.NextFour(4, skipped);
    }
    // The top-left texel of the next pixel's square and the weights, which a run along a
    // texture row shares.
    [[nodiscard]] int NextX() const { return Whole(u_.value); }
    [[nodiscard]] int NextY() const { return Whole(v_.value); }
    [[nodiscard]] uint32_t WeightX() const { return Fraction8(u_.value); }
    [[nodiscard]] uint32_t WeightY() const { return Fraction8(v_.value); }

private:
    bool Inside(int64_t u, int64_t v) const {
        return static_cast<unsigned>(Whole(u)) < static_cast<unsigned>(t_.width - 1) &&
               static_cast<unsigned>(Whole(v)) < static_cast<unsigned>(t_.height - 1);
    }
#if defined(__SSE2__)
    // Two pixels: top and bottom hold each pixel's left texels, then its right ones.
    static __m128i Mix2(__m128i top, __m128i bottom, __m128i wx, __m128i wy) {
        const __m128i zero = _mm_setzero_si128();
        const __m128i upper = pixel::Lerp256Wide(_mm_unpacklo_epi8(top, zero), _mm_unpackhi_epi8(top, zero), wx);
        const __m128i lower =
            pixel::Lerp256Wide(_mm_unpacklo_epi8(bottom, zero), _mm_unpackhi_epi8(bottom, zero), wx);
        return pixel::Lerp256Wide(upper, lower, wy);
    }
#endif

    const Texture& t_;
    Walk u_, v_;
};

// Bilinear sampling along one texture row at one or two whole texels per pixel: every
// pixel has the same weights and the squares lie in order, so four pixels' texels are a
// few loads. Elsewhere (near the texture's sides) as Bilinear.
class RowBilinear {
public:
    // stride: 1 or 2 texels per pixel; v does not change along the run.
    RowBilinear(const Texture& t, Walk u, Walk v, int stride) : t_(t), general_(t, u, v), stride_(stride) {
        x_ = general_.NextX();
        y_ = general_.NextY();
#if defined(__SSE2__)
        wx_ = _mm_set1_epi16(static_cast<int16_t>(general_.WeightX()));
        wy_ = _mm_set1_epi16(static_cast<int16_t>(general_.WeightY()));
#endif
    }
#if defined(__SSE2__)
    TEXELS_INLINE __m128i Four(int valid) {
        const bool inside = valid == 4 && x_ >= 0 && x_ + 3 * stride_ + 1 < t_.width && y_ >= 0 &&
                            y_ + 1 < t_.height;
        if (!inside) {
            x_ += valid * stride_;
            return general_.Four(valid);
        }
        general_.SkipFour();
        const uint32_t* top = t_.texels + static_cast<size_t>(y_) * t_.width + x_;
        x_ += 4 * stride_;
        __m128i left, right, bottomLeft, bottomRight;
        Load(top, &left, &right);
        Load(top + t_.width, &bottomLeft, &bottomRight);
        const __m128i zero = _mm_setzero_si128();
        auto mix = [&](auto widen) {
            const __m128i upper = pixel::Lerp256Wide(widen(left, zero), widen(right, zero), wx_);
            const __m128i lower = pixel::Lerp256Wide(widen(bottomLeft, zero), widen(bottomRight, zero), wx_);
            return pixel::Lerp256Wide(upper, lower, wy_);
        };
        const __m128i low = mix([](__m128i a, __m128i z) { return _mm_unpacklo_epi8(a, z); });
        const __m128i high = mix([](__m128i a, __m128i z) { return _mm_unpackhi_epi8(a, z); });
        return _mm_or_si128(_mm_packus_epi16(low, high), _mm_set1_epi32(static_cast<int>(t_.opaqueMask)));
    }
#endif
    uint32_t One() {
        x_ += stride_;
        return general_.One();
    }

private:
#if defined(__SSE2__)
    // The left and right texels of four squares in a row starting at row.
    void Load(const uint32_t* row, __m128i* left, __m128i* right) const {
        const __m128i first = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row));
        if (stride_ == 1) {
            *left = first;
            *right = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 1));
            return;
        }
        const __m128 a = _mm_castsi128_ps(first);
        const __m128 b = _mm_castsi128_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + 4)));
        *left = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
        *right = _mm_castps_si128(_mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }

    __m128i wx_, wy_;
#endif
    const Texture& t_;
    Bilinear general_;
    int stride_;
    int x_ = 0, y_ = 0;
};

}  // namespace texels
