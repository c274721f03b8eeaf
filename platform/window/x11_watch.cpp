#include "window/x11_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <atomic>
#include <cstdio>

namespace {

// Xlib calls the handlers on the thread that talks to the display, the main thread; the
// flags are atomic only so that a reader elsewhere never sees a torn value.
std::atomic<unsigned long> watchedWindow{0};
Display* watchedDisplay = nullptr;
std::atomic<bool> windowLost{false};
std::atomic<bool> lossTaken{false};
std::atomic<bool> connectionLost{false};
char lossText[256] = "";

void NoteLoss(const char* text) {
    if (!windowLost.load()) {
        std::snprintf(lossText, sizeof(lossText), "%s", text);
        windowLost = true;
    }
}

// An error about another resource is no loss of the window: ignored as the game goes on.
int OnXError(Display* display, XErrorEvent* error) {
    if (error->resourceid != watchedWindow.load()) {
        return 0;
    }
    char name[128] = "";
    XGetErrorText(display, error->error_code, name, sizeof(name));
    char text[256];
    std::snprintf(text, sizeof(text), "the X server refused a request on the window (%s, request %d.%d)", name,
                  error->request_code, error->minor_code);
    NoteLoss(text);
    return 0;
}

// Returning tells Xlib to go on with the connection marked broken: every later call on the
// display then returns at once, and the exit handler below keeps Xlib from exiting.
int OnXConnectionLost(Display*) {
    connectionLost = true;
    NoteLoss("the connection to the X display was lost");
    return 0;
}

void KeepRunningAfterConnectionLoss(Display*, void*) {}

bool X11Info(SDL_Window* window, SDL_SysWMinfo* info) {
    SDL_VERSION(&info->version);
    return SDL_GetWindowWMInfo(window, info) && info->subsystem == SDL_SYSWM_X11;
}

// SDL makes a new X window for a renderer of another kind than the window was made for: the
// one watched is the window's X window now.
void FollowSdlWindow(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (watchedDisplay != nullptr && X11Info(window, &info)) {
        watchedWindow = info.info.x11.window;
    }
}

}  // namespace

void WatchX11Window(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!X11Info(window, &info)) {
        return;
    }
    watchedWindow = info.info.x11.window;
    watchedDisplay = info.info.x11.display;
    windowLost = false;
    lossTaken = false;
    connectionLost = false;
    // SDL's own handler, replaced here, hands every error on to Xlib's, which exits.
    XSetErrorHandler(OnXError);
    XSetIOErrorHandler(OnXConnectionLost);
    XSetIOErrorExitHandler(info.info.x11.display, KeepRunningAfterConnectionLoss, nullptr);
}

void EndX11Watch() {
    if (watchedDisplay != nullptr) {
        XSync(watchedDisplay, False);
    }
    watchedDisplay = nullptr;
    watchedWindow = 0;
}

bool X11ConnectionLost() {
    return connectionLost.load();
}

bool X11WindowAnswers(SDL_Window* window) {
    if (windowLost.load() || connectionLost.load()) {
        return false;
    }
    FollowSdlWindow(window);
    if (watchedDisplay == nullptr || watchedWindow.load() == 0) {
        return true;
    }
    // An error in the answer reaches OnXError, a broken connection OnXConnectionLost, before
    // this returns.
    XWindowAttributes attributes;
    const Status answered = XGetWindowAttributes(watchedDisplay, watchedWindow.load(), &attributes);
    return answered != 0 && !windowLost.load() && !connectionLost.load();
}

bool TakeX11WindowLoss(SDL_Window* window, std::string* why) {
    FollowSdlWindow(window);
    if (!windowLost.load() || lossTaken.exchange(true)) {
        return false;
    }
    *why = lossText;
    return true;
}
