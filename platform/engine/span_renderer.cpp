#include "engine/span_renderer.h"

#include "engine/pixel_ops.h"

namespace {

using Context = SpanRenderer::Context;

int Floor(float value) {
    const int truncated = static_cast<int>(value);
    return value < static_cast<float>(truncated) ? truncated - 1 : truncated;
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

uint32_t SampleNearest(const Context& c, float u, float v) {
    return Texel(c, Floor(u), Floor(v));
}

// Texel centres sit at i + 0.5; weights have 8 fractional bits.
uint32_t SampleBilinear(const Context& c, float u, float v) {
    const float su = u - 0.5f, sv = v - 0.5f;
    const int x = Floor(su), y = Floor(sv);
    const uint32_t fx = static_cast<uint32_t>((su - static_cast<float>(x)) * 256.0f);
    const uint32_t fy = static_cast<uint32_t>((sv - static_cast<float>(y)) * 256.0f);
    const uint32_t top = pixel::Lerp256(Texel(c, x, y), Texel(c, x + 1, y), fx);
    const uint32_t bottom = pixel::Lerp256(Texel(c, x, y + 1), Texel(c, x + 1, y + 1), fx);
    return pixel::Lerp256(top, bottom, fy);
}

uint32_t ChannelAt(const SpanStart& s, int attribute, int i) {
    const float value = s.value[attribute] + static_cast<float>(i) * s.step[attribute] + 0.5f;
    return value <= 0 ? 0 : value >= 255 ? 255 : static_cast<uint32_t>(value);
}

template <bool kTextured, bool kFilter, bool kVarying, bool kDepth>
void FillSpan(const Context& c, const SpanStart& s, int count, uint32_t* pixels, float* depth) {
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
            const float u = s.value[kAttrU] + static_cast<float>(i) * s.step[kAttrU];
            const float v = s.value[kAttrV] + static_cast<float>(i) * s.step[kAttrV];
            const uint32_t texel = kFilter ? SampleBilinear(c, u, v) : SampleNearest(c, u, v);
            source = c.colourAdd ? pixel::AddColour(texel, colour) : pixel::Modulate(texel, colour);
        }
        pixels[i] = c.alphaBlend ? pixel::AlphaBlend(source, pixels[i]) : pixel::AlphaAdd(source, pixels[i]);
    }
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
}

void SpanRenderer::SetColour(uint32_t argb, bool varying) {
    context_.colour = argb;
    func_ = Pick(state_.texture != nullptr, state_.filter, varying, depth_ != nullptr);
}

void SpanRenderer::Draw(int x, int y, int count, const SpanStart& start) const {
    const size_t offset = static_cast<size_t>(y) * pitch_ + x;
    func_(context_, start, count, pixels_ + offset, depth_ ? depth_ + offset : nullptr);
}
