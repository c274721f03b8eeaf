// The game's window (SDL2): its size, full screen, title and mouse, and its events turned
// into the engine's input and focus changes. The screen image is drawn into a
// screen-sized picture that the renderers fit into the window with black bars, so the
// mouse is reported in screen pixels whatever the window's real size, or in the game's view
// units where the engine sets a pointer scale.
#pragma once

#include <memory>
#include <string>

#include "engine/input_state.h"
#include "engine/render_backend.h"

struct SDL_Window;

struct WindowMode {
    int width = 800, height = 600;
    bool windowed = true;
    bool operator==(const WindowMode&) const = default;
};

// Where the screen lands inside the window's drawable area, in drawable pixels.
struct ViewRect {
    int x = 0, y = 0, width = 0, height = 0;
};

// The largest rectangle of the screen's shape centred in the drawable area.
[[nodiscard]] ViewRect FitScreen(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight);

struct MousePoint {
    float x = 0, y = 0;
};

// A window pixel in the game's mouse units: onto the screen fitted into the window, then back
// through the pointer's scale (the game's view while it draws its own cursor in full screen).
[[nodiscard]] MousePoint WindowToMouse(const ViewRect& view, int screenWidth, int screenHeight,
                                       const ViewScale& pointer, float x, float y);
// The window pixel where a position in the game's mouse units lies.
[[nodiscard]] MousePoint MouseToWindow(const ViewRect& view, int screenWidth, int screenHeight,
                                       const ViewScale& pointer, float x, float y);

struct WindowEvents {
    bool closeAsked = false;
    bool focusLost = false, focusGained = false;
};

class Window {
public:
    // Starts SDL's video; null (with the reason in *error) when there is no display.
    [[nodiscard]] static std::unique_ptr<Window> Open(const WindowMode& mode, bool openGl,
                                                      std::string* error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Applies a new mode; nothing happens when it equals the current one.
    bool SetMode(const WindowMode& mode);
    [[nodiscard]] const WindowMode& Mode() const { return mode_; }
    void SetTitle(const std::wstring& title);
    // Restores the window when minimised, raises it and asks for the input focus.
    void BringToFront();
    void ShowMouse(bool show);
    // How the game's mouse units lie on the screen; screen pixels until it is set.
    void SetPointerScale(const ViewScale& scale) { pointer_ = scale; }
    // The game's mouse units; the system pointer moves too when the window has the focus.
    void WarpMouse(float x, float y);
    // Handles the queued events: keys, text, buttons, wheel and pointer go to input.
    WindowEvents Pump(InputState* input);
    // The display's refresh rate, 60 when it does not say.
    [[nodiscard]] int RefreshRate() const;
    [[nodiscard]] ViewRect View() const;
    [[nodiscard]] SDL_Window* Handle() { return window_; }

private:
    Window(SDL_Window* window, const WindowMode& mode) : window_(window), mode_(mode) {}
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
};

// The desktop's size from the display, for os::DesktopSize while the engine lives.
bool DisplayDesktopSize(int* width, int* height);
