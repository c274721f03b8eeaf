// The desktop's size comes from a display or not at all.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "window/sdl_window.h"

// D-Bus, opened underneath by SDL's video, keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:<unknown module>\n";
}

namespace {

// An environment variable set (or unset) for the guard's life, then as it was.
class EnvironmentGuard {
public:
    EnvironmentGuard(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value != nullptr ? setenv(name, value, 1) : unsetenv(name);
    }
    ~EnvironmentGuard() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }
    EnvironmentGuard(const EnvironmentGuard&) = delete;
    EnvironmentGuard& operator=(const EnvironmentGuard&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

// With no display SDL still starts its video on a driver that has none, whose "desktop" is
// 1024x768: taken as the desktop's size, it turned full screen on for a larger display that
// refused one connection.
TEST(DesktopSizeTest, NoDisplayGivesNoDesktopSize) {
    const EnvironmentGuard display("DISPLAY", ":65431");
    const EnvironmentGuard wayland("WAYLAND_DISPLAY", nullptr);
    const EnvironmentGuard driver("SDL_VIDEODRIVER", nullptr);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(DisplayDesktopSize(&width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}
