#include "platform/engine/x_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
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

pid_t g_xvfb = 0;

void StopXvfb() {
    if (g_xvfb > 0) {
        kill(g_xvfb, SIGTERM);
        waitpid(g_xvfb, nullptr, 0);
        g_xvfb = 0;
    }
}

// Xvfb picks a free display number itself and writes it to the pipe once it listens.
bool StartXvfb() {
    int fds[2];
    if (pipe(fds) != 0) {
        return false;
    }
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    char number[16] = {};
    const ssize_t got = child > 0 ? read(fds[0], number, sizeof(number) - 1) : -1;
    close(fds[0]);
    if (got <= 0) {
        if (child > 0) {
            waitpid(child, nullptr, 0);
        }
        return false;
    }
    g_xvfb = child;
    atexit(StopXvfb);
    setenv("DISPLAY", (":" + std::string(number, strcspn(number, "\n"))).c_str(), 1);
    return true;
}

DisplayPtr Open() {
    return DisplayPtr(XOpenDisplay(nullptr));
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
    if (!StartXvfb() && !std::getenv("DISPLAY")) {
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
    return std::system(("xdotool " + arguments + " >/dev/null 2>&1").c_str()) == 0;
}
