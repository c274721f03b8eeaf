/*
 * Shows each finished screen by copying its pixels into an SDL streaming texture and drawing that,
 * fitted, over a black window. The texture is kept between presents and remade when the screen's
 * size changes. The SDL renderer and texture are owned here, while the window is only borrowed and
 * must outlive the presenter.
 */
#include "window/sdl_software_presenter.h"

#include <SDL.h>

#include "window/sdl_window.h"

std::unique_ptr<SdlSoftwarePresenter> SdlSoftwarePresenter::Create(SdlWindow* window,
                                                                   std::unique_ptr<IRenderBackend> software,
                                                                   std::string* error) {
    SDL_Renderer* renderer = SDL_CreateRenderer(window->SdlHandle(), -1, SDL_RENDERER_PRESENTVSYNC);
    // SDL's own software renderer is the fallback, asked for without waiting for the display's
    // refresh.
    if (!renderer) {
        renderer = SDL_CreateRenderer(window->SdlHandle(), -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        *error = SDL_GetError();
        return nullptr;
    }
    return std::unique_ptr<SdlSoftwarePresenter>(
        new SdlSoftwarePresenter(window, std::move(software), renderer));
}

SdlSoftwarePresenter::~SdlSoftwarePresenter() {
    // The texture goes first, because destroying the renderer frees the textures made with it.
    if (texture_) {
        SDL_DestroyTexture(texture_);
    }
    SDL_DestroyRenderer(sdl_);
}

void SdlSoftwarePresenter::Present(IDirect3DTexture9* screen) {
    // SDL draws through OpenGL where it can, and the driver would ask a window that is gone.
    if (!window_->StillShown()) {
        return;
    }
    if (!texture_ || textureWidth_ != screen->Width() || textureHeight_ != screen->Height()) {
        if (texture_) {
            SDL_DestroyTexture(texture_);
        }
        // ARGB8888 is B,G,R,A in memory on this little-endian platform, as the masters are.
        texture_ = SDL_CreateTexture(sdl_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                     screen->Width(), screen->Height());
        textureWidth_ = screen->Width();
        textureHeight_ = screen->Height();
    }
    // A failed creation costs this frame only: texture_ is null, so the next present tries again.
    if (!texture_) {
        return;
    }
    SDL_UpdateTexture(texture_, nullptr, screen->Pixels(), screen->Pitch());
    int outputWidth = 0, outputHeight = 0;
    SDL_GetRendererOutputSize(sdl_, &outputWidth, &outputHeight);
    const ViewRect view = FitScreen(screen->Width(), screen->Height(), outputWidth, outputHeight);
    const SDL_Rect target{view.x, view.y, view.width, view.height};
    // Clearing the whole output paints the bars, which the copy into target does not cover.
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_RenderCopy(sdl_, texture_, nullptr, &target);
    SDL_RenderPresent(sdl_);
}
