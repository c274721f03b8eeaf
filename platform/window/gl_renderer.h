// The window's GPU renderer (OpenGL 2.1 with frame-buffer objects, which Mesa's software GL
// offers too). It draws what the software renderer draws: every surface, the screen
// included, is a texture with a frame buffer, in the CPU masters' row order (row 0 on top),
// so texture coordinates, clipping and read-back need no flipping; the screen is fitted
// into the window when presented. Quads sharing a texture, blend mode and sampling go
// out in one batch. CPU textures are uploaded when their version moved; render targets
// are copied back into their CPU masters when their scene ends, so locks and the d3d
// stand-in see what was drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render_backend.h"

class SdlWindow;

class GlRenderer final : public IRenderBackend {
public:
    // Null, with the reason in *error, when the window cannot have such a context.
    [[nodiscard]] static std::unique_ptr<GlRenderer> Create(SdlWindow* window, std::string* error);
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void BeginScene(const RenderSurface& surface) override;
    void EndScene() override;
    void Clear(uint32_t argb) override;
    void DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) override;
    void DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) override;
    void Present(IDirect3DTexture9* screen) override;
    void ForgetTexture(IDirect3DTexture9* texture) override;
    void ReadBack(IDirect3DTexture9* surface) override;
    // Whether presenting waits for the display's refresh.
    [[nodiscard]] bool Vsync() const { return vsync_; }

private:
    struct GpuTexture;
    struct Batch {
        int mode = 0;  // GL primitive
        DrawState state;
        std::vector<float> vertices;  // x, y, z, u, v, colour bits
    };
    GlRenderer(SdlWindow* window, void* context);
    bool Init(std::string* error);
    GpuTexture& Gpu(IDirect3DTexture9* texture);
    void Upload(IDirect3DTexture9* texture, GpuTexture& gpu);
    void EnsureFrameBuffer(IDirect3DTexture9* texture, GpuTexture& gpu, bool depth);
    void Append(int mode, const hgeVertex* vertices, int count, const DrawState& state);
    void Flush();
    void ApplyState(const DrawState& state);
    void CopyToCpu(IDirect3DTexture9* surface);

    SdlWindow* window_;
    void* context_;
    bool vsync_ = false;
    unsigned program_ = 0, vertexBuffer_ = 0;
    int scaleLocation_ = -1, modeLocation_ = -1, opaqueLocation_ = -1;
    std::unordered_map<IDirect3DTexture9*, std::unique_ptr<GpuTexture>> textures_;
    RenderSurface surface_;
    Batch batch_;
};
