// Fill rate of alpha-blended textured quads: our software renderer against SDL2's software
// renderer on the same quads, and the machine's memcpy bandwidth for scale. A blended pixel
// reads a texel and the destination and writes the destination: 12 bytes of traffic, so the
// memory-bound limit is (2 x memcpy bytes per second) / 12 pixels per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/hge.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTextureSide = 256;
constexpr int kQuadSide = 128;
constexpr int kQuads = 64;

struct QuadPlace {
    float x, y;
};

// Corner i of the quad at place, upright or turned by 30 degrees about its centre.
struct Corner {
    float x, y, u, v;
};
Corner CornerOf(const QuadPlace& place, int i, bool turned) {
    static const float kU[4] = {0, 0.5f, 0.5f, 0}, kV[4] = {0, 0, 0.5f, 0.5f};
    const float half = kQuadSide / 2.0f;
    const float dx = kU[i] * 2 * kQuadSide - half, dy = kV[i] * 2 * kQuadSide - half;
    const float c = turned ? 0.8660254f : 1, s = turned ? 0.5f : 0;
    return {place.x + half + dx * c - dy * s, place.y + half + dx * s + dy * c, kU[i], kV[i]};
}

// The same scattered quads, fully on the surface, for both renderers.
std::vector<QuadPlace> Places() {
    std::vector<QuadPlace> places;
    uint32_t seed = 12345;
    for (int i = 0; i < kQuads; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>((seed >> 8) % (kWidth - kQuadSide));
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>((seed >> 8) % (kHeight - kQuadSide));
        places.push_back({x, y});
    }
    return places;
}

// Half-transparent texels with varied colours and alpha, as sprites have.
std::vector<uint32_t> Texels() {
    std::vector<uint32_t> texels(kTextureSide * kTextureSide);
    for (int i = 0; i < kTextureSide * kTextureSide; ++i) {
        const uint32_t alpha = 64 + (i * 7) % 160;
        texels[i] = alpha << 24 | ((i * 3) & 0xFF) << 16 | ((i >> 8) & 0xFF) << 8 | (i & 0x7F);
    }
    return texels;
}

void SetFillRate(benchmark::State& state) {
    const double pixels = static_cast<double>(state.iterations()) * kQuads * kQuadSide * kQuadSide;
    state.counters["Mpixel/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
}

void OurRenderer(benchmark::State& state) {
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_SCREENWIDTH, kWidth);
    hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
    hge->System_SetState(HGE_USESOUND, false);
    hge->System_Initiate();
    hge->System_SetState(HGE_TEXTUREFILTER, state.range(0) != 0);
    const bool turned = state.range(1) != 0;
    HTEXTURE texture = hge->Texture_Create(kTextureSide, kTextureSide);
    const std::vector<uint32_t> texels = Texels();
    memcpy(hge->Texture_Lock(texture, false), texels.data(), texels.size() * 4);
    hge->Texture_Unlock(texture);
    HTARGET target = hge->Target_Create(kWidth, kHeight, false);
    const std::vector<QuadPlace> places = Places();
    for (auto _ : state) {
        hge->Gfx_BeginScene(target);
        for (const QuadPlace& place : places) {
            hgeQuad quad{};
            for (int i = 0; i < 4; ++i) {
                const Corner corner = CornerOf(place, i, turned);
                quad.v[i] = {corner.x, corner.y, 0.5f, 0xFFFFFFFF, corner.u, corner.v};
            }
            quad.tex = texture;
            quad.blend = BLEND_DEFAULT;
            hge->Gfx_RenderQuad(&quad);
        }
        hge->Gfx_EndScene();
    }
    SetFillRate(state);
    hge->Target_Free(target);
    hge->Texture_Free(texture);
    hge->System_Shutdown();
    hge->Release();
}
BENCHMARK(OurRenderer)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"filter", "turned"})
    ->Unit(benchmark::kMillisecond);

void SdlSoftwareRenderer(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint32_t> texels = Texels();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kTextureSide, kTextureSide, 32,
                                                            kTextureSide * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, state.range(0) ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const bool turned = state.range(1) != 0;
    const std::vector<QuadPlace> places = Places();
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        for (const QuadPlace& place : places) {
            const SDL_Color white{255, 255, 255, 255};
            SDL_Vertex vertices[4];
            for (int i = 0; i < 4; ++i) {
                const Corner corner = CornerOf(place, i, turned);
                vertices[i] = {{corner.x, corner.y}, white, {corner.u, corner.v}};
            }
            SDL_RenderGeometry(renderer, texture, vertices, 4, indices, 6);
        }
        SDL_RenderFlush(renderer);
    }
    SetFillRate(state);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}
BENCHMARK(SdlSoftwareRenderer)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"filter", "turned"})
    ->Unit(benchmark::kMillisecond);

void MemcpyBandwidth(benchmark::State& state) {
    const size_t size = 64u << 20;
    std::vector<char> from(size, 1), to(size, 0);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), size);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    const double bytes = static_cast<double>(state.iterations()) * size;
    state.counters["GB/s copied"] = benchmark::Counter(bytes / 1e9, benchmark::Counter::kIsRate);
    state.counters["limit Mpixel/s"] = benchmark::Counter(2 * bytes / 12 / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(MemcpyBandwidth)->Unit(benchmark::kMillisecond);

}  // namespace
