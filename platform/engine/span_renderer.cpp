#include "engine/span_renderer.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <vector>

#include "engine/pixel_ops.h"
#include "engine/span_avx2.h"
#include "engine/span_avx512.h"

namespace {

using Context = SpanRenderer::Context;

using texels::Walk;

uint32_t ChannelAt(const SpanStart& s, int attribute, int i) {
    const float value = s.value[attribute] + static_cast<float>(i) * s.step[attribute] + 0.5f;
    return value <= 0 ? 0 : value >= 255 ? 255 : static_cast<uint32_t>(value);
}

template <bool kTextured, bool kFilter, bool kVarying, bool kDepth>
void FillSpan(const Context& c, const SpanStart& s, int count, int, uint32_t* pixels, float* depth) {
    for (int i = 0; i < count; ++i) {
        if constexpr (kDepth) {
            const float z = s.value[kAttrZ] + static_cast<float>(i) * s.step[kAttrZ];
            if (z > depth[i]) {
                continue;
            }
            if (c.zWrite) {
                depth[i] = z;
            }
        }
        uint32_t colour = c.colour;
        if constexpr (kVarying) {
            colour = ChannelAt(s, kAttrA, i) << 24 | ChannelAt(s, kAttrR, i) << 16 |
                     ChannelAt(s, kAttrG, i) << 8 | ChannelAt(s, kAttrB, i);
        }
        uint32_t source = colour;
        if constexpr (kTextured) {
            const int64_t u = s.u + i * s.uStep, v = s.v + i * s.vStep;
            const uint32_t texel =
                kFilter ? texels::SampleBilinear(c.texture, u, v) : texels::SampleNearest(c.texture, u, v);
            source = c.colourAdd ? pixel::AddColour(texel, colour) : pixel::Modulate(texel, colour);
        }
        pixels[i] = c.alphaBlend ? pixel::AlphaBlend(source, pixels[i]) : pixel::AlphaAdd(source, pixels[i]);
    }
}

// The vertex colour alone, as a source of texels.
class FlatColour {
public:
    explicit FlatColour(uint32_t colour) : colour_(colour) {}
#if defined(__SSE2__)
    __m128i Four(int) const { return _mm_set1_epi32(static_cast<int>(colour_)); }
#endif
    uint32_t One() const { return colour_; }

private:
    uint32_t colour_;
};

// Pixel after pixel, times the vertex colour.
template <bool kAlphaBlend, class Source>
void BlendOneByOne(Source source, uint32_t colour, int count, uint32_t* pixels) {
    for (int i = 0; i < count; ++i) {
        const uint32_t texel = pixel::Modulate(source.One(), colour);
        pixels[i] = kAlphaBlend ? pixel::AlphaBlend(texel, pixels[i]) : pixel::AlphaAdd(texel, pixels[i]);
    }
}

// Blends a run drawn from source (times the vertex colour when kTinted) onto the pixels.
// room: the pixels from the first to the end of its row (at least count). A short rest
// is done as four pixels when the row has room for them: the pixels past the run are
// written back unchanged.
template <bool kAlphaBlend, bool kTinted, class Source>
void BlendRun(Source source, uint32_t colour, int count, int room, uint32_t* pixels) {
    int i = 0;
#if defined(__SSE2__)
    const __m128i tint = pixel::Widen(colour);
    for (; i + 4 <= count; i += 4) {
        __m128i* destination = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i under = _mm_loadu_si128(destination);
        _mm_storeu_si128(destination, pixel::Combine4<kAlphaBlend, kTinted>(source.Four(4), under, tint));
    }
    const int rest = count - i;
    if (rest > 0 && room - i >= 4) {
        alignas(16) static constexpr int32_t kKeep[4][4] = {
            {0, -1, -1, -1}, {0, 0, -1, -1}, {0, 0, 0, -1}, {0, 0, 0, 0}};
        const __m128i keep = _mm_load_si128(reinterpret_cast<const __m128i*>(kKeep[rest - 1]));
        __m128i* destination = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i under = _mm_loadu_si128(destination);
        const __m128i drawn = pixel::Combine4<kAlphaBlend, kTinted>(source.Four(rest), under, tint);
        _mm_storeu_si128(destination, _mm_or_si128(_mm_and_si128(keep, under), _mm_andnot_si128(keep, drawn)));
        return;
    }
#endif
    BlendOneByOne<kAlphaBlend>(source, kTinted ? colour : 0xFFFFFFFF, count - i, pixels + i);
}

template <bool kAlphaBlend, class Source>
void BlendTexels(const Source& source, uint32_t colour, int count, int room, uint32_t* pixels) {
    if (colour == 0xFFFFFFFF) {
        BlendRun<kAlphaBlend, false>(source, colour, count, room, pixels);
    } else {
        BlendRun<kAlphaBlend, true>(source, colour, count, room, pixels);
    }
}

// Bilinear sampling that lands on texel centres only is nearest sampling.
bool OnTexelCentres(int64_t u, int64_t uStep, int64_t v, int64_t vStep) {
    constexpr int64_t kFraction = (int64_t{1} << 32) - 1;
    return ((u - texels::kHalfTexel) & kFraction) == 0 && (uStep & kFraction) == 0 &&
           ((v - texels::kHalfTexel) & kFraction) == 0 && (vStep & kFraction) == 0;
}

bool OnTexelCentres(const SpanStart& s) {
    return OnTexelCentres(s.u, s.uStep, s.v, s.vStep);
}

// Texels one to one with pixels along one row that needs no wrapping: the first, or null.
const uint32_t* RowSliceStart(const texels::Texture& t, const SpanStart& s, int count) {
    constexpr int64_t kOne = int64_t{1} << 32;
    const int y = texels::Whole(s.v), first = texels::Whole(s.u);
    const bool inside =
        s.uStep == kOne && s.vStep == 0 && y >= 0 && y < t.height && first >= 0 && first + count <= t.width;
    return inside ? t.texels + static_cast<size_t>(y) * t.width + first : nullptr;
}

// A run along one texture row: sixteen pixels at a time with AVX-512, else eight with AVX2,
// while the texels lie inside. Returns how many pixels it drew.
int BlendAlongRow(const texels::Texture& t, const avx512::RowRun& run, int count, int room, uint32_t* pixels) {
    if (avx512::Available()) {
        return avx512::BlendRow(t, run, count, pixels);
    }
    return run.filter ? avx2::BlendRowBilinear(t, run.x, run.y, run.stride, run.wx, run.wy, run.colour,
                                               run.alphaBlend, count, room, pixels)
                      : avx2::BlendRowNearest(t, run.x, run.y, run.stride, run.colour, run.alphaBlend, count,
                                              room, pixels);
}

template <bool kAlphaBlend>
void FillTextured(const Context& c, const Walk& u, const Walk& v, bool bilinear, const uint32_t* slice,
                  int count, int room, uint32_t* pixels) {
    constexpr int64_t kOne = int64_t{1} << 32;
    const bool alongRow = v.step == 0 && u.untilSplit == INT_MAX;
    if (bilinear && alongRow && (u.step == kOne || u.step == 2 * kOne)) {
        const int stride = static_cast<int>(u.step / kOne);
        // The few pixels at the texture's sides one by one, longer runs four at a time.
        auto fourAtATime = [&](int first, int n) {
            const Walk from{u.value + first * u.step, u.step};
            if (n < 4) {
                BlendOneByOne<kAlphaBlend>(texels::Bilinear(c.texture, from, v), c.colour, n, pixels + first);
            } else {
                BlendTexels<kAlphaBlend>(texels::RowBilinear(c.texture, from, v, stride), c.colour, n,
                                         room - first, pixels + first);
            }
        };
        // Pixels whose squares cross the texture's left side first, then eight at a time.
        const int64_t su = u.value - texels::kHalfTexel, sv = v.value - texels::kHalfTexel;
        const int x = texels::Whole(su);
        const int lead = x < 0 ? std::min(count, (stride - 1 - x) / stride) : 0;
        fourAtATime(0, lead);
        const avx512::RowRun run{x + lead * stride, texels::Whole(sv), stride, true,
                                 texels::Fraction8(su), texels::Fraction8(sv), c.colour, kAlphaBlend};
        const int done = BlendAlongRow(c.texture, run, count - lead, room - lead, pixels + lead);
        fourAtATime(lead + done, count - lead - done);
    } else if (bilinear) {
        if (!avx2::BlendBilinear(c.texture, u, v, c.colour, kAlphaBlend, count, room, pixels)) {
            BlendTexels<kAlphaBlend>(texels::Bilinear(c.texture, u, v), c.colour, count, room, pixels);
        }
    } else {
        // Along a texture row at one or two texels a pixel: many at a time while inside.
        const bool rowStride = alongRow && (u.step == kOne || u.step == 2 * kOne);
        const avx512::RowRun run{texels::Whole(u.value), texels::Whole(v.value), static_cast<int>(u.step / kOne),
                                 false, 0, 0, c.colour, kAlphaBlend};
        const int done = rowStride ? BlendAlongRow(c.texture, run, count, room, pixels) : 0;
        const Walk rest{u.value + done * u.step, u.step, u.untilSplit, u.splitValue, u.splitStep};
        if (slice) {
            BlendTexels<kAlphaBlend>(texels::RowSlice(c.texture, slice + done), c.colour, count - done, room - done,
                                     pixels + done);
        } else {
            BlendTexels<kAlphaBlend>(texels::Nearest(c.texture, rest, v), c.colour, count - done, room - done,
                                     pixels + done);
        }
    }
}

// One colour over a run: sixteen pixels at a time with AVX-512, else four.
template <bool kAlphaBlend>
void BlendOneColour(uint32_t colour, int count, int room, uint32_t* pixels) {
    const bool alphaBlend = kAlphaBlend;
    if (!avx512::BlendFlat(&colour, &alphaBlend, 1, count, pixels)) {
        BlendRun<kAlphaBlend, false>(FlatColour(colour), colour, count, room, pixels);
    }
}

// The common case: one colour (multiplied), no z.
template <bool kTextured, bool kAlphaBlend>
void FillFlatSpan(const Context& c, const SpanStart& s, int count, int room, uint32_t* pixels, float*) {
    if constexpr (!kTextured) {
        BlendOneColour<kAlphaBlend>(c.colour, count, room, pixels);
    } else {
        const bool bilinear = c.filter && !OnTexelCentres(s);
        FillTextured<kAlphaBlend>(c, {s.u, s.uStep}, {s.v, s.vStep}, bilinear,
                                  bilinear ? nullptr : RowSliceStart(c.texture, s, count), count, room, pixels);
    }
}

// Two runs as one: the coordinates switch planes where the second begins.
template <bool kTextured, bool kAlphaBlend>
void FillFlatPair(const Context& c, const SpanPair& p, int room, uint32_t* pixels) {
    const int count = p.count + p.secondCount;
    if constexpr (!kTextured) {
        BlendOneColour<kAlphaBlend>(c.colour, count, room, pixels);
    } else {
        const SpanStart &a = p.first, &b = p.second;
        const bool bilinear = c.filter && !(OnTexelCentres(a) && OnTexelCentres(b));
        const Walk u{a.u, a.uStep, p.count, b.u, b.uStep}, v{a.v, a.vStep, p.count, b.v, b.vStep};
        FillTextured<kAlphaBlend>(c, u, v, bilinear, nullptr, count, room, pixels);
    }
}

constexpr int64_t kOneTexel = int64_t{1} << 32;

// Whether an upright rectangle's rows share their texture rows and columns their squares: a
// fractional step along the row (whole steps take the row runs) and at most a texel a row down.
bool SharesSquares(const UprightRows& r) {
    constexpr int64_t kFraction = kOneTexel - 1;
    return (r.u.dx & kFraction) != 0 && r.u.dy == 0 && r.v.dx == 0 && r.v.dy >= -kOneTexel &&
           r.v.dy <= kOneTexel;
}

// The horizontal mixes of one texture row y under the columns of a rectangle: what bilinear
// sampling takes from that row before it mixes two rows, so the same values bit for bit
// (a square on the row's texel centres mixes nothing from the row below).
void MixTextureRow(const texels::Texture& t, const UprightRows& r, int y, uint32_t* mixes) {
    const int count = r.columnEnd - r.columnFirst;
    texels::Bilinear squares(t, {r.u.At(r.columnFirst, 0), r.u.dx}, {(int64_t{y} << 32) + texels::kHalfTexel, 0});
    int i = 0;
#if defined(__SSE2__)
    for (; i + 4 <= count; i += 4) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(mixes + i), squares.Four(4));
    }
#endif
    for (; i < count; ++i) {
        mixes[i] = squares.One();
    }
    // A square of the two-row picture reaches one column past the last.
    mixes[count] = mixes[count - 1];
}

// The one value of every texel of a texture (its whole sampled any way), if it has one.
bool OneTexel(const texels::Texture& t, uint32_t* texel) {
    const size_t count = static_cast<size_t>(t.width) * t.height;
    if (count == 0) {
        return false;
    }
    const uint32_t first = t.texels[0] | t.opaqueMask;
    for (size_t i = 1; i < count; ++i) {
        if ((t.texels[i] | t.opaqueMask) != first) {
            return false;
        }
    }
    *texel = first;
    return true;
}

bool SamePlane(const TexturePlane& a, const TexturePlane& b) {
    return a.origin == b.origin && a.dx == b.dx && a.dy == b.dy;
}

bool SameRows(const UprightRows& a, const UprightRows& b) {
    return a.columnFirst == b.columnFirst && a.columnEnd == b.columnEnd && a.rowFirst == b.rowFirst &&
           a.rowEnd == b.rowEnd && SamePlane(a.u, b.u) && SamePlane(a.v, b.v);
}

// A magnified rectangle's rows: every pixel of a column takes the same square columns and
// horizontal weight, so each texture row is mixed along the columns once, and a screen row
// only mixes the two texture rows under it, as a one to one run over a picture of those two
// rows (its last column repeated: a square reaches one column past it). use(row, the pair's
// picture, v along it) for each row.
template <class Use>
void ForEachRowPair(const texels::Texture& t, const UprightRows& r, Use use) {
    const int count = r.columnEnd - r.columnFirst;
    const int width = count + 1;
    thread_local std::vector<uint32_t> mixes;
    mixes.resize(2 * static_cast<size_t>(width));
    const texels::Texture pair{mixes.data(), width, 2, false, false, t.opaqueMask};
    int upper = INT_MIN;  // the texture row whose mixes the pair's first row holds
    for (int row = r.rowFirst; row < r.rowEnd; ++row) {
        const int64_t sv = r.v.At(r.columnFirst, row) - texels::kHalfTexel;
        const int y = texels::Whole(sv);
        if (y != upper) {
            if (y == upper + 1) {
                std::copy_n(mixes.begin() + width, width, mixes.begin());
            } else {
                MixTextureRow(t, r, y, mixes.data());
            }
            MixTextureRow(t, r, y + 1, mixes.data() + width);
            upper = y;
        }
        use(row, pair, Walk{texels::kHalfTexel + (int64_t{texels::Fraction8(sv)} << 24), 0});
    }
}

// The texels a magnified rectangle's pixels sample, row after row.
void SampleScaledRows(const texels::Texture& t, const UprightRows& r, uint32_t* sampled) {
    const int count = r.columnEnd - r.columnFirst;
    ForEachRowPair(t, r, [&](int row, const texels::Texture& pair, const Walk& v) {
        texels::RowBilinear squares(pair, {texels::kHalfTexel, kOneTexel}, v, 1);
        uint32_t* out = sampled + static_cast<size_t>(row - r.rowFirst) * count;
        int i = 0;
#if defined(__SSE2__)
        for (; i + 4 <= count; i += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), squares.Four(4));
        }
#endif
        for (; i < count; ++i) {
            out[i] = squares.One();
        }
    });
}

SpanRenderer::PairFunc PickFlatPair(bool textured, bool alphaBlend) {
    if (textured) {
        return alphaBlend ? FillFlatPair<true, true> : FillFlatPair<true, false>;
    }
    return alphaBlend ? FillFlatPair<false, true> : FillFlatPair<false, false>;
}

SpanRenderer::SpanFunc PickFlat(bool textured, bool alphaBlend) {
    if (textured) {
        return alphaBlend ? FillFlatSpan<true, true> : FillFlatSpan<true, false>;
    }
    return alphaBlend ? FillFlatSpan<false, true> : FillFlatSpan<false, false>;
}

template <bool kTextured, bool kFilter, bool kVarying>
SpanRenderer::SpanFunc PickDepth(bool depth) {
    return depth ? FillSpan<kTextured, kFilter, kVarying, true>
                 : FillSpan<kTextured, kFilter, kVarying, false>;
}

template <bool kTextured, bool kFilter>
SpanRenderer::SpanFunc PickVarying(bool varying, bool depth) {
    return varying ? PickDepth<kTextured, kFilter, true>(depth) : PickDepth<kTextured, kFilter, false>(depth);
}

SpanRenderer::SpanFunc Pick(bool textured, bool filter, bool varying, bool depth) {
    if (!textured) {
        return PickVarying<false, false>(varying, depth);
    }
    return filter ? PickVarying<true, true>(varying, depth) : PickVarying<true, false>(varying, depth);
}

}  // namespace

SpanRenderer::SpanRenderer(const DrawState& state, const RenderSurface& surface)
    : state_(state),
      pixels_(reinterpret_cast<uint32_t*>(surface.colour->Pixels())),
      depth_(surface.depth ? surface.depth->data() : nullptr),
      pitch_(surface.colour->Width()) {
    if (state.texture) {
        context_.texture.texels = reinterpret_cast<const uint32_t*>(state.texture->Pixels());
        context_.texture.width = state.texture->Width();
        context_.texture.height = state.texture->Height();
        context_.texture.opaqueMask = state.texture->HasAlpha() ? 0 : 0xFF000000u;
    }
    context_.texture.clampU = state.clampU;
    context_.texture.clampV = state.clampV;
    context_.colourAdd = (state.blend & BLEND_COLORADD) != 0;
    context_.alphaBlend = (state.blend & BLEND_ALPHABLEND) != 0;
    context_.zWrite = (state.blend & BLEND_ZWRITE) != 0;
    context_.filter = state.filter;
}

void SpanRenderer::SetColour(uint32_t argb, bool varying) {
    context_.colour = argb;
    const bool textured = state_.texture != nullptr;
    const bool flat = !varying && !depth_ && !(textured && context_.colourAdd);
    pairFunc_ = flat ? PickFlatPair(textured, context_.alphaBlend) : nullptr;
    flatTextured_ = flat && textured;
    bilinearQuads_ = flatTextured_ && context_.filter;
    func_ = flat ? PickFlat(textured, context_.alphaBlend)
                 : Pick(textured, state_.filter, varying, depth_ != nullptr);
}

void SpanRenderer::Draw(int x, int y, int count, const SpanStart& start) const {
    const size_t offset = static_cast<size_t>(y) * pitch_ + x;
    func_(context_, start, count, pitch_ - x, pixels_ + offset, depth_ ? depth_ + offset : nullptr);
}

void SpanRenderer::DrawPair(int x, int y, const SpanPair& pair) const {
    if (!pairFunc_) {
        Draw(x, y, pair.count, pair.first);
        Draw(x + pair.count, y, pair.secondCount, pair.second);
        return;
    }
    pairFunc_(context_, pair, pitch_ - x, pixels_ + static_cast<size_t>(y) * pitch_ + x);
}

bool SpanRenderer::DrawsSmallQuads() const {
    return bilinearQuads_ && avx512::DrawsSmallQuads(context_.texture);
}

void SpanRenderer::DrawSmallQuad(const SmallQuad& quad, const QuadPlanes& planes) const {
    avx512::BlendSmallQuad(context_.texture, quad, planes, context_.colour, context_.alphaBlend, pixels_, pitch_);
}

void SpanRenderer::DrawQuadRows(const QuadRow* rows, int count, const QuadPlanes& planes) const {
    const texels::Texture& t = context_.texture;
    if (bilinearQuads_ &&
        (avx512::BlendQuadBilinear(t, planes, rows, count, context_.colour, context_.alphaBlend, pixels_, pitch_) ||
         avx2::BlendQuadBilinear(t, planes, rows, count, context_.colour, context_.alphaBlend, pixels_, pitch_))) {
        return;
    }
    auto startOf = [&](int plane, int x, int y) {
        SpanStart start;
        start.u = planes.u[plane].At(x, y);
        start.v = planes.v[plane].At(x, y);
        start.uStep = planes.u[plane].dx;
        start.vStep = planes.v[plane].dx;
        return start;
    };
    for (const QuadRow* row = rows; row != rows + count; ++row) {
        if (row->split == row->end) {
            Draw(row->first, row->y, row->end - row->first, startOf(row->firstPlane, row->first, row->y));
            continue;
        }
        SpanPair pair;
        pair.first = startOf(row->firstPlane, row->first, row->y);
        pair.second = startOf(1 - row->firstPlane, row->split, row->y);
        pair.count = row->split - row->first;
        pair.secondCount = row->end - row->split;
        DrawPair(row->first, row->y, pair);
    }
}

void SpanRenderer::DrawUprightRows(const UprightRows& r, ScaledPicture* kept, OneColourRects* oneColour) const {
    uint32_t colour = 0;
    const bool flat = OneColourOf(r, &colour);
    if (!flat || !oneColour->Takes(pixels_, r)) {
        oneColour->Blend();
    }
    if (flat) {
        oneColour->Add(pixels_, pitch_, r, colour, context_.alphaBlend);
        return;
    }
    if (bilinearQuads_ && SharesSquares(r) && r.columnEnd > r.columnFirst) {
        if (kept != nullptr && Keeps(r, kept)) {
            DrawKeptRows(r, *kept);
        } else {
            DrawScaledRows(r);
        }
        return;
    }
    SpanStart start;
    start.value[kAttrZ] = r.z;
    start.uStep = r.u.dx;
    for (int row = r.rowFirst; row < r.rowEnd; ++row) {
        start.u = r.u.At(r.columnFirst, row);
        start.v = r.v.At(r.columnFirst, row);
        Draw(r.columnFirst, row, r.columnEnd - r.columnFirst, start);
    }
}

// A texture of one colour stretched over many pixels (the dimming square behind a mini-game
// window and the fades, each a few black texels over the whole screen) samples that colour
// at every pixel, however it is filtered: its rows take that colour, with no texel mixed.
// Only a texture smaller than the rectangle is looked at, so the look costs little beside
// the drawing.
bool SpanRenderer::OneColourOf(const UprightRows& r, uint32_t* colour) const {
    constexpr int64_t kPixelsPerTexelAtLeast = 4;
    const texels::Texture& t = context_.texture;
    const int64_t area = int64_t{r.columnEnd - r.columnFirst} * (r.rowEnd - r.rowFirst);
    uint32_t texel = 0;
    if (!flatTextured_ || int64_t{t.width} * t.height * kPixelsPerTexelAtLeast > area || !OneTexel(t, &texel)) {
        return false;
    }
    *colour = pixel::Modulate(texel, context_.colour);
    return true;
}

bool OneColourRects::Takes(const uint32_t* pixels, const UprightRows& r) const {
    return count_ == 0 || (count_ < kMost && pixels == pixels_ && r.columnFirst == columnFirst_ &&
                           r.columnEnd == columnEnd_ && r.rowFirst == rowFirst_ && r.rowEnd == rowEnd_);
}

void OneColourRects::Add(uint32_t* pixels, int pitch, const UprightRows& r, uint32_t colour, bool alphaBlend) {
    pixels_ = pixels;
    pitch_ = pitch;
    columnFirst_ = r.columnFirst;
    columnEnd_ = r.columnEnd;
    rowFirst_ = r.rowFirst;
    rowEnd_ = r.rowEnd;
    colours_[count_] = colour;
    alphaBlend_[count_] = alphaBlend;
    ++count_;
}

void OneColourRects::Blend() {
    const int count = columnEnd_ - columnFirst_;
    for (int row = rowFirst_; count_ > 0 && row < rowEnd_; ++row) {
        uint32_t* pixels = pixels_ + static_cast<size_t>(row) * pitch_ + columnFirst_;
        if (avx512::BlendFlat(colours_, alphaBlend_, count_, count, pixels)) {
            continue;
        }
        for (int i = 0; i < count_; ++i) {
            if (alphaBlend_[i]) {
                BlendOneColour<true>(colours_[i], count, pitch_ - columnFirst_, pixels);
            } else {
                BlendOneColour<false>(colours_[i], count, pitch_ - columnFirst_, pixels);
            }
        }
    }
    count_ = 0;
}

// A picture stretched over the screen (the blur behind a mini-game window, asked for twice a
// frame) is mixed once while it stays, then drawn one to one. Only where texture rows change
// often: a picture magnified eight times or more (the dimming square) mixes so few rows that
// drawing from them costs less than reading a kept screen.
bool SpanRenderer::Keeps(const UprightRows& r, ScaledPicture* kept) const {
    constexpr int64_t kLargeArea = 256 * 256;
    constexpr int64_t kMostScreenRowsPerTextureRow = 8;
    const int64_t area = int64_t{r.columnEnd - r.columnFirst} * (r.rowEnd - r.rowFirst);
    if (area < kLargeArea || std::abs(r.v.dy) * kMostScreenRowsPerTextureRow < kOneTexel) {
        return false;
    }
    const bool same = kept->texture == state_.texture && kept->version == state_.texture->Version() &&
                      kept->clampU == state_.clampU && kept->clampV == state_.clampV && SameRows(kept->rows, r);
    if (!same) {
        *kept = {state_.texture, state_.texture->Version(), state_.clampU, state_.clampV, r, false,
                 std::move(kept->texels)};
        return false;
    }
    if (!kept->built) {
        kept->texels.resize(static_cast<size_t>(area));
        SampleScaledRows(context_.texture, r, kept->texels.data());
        kept->built = true;
    }
    return true;
}

void SpanRenderer::DrawScaledRows(const UprightRows& r) const {
    const int count = r.columnEnd - r.columnFirst;
    ForEachRowPair(context_.texture, r, [&](int row, const texels::Texture& pair, const Walk& v) {
        Context rowPair = context_;
        rowPair.texture = pair;
        const Walk u{texels::kHalfTexel, kOneTexel};
        uint32_t* pixels = pixels_ + static_cast<size_t>(row) * pitch_ + r.columnFirst;
        if (context_.alphaBlend) {
            FillTextured<true>(rowPair, u, v, true, nullptr, count, pitch_ - r.columnFirst, pixels);
        } else {
            FillTextured<false>(rowPair, u, v, true, nullptr, count, pitch_ - r.columnFirst, pixels);
        }
    });
}

// The kept texels are those the rows would sample: each pixel takes its own, one to one.
void SpanRenderer::DrawKeptRows(const UprightRows& r, const ScaledPicture& kept) const {
    const int count = r.columnEnd - r.columnFirst;
    Context picture = context_;
    picture.texture = {kept.texels.data(), count, r.rowEnd - r.rowFirst, false, false, context_.texture.opaqueMask};
    for (int row = r.rowFirst; row < r.rowEnd; ++row) {
        const int line = row - r.rowFirst;
        const Walk u{texels::kHalfTexel, kOneTexel}, v{(int64_t{line} << 32) + texels::kHalfTexel, 0};
        const uint32_t* slice = kept.texels.data() + static_cast<size_t>(line) * count;
        uint32_t* pixels = pixels_ + static_cast<size_t>(row) * pitch_ + r.columnFirst;
        if (context_.alphaBlend) {
            FillTextured<true>(picture, u, v, false, slice, count, pitch_ - r.columnFirst, pixels);
        } else {
            FillTextured<false>(picture, u, v, false, slice, count, pitch_ - r.columnFirst, pixels);
        }
    }
}
