// Frame time of a 1024x768 scene (a full-screen background and 500 alpha-blended 64x64
// sprites) drawn and shown in a real window: the OpenGL renderer against the software
// renderer shown through SDL, and the software renderer headless (no window) for scale.
// Needs an X display; starts a private Xvfb when it can.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/hge.h"
#include "platform/engine/x_display.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kSprites = 500, kSpriteSide = 64;

// The same seed gives the same texels in every run. Rows are written back to back, so the locked
// memory must hold side * side texels without padding.
HTEXTURE MakeTexture(HGE* hge, int side, uint32_t seed) {
    HTEXTURE texture = hge->Texture_Create(side, side);
    uint32_t* texels = hge->Texture_Lock(texture, false, 0, 0, 0, 0);
    for (int i = 0; i < side * side; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // Random colour in the low 24 bits, alpha in the top byte. Alpha climbs by 4 per column,
        // from 0 to 252 at column 63, and starts again at column 64 in the wider background.
        texels[i] = (seed & 0x00FFFFFF) | ((i % side) * 4 % 256) << 24;
    }
    hge->Texture_Unlock(texture);
    return texture;
}

hgeQuad Quad(float x, float y, float width, float height, HTEXTURE texture, int blend) {
    hgeQuad quad{};
    // Corners run clockwise from the top left, and the four arrays must keep the same order or the
    // picture twists. Texture coordinates from 0 to 1 stretch the whole texture over the quad, so
    // the 256-texel background is enlarged 4 times across and 3 times down.
    const float xs[4] = {x, x + width, x + width, x}, ys[4] = {y, y, y + height, y + height};
    const float us[4] = {0, 1, 1, 0}, vs[4] = {0, 0, 1, 1};
    for (int i = 0; i < 4; ++i) {
        quad.v[i] = {xs[i], ys[i], 0.5f, 0xFFFFFFFF, us[i], vs[i]};
    }
    quad.tex = texture;
    quad.blend = blend;
    return quad;
}

void Frame(benchmark::State& state, const char* renderer, bool headless) {
    std::string why;
    if (!headless && !EnsureDisplay(&why)) {
        state.SkipWithError(("no X display: " + why).c_str());
        return;
    }
    // The final 1 overwrites: all variants run in one process, and each must replace the values
    // left by the one before.
    setenv("KELMORA_HEADLESS", headless ? "1" : "0", 1);
    setenv("KELMORA_RENDERER", renderer, 1);
    setenv("vblank_mode", "0", 1);  // Mesa: no waiting for a refresh that a bench must not see
    HGE* hge = hgeCreate(HGE_VERSION);
    hge->System_SetState(HGE_LOGFILE, "/tmp");
    hge->System_SetState(HGE_WINDOWED, true);
    hge->System_SetState(HGE_SCREENWIDTH, kWidth);
    hge->System_SetState(HGE_SCREENHEIGHT, kHeight);
    hge->System_SetState(HGE_USESOUND, false);
    if (!hge->System_Initiate()) {
        // The message is fetched while the engine still exists, before Release.
        state.SkipWithError(hge->System_GetErrorMessage());
        hge->Release();
        return;
    }
    HTEXTURE background = MakeTexture(hge, 256, 1);
    HTEXTURE sprite = MakeTexture(hge, kSpriteSide, 2);
    std::vector<hgeQuad> sprites;
    uint32_t seed = 12345;
    for (int i = 0; i < kSprites; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // x stays within 0 to 959 and y within 0 to 703, which keeps each sprite wholly on the
        // screen. The fixed seed gives every renderer the same layout.
        const float x = static_cast<float>(seed % (kWidth - kSpriteSide));
        const float y = static_cast<float>((seed >> 12) % (kHeight - kSpriteSide));
        sprites.push_back(Quad(x, y, kSpriteSide, kSpriteSide, sprite, BLEND_DEFAULT));
    }
    const hgeQuad full = Quad(0, 0, kWidth, kHeight, background, BLEND_DEFAULT);
    for (auto _ : state) {
        hge->Gfx_BeginScene(nullptr);
        // The background is itself partly transparent, so without clearing, older pixels would
        // show through it.
        hge->Gfx_Clear(0);
        hge->Gfx_RenderQuad(&full);
        for (const hgeQuad& quad : sprites) {
            hge->Gfx_RenderQuad(&quad);
        }
        hge->Gfx_EndScene();
    }
    // Iterations divided by elapsed time: frames of 4 ms read as 250.
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    hge->Texture_Free(background, 0);
    hge->Texture_Free(sprite, 0);
    hge->System_Shutdown();
    hge->Release();
}

}  // namespace

// Wall time, because CPU time of this thread would miss work done by other threads and by the X
// server.
BENCHMARK_CAPTURE(Frame, opengl_window, "gl", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, software_window, "software", false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(Frame, software_headless, "software", true)->Unit(benchmark::kMillisecond)->UseRealTime();
