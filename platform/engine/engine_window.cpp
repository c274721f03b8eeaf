// The engine's window: opening it with the best renderer it takes, its events each frame,
// and the frame pacing of a real display.
#include "engine/engine.h"
#include "engine/gl_renderer.h"
#include "engine/sdl_software_presenter.h"

std::unique_ptr<IRenderBackend> Engine::StartWindow() {
    std::string error;
    const WindowMode mode{screenWidth_, screenHeight_, windowed_};
    if (!config_.softwareWindow) {
        window_ = Window::Open(mode, true, &error);
        std::unique_ptr<GlRenderer> gl = window_ ? GlRenderer::Create(window_.get(), &error) : nullptr;
        if (gl) {
            System_Log("Renderer: OpenGL%s", gl->Vsync() ? " with vsync" : "");
        } else {
            System_Log("OpenGL unavailable (%s); drawing in software", error.c_str());
            window_.reset();
        }
        if (gl) {
            hwnd_ = window_->Handle();
            window_->SetTitle(title_);
            window_->ShowMouse(!hideMouse_);
            return gl;
        }
    }
    window_ = Window::Open(mode, false, &error);
    std::unique_ptr<SdlSoftwarePresenter> software =
        window_ ? SdlSoftwarePresenter::Create(window_.get(), &error) : nullptr;
    if (!software) {
        error_ = "Can't open the window: " + error;
        window_.reset();
        return nullptr;
    }
    System_Log("Renderer: software, shown through SDL");
    hwnd_ = window_->Handle();
    window_->SetTitle(title_);
    window_->ShowMouse(!hideMouse_);
    return software;
}

void Engine::PumpWindow() {
    if (frontRequested_.exchange(false)) {
        System_Log("Another copy of the game asked for the front");
        if (window_) {
            window_->BringToFront();
        }
    }
    if (!window_) {
        return;
    }
    // In full screen the game draws its own cursor through its view of the screen (scaled,
    // with bars beside it): the mouse comes in that view's units, so that the cursor it draws
    // lies under the pointer and a click hits what the cursor shows.
    const bool ownCursorInFullScreen = hideMouse_ && !window_->Mode().windowed;
    window_->SetPointerScale(ownCursorInFullScreen ? graphics_.ScreenView() : ViewScale{});
    const WindowEvents events = window_->Pump(&input_);
    if (events.focusLost) {
        CallCallback(HGE_FOCUSLOSTFUNC);
    }
    if (events.focusGained) {
        CallCallback(HGE_FOCUSGAINFUNC);
    }
    // Without an exit callback the close button always ends the loop; with one, it decides.
    if (events.closeAsked && (!System_GetStateFunc(HGE_EXITFUNC) || CallCallback(HGE_EXITFUNC))) {
        RequestQuit();
    }
}

int Engine::FrameLimit() const {
    if (config_.headless) {
        return 0;
    }
    // Games count speeds per frame: never faster than the display, even where vsync does not
    // hold the loop back (a virtual display, a driver without it).
    return fpsLimit_ > 0 ? fpsLimit_ : (window_ ? window_->RefreshRate() : 0);
}

void Engine::Input_SetMousePos(float x, float y) {
    input_.SetMousePos(x, y);
    if (window_) {
        window_->WarpMouse(x, y);
    }
}
