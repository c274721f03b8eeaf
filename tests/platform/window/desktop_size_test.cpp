// The desktop's size comes from a display or not at all.
#include <gtest/gtest.h>

#include "scoped_env.h"
#include "window/sdl_window.h"

// D-Bus, opened underneath by SDL's video, keeps a buffer for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\nleak:<unknown module>\n";
}

// With no display SDL still starts its video on a driver that has none, whose "desktop" is
// 1024x768: taken as the desktop's size, it turned full screen on for a larger display that
// refused one connection.
TEST(DesktopSizeTest, NoDisplayGivesNoDesktopSize) {
    const ScopedEnv display("DISPLAY", ":65431");
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv driver("SDL_VIDEODRIVER", nullptr);
    int width = 0;
    int height = 0;
    EXPECT_FALSE(DisplayDesktopSize(&width, &height));
    EXPECT_EQ(width, 0);
    EXPECT_EQ(height, 0);
}
