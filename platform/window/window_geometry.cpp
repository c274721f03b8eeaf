/*
 * Relates the game screen to the window's drawable area in both directions. FitScreen makes the
 * centred view rectangle, and the two point functions take it as input and run the same steps in
 * opposite order. A round trip holds only when both get the same view, screen size and pointer
 * scale.
 */
#include "window/window_geometry.h"

#include <algorithm>
#include <cmath>

ViewRect FitScreen(int screenWidth, int screenHeight, int drawableWidth, int drawableHeight) {
    if (screenWidth <= 0 || screenHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        // With no usable size there is no shape to keep, so the whole area is the view and
        // negative sides become 0: a 640x0 area gives {0, 0, 640, 0}, which WindowToMouse answers
        // with the zero point.
        return {0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
    }
    // The smaller ratio wins so that both sides fit: 1024x768 in 1920x1080 takes min(1.875,
    // 1.40625), which gives a 1440x1080 view at x = 240, y = 0.
    const double scale = std::min(static_cast<double>(drawableWidth) / screenWidth,
                                  static_cast<double>(drawableHeight) / screenHeight);
    // The lower bound keeps a very thin view at one pixel, since a width or height of 0 would make
    // WindowToMouse give up.
    const int width = std::clamp(static_cast<int>(std::lround(screenWidth * scale)), 1, drawableWidth);
    const int height = std::clamp(static_cast<int>(std::lround(screenHeight * scale)), 1, drawableHeight);
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

MousePoint WindowToMouse(const ViewRect& view, int screenWidth, int screenHeight, const ViewScale& pointer,
                         float x, float y) {
    // These four values are divisors below.
    if (view.width <= 0 || view.height <= 0 || pointer.scaleX == 0 || pointer.scaleY == 0) {
        return {};
    }
    const float screenX = (x - view.x) * screenWidth / view.width;
    const float screenY = (y - view.y) * screenHeight / view.height;
    return {(screenX - pointer.offsetX) / pointer.scaleX, (screenY - pointer.offsetY) / pointer.scaleY};
}

MousePoint MouseToWindow(const ViewRect& view, int screenWidth, int screenHeight, const ViewScale& pointer,
                         float x, float y) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return {};
    }
    const float screenX = x * pointer.scaleX + pointer.offsetX;
    const float screenY = y * pointer.scaleY + pointer.offsetY;
    return {view.x + screenX * view.width / screenWidth, view.y + screenY * view.height / screenHeight};
}
