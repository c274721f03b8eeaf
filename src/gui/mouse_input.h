// The mouse as the controls read it during their update: the position in logical screen
// coordinates and the left button.
#pragma once

#include "core/engine/vector.h"
#include "core/globals.h"
#include "core/mouse.h"
#include "engine/hge.h"

inline hgeVector MousePosition() {
    hgeVector mouse;
    GetMousePos(&mouse.x, &mouse.y);
    return mouse;
}

inline bool LeftButtonDown() {
    return g_hge->Input_GetKeyState(HGEK_LBUTTON);
}

inline bool KeyHeld(int key) {
    return g_hge != nullptr && g_hge->Input_GetKeyState(key);
}
