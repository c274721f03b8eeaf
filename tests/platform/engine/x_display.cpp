#include "platform/engine/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

struct DisplayCloser {
    void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Windows of the engine come and go while the tests look at them: an error about a window
// that just went away is no reason to end the test program, as Xlib's default handler does.
int IgnoreError(Display*, XErrorEvent*) {
    return 0;
}

DisplayPtr Open(const char* name = nullptr) {
    XSetErrorHandler(IgnoreError);
    return DisplayPtr(XOpenDisplay(name));
}

pid_t privateServer = 0;

// A private Xvfb; true once it answers, with DISPLAY naming it. Xvfb picks a free display
// number itself and writes it to a pipe: parallel test programs that chose numbers of their
// own could meet on one server and lose it when the other program ended.
bool StartPrivateDisplay() {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(pipeEnds[0]);
        // The server goes when the test does, and does not reset whenever its last client
        // leaves (a test closing its window).
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        const std::string fd = std::to_string(pipeEnds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string number;
    char c = 0;
    while (child > 0 && read(pipeEnds[0], &c, 1) == 1 && c != '\n') {
        number += c;
    }
    close(pipeEnds[0]);
    const std::string name = ":" + number;
    if (number.empty() || !Open(name.c_str())) {
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        return false;
    }
    setenv("DISPLAY", name.c_str(), 1);
    privateServer = child;
    return true;
}

// Searched below the root's children too: a window manager puts each window in a frame.
Window FindShown(Display* display, Window parent, const std::string& name) {
    Window root = 0, ignored = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (!XQueryTree(display, parent, &root, &ignored, &children, &count)) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        XWindowAttributes attributes{};
        if (!XGetWindowAttributes(display, children[i], &attributes) || attributes.map_state != IsViewable) {
            continue;
        }
        char* title = nullptr;
        if (XFetchName(display, children[i], &title) && title) {
            found = name == title ? children[i] : 0;
            XFree(title);
        }
        found = found != 0 ? found : FindShown(display, children[i], name);
    }
    if (children) {
        XFree(children);
    }
    return found;
}

}  // namespace

bool EnsureDisplay(std::string* why) {
    static bool ready = false;
    if (ready) {
        return true;
    }
    if (!StartPrivateDisplay() && !std::getenv("DISPLAY")) {
        *why = "no Xvfb to start and no DISPLAY";
        return false;
    }
    ready = Open() != nullptr;
    if (!ready) {
        *why = "the display does not answer";
    }
    return ready;
}

bool StopPrivateDisplay() {
    if (privateServer <= 0 || kill(privateServer, SIGKILL) != 0) {
        return false;
    }
    waitpid(privateServer, nullptr, 0);
    privateServer = 0;
    return true;
}

std::string WindowName(unsigned long window) {
    DisplayPtr display = Open();
    char* name = nullptr;
    if (!display || !XFetchName(display.get(), window, &name) || !name) {
        return "";
    }
    std::string text = name;
    XFree(name);
    return text;
}

unsigned long FindShownWindow(const std::string& name) {
    DisplayPtr display = Open();
    return display ? FindShown(display.get(), DefaultRootWindow(display.get()), name) : 0;
}

std::vector<uint32_t> CaptureWindow(unsigned long window, int* width, int* height) {
    DisplayPtr display = Open();
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display.get(), window, &attributes)) {
        return {};
    }
    *width = attributes.width;
    *height = attributes.height;
    XImage* image =
        XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    std::vector<uint32_t> pixels;
    pixels.reserve(static_cast<size_t>(*width) * *height);
    for (int y = 0; y < *height; ++y) {
        for (int x = 0; x < *width; ++x) {
            // A 24-bit TrueColor visual: red, green and blue masks 0xFF0000, 0xFF00, 0xFF.
            pixels.push_back(0xFF000000u | (XGetPixel(image, x, y) & 0xFFFFFF));
        }
    }
    XDestroyImage(image);
    return pixels;
}

bool AskToClose(unsigned long window) {
    DisplayPtr display = Open();
    if (!display) {
        return false;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display.get(), "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display.get(), "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    const bool sent = XSendEvent(display.get(), window, False, NoEventMask, &event) != 0;
    XFlush(display.get());
    return sent;
}

bool Xdotool(const std::string& arguments) {
    return std::system(("xdotool " + arguments).c_str()) == 0;
}
