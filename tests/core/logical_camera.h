// The camera of a 1024x768 logical screen, reset to its defaults for each test.
#pragma once

#include "services/camera.h"

inline void ResetLogicalCamera() {
    g_camera = {};
    g_camera.screenWidth = 1024;
    g_camera.screenHeight = 768;
}
