// The window without OpenGL: the engine's software renderer draws as it does headless and
// each finished screen is shown through an SDL streaming texture, fitted with black bars.
#pragma once

#include <memory>
#include <string>

#include "engine/render_backend.h"

class SdlWindow;
struct SDL_Renderer;
struct SDL_Texture;

class SdlSoftwarePresenter final : public IRenderBackend {
public:
    // Null, with the reason in *error, when SDL cannot show pixels in the window.
    [[nodiscard]] static std::unique_ptr<SdlSoftwarePresenter> Create(SdlWindow* window,
                                                                      std::unique_ptr<IRenderBackend> software,
                                                                      std::string* error);
    ~SdlSoftwarePresenter() override;
    SdlSoftwarePresenter(const SdlSoftwarePresenter&) = delete;
    SdlSoftwarePresenter& operator=(const SdlSoftwarePresenter&) = delete;

    void BeginScene(const RenderSurface& surface) override { software_->BeginScene(surface); }
    void EndScene() override { software_->EndScene(); }
    void Clear(uint32_t argb) override { software_->Clear(argb); }
    void DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) override {
        software_->DrawTriangles(vertices, count, state);
    }
    void DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) override {
        software_->DrawLine(from, to, state);
    }
    void Present(IDirect3DTexture9* screen) override;
    void ForgetTexture(IDirect3DTexture9* texture) override { software_->ForgetTexture(texture); }

private:
    SdlSoftwarePresenter(const SdlWindow* window, std::unique_ptr<IRenderBackend> software,
                         SDL_Renderer* renderer)
        : window_(window), software_(std::move(software)), sdl_(renderer) {}

    const SdlWindow* window_;
    std::unique_ptr<IRenderBackend> software_;
    SDL_Renderer* sdl_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};
