/*
 * Runs the game's SDL window: it starts video, opens the window, switches it between framed and
 * full screen, and feeds its events to the engine. Pump sends keys, text and mouse straight to the
 * input object and returns focus, close and loss changes to its caller. mode_ is the game's screen
 * size, not the window's, and both views and the mouse conversions are worked out from it. Video
 * started for a window is stopped by the destructor, unless the X11 connection is lost.
 */
#include "window/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/hge.h"
#include "window/key_map.h"
#include "window/sdl_subsystem.h"
#include "window/x11_watch.h"

namespace {

constexpr int kDefaultRefreshRate = 60;

// Takes each wchar_t as a whole code point, which fits Linux, where it has 32 bits. For example
// 0xE9 becomes C3 A9. Values from 0x110000 up are dropped.
std::string Utf8FromWide(const std::wstring& text) {
    std::string out;
    for (wchar_t wc : text) {
        const auto c = static_cast<uint32_t>(wc);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x110000) {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Other buttons give 0, the same answer VirtualKeyFromSdl has for unknown keys; Pump passes it on
// to the input as it is.
int ButtonKey(Uint8 button) {
    switch (button) {
        case SDL_BUTTON_LEFT:
            return HGEK_LBUTTON;
        case SDL_BUTTON_RIGHT:
            return HGEK_RBUTTON;
        case SDL_BUTTON_MIDDLE:
            return HGEK_MBUTTON;
        default:
            return 0;
    }
}

void WindowEvent(const SDL_WindowEvent& event, IWindowInput* input, WindowEvents* events) {
    switch (event.event) {
        case SDL_WINDOWEVENT_ENTER:
            input->SetMouseOver(true);
            break;
        case SDL_WINDOWEVENT_LEAVE:
            input->SetMouseOver(false);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            events->focusGained = true;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            // Keys released while away must not stay held.
            input->ReleaseAll();
            events->focusLost = true;
            break;
        case SDL_WINDOWEVENT_CLOSE:
            events->closeAsked = true;
            break;
        default:
            break;
    }
}

// SDL falls back on a driver without a display ("offscreen", whose desktop is 1024x768) when
// the display refuses a connection for a moment: an X server with no other client resets
// whenever its last client leaves, and every start-up query of the desktop is such a client.
// That answer gave a 1280x1024 desktop the size of a small one, which turned full screen on
// for good (the profile keeps it), and a window opened so showed nowhere. Only a display's
// answer counts, tried for a while when a display is named (with none, waiting cannot bring
// one, and every query would hold start-up for a second); a driver the player chose is taken
// as it is.
bool DisplayNamed() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = SDL_getenv(name);
        // A variable that is set but empty counts as not set.
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

bool InitDisplayVideo() {
    constexpr Uint32 kPause = 25;
    // With a display named, 40 tries at 25 ms apart make about a second of waiting.
    const int tries = DisplayNamed() ? 40 : 1;
    const char* chosen = SDL_getenv("SDL_VIDEODRIVER");
    for (int i = 0; i < tries; ++i) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            const char* driver = SDL_GetCurrentVideoDriver();
            const bool displayless = driver != nullptr && (SDL_strcmp(driver, "offscreen") == 0 ||
                                                           SDL_strcmp(driver, "dummy") == 0);
            // A driver without a display passes only if SDL_VIDEODRIVER asked for one. Otherwise
            // video is stopped again, so that the next try chooses its driver afresh.
            if (!displayless || (chosen != nullptr && *chosen != '\0')) {
                return true;
            }
            QuitSdlSubsystem(SDL_INIT_VIDEO);
            // The start itself succeeded, so SDL has no error of its own; this gives Open a reason
            // to report.
            SDL_SetError("no display answered");
        }
        SDL_Delay(kPause);
    }
    return false;
}

}  // namespace

// Starts and stops video by itself, so it needs no window. The outputs are written only when it
// returns true.
bool DisplayDesktopSize(int* width, int* height) {
    if (!InitDisplayVideo()) {
        return false;
    }
    SDL_DisplayMode mode{};
    const bool known = SDL_GetDesktopDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0;
    if (known) {
        *width = mode.w;
        *height = mode.h;
    }
    QuitSdlSubsystem(SDL_INIT_VIDEO);
    return known;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowMode& mode, bool openGl, std::string* error) {
    if (!InitDisplayVideo()) {
        *error = SDL_GetError();
        return nullptr;
    }
    // SDL reads these attributes while creating an OpenGL window, so they have to be set before
    // it.
    if (openGl) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
        SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    }
    const Uint32 flags = (openGl ? SDL_WINDOW_OPENGL : 0) | SDL_WINDOW_ALLOW_HIGHDPI;
    SDL_Window* window =
        SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, mode.width, mode.height, flags);
    if (!window) {
        *error = SDL_GetError();
        QuitSdlSubsystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_StartTextInput();
    WatchX11Window(window);
    // The window always starts framed, so it is recorded as windowed even when full screen is
    // wanted; SetMode then sees a difference and makes the switch. From here on the object owns
    // the window and the video start, so a failed switch is cleaned up by its destructor, after
    // the error text has been copied.
    std::unique_ptr<SdlWindow> opened(new SdlWindow(window, {mode.width, mode.height, true}));
    if (!mode.windowed && !opened->SetMode(mode)) {
        *error = SDL_GetError();
        return nullptr;
    }
    return opened;
}

SdlWindow::~SdlWindow() {
    // Destroying a window waits for the display's answer, which a display gone never gives:
    // the window and SDL's video are left to the program's exit.
    if (X11ConnectionLost()) {
        return;
    }
    if (busyCursor_ != nullptr) {
        SDL_SetCursor(SDL_GetDefaultCursor());
        SDL_FreeCursor(busyCursor_);
    }
    // Video is stopped last, as the window depends on it.
    SDL_DestroyWindow(window_);
    EndX11Watch();
    QuitSdlSubsystem(SDL_INIT_VIDEO);
}

// From full screen to full screen with another size, the window is not touched: it already covers
// the display, and the views are fitted to the new mode_. After a failure mode_ keeps its old
// value, so asking again tries the switch again.
bool SdlWindow::SetMode(const WindowMode& mode) {
    if (mode == mode_) {
        return true;
    }
    bool set = true;
    if (mode.windowed && mode_.windowed) {
        SDL_SetWindowSize(window_, mode.width, mode.height);
    } else if (mode.windowed) {
        set = LeaveFullScreen(mode);
    } else if (mode_.windowed) {
        set = EnterFullScreen();
    }
    if (set) {
        mode_ = mode;
    }
    return set;
}

bool SdlWindow::EnterFullScreen() {
    SDL_Rect display{};
    // SDL answers -1 when it cannot tell the window's display; the first display is used then.
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) != 0) {
        return false;
    }
    // The position and the frame must be read before the window is made borderless and moved,
    // because LeaveFullScreen relies on both.
    SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
    int top = 0, left = 0;
    framed_ = SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0 && (top > 0 || left > 0);
    SDL_SetWindowBordered(window_, SDL_FALSE);
    SDL_SetWindowPosition(window_, display.x, display.y);
    SDL_SetWindowSize(window_, display.w, display.h);
    // The desktop's own mode: no mode switch on the display, the screen is fitted with bars.
    return SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP) == 0;
}

bool SdlWindow::LeaveFullScreen(const WindowMode& mode) {
    // This comes first, so a refusal returns before the border, size or position has been changed.
    if (SDL_SetWindowFullscreen(window_, 0) != 0) {
        return false;
    }
    SDL_SetWindowBordered(window_, SDL_TRUE);
    SDL_SetWindowSize(window_, mode.width, mode.height);
    // A window that had no frame before would get none now, and the wait would run its full length
    // for nothing.
    if (framed_) {
        WaitForFrame();
    }
    SDL_SetWindowPosition(window_, windowedX_, windowedY_);
    return true;
}

void SdlWindow::WaitForFrame() {
    constexpr int kTries = 20;
    constexpr Uint32 kPause = 10;
    for (int i = 0; i < kTries; ++i) {
        // Lets SDL take in the display's messages, which is how it learns of the new frame. The
        // events stay queued for Pump.
        SDL_PumpEvents();
        int top = 0, left = 0;
        if (SDL_GetWindowBordersSize(window_, &top, &left, nullptr, nullptr) == 0 && (top > 0 || left > 0)) {
            return;
        }
        SDL_Delay(kPause);
    }
}

void SdlWindow::SetTitle(const std::wstring& title) {
    SDL_SetWindowTitle(window_, Utf8FromWide(title).c_str());
}

void SdlWindow::BringToFront() {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0) {
        SDL_RestoreWindow(window_);
    }
    SDL_RaiseWindow(window_);
}

// The wish is remembered even while the busy cursor keeps the pointer visible, and
// ShowBusyCursor(false) then applies it.
void SdlWindow::ShowMouse(bool show) {
    mouseShown_ = show;
    SDL_ShowCursor(show || busy_ ? SDL_ENABLE : SDL_DISABLE);
}

// SDL hands the pointer to the display at once, so it shows while the game is busy in one
// long frame.
void SdlWindow::ShowBusyCursor(bool busy) {
    busy_ = busy;
    if (busy && busyCursor_ == nullptr) {
        busyCursor_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_WAITARROW);
    }
    // If the system has no such cursor, the default one is shown, and the next busy call tries to
    // make it again.
    SDL_SetCursor(busy && busyCursor_ != nullptr ? busyCursor_ : SDL_GetDefaultCursor());
    SDL_ShowCursor(mouseShown_ || busy ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlWindow::StillShown() const {
    return X11WindowAnswers(window_);
}

// Measured in drawable pixels, which on a high-density display outnumber the window's units: a
// window of 800x600 may have 1600x1200 to draw into. The window's size stands in when the drawable
// size comes back as zero.
ViewRect SdlWindow::View() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    if (width == 0 || height == 0) {
        SDL_GetWindowSize(window_, &width, &height);
    }
    return FitScreen(mode_.width, mode_.height, width, height);
}

// Measured in window units, because SDL reports and warps the mouse in those; using View here
// would misplace the pointer on a high-density display.
ViewRect SdlWindow::WindowView() const {
    int windowWidth = 0, windowHeight = 0;
    SDL_GetWindowSize(window_, &windowWidth, &windowHeight);
    return FitScreen(mode_.width, mode_.height, windowWidth, windowHeight);
}

MousePoint SdlWindow::ToMouse(int windowX, int windowY) const {
    return WindowToMouse(WindowView(), mode_.width, mode_.height, pointer_, static_cast<float>(windowX),
                         static_cast<float>(windowY));
}

void SdlWindow::WarpMouse(float x, float y) {
    // Without input focus the pointer is in use elsewhere, so the request is dropped, not kept for
    // later.
    if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS)) {
        return;
    }
    const MousePoint at = MouseToWindow(WindowView(), mode_.width, mode_.height, pointer_, x, y);
    SDL_WarpMouseInWindow(window_, static_cast<int>(std::lround(at.x)), static_cast<int>(std::lround(at.y)));
}

WindowEvents SdlWindow::Pump(IWindowInput* input) {
    WindowEvents events;
    events.lost = TakeX11WindowLoss(window_, &events.lossReason);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        MousePoint at;
        switch (event.type) {
            case SDL_QUIT:
                events.closeAsked = true;
                break;
            case SDL_WINDOWEVENT:
                WindowEvent(event.window, input, &events);
                break;
            case SDL_KEYDOWN:
                // A held key counts as one press. Its repeats still reach text entry, since SDL
                // sends those as separate text events.
                if (!event.key.repeat) {
                    input->PressKey(VirtualKeyFromSdl(event.key.keysym.sym));
                }
                break;
            case SDL_KEYUP:
                input->ReleaseKey(VirtualKeyFromSdl(event.key.keysym.sym));
                break;
            case SDL_TEXTINPUT:
                // A character beyond U+FFFF arrives as two TypeChar calls, high surrogate first.
                for (uint16_t unit : Utf16FromUtf8(event.text.text)) {
                    input->TypeChar(unit);
                }
                break;
            case SDL_MOUSEMOTION:
                at = ToMouse(event.motion.x, event.motion.y);
                input->MoveMouseTo(at.x, at.y);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                at = ToMouse(event.button.x, event.button.y);
                // The position goes in before the button, so the click lands where it happened
                // even if no motion event came first.
                input->MoveMouseTo(at.x, at.y);
                (event.type == SDL_MOUSEBUTTONDOWN ? input->PressKey(ButtonKey(event.button.button))
                                                   : input->ReleaseKey(ButtonKey(event.button.button)));
                break;
            case SDL_MOUSEWHEEL:
                // A flipped wheel reports the opposite sign, so -1 is passed on as 1 and the input
                // sees one convention.
                input->Scroll(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.y
                                                                              : event.wheel.y);
                break;
            default:
                break;
        }
    }
    return events;
}

int SdlWindow::RefreshRate() const {
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    // SDL gives a rate of 0 when the display does not state one; that and a failed query both end
    // in the default of 60.
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) {
        return mode.refresh_rate;
    }
    return kDefaultRefreshRate;
}
