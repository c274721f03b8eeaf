// What a renderer does for the engine. The engine core (Graphics) keeps scenes, targets,
// the transform, clipping and the blend rules; a backend turns transformed primitives into
// pixels. The software backend draws into the textures' CPU masters; a window backend
// draws with the GPU and must agree with it within a small tolerance.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/hge.h"

// Where a scene draws: a colour texture and, optionally, its z-buffer (width x height).
struct RenderSurface {
    IDirect3DTexture9* colour = nullptr;
    std::vector<float>* depth = nullptr;
    // Whether anything wrote the z-buffer since it was last cleared (else it holds 1.0 only).
    bool* depthWritten = nullptr;
    bool screen = false;  // else a render target, whose texture the game may read
};

// Pixels (x0, y0) to (x1, y1), the last row and column excluded.
struct ClipRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Units on a surface: pixel = unit x scale + offset (a transform without rotation).
struct ViewScale {
    float offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
};

struct DrawState {
    IDirect3DTexture9* texture = nullptr;  // null: the vertex colour alone
    int blend = BLEND_DEFAULT;
    bool filter = false;                  // bilinear, else nearest texel
    bool clampU = false, clampV = false;  // else the texture repeats
    ClipRect clip;
};

class IRenderBackend {
public:
    virtual ~IRenderBackend() = default;
    // The surface of the scene that begins; it stays valid until EndScene.
    virtual void BeginScene(const RenderSurface& surface) = 0;
    virtual void EndScene() = 0;
    // The whole surface, and its z-buffer to 1.
    virtual void Clear(uint32_t argb) = 0;
    // count vertices, three per triangle, already in surface pixels.
    virtual void DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) = 0;
    virtual void DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) = 0;
    // The screen surface is complete: show it (a window swaps buffers).
    virtual void Present(IDirect3DTexture9* screen) = 0;
    // A texture goes away; drop any copy of it.
    virtual void ForgetTexture(IDirect3DTexture9* texture) = 0;
    // Brings a surface's CPU master up to date with what was drawn on it (a backend that
    // draws elsewhere copies it back; the software one draws there already).
    virtual void ReadBack(IDirect3DTexture9* /*surface*/) {}
};
