// The pointer's window pixels in the game's mouse units and back, without a display.
#include <gtest/gtest.h>

#include "window/window_geometry.h"

namespace {

struct Mapping {
    const char* name;
    int windowWidth, windowHeight;  // the drawable area
    int screenWidth, screenHeight;  // the engine's screen
    ViewScale pointer;
    float windowX, windowY;  // a window pixel...
    float x, y;              // ...in the game's mouse units
};

// The game's view in full screen: 1024x768 scaled by the height with bars beside it on the wide
// displays, each axis scaled alone on the 5:4 one.
const Mapping kMappings[] = {
    {"window of the screen's size", 1024, 768, 1024, 768, {}, 512, 316, 512, 316},
    {"larger window, bars beside", 1600, 900, 1024, 768, {}, 800, 450, 512, 384},
    {"full screen 1920x1080", 1920, 1080, 1920, 1080, {240, 0, 1.40625f, 1.40625f}, 960, 444.375f, 512, 316},
    {"full screen 3440x1440", 3440, 1440, 3440, 1440, {760, 0, 1.875f, 1.875f}, 760, 1439, 0, 767.4667f},
    {"full screen 1280x1024", 1280, 1024, 1280, 1024, {0, 0, 1.25f, 1024.0f / 768}, 1279, 1023, 1023.2f, 767.25f},
    {"system pointer in full screen", 1920, 1080, 1920, 1080, {}, 960, 444, 960, 444},
};

TEST(WindowMappingTest, WindowPixelsBecomeTheGamesMouseUnitsAndBack) {
    for (const Mapping& m : kMappings) {
        SCOPED_TRACE(m.name);
        const ViewRect view = FitScreen(m.screenWidth, m.screenHeight, m.windowWidth, m.windowHeight);
        const MousePoint mouse = WindowToMouse(view, m.screenWidth, m.screenHeight, m.pointer, m.windowX, m.windowY);
        EXPECT_NEAR(mouse.x, m.x, 0.01f);
        EXPECT_NEAR(mouse.y, m.y, 0.01f);
        const MousePoint back = MouseToWindow(view, m.screenWidth, m.screenHeight, m.pointer, mouse.x, mouse.y);
        EXPECT_NEAR(back.x, m.windowX, 0.01f);
        EXPECT_NEAR(back.y, m.windowY, 0.01f);
    }
}

TEST(WindowMappingTest, AnEmptyViewOrAFlatScaleGivesTheOrigin) {
    const ViewRect empty{0, 0, 0, 0};
    const MousePoint fromEmpty = WindowToMouse(empty, 1024, 768, {}, 10, 10);
    EXPECT_EQ(fromEmpty.x, 0.0f);
    EXPECT_EQ(fromEmpty.y, 0.0f);
    const ViewRect view{0, 0, 1024, 768};
    const MousePoint fromFlat = WindowToMouse(view, 1024, 768, {0, 0, 0, 1}, 10, 10);
    EXPECT_EQ(fromFlat.x, 0.0f);
    EXPECT_EQ(fromFlat.y, 0.0f);
}

}  // namespace
