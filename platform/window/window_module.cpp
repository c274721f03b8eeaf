// The module's export: SDL2's window, the OpenGL and software presenting renderers and the
// sound card, for the engine (engine/window_system.h).
#include "engine/window_system.h"
#include "window/gl_renderer.h"
#include "window/sdl_audio_device.h"
#include "window/sdl_software_presenter.h"
#include "window/sdl_window.h"

namespace {

class SdlWindowSystem final : public IWindowSystem {
public:
    std::unique_ptr<IWindow> OpenWindow(const WindowMode& mode, bool openGl, std::string* error) override {
        return SdlWindow::Open(mode, openGl, error);
    }
    // The window is one this module opened.
    std::unique_ptr<IRenderBackend> CreateGlRenderer(IWindow* window, bool* vsync, std::string* error) override {
        // The cast is unchecked, so the window must be an SdlWindow. When creation fails, *vsync
        // becomes false and the caller gets null; vsync itself must not be null.
        std::unique_ptr<GlRenderer> renderer = GlRenderer::Create(static_cast<SdlWindow*>(window), error);
        *vsync = renderer && renderer->Vsync();
        return renderer;
    }
    // Ownership of the software backend passes to the presenter's Create, so the caller's pointer
    // is empty afterwards, whatever the result.
    std::unique_ptr<IRenderBackend> CreateSoftwarePresenter(IWindow* window, std::unique_ptr<IRenderBackend> software,
                                                            std::string* error) override {
        return SdlSoftwarePresenter::Create(static_cast<SdlWindow*>(window), std::move(software), error);
    }
    std::unique_ptr<IAudioDevice> CreateAudioDevice(int sampleRate) override {
        return std::make_unique<SdlAudioDevice>(sampleRate);
    }
    bool DesktopSize(int* width, int* height) override { return DisplayDesktopSize(width, height); }
};

}  // namespace

// C linkage keeps the symbol's name unmangled and the visibility attribute exports it, so a loader
// can look it up by its plain name.
extern "C" [[gnu::visibility("default")]] const WindowModuleDescription* GetModuleDescription() {
    // Both objects are built on the first call and last until the program ends, so the description
    // and the system pointer inside it stay valid for the caller, who must not delete either.
    static SdlWindowSystem system;
    static const WindowModuleDescription description{WindowModuleDescription::kVersion, &system};
    return &description;
}
