// The game's window on SDL2: its size, full screen, title and mouse, and its events turned
// into the engine's input and focus changes.
#pragma once

#include <memory>
#include <string>

#include "engine/window.h"
#include "window/window_geometry.h"

struct SDL_Cursor;
struct SDL_Window;

class SdlWindow final : public IWindow {
public:
    // Starts SDL's video; null (with the reason in *error) when there is no display.
    [[nodiscard]] static std::unique_ptr<SdlWindow> Open(const WindowMode& mode, bool openGl,
                                                         std::string* error);
    ~SdlWindow() override;
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    bool SetMode(const WindowMode& mode) override;
    [[nodiscard]] const WindowMode& Mode() const override { return mode_; }
    void SetTitle(const std::wstring& title) override;
    void BringToFront() override;
    void ShowMouse(bool show) override;
    void ShowBusyCursor(bool busy) override;
    void SetPointerScale(const ViewScale& scale) override { pointer_ = scale; }
    void WarpMouse(float x, float y) override;
    WindowEvents Pump(IWindowInput* input) override;
    [[nodiscard]] int RefreshRate() const override;
    [[nodiscard]] void* Handle() override { return window_; }
    // Where the screen lands in the drawable area.
    [[nodiscard]] ViewRect View() const;
    [[nodiscard]] SDL_Window* SdlHandle() { return window_; }
    // Whether the window can still be drawn into: not destroyed from outside, its display not
    // gone. A renderer presents nothing more once it is not.
    [[nodiscard]] bool StillShown() const;

private:
    SdlWindow(SDL_Window* window, const WindowMode& mode) : window_(window), mode_(mode) {}
    [[nodiscard]] ViewRect WindowView() const;
    [[nodiscard]] MousePoint ToMouse(int windowX, int windowY) const;
    // Full screen covers the display even without a window manager (which would leave the
    // window where it was): the window is first made borderless at the display's place and
    // size, then flagged full screen for the managers that honour that.
    bool EnterFullScreen();
    // Back to a framed window of the mode's size where the window was before full screen.
    bool LeaveFullScreen(const WindowMode& mode);
    // A window manager frames the window again a little after it is asked to; a position set
    // before the frame is known puts the frame, not the window, there. Waits 200 ms at most.
    void WaitForFrame();

    SDL_Window* window_;
    WindowMode mode_;
    ViewScale pointer_;
    // Where the framed window was before full screen.
    int windowedX_ = 0;
    int windowedY_ = 0;
    // Whether a window manager framed the window before full screen.
    bool framed_ = false;
    bool mouseShown_ = true;
    bool busy_ = false;
    SDL_Cursor* busyCursor_ = nullptr;  // made on first use
};

// The desktop's size from the display.
[[nodiscard]] bool DisplayDesktopSize(int* width, int* height);
