// The engine's callbacks and the frame state they share. The frame and render callbacks
// return false, so the loop goes on until a quit message ends it.
#pragma once

#include <cstdint>

class hgeSprite;

struct FrameState {
    bool hasFocus = true;
    bool escapeHeld = false;  // Escape was down in the previous frame
    int lastCursorAnimation = -1;     // the cursor animation drawn last, -1: none
    int startedCursorEmitter = -1;
};

// Built before start-up; lives for the whole run.
extern FrameState g_frameState;

bool FrameFunc();
bool RenderFunc();
bool FocusLostFunc();
bool FocusGainFunc();
bool GfxRestoreFunc();
bool DeviceLostFunc();
// The developer keys; nothing without "cheats_on".
void DebugKeys();
// A black quad over the logical rectangle, fixed on the screen whatever the camera does.
void FillRect(float x0, float y0, float x1, float y1, uint8_t alpha = 255);
