// Fill rate of tinted, alpha-blended textured quads: our software renderer (headless, the
// renderer chosen explicitly) against SDL2's software renderer on the same quads, with the
// machine's memcpy bandwidth for scale, and our OpenGL renderer in a window apart.
// Workloads: upright or turned by 30 degrees, nearest or bilinear, texels 1:1 or minified 2:1.
// The quads sit 3/8 pixel off the pixel grid, so that filtering at 1:1 and 2:1 really mixes
// texels. Software and SDL rates are per CPU second of the one drawing thread; OpenGL (Mesa
// spreads its work over threads) per wall second, its target copied back at each scene's end.
// A blended pixel reads a texel and the destination and writes the destination: 12 bytes
// of traffic, so the memory-bound limit is (2 x memcpy bytes per second) / 12 pixels per second.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "platform/engine/x_display.h"
#include "side_by_side.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kTextureSide = 256;
constexpr int kQuadSide = 128;
constexpr int kQuads = 64;
constexpr float kOffGrid = 0.375f;
constexpr uint32_t kTint = 0xFFFFE0C0;

struct Workload {
    bool turned, filter;
    int scale;  // texels per pixel along each side
};

Workload WorkloadOf(const benchmark::State& state) {
    return {state.range(0) != 0, state.range(1) != 0, static_cast<int>(state.range(2))};
}

struct QuadPlace {
    float x, y;
};

// Corner i of the quad at place, upright or turned by 30 degrees about its centre.
struct Corner {
    float x, y, u, v;
};
Corner CornerOf(const QuadPlace& place, int i, const Workload& work) {
    static const float kU[4] = {0, 1, 1, 0}, kV[4] = {0, 0, 1, 1};
    const float half = kQuadSide / 2.0f;
    const float dx = kU[i] * kQuadSide - half, dy = kV[i] * kQuadSide - half;
    const float c = work.turned ? 0.8660254f : 1, s = work.turned ? 0.5f : 0;
    const float texture = static_cast<float>(kQuadSide * work.scale) / kTextureSide;
    return {place.x + half + dx * c - dy * s, place.y + half + dx * s + dy * c, kU[i] * texture, kV[i] * texture};
}

// The same scattered quads, fully on the surface, for every renderer.
std::vector<QuadPlace> Places() {
    std::vector<QuadPlace> places;
    uint32_t seed = 12345;
    for (int i = 0; i < kQuads; ++i) {
        seed = seed * 1103515245u + 12345u;
        const float x = static_cast<float>((seed >> 8) % (kWidth - 2 * kQuadSide) + kQuadSide / 2) + kOffGrid;
        seed = seed * 1103515245u + 12345u;
        const float y = static_cast<float>((seed >> 8) % (kHeight - 2 * kQuadSide) + kQuadSide / 2) + kOffGrid;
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

// Our renderer as the environment picks it: headless (software) or in a window.
void OurRenderer(benchmark::State& state, bool headless, const char* renderer) {
    std::string why;
    if (!headless && !EnsureDisplay(&why)) {
        state.SkipWithError(("no X display: " + why).c_str());
        return;
    }
    setenv("KELMORA_HEADLESS", headless ? "1" : "0", 1);
    setenv("KELMORA_RENDERER", renderer, 1);
    setenv("vblank_mode", "0", 1);
    const Workload work = WorkloadOf(state);
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_LOGFILE, "/tmp");
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, kWidth);
    hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) {
        state.SkipWithError(hge->System_GetErrorMessage());
        hge->Release();
        return;
    }
    hge->System_SetState(HGE_TEXTUREFILTER, work.filter);
    HTEXTURE texture = hge->Texture_Create(kTextureSide, kTextureSide);
    const std::vector<uint32_t> texels = Texels();
    memcpy(hge->Texture_Lock(texture, false), texels.data(), texels.size() * 4);
    hge->Texture_Unlock(texture);
    HTARGET target = hge->Target_Create(kWidth, kHeight, false);
    std::vector<hgeQuad> quads;
    for (const QuadPlace& place : Places()) {
        hgeQuad quad{};
        for (int i = 0; i < 4; ++i) {
            const Corner corner = CornerOf(place, i, work);
            quad.v[i] = {corner.x, corner.y, 0.5f, kTint, corner.u, corner.v};
        }
        quad.tex = texture;
        quad.blend = BLEND_DEFAULT;
        quads.push_back(quad);
    }
    for (auto _ : state) {
        hge->Gfx_BeginScene(target);
        for (const hgeQuad& quad : quads) {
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

void Software(benchmark::State& state) {
    OurRenderer(state, true, "software");
}

void OpenGl(benchmark::State& state) {
    OurRenderer(state, false, "gl");
}

void Sdl(benchmark::State& state) {
    const Workload work = WorkloadOf(state);
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    std::vector<uint32_t> texels = Texels();
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormatFrom(texels.data(), kTextureSide, kTextureSide, 32,
                                                            kTextureSide * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture, work.filter ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    const SDL_Color tint{(kTint >> 16) & 0xFF, (kTint >> 8) & 0xFF, kTint & 0xFF, kTint >> 24};
    std::vector<std::vector<SDL_Vertex>> quads;
    for (const QuadPlace& place : Places()) {
        std::vector<SDL_Vertex> vertices(4);
        for (int i = 0; i < 4; ++i) {
            const Corner corner = CornerOf(place, i, work);
            vertices[i] = {{corner.x, corner.y}, tint, {corner.u, corner.v}};
        }
        quads.push_back(vertices);
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    for (auto _ : state) {
        for (const std::vector<SDL_Vertex>& vertices : quads) {
            SDL_RenderGeometry(renderer, texture, vertices.data(), 4, indices, 6);
        }
        SDL_RenderFlush(renderer);
    }
    SetFillRate(state);
    SDL_DestroyTexture(texture);
    SDL_FreeSurface(image);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

void Memcpy(benchmark::State& state) {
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

void Workloads(benchmark::internal::Benchmark* b) {
    b->ArgsProduct({{0, 1}, {0, 1}, {1, 2}})->ArgNames({"turned", "filter", "scale"})->Unit(benchmark::kMillisecond);
}

BENCHMARK(Software)->Apply(Workloads);
BENCHMARK(Sdl)->Apply(Workloads);
BENCHMARK(Memcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(OpenGl)->Apply(Workloads)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    return bench::RunSideBySide(argc, argv,
                                {{{"Software", "Mpixel/s"}, {"Sdl", "Mpixel/s"}, "x SDL", ""},
                                 {{"Software", "Mpixel/s"}, {"Memcpy", "limit Mpixel/s"}, "of the limit", "turned:0"},
                                 {{"OpenGl", "Mpixel/s"}, {"Sdl", "Mpixel/s"}, "x SDL", ""}});
}
