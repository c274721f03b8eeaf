// The window without OpenGL: the software renderer draws as it does headless and each
// finished screen is shown through an SDL streaming texture, fitted with black bars.
#pragma once

#include <memory>
#include <string>

#include "engine/software_renderer.h"

class Window;
struct SDL_Renderer;
struct SDL_Texture;

class SdlSoftwarePresenter final : public IRenderBackend {
public:
    // Null, with the reason in *error, when SDL cannot show pixels in the window.
    [[nodiscard]] static std::unique_ptr<SdlSoftwarePresenter> Create(Window* window, std::string* error);
    ~SdlSoftwarePresenter() override;
    SdlSoftwarePresenter(const SdlSoftwarePresenter&) = delete;
    SdlSoftwarePresenter& operator=(const SdlSoftwarePresenter&) = delete;

    void BeginScene(const RenderSurface& surface) override { renderer_.BeginScene(surface); }
    void EndScene() override { renderer_.EndScene(); }
    void Clear(uint32_t argb) override { renderer_.Clear(argb); }
    void DrawTriangles(const hgeVertex* vertices, int count, const DrawState& state) override {
        renderer_.DrawTriangles(vertices, count, state);
    }
    void DrawLine(const hgeVertex& from, const hgeVertex& to, const DrawState& state) override {
        renderer_.DrawLine(from, to, state);
    }
    void Present(IDirect3DTexture9* screen) override;
    void ForgetTexture(IDirect3DTexture9*) override {}

private:
    SdlSoftwarePresenter(Window* window, SDL_Renderer* renderer) : window_(window), sdl_(renderer) {}

    SoftwareRenderer renderer_;
    Window* window_;
    SDL_Renderer* sdl_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};
