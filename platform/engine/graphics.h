// Scenes on the screen or a render target, the global transform, clipping, texture
// filtering and render targets; drawing is handed to a render backend.
#pragma once

#include <memory>
#include <set>
#include <vector>

#include "engine/engine_log.h"
#include "engine/hge.h"
#include "engine/render_backend.h"

struct hgeRenderTarget {
    IDirect3DTexture9* texture = nullptr;
    std::vector<float> depth;  // empty without a z-buffer or until the first scene on it
    uint8_t flag = 0;
    bool zbuffer = false;
    bool depthWritten = false;
};

class Graphics {
public:
    explicit Graphics(EngineLog& log);
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    ~Graphics();

    // Makes the device, the screen surface and the backend.
    bool Start(int width, int height, bool zbuffer, std::unique_ptr<IRenderBackend> backend);
    void Stop();
    [[nodiscard]] bool Started() const { return backend_ != nullptr; }
    // A new screen size; the screen's contents are lost.
    bool ResizeScreen(int width, int height, bool zbuffer);

    // A scene may open inside another (a control drawing itself into its target while the
    // screen is drawn); ending it resumes the outer scene with its transform and clipping.
    bool BeginScene(HTARGET target);
    void EndScene();
    [[nodiscard]] bool InScene() const { return !scenes_.empty(); }
    void Clear(uint32_t color);
    void RenderLine(float x1, float y1, float x2, float y2, uint32_t color, float z);
    void RenderTriple(const hgeTriple* triple);
    void RenderQuad(const hgeQuad* quad);
    void SetClipping(int x, int y, int width, int height);
    void SetTransform(float x, float y, float dx, float dy, float rotation, float hscale, float vscale);
    // The transform the last scene on the screen ended with, its rotation left out: the
    // game's view of the screen once the frame is drawn.
    [[nodiscard]] const ViewScale& ScreenView() const { return screenView_; }
    // A headless run that only saves some frames leaves the others' screen undrawn (render
    // targets are always drawn: later frames show them).
    void SetScreenDrawn(bool drawn) { screenDrawn_ = drawn; }
    [[nodiscard]] bool ScreenDrawn() const { return screenDrawn_; }
    void SetTextureFilter(bool on) { filter_ = on; }
    [[nodiscard]] bool TextureFilter() const { return filter_; }

    [[nodiscard]] IDirect3DDevice9* Device() { return device_; }
    [[nodiscard]] IDirect3D9* D3D() { return d3d_; }
    // The screen as drawn by the last scene on it; null before Start.
    [[nodiscard]] IDirect3DTexture9* Screen() { return screen_.texture; }
    // The screen's pixels as last drawn, in its CPU master; null before Start.
    [[nodiscard]] IDirect3DTexture9* ReadScreen();

    [[nodiscard]] HTARGET CreateTarget(int width, int height, bool zbuffer, uint8_t flag);
    void FreeTarget(HTARGET target);
    [[nodiscard]] HTEXTURE TargetTexture(HTARGET target);
    // Target textures belong to their targets: Target_Free releases them.
    [[nodiscard]] bool IsTargetTexture(IDirect3DTexture9* texture) const;
    // Before a texture is released for good.
    void ForgetTexture(IDirect3DTexture9* texture);

private:
    struct Transform {
        bool identity = true;
        float x = 0, y = 0, dx = 0, dy = 0, cos = 1, sin = 0, hscale = 1, vscale = 1;
    };
    struct OpenScene {
        hgeRenderTarget* surface;
        Transform outerTransform;
        ClipRect outerClip;
    };
    RenderSurface SurfaceOf(hgeRenderTarget* surface);
    [[nodiscard]] hgeRenderTarget* Current() { return scenes_.empty() ? nullptr : scenes_.back().surface; }
    hgeVertex Apply(const hgeVertex& v) const;
    static ViewScale ScaleOf(const Transform& t);
    DrawState StateFor(HTEXTURE texture, int blend) const;
    void Draw(const hgeVertex* vertices, int count, HTEXTURE texture, int blend);
    bool Drawable(const char* what) const;
    [[nodiscard]] bool OnUndrawnScreen() const;

    EngineLog& log_;
    std::unique_ptr<IRenderBackend> backend_;
    IDirect3DDevice9* device_ = nullptr;
    IDirect3D9* d3d_ = nullptr;
    hgeRenderTarget screen_;
    std::set<HTARGET> targets_;
    std::vector<OpenScene> scenes_;
    bool filter_ = true;
    bool screenDrawn_ = true;
    bool warnedLockedDraw_ = false;
    Transform transform_;
    ViewScale screenView_;
    ClipRect clip_;
};
