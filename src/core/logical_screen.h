// The logical screen: what the game lays out, draws and hit-tests on.
#pragma once

struct ScreenSize {
    int width = 1024;
    int height = 768;
};

// 1024x768, or 1280x800 with the current profile's wide screen, which only a full screen shows
// (a window shows the 1024x768 screen at its own scale). Never the window's or the desktop's
// size in pixels (g_screenWidth, g_screenHeight): the view scales this screen onto those, so a
// point laid out for the screen's middle or edge taken from the pixels lands elsewhere on any
// desktop but 1024x768.
[[nodiscard]] ScreenSize LogicalScreenSize();
