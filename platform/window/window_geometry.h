// Where the screen lands in the window and how the pointer's window pixels map to the game's
// mouse units, without a display.
#pragma once

#include "engine/render_backend.h"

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
