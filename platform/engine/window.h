// The game's window as the engine sees it: its size, full screen, title and mouse, and its
// events turned into the engine's input and focus changes. The window itself (SDL2) lives in
// the module "window.so" (engine/window_system.h). The screen image is fitted into the window
// with black bars, so the mouse is reported in screen pixels whatever the window's real size,
// or in the game's view units where the engine sets a pointer scale.
#pragma once

#include <string>

#include "engine/render_backend.h"

struct WindowMode {
    int width = 800, height = 600;
    bool windowed = true;
    bool operator==(const WindowMode&) const = default;
};

struct WindowEvents {
    bool closeAsked = false;
    // The window or its display went away from outside (reported once, with what happened):
    // the game ends as on a close it cannot refuse.
    bool lost = false;
    std::string lossReason;
    bool focusLost = false, focusGained = false;
};

// What the window's events change in the game's input (the engine's InputState).
class IWindowInput {
public:
    virtual void PressKey(int key) = 0;
    virtual void ReleaseKey(int key) = 0;
    virtual void TypeChar(int utf16Unit) = 0;
    // In the game's mouse units.
    virtual void MoveMouseTo(float x, float y) = 0;
    virtual void Scroll(int steps) = 0;
    virtual void SetMouseOver(bool over) = 0;
    // Every key up; for focus changes.
    virtual void ReleaseAll() = 0;

protected:
    ~IWindowInput() = default;
};

class IWindow {
public:
    virtual ~IWindow() = default;
    // Applies a new mode; nothing happens when it equals the current one.
    virtual bool SetMode(const WindowMode& mode) = 0;
    [[nodiscard]] virtual const WindowMode& Mode() const = 0;
    virtual void SetTitle(const std::wstring& title) = 0;
    // Restores the window when minimised, raises it and asks for the input focus.
    virtual void BringToFront() = 0;
    virtual void ShowMouse(bool show) = 0;
    // The system's busy pointer (the arrow with the hourglass) while busy, shown whatever
    // ShowMouse said; afterwards the default pointer, shown or hidden as ShowMouse said.
    virtual void ShowBusyCursor(bool busy) = 0;
    // How the game's mouse units lie on the screen; screen pixels until it is set.
    virtual void SetPointerScale(const ViewScale& scale) = 0;
    // The game's mouse units; the system pointer moves too when the window has the focus.
    virtual void WarpMouse(float x, float y) = 0;
    // Handles the queued events: keys, text, buttons, wheel and pointer go to input.
    virtual WindowEvents Pump(IWindowInput* input) = 0;
    // The display's refresh rate, 60 when it does not say.
    [[nodiscard]] virtual int RefreshRate() const = 0;
    // The system's window (an SDL_Window*), for HGE_HWND.
    [[nodiscard]] virtual void* Handle() = 0;
};
