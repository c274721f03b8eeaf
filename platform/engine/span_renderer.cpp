#include "engine/span_renderer.h"

#include <cmath>

#include "engine/pixel_ops.h"

namespace {

using Context = SpanRenderer::Context;

constexpr double kFixedOne = 4294967296.0;
// Bounds that keep origin + px dx + py dy within 64 bits for surfaces up to 8192 pixels.
constexpr double kLargestTexel = 1 << 28;
constexpr double kLargestTexelStep = 1 << 14;

int64_t Fixed(double value, double limit) {
    value = value < -limit ? -limit : value > limit ? limit : value;
    return static_cast<int64_t>(std::llround(value * kFixedOne));
}

struct FixedCoordinate {
    int64_t value, step;
};

int Whole(int64_t fixed) {
    return static_cast<int>(fixed >> 32);
}

int Wrap(int i, int size, bool clamp) {
    if (static_cast<unsigned>(i) < static_cast<unsigned>(size)) {
        return i;
    }
    if (clamp) {
        return i < 0 ? 0 : size - 1;
    }
    const int wrapped = i % size;
    return wrapped < 0 ? wrapped + size : wrapped;
}

uint32_t Texel(const Context& c, int x, int y) {
    return c.texels[static_cast<size_t>(Wrap(y, c.textureHeight, c.clampV)) * c.textureWidth +
                    Wrap(x, c.textureWidth, c.clampU)] |
           c.opaqueMask;
}

uint32_t SampleNearest(const Context& c, int64_t u, int64_t v) {
    return Texel(c, Whole(u), Whole(v));
}

// Texel centres sit at i + 0.5; weights have 8 fractional bits.
uint32_t SampleBilinear(const Context& c, int64_t u, int64_t v) {
    constexpr int64_t kHalf = int64_t{1} << 31;
    const int64_t su = u - kHalf, sv = v - kHalf;
    const int x = Whole(su), y = Whole(sv);
    const uint32_t fx = static_cast<uint32_t>(su >> 24) & 0xFF, fy = static_cast<uint32_t>(sv >> 24) & 0xFF;
    uint32_t square[4];
    if (x >= 0 && y >= 0 && x + 1 < c.textureWidth && y + 1 < c.textureHeight) {
        const uint32_t* top = c.texels + static_cast<size_t>(y) * c.textureWidth + x;
        const uint32_t* bottom = top + c.textureWidth;
        square[0] = top[0] | c.opaqueMask;
        square[1] = top[1] | c.opaqueMask;
        square[2] = bottom[0] | c.opaqueMask;
        square[3] = bottom[1] | c.opaqueMask;
    } else {
        square[0] = Texel(c, x, y);
        square[1] = Texel(c, x + 1, y);
        square[2] = Texel(c, x, y + 1);
        square[3] = Texel(c, x + 1, y + 1);
    }
    return pixel::Lerp256(pixel::Lerp256(square[0], square[1], fx), pixel::Lerp256(square[2], square[3], fx),
                          fy);
}

uint32_t ChannelAt(const SpanStart& s, int attribute, int i) {
    const float value = s.value[attribute] + static_cast<float>(i) * s.step[attribute] + 0.5f;
    return value <= 0 ? 0 : value >= 255 ? 255 : static_cast<uint32_t>(value);
}

template <bool kTextured, bool kFilter, bool kVarying, bool kDepth>
void FillSpan(const Context& c, const SpanStart& s, int count, uint32_t* pixels, float* depth) {
    const FixedCoordinate u{s.u, s.uStep}, v{s.v, s.vStep};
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
            const int64_t ui = u.value + i * u.step, vi = v.value + i * v.step;
            const uint32_t texel = kFilter ? SampleBilinear(c, ui, vi) : SampleNearest(c, ui, vi);
            source = c.colourAdd ? pixel::AddColour(texel, colour) : pixel::Modulate(texel, colour);
        }
        pixels[i] = c.alphaBlend ? pixel::AlphaBlend(source, pixels[i]) : pixel::AlphaAdd(source, pixels[i]);
    }
}

// A run over one texture row whose texels need no wrapping: the row itself, or null.
const uint32_t* UnwrappedRow(const Context& c, const FixedCoordinate& u, const FixedCoordinate& v,
                             int count) {
    const int y = Whole(v.value), first = Whole(u.value), last = Whole(u.value + (count - 1) * u.step);
    const bool inside = v.step == 0 && y >= 0 && y < c.textureHeight && first >= 0 &&
                        first < c.textureWidth && last >= 0 && last < c.textureWidth;
    return inside ? c.texels + static_cast<size_t>(y) * c.textureWidth : nullptr;
}

#if defined(__SSE2__)
// Four texels of a run, from (u, v) on by (du, dv) per pixel.
template <bool kBilinear>
__m128i GatherTexels(const Context& c, const uint32_t* row, int64_t u, int64_t du, int64_t v, int64_t dv) {
    alignas(16) uint32_t texels[4];
    for (int k = 0; k < 4; ++k, u += du, v += dv) {
        if constexpr (kBilinear) {
            texels[k] = SampleBilinear(c, u, v);
        } else {
            texels[k] = row ? row[Whole(u)] | c.opaqueMask : SampleNearest(c, u, v);
        }
    }
    return _mm_load_si128(reinterpret_cast<const __m128i*>(texels));
}
#endif

// Bilinear sampling that lands on texel centres only is nearest sampling.
bool OnTexelCentres(const FixedCoordinate& u, const FixedCoordinate& v) {
    constexpr int64_t kFraction = (int64_t{1} << 32) - 1, kHalf = int64_t{1} << 31;
    return ((u.value - kHalf) & kFraction) == 0 && (u.step & kFraction) == 0 &&
           ((v.value - kHalf) & kFraction) == 0 && (v.step & kFraction) == 0;
}

// The common case: one colour (multiplied), no z, nearest texels (or bilinear ones that fall
// on texel centres) or none.
template <bool kTextured, bool kAlphaBlend>
void FillFlatSpan(const Context& c, const SpanStart& s, int count, uint32_t* pixels, float*) {
    constexpr int64_t kOne = int64_t{1} << 32;
    const FixedCoordinate u{s.u, s.uStep}, v{s.v, s.vStep};
    const bool bilinear = kTextured && c.filter && !OnTexelCentres(u, v);
    const uint32_t* row = kTextured && !bilinear ? UnwrappedRow(c, u, v, count) : nullptr;
    // Texels one to one with pixels: the run is a slice of the row.
    const uint32_t* run = row && u.step == kOne ? row + Whole(u.value) : nullptr;
    const bool tinted = c.colour != 0xFFFFFFFF;
    int i = 0;
#if defined(__SSE2__)
    const __m128i colour = _mm_set1_epi32(static_cast<int>(c.colour));
    const __m128i opaque = _mm_set1_epi32(static_cast<int>(c.opaqueMask));
    for (; i + 4 <= count; i += 4) {
        __m128i source = colour;
        if constexpr (kTextured) {
            const int64_t ui = u.value + i * u.step, vi = v.value + i * v.step;
            if (run) {
                source = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(run + i)), opaque);
            } else {
                source = bilinear ? GatherTexels<true>(c, row, ui, u.step, vi, v.step)
                                  : GatherTexels<false>(c, row, ui, u.step, vi, v.step);
            }
            source = tinted ? pixel::Modulate4(source, colour) : source;
        }
        __m128i* destination = reinterpret_cast<__m128i*>(pixels + i);
        const __m128i under = _mm_loadu_si128(destination);
        _mm_storeu_si128(destination,
                         kAlphaBlend ? pixel::AlphaBlend4(source, under) : pixel::AlphaAdd4(source, under));
    }
#endif
    for (; i < count; ++i) {
        uint32_t source = c.colour;
        if constexpr (kTextured) {
            const int64_t ui = u.value + i * u.step, vi = v.value + i * v.step;
            source =
                pixel::Modulate(bilinear ? SampleBilinear(c, ui, vi) : SampleNearest(c, ui, vi), c.colour);
        }
        pixels[i] = kAlphaBlend ? pixel::AlphaBlend(source, pixels[i]) : pixel::AlphaAdd(source, pixels[i]);
    }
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

TexturePlane TexturePlane::FromGradient(double value, double x, double y, double dx, double dy) {
    if (!std::isfinite(value) || !std::isfinite(dx) || !std::isfinite(dy)) {
        return {};
    }
    const double origin = value + (0.5 - x) * dx + (0.5 - y) * dy;
    return {Fixed(origin, kLargestTexel), Fixed(dx, kLargestTexelStep), Fixed(dy, kLargestTexelStep)};
}

SpanRenderer::SpanRenderer(const DrawState& state, const RenderSurface& surface)
    : state_(state),
      pixels_(reinterpret_cast<uint32_t*>(surface.colour->Pixels())),
      depth_(surface.depth ? surface.depth->data() : nullptr),
      pitch_(surface.colour->Width()) {
    if (state.texture) {
        context_.texels = reinterpret_cast<const uint32_t*>(state.texture->Pixels());
        context_.textureWidth = state.texture->Width();
        context_.textureHeight = state.texture->Height();
        context_.opaqueMask = state.texture->HasAlpha() ? 0 : 0xFF000000u;
    }
    context_.clampU = state.clampU;
    context_.clampV = state.clampV;
    context_.colourAdd = (state.blend & BLEND_COLORADD) != 0;
    context_.alphaBlend = (state.blend & BLEND_ALPHABLEND) != 0;
    context_.zWrite = (state.blend & BLEND_ZWRITE) != 0;
    context_.filter = state.filter;
}

void SpanRenderer::SetColour(uint32_t argb, bool varying) {
    context_.colour = argb;
    const bool textured = state_.texture != nullptr;
    const bool flat = !varying && !depth_ && !(textured && context_.colourAdd);
    func_ = flat ? PickFlat(textured, context_.alphaBlend)
                 : Pick(textured, state_.filter, varying, depth_ != nullptr);
}

void SpanRenderer::Draw(int x, int y, int count, const SpanStart& start) const {
    const size_t offset = static_cast<size_t>(y) * pitch_ + x;
    func_(context_, start, count, pixels_ + offset, depth_ ? depth_ + offset : nullptr);
}
