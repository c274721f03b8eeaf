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

DisplayPtr Open(const char* name = nullptr) {
    return DisplayPtr(XOpenDisplay(name));
}

// Xvfb on display `name`: true once it answers, false when it exits (the number is taken).
bool StartXvfb(const std::string& name) {
    const pid_t child = fork();
    if (child == 0) {
        // The server outlives every X connection of the test and goes when the test does.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    if (child < 0) {
        return false;
    }
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (waitpid(child, nullptr, WNOHANG) == child) {
            return false;
        }
        if (Open(name.c_str())) {
            setenv("DISPLAY", name.c_str(), 1);
            return true;
        }
        usleep(50 * 1000);
    }
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    return false;
}

// A display number of our own, so parallel test programs do not meet.
bool StartPrivateDisplay() {
    const int first = 100 + getpid() % 800;
    for (int number = first; number < first + 8; ++number) {
        std::string name = ":";
        name += std::to_string(number);
        if (StartXvfb(name)) {
            return true;
        }
    }
    return false;
}

unsigned long Search(Display* display, Window parent, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, parent, &name) && name) {
        const bool match = title == name;
        XFree(name);
        if (match) {
            return parent;
        }
    }
    Window root = 0, parentOut = 0, *children = nullptr;
    unsigned count = 0;
    unsigned long found = 0;
    if (XQueryTree(display, parent, &root, &parentOut, &children, &count)) {
        for (unsigned i = 0; i < count && !found; ++i) {
            found = Search(display, children[i], title);
        }
        if (children) {
            XFree(children);
        }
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

unsigned long FindWindow(const std::string& title) {
    DisplayPtr display = Open();
    return display ? Search(display.get(), DefaultRootWindow(display.get()), title) : 0;
}

std::vector<uint32_t> CaptureWindow(unsigned long window, int* width, int* height) {
    DisplayPtr display = Open();
    XWindowAttributes attributes{};
    if (!display || !XGetWindowAttributes(display.get(), window, &attributes)) {
        return {};
    }
    XImage* image =
        XGetImage(display.get(), window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!image) {
        return {};
    }
    *width = attributes.width;
    *height = attributes.height;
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
