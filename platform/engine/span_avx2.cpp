#include "engine/span_avx2.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <algorithm>
#include <type_traits>

#define AVX2_FUNCTION __attribute__((target("avx2"))) inline

namespace avx2 {
namespace {

AVX2_FUNCTION __m256i Div255(__m256i x) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(x, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}

// (a x (256 - w) + b x w + 128) / 256 for 16-bit lanes; w128 holds w x 128. The same as
// a + ((b - a) x w + 128) / 256 rounded down, which the rounding multiply gives exactly:
// (d x w x 128 + 2^14) / 2^15.
AVX2_FUNCTION __m256i Lerp256(__m256i a, __m256i b, __m256i w128) {
    return _mm256_add_epi16(a, _mm256_mulhrs_epi16(_mm256_sub_epi16(b, a), w128));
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

// Bilinear mix of the widened low or high pixels of the squares' four corners; wx and wy
// hold each of those pixels' weights (times 128) in its four lanes.
template <bool kHigh>
AVX2_FUNCTION __m256i Mix(__m256i left, __m256i right, __m256i bottomLeft, __m256i bottomRight, __m256i wx,
                          __m256i wy) {
    const __m256i upper = Lerp256(Widen<kHigh>(left), Widen<kHigh>(right), wx);
    const __m256i lower = Lerp256(Widen<kHigh>(bottomLeft), Widen<kHigh>(bottomRight), wx);
    return Lerp256(upper, lower, wy);
}

// The left and right texels of eight squares in a row from row on. At stride 2 the pixels
// come in the order 0, 1, 4, 5, 2, 3, 6, 7 (shuffles work within 128-bit halves): the mix
// works lane by lane, and InOrder puts its result in order once.
// Without right (null) at stride 1, only the left texels are read.
AVX2_FUNCTION void Load(const uint32_t* row, int stride, __m256i* left, __m256i* right) {
    const __m256i first = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row));
    if (stride == 1) {
        *left = first;
        if (right) {
            *right = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 1));
        }
        return;
    }
    const __m256 a = _mm256_castsi256_ps(first);
    const __m256 b = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(row + 8)));
    *left = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)));
    if (right) {
        *right = _mm256_castps_si256(_mm256_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1)));
    }
}

// Eight pixels from Load's order into theirs.
AVX2_FUNCTION __m256i InOrder(__m256i pixels, int stride) {
    return stride == 1 ? pixels : _mm256_permute4x64_epi64(pixels, _MM_SHUFFLE(3, 1, 2, 0));
}

// Eight texels onto eight destination pixels.
template <bool kAlphaBlend, bool kTinted>
AVX2_FUNCTION __m256i Combine8(__m256i texels, __m256i under, __m256i tint) {
    const __m256i low = Combine<kAlphaBlend, kTinted>(Widen<false>(texels), Widen<false>(under), tint);
    const __m256i high = Combine<kAlphaBlend, kTinted>(Widen<true>(texels), Widen<true>(under), tint);
    return _mm256_packus_epi16(low, high);
}

// Eight texels onto the first pixels (count of them, eight at most); room: the pixels from
// the first to the end of the row. Masked stores are slow on some processors: where the row
// has room, the pixels past the run are written back unchanged instead.
template <bool kAlphaBlend, bool kTinted>
AVX2_FUNCTION void Draw8(__m256i texels, __m256i tint, int count, int room, uint32_t* pixels) {
    int* destination = reinterpret_cast<int*>(pixels);
    const __m256i valid =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(count), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (room >= 8) {
        const __m256i under = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(destination));
        const __m256i drawn = Combine8<kAlphaBlend, kTinted>(texels, under, tint);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(destination), _mm256_blendv_epi8(under, drawn, valid));
    } else {
        const __m256i under = _mm256_maskload_epi32(destination, valid);
        _mm256_maskstore_epi32(destination, valid, Combine8<kAlphaBlend, kTinted>(texels, under, tint));
    }
}

// The 32-bit halves (high or low) of the 64-bit lanes of pixels 0-3 and 4-7, in the order
// 0, 1, 4, 5, 2, 3, 6, 7 (shuffles work within 128-bit halves).
template <bool kHigh>
AVX2_FUNCTION __m256i Picked(__m256i first, __m256i second) {
    constexpr int kPick = kHigh ? _MM_SHUFFLE(3, 1, 3, 1) : _MM_SHUFFLE(2, 0, 2, 0);
    return _mm256_castps_si256(
        _mm256_shuffle_ps(_mm256_castsi256_ps(first), _mm256_castsi256_ps(second), kPick));
}

// Eight lanes from pixel order into Picked's and back.
AVX2_FUNCTION __m256i Reordered(__m256i lanes) {
    return _mm256_permute4x64_epi64(lanes, _MM_SHUFFLE(3, 1, 2, 0));
}

// As Picked, in pixel order.
template <bool kHigh>
AVX2_FUNCTION __m256i Halves(__m256i first, __m256i second) {
    return Reordered(Picked<kHigh>(first, second));
}

// A coordinate's change across the lanes of a block of eight pixels and from block to block.
struct LaneSteps {
    AVX2_FUNCTION explicit LaneSteps(int64_t step)
        : offset{_mm256_setr_epi64x(0, step, 2 * step, 3 * step),
                 _mm256_setr_epi64x(4 * step, 5 * step, 6 * step, 7 * step)},
          block(_mm256_set1_epi64x(8 * step)) {}
    __m256i offset[2];  // pixels 0-3 and 4-7
    __m256i block;
};

// A coordinate along a run, eight pixels at a time, in two vectors of four 64-bit lanes:
// the pixels before the split take the first plane, the others the second (kSplit; else
// the first plane all along).
template <bool kSplit>
class RunLanes {
public:
    // first, second: the planes' values at the run's first pixel.
    AVX2_FUNCTION RunLanes(int64_t first, const LaneSteps& firstSteps, int64_t second,
                           const LaneSteps& secondSteps)
        : firstSteps_(firstSteps), secondSteps_(secondSteps) {
        for (int k = 0; k < 2; ++k) {
            first_[k] = _mm256_add_epi64(_mm256_set1_epi64x(first), firstSteps.offset[k]);
            if constexpr (kSplit) {
                second_[k] = _mm256_add_epi64(_mm256_set1_epi64x(second), secondSteps.offset[k]);
            }
        }
    }
    // The current eight values (firstPlane: the lanes before the split), then on by eight.
    AVX2_FUNCTION void Next(const __m256i (&firstPlane)[2], __m256i (&out)[2]) {
        for (int k = 0; k < 2; ++k) {
            if constexpr (kSplit) {
                out[k] = _mm256_blendv_epi8(second_[k], first_[k], firstPlane[k]);
                second_[k] = _mm256_add_epi64(second_[k], secondSteps_.block);
            } else {
                out[k] = first_[k];
            }
            first_[k] = _mm256_add_epi64(first_[k], firstSteps_.block);
        }
    }

private:
    const LaneSteps& firstSteps_;
    const LaneSteps& secondSteps_;
    __m256i first_[2], second_[2];
};

// Each pixel's weight times 128 in the four 16-bit lanes of the pixels Widen<kHigh> takes.
template <bool kHigh>
AVX2_FUNCTION __m256i WidenedWeights(__m256i weights) {
    const __m256i scaled = _mm256_slli_epi32(weights, 7);
    const __m256i twice = _mm256_or_si256(scaled, _mm256_slli_epi32(scaled, 16));
    return kHigh ? _mm256_unpackhi_epi32(twice, twice) : _mm256_unpacklo_epi32(twice, twice);
}

// The texels at four indices and the texels after them, one pair in each 64-bit lane.
AVX2_FUNCTION __m256i GatherPairs(const uint32_t* from, __m128i index) {
    const uint32_t* p0 = from + _mm_cvtsi128_si32(index);
    const uint32_t* p1 = from + _mm_extract_epi32(index, 1);
    const uint32_t* p2 = from + _mm_extract_epi32(index, 2);
    const uint32_t* p3 = from + _mm_extract_epi32(index, 3);
    return _mm256_set_m128i(texels::TwoPairs(p2, p3), texels::TwoPairs(p0, p1));
}

// What bilinear runs in any direction share: the texture and the vertex colour.
struct BilinearSetup {
    AVX2_FUNCTION BilinearSetup(const texels::Texture& texture, uint32_t colour)
        : t(texture),
          tint(Widen<false>(_mm256_set1_epi32(static_cast<int>(colour)))),
          opaque(_mm256_set1_epi32(static_cast<int>(texture.opaqueMask))),
          width(_mm256_set1_epi32(texture.width)),
          lastX(_mm256_set1_epi32(texture.width - 2)),
          lastY(_mm256_set1_epi32(texture.height - 2)) {}
    const texels::Texture& t;
    __m256i tint, opaque, width, lastX, lastY;
};

// The bilinear texels of eight pixels whose coordinates (less half a texel) are su and sv;
// valid: the lanes in use. Squares are gathered when all lie inside the texture, else
// sampled one by one by the exact rules.
__attribute__((target("avx2"), always_inline)) inline __m256i BilinearTexels(const BilinearSetup& s,
                                                                             const __m256i (&su)[2],
                                                                             const __m256i (&sv)[2],
                                                                             __m256i valid, int count) {
    // Squares in Picked's order: the gathers take pixels 0, 1, 4, 5 and 2, 3, 6, 7, whose
    // texels the shuffles below then hand out in pixel order.
    const __m256i x = Picked<true>(su[0], su[1]), y = Picked<true>(sv[0], sv[1]);
    const __m256i validPicked = Reordered(valid);
    // Unsigned: negative coordinates count as far outside.
    const __m256i inside = _mm256_and_si256(_mm256_cmpeq_epi32(_mm256_min_epu32(x, s.lastX), x),
                                            _mm256_cmpeq_epi32(_mm256_min_epu32(y, s.lastY), y));
    if (!_mm256_testc_si256(inside, validPicked)) {
        alignas(32) int64_t uValues[8], vValues[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(uValues), su[0]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(uValues + 4), su[1]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(vValues), sv[0]);
        _mm256_store_si256(reinterpret_cast<__m256i*>(vValues + 4), sv[1]);
        // Built in registers: eight small stores reloaded as one vector would stall the load.
        auto at = [&](int k) {
            return k < count ? static_cast<int>(texels::SampleBilinearShifted(s.t, uValues[k], vValues[k])) : 0;
        };
        return _mm256_setr_epi32(at(0), at(1), at(2), at(3), at(4), at(5), at(6), at(7));
    }
    // Lanes past the run read the first texel.
    const __m256i index = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(y, s.width), x), validPicked);
    const __m128i firstFour = _mm256_castsi256_si128(index), lastFour = _mm256_extracti128_si256(index, 1);
    const uint32_t* base = s.t.texels;
    const __m256i top0 = GatherPairs(base, firstFour), top1 = GatherPairs(base, lastFour);
    const __m256i bottom0 = GatherPairs(base + s.t.width, firstFour);
    const __m256i bottom1 = GatherPairs(base + s.t.width, lastFour);
    const __m256i left = Picked<false>(top0, top1), right = Picked<true>(top0, top1);
    const __m256i bottomLeft = Picked<false>(bottom0, bottom1), bottomRight = Picked<true>(bottom0, bottom1);
    const __m256i wx = _mm256_srli_epi32(Halves<false>(su[0], su[1]), 24);
    const __m256i wy = _mm256_srli_epi32(Halves<false>(sv[0], sv[1]), 24);
    const __m256i low = Mix<false>(left, right, bottomLeft, bottomRight, WidenedWeights<false>(wx),
                                   WidenedWeights<false>(wy));
    const __m256i high =
        Mix<true>(left, right, bottomLeft, bottomRight, WidenedWeights<true>(wx), WidenedWeights<true>(wy));
    return _mm256_or_si256(_mm256_packus_epi16(low, high), s.opaque);
}

// count pixels from pixels on, with coordinates (less half a texel) su and sv; the first
// split of them on the lanes' first planes.
template <bool kAlphaBlend, bool kTinted, bool kSplit>
AVX2_FUNCTION void BilinearRun(const BilinearSetup& s, RunLanes<kSplit>& su, RunLanes<kSplit>& sv, int split,
                               int count, int room, uint32_t* pixels) {
    const __m256i laneIndex = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i lane64[2] = {_mm256_setr_epi64x(0, 1, 2, 3), _mm256_setr_epi64x(4, 5, 6, 7)};
    const __m256i split64 = _mm256_set1_epi64x(split), eight64 = _mm256_set1_epi64x(8);
    for (int i = 0; i < count; i += 8) {
        const __m256i valid = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - i), laneIndex);
        __m256i firstPlane[2];
        if constexpr (kSplit) {
            firstPlane[0] = _mm256_cmpgt_epi64(split64, lane64[0]);
            firstPlane[1] = _mm256_cmpgt_epi64(split64, lane64[1]);
            lane64[0] = _mm256_add_epi64(lane64[0], eight64);
            lane64[1] = _mm256_add_epi64(lane64[1], eight64);
        }
        __m256i uAt[2], vAt[2];
        su.Next(firstPlane, uAt);
        sv.Next(firstPlane, vAt);
        Draw8<kAlphaBlend, kTinted>(BilinearTexels(s, uAt, vAt, valid, count - i), s.tint, count - i,
                                    room - i, pixels + i);
    }
}

// The rows of a quad whose triangles have the same planes (kSplit false) or not.
template <bool kAlphaBlend, bool kTinted, bool kSplit>
AVX2_FUNCTION void QuadRows(const BilinearSetup& setup, const QuadPlanes& planes, const QuadRow* rows,
                            int count, uint32_t* pixels, int pitch) {
    const LaneSteps uSteps[2] = {LaneSteps(planes.u[0].dx), LaneSteps(planes.u[1].dx)};
    const LaneSteps vSteps[2] = {LaneSteps(planes.v[0].dx), LaneSteps(planes.v[1].dx)};
    const int64_t half = texels::kHalfTexel;
    for (const QuadRow* row = rows; row != rows + count; ++row) {
        const int p = row->firstPlane, q = 1 - p;
        const int64_t uSecond = kSplit ? planes.u[q].At(row->first, row->y) - half : 0;
        const int64_t vSecond = kSplit ? planes.v[q].At(row->first, row->y) - half : 0;
        RunLanes<kSplit> su(planes.u[p].At(row->first, row->y) - half, uSteps[p], uSecond, uSteps[q]);
        RunLanes<kSplit> sv(planes.v[p].At(row->first, row->y) - half, vSteps[p], vSecond, vSteps[q]);
        BilinearRun<kAlphaBlend, kTinted, kSplit>(setup, su, sv, row->split - row->first,
                                                  row->end - row->first, pitch - row->first,
                                                  pixels + static_cast<size_t>(row->y) * pitch + row->first);
    }
}

template <bool kAlphaBlend, bool kTinted>
__attribute__((target("avx2"))) void BlendBilinearRun(const texels::Texture& t, const texels::Walk& u,
                                                      const texels::Walk& v, uint32_t colour, int count,
                                                      int room, uint32_t* pixels) {
    const BilinearSetup setup(t, colour);
    // The second plane as if it applied from the first pixel on.
    auto second = [&](const texels::Walk& w) {
        return w.untilSplit < count ? w.splitValue - w.untilSplit * w.splitStep : w.value;
    };
    const int64_t half = texels::kHalfTexel;
    const LaneSteps uFirst(u.step), uSecond(u.untilSplit < count ? u.splitStep : u.step);
    const LaneSteps vFirst(v.step), vSecond(v.untilSplit < count ? v.splitStep : v.step);
    RunLanes<true> su(u.value - half, uFirst, second(u) - half, uSecond);
    RunLanes<true> sv(v.value - half, vFirst, second(v) - half, vSecond);
    BilinearRun<kAlphaBlend, kTinted, true>(setup, su, sv, std::min(u.untilSplit, count), count, room,
                                            pixels);
}

template <bool kAlphaBlend, bool kTinted>
__attribute__((target("avx2"))) void BlendQuadRun(const texels::Texture& t, const QuadPlanes& planes,
                                                  const QuadRow* rows, int count, uint32_t colour,
                                                  uint32_t* pixels, int pitch) {
    const BilinearSetup setup(t, colour);
    auto same = [](const TexturePlane& a, const TexturePlane& b) {
        return a.origin == b.origin && a.dx == b.dx && a.dy == b.dy;
    };
    if (same(planes.u[0], planes.u[1]) && same(planes.v[0], planes.v[1])) {
        QuadRows<kAlphaBlend, kTinted, false>(setup, planes, rows, count, pixels, pitch);
    } else {
        QuadRows<kAlphaBlend, kTinted, true>(setup, planes, rows, count, pixels, pitch);
    }
}

// A run along one texture row at stride texels a pixel from texel (x, y) on: bilinear with
// weights wx and wy (kFilter) or nearest.
template <bool kFilter, bool kAlphaBlend, bool kTinted>
__attribute__((target("avx2"))) int BlendRun(const texels::Texture& t, int x, int y, int stride, uint32_t wx,
                                             uint32_t wy, uint32_t colour, int count, int room,
                                             uint32_t* pixels) {
    const __m256i weightX = _mm256_set1_epi16(static_cast<int16_t>(wx << 7));
    const __m256i weightY = _mm256_set1_epi16(static_cast<int16_t>(wy << 7));
    const __m256i tint = Widen<false>(_mm256_set1_epi32(static_cast<int>(colour)));
    const __m256i opaque = _mm256_set1_epi32(static_cast<int>(t.opaqueMask));
    const uint32_t* row = t.texels + static_cast<size_t>(y) * t.width;
    auto texelsAt = [&](int from) __attribute__((target("avx2"))) {
        __m256i left, right;
        Load(row + from, stride, &left, kFilter ? &right : nullptr);
        if constexpr (!kFilter) {
            return _mm256_or_si256(InOrder(left, stride), opaque);
        }
        __m256i bottomLeft, bottomRight;
        Load(row + t.width + from, stride, &bottomLeft, &bottomRight);
        const __m256i low = Mix<false>(left, right, bottomLeft, bottomRight, weightX, weightY);
        const __m256i high = Mix<true>(left, right, bottomLeft, bottomRight, weightX, weightY);
        return _mm256_or_si256(InOrder(_mm256_packus_epi16(low, high), stride), opaque);
    };
    // A bilinear square reaches one texel right and one down; a block reads from x to x +
    // lastRead on its rows (at stride 2 the texel after the last one used too).
    const int reach = kFilter ? 1 : 0;
    const int lastRead = stride == 1 ? 7 + reach : 15;
    int i = 0;
    for (; i + 8 <= count && x >= 0 && x + lastRead < t.width; i += 8, x += 8 * stride) {
        __m256i* destination = reinterpret_cast<__m256i*>(pixels + i);
        _mm256_storeu_si256(
            destination, Combine8<kAlphaBlend, kTinted>(texelsAt(x), _mm256_loadu_si256(destination), tint));
    }
    // A last block of fewer than eight pixels whose texels lie inside, when its loads stay
    // within the texture.
    const int rest = count - i;
    const size_t lastIndex = static_cast<size_t>(y + reach) * t.width + x + lastRead;
    if (rest > 0 && rest < 8 && x >= 0 && x + (rest - 1) * stride + reach < t.width &&
        lastIndex < static_cast<size_t>(t.width) * t.height) {
        Draw8<kAlphaBlend, kTinted>(texelsAt(x), tint, rest, room - i, pixels + i);
        i = count;
    }
    return i;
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

template <bool kFilter>
int BlendRowRun(const texels::Texture& t, int x, int y, int stride, uint32_t wx, uint32_t wy, uint32_t colour,
                bool alphaBlend, int count, int room, uint32_t* pixels) {
    if (!Available() || y < 0 || y + (kFilter ? 1 : 0) >= t.height) {
        return 0;
    }
    return WithModes(alphaBlend, colour, [&](auto blend, auto tinted) {
        return BlendRun<kFilter, blend(), tinted()>(t, x, y, stride, wx, wy, colour, count, room, pixels);
    });
}

}  // namespace

bool Available() {
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

int BlendRowBilinear(const texels::Texture& t, int x, int y, int stride, uint32_t wx, uint32_t wy,
                     uint32_t colour, bool alphaBlend, int count, int room, uint32_t* pixels) {
    return BlendRowRun<true>(t, x, y, stride, wx, wy, colour, alphaBlend, count, room, pixels);
}

int BlendRowNearest(const texels::Texture& t, int x, int y, int stride, uint32_t colour, bool alphaBlend,
                    int count, int room, uint32_t* pixels) {
    return BlendRowRun<false>(t, x, y, stride, 0, 0, colour, alphaBlend, count, room, pixels);
}

bool BlendQuadBilinear(const texels::Texture& t, const QuadPlanes& planes, const QuadRow* rows, int count,
                       uint32_t colour, bool alphaBlend, uint32_t* pixels, int pitch) {
    if (!Available() || t.width < 2 || t.height < 2) {
        return false;
    }
    WithModes(alphaBlend, colour, [&](auto blend, auto tinted) {
        BlendQuadRun<blend(), tinted()>(t, planes, rows, count, colour, pixels, pitch);
    });
    return true;
}

bool BlendBilinear(const texels::Texture& t, const texels::Walk& u, const texels::Walk& v, uint32_t colour,
                   bool alphaBlend, int count, int room, uint32_t* pixels) {
    if (!Available() || t.width < 2 || t.height < 2) {
        return false;
    }
    WithModes(alphaBlend, colour, [&](auto blend, auto tinted) {
        BlendBilinearRun<blend(), tinted()>(t, u, v, colour, count, room, pixels);
    });
    return true;
}

}  // namespace avx2

#else

namespace avx2 {

bool Available() {
    return false;
}

int BlendRowBilinear(const texels::Texture&, int, int, int, uint32_t, uint32_t, uint32_t, bool, int, int,
                     uint32_t*) {
    return 0;
}

bool BlendBilinear(const texels::Texture&, const texels::Walk&, const texels::Walk&, uint32_t, bool, int, int,
                   uint32_t*) {
    return false;
}

int BlendRowNearest(const texels::Texture&, int, int, int, uint32_t, bool, int, int, uint32_t*) {
    return 0;
}

bool BlendQuadBilinear(const texels::Texture&, const QuadPlanes&, const QuadRow*, int, uint32_t, bool,
                       uint32_t*, int) {
    return false;
}

}  // namespace avx2

#endif
