// The window, its renderers and the sound card come from the module "window.so" beside the
// program, loaded when the engine first needs one of them: a headless run (every test and
// benchmark run of the game) never maps SDL2, OpenGL and the libraries under them.
#pragma once

#include <memory>
#include <string>

#include "engine/audio_device.h"
#include "engine/render_backend.h"
#include "engine/window.h"

class IWindowSystem {
public:
    // Null, with the reason in *error, when there is no display.
    [[nodiscard]] virtual std::unique_ptr<IWindow> OpenWindow(const WindowMode& mode, bool openGl,
                                                              std::string* error) = 0;
    // The GPU renderer of a window opened for OpenGL; null, with the reason, when it has none.
    [[nodiscard]] virtual std::unique_ptr<IRenderBackend> CreateGlRenderer(IWindow* window, bool* vsync,
                                                                           std::string* error) = 0;
    // The window shows what `software` draws; null, with the reason, when it cannot.
    [[nodiscard]] virtual std::unique_ptr<IRenderBackend> CreateSoftwarePresenter(
        IWindow* window, std::unique_ptr<IRenderBackend> software, std::string* error) = 0;
    // The sound card's device, pulling from the mixer on its own thread.
    [[nodiscard]] virtual std::unique_ptr<IAudioDevice> CreateAudioDevice(int sampleRate) = 0;
    // The display's desktop size; false without a display.
    [[nodiscard]] virtual bool DesktopSize(int* width, int* height) = 0;

protected:
    ~IWindowSystem() = default;
};

// What the module's "GetModuleDescription" returns. Program and module are built together:
// the version goes up whenever the interfaces above or the objects they pass change, so a
// module left from another build is refused instead of called with the wrong layout.
struct WindowModuleDescription {
    static constexpr int kVersion = 2;
    int version = kVersion;
    IWindowSystem* system = nullptr;
};

using GetWindowModuleDescriptionFunc = const WindowModuleDescription* (*)();

inline constexpr const char* kWindowModuleFile = "window.so";

// The description's system when it is one this engine can drive; null with the reason in *why.
[[nodiscard]] IWindowSystem* AcceptWindowModule(const WindowModuleDescription* description, std::string* why);

// Loads kWindowModuleFile from beside the program once, for the life of the process (SDL's
// threads and the GL driver must keep their code); later calls give the same answer. Null,
// with the reason in *why, when it is missing or refused.
[[nodiscard]] IWindowSystem* LoadWindowSystem(std::string* why);
