// The engine's window: opening it with the best renderer it takes, its events each frame,
// and the frame pacing of a real display. The window comes from the module "window.so".
#include "engine/engine.h"
#include "engine/software_renderer.h"
#include "engine/window_system.h"

IWindowSystem* Engine::WindowSystem() {
    std::string why;
    IWindowSystem* system = LoadWindowSystem(&why);
    if (system == nullptr) {
        System_Log("No window or sound card: %s", why.c_str());
    }
    return system;
}

std::unique_ptr<IRenderBackend> Engine::StartWindow() {
    IWindowSystem* system = WindowSystem();
    if (system == nullptr) {
        error_ = "Can't open the window: the window module is missing";
        return nullptr;
    }
    std::string error;
    const WindowMode mode{screenWidth_, screenHeight_, windowed_};
    std::unique_ptr<IRenderBackend> renderer;
    if (!config_.softwareWindow) {
        window_ = system->OpenWindow(mode, true, &error);
        bool vsync = false;
        renderer = window_ ? system->CreateGlRenderer(window_.get(), &vsync, &error) : nullptr;
        if (renderer) {
            System_Log("Renderer: OpenGL%s", vsync ? " with vsync" : "");
        } else {
            System_Log("OpenGL unavailable (%s); drawing in software", error.c_str());
            window_.reset();
        }
    }
    if (!renderer) {
        window_ = system->OpenWindow(mode, false, &error);
        renderer = window_ ? system->CreateSoftwarePresenter(window_.get(), std::make_unique<SoftwareRenderer>(), &error)
                           : nullptr;
        if (!renderer) {
            error_ = "Can't open the window: " + error;
            window_.reset();
            return nullptr;
        }
        System_Log("Renderer: software, shown through SDL");
    }
    hwnd_ = window_->Handle();
    window_->SetTitle(title_);
    window_->ShowMouse(!hideMouse_);
    window_->ShowBusyCursor(busyCursor_);
    return renderer;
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
    if (events.lost) {
        System_Log("Window: %s; the game ends as on a close", events.lossReason.c_str());
        RequestQuit();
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

// A slowed pointer leaves the system's behind: the system's is taken back under the game's, so
// that the next motion starts from there and the pointer never drifts from what is drawn.
void Engine::KeepSystemPointerWithGames() {
    if (window_ && input_.PointerApart()) {
        float x = 0.0f;
        float y = 0.0f;
        input_.GetMousePos(&x, &y);
        Input_SetMousePos(x, y);
    }
}

void Engine::Input_SetMousePos(float x, float y) {
    input_.SetMousePos(x, y);
    if (window_) {
        window_->WarpMouse(x, y);
    }
}
